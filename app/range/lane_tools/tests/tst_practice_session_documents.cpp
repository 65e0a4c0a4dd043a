/*
 * Builds practice lanes in memory, turns them into ranked lists, CSV text and PDF bytes, and
 * compares the results with literal values. CSV is cut into lines, while PDF bytes go through
 * PdfProbe, which gives back the texts of a page along with their size and colour. A fixed moment
 * and title go into the documents, so dates and file names can be written out in the expectations.
 * The sharing test instead takes the export functions through recorded system actions and reads a
 * written file back from disk.
 */
#include "range/lane_tools/practice_lane_texts.h"
#include "range/lane_tools/practice_session_csv.h"
#include "range/lane_tools/practice_session_pdf.h"

#include "reports/tests/practice_lanes.h"
#include "shell/tests/recording_system_actions.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using range::LaneState;
using range::SessionType;
using reports::test::practiceLane;
using reports::test::repeated;
using tarvex::test::PdfProbe;
using training::EventType;

namespace
{

// Appears as "2026-03-14 16:05" in the CSV and as "14 Mar 2026 · 16:05" on the scoresheets, so a
// changed value must be changed in both forms below.
const QDateTime kMoment(QDate(2026, 3, 14), QTime(16, 5));
// Holds spaces and hyphens because the file stem treats them differently: spaces turn into
// underscores and hyphens stay.
const QString kTitle = QStringLiteral("10m Range Practice 2026-03-14");

// Splits "a\nb\n" into "a", "b" and an empty piece, then drops that piece, so the sizes checked by
// callers count real lines.
QStringList csvLines(const QString& csv)
{
    // QCOMPARE leaves its function with a bare return on failure, which a function returning a
    // list cannot contain. The check therefore sits in a lambda that is called on the spot.
    QStringList lines = csv.split(QLatin1Char('\n'));
    // Every line ends in a line feed, so the last piece is empty.
    [&] { QCOMPARE(lines.takeLast(), QString()); }();
    // A failed check leaves just the lambda, so the list is still returned; the failure is
    // recorded and the calling test goes on.
    return lines;
}

} // namespace

class tst_PracticeSessionDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The decimal totals are 29.7, 30.0 and 30.0. Lanes 2 and 3 tie, and the tie must keep their
    // input order, so ranking has to be stable.
    void ranksByDecimalTotalKeepingTheOrderOfEqualOnes()
    {
        // Lane 1 shows the higher integer total but the lower decimal one.
        const LaneState integerLane = practiceLane(1, QStringLiteral("Ann"), EventType::airRifle10m,
            SessionType::match60, { 9.9, 9.9, 9.9 }, {}, false);
        const LaneState second = practiceLane(
            2, QStringLiteral("Bo"), EventType::airRifle10m, SessionType::match60, { 10.0, 10.0, 10.0 });
        const LaneState third = practiceLane(
            3, QStringLiteral("Cy"), EventType::airRifle10m, SessionType::match60, { 10.0, 10.0, 10.0 });
        // Each shot is cut to its whole ring before adding: 9.9 counts as 9, and three of them
        // make 27 rather than the 29 that cutting the sum 29.7 would give.
        QCOMPARE(integerLane.totalScoreInt, 27);
        QCOMPARE(second.totalScoreInt, 30);
        // The lowest total is passed in first, so a ranking that returned its input unchanged
        // would fail.
        const QList<LaneState> ranked = rankedPracticeLanes({ integerLane, second, third });
        QCOMPARE(ranked[0].lane, 2);
        QCOMPARE(ranked[1].lane, 3);
        QCOMPARE(ranked[2].lane, 1);
    }

    // Qt Test runs the slot of the same name without "_data" once for each row added here, and the
    // column names must match the QFETCH names there.
    void makesTheFileStem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stem");
        QTest::newRow("range") << kTitle << "10m_Range_Practice_2026-03-14";
        QTest::newRow("no range") << "Practice 2026-03-14"
                                  << "Practice_2026-03-14";
        // Neither trimmed nor collapsed: the leading space gives one underscore, the space, slash
        // and space give three, and the trailing space gives one.
        QTest::newRow("every sign its own underscore") << " a / b "
                                                       << "_a___b_";
        // The replacement works on characters, not on UTF-8 bytes: ë takes two bytes but yields a
        // single underscore.
        QTest::newRow("letters outside ascii") << "Zoë"
                                               << "Zo_";
    }
    void makesTheFileStem()
    {
        QFETCH(QString, title);
        QFETCH(QString, stem);
        QCOMPARE(practiceFileStem(title), stem);
    }

    // The lane with the most series sets the number of S columns for the whole table: 30 shots by
    // 5 make six, 20 shots by 10 make two, so the rifle row is padded with empty fields.
    void writesTheCsvWithOneColumnPerSeries()
    {
        // 30 shots of 25 m in series of 5 and 20 shots of 10 m in series of 10.
        const LaneState pistol = practiceLane(4, QStringLiteral("Lee, \"Max\""), EventType::sportsPistol25m,
            SessionType::unlimited, repeated(9.0, 30), {}, false);
        // A name that begins with an equals sign would be read as a formula by a spreadsheet, so
        // the row expected below carries an apostrophe in front of it.
        const LaneState rifle = practiceLane(
            2, QStringLiteral("=1+1"), EventType::airRifle10m, SessionType::match40, repeated(10.5, 20));
        const LaneState bare = practiceLane(7, std::nullopt, std::nullopt, std::nullopt, {});
        const QStringList lines = csvLines(practiceSessionCsv({ pistol, rifle, bare }, kMoment, kTitle));
        // Title, date, an empty line and the header make four lines, and the three lanes add one
        // each.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("# Practice Session,10m Range Practice 2026-03-14"));
        QCOMPARE(lines[1], QStringLiteral("# Date,2026-03-14 16:05"));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3],
            QStringLiteral("Rank,Lane,Player,Event,Session Type,Shots,Total,X-Count,S1,S2,S3,S4,S5,S6"));
        // The comma forces quotes around the name, and the quotes inside it are doubled. This lane
        // scores in whole rings, so its total shows the decimal sum in brackets and its series
        // read 45, not 45.0.
        QCOMPARE(lines[4],
            QStringLiteral("1,L4,\"Lee, \"\"Max\"\"\",SP 25m,Unlimited,30,270 (270.0),0,45,45,45,45,45,45"));
        // All 20 shots of 10.5 count as X. Two series of 105.0 are followed by four empty fields
        // up to S6.
        QCOMPARE(lines[5], QStringLiteral("2,L2,'=1+1,AR 10m,40-Shot,20,210.0,20,105.0,105.0,,,,"));
        // A missing player becomes "Unknown", but a missing event or session type stays an empty
        // field. Without shots, all six series fields are empty too.
        QCOMPARE(lines[6], QStringLiteral("3,L7,Unknown,,,0,0.0,0,,,,,,"));
    }

    // No lanes means no series, so the header stops at X-Count with no S column.
    void writesOnlyTheHeaderForNoLanes()
    {
        const QStringList lines
            = csvLines(practiceSessionCsv({}, kMoment, QStringLiteral("Practice 2026-03-14")));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[3], QStringLiteral("Rank,Lane,Player,Event,Session Type,Shots,Total,X-Count"));
    }

    void scoresheetHasOnePagePerLane()
    {
        // 23 shots of 10.4 add up to 239.2 and split into series of 10, 10 and 3, which gives
        // 104.0, 104.0 and 31.2. The second list holds the sighting shots, which stay out of that
        // total.
        const LaneState full = practiceLane(3, QStringLiteral("Anna Berg"), EventType::airRifle10m,
            SessionType::match60, repeated(10.4, 23), { 9.8, 10.1 });
        LaneState started = full;
        // The start time is kept in microseconds since the epoch, hence the factor of 1000 on Qt's
        // milliseconds.
        started.sessionStartedAt = QDateTime(QDate(2026, 3, 14), QTime(15, 1, 2)).toMSecsSinceEpoch() * 1000;
        const LaneState empty = practiceLane(5, std::nullopt, std::nullopt, std::nullopt, {}, {}, false);
        const PdfProbe probe
            = PdfProbe::read(PracticeSessionPdf::practiceScoresheetsPdf({ started, empty }, kMoment, kTitle));
        QCOMPARE(probe.pageCount(), 2);
        QVERIFY(!probe.embedsFonts);

        const QStringList first = probe.texts(0);
        for (const char* text :
            { "Tarvex Pro — Practice Session", "Shooter Scoresheet", "10m Range Practice 2026-03-14",
                "14 Mar 2026 · 16:05", "Anna Berg", "Lane L3  ·  10m Air Rifle  ·  60-Shot",
                "Started: 15:01:02  ·  14 Mar 2026 · 16:05", "TOTAL", "239.2", "23 shots · X: 23",
                "Sighting shots (2)", "9.8", "10.1", "Series breakdown", "Series", "Σ", "S1", "S2", "S3",
                "104.0", "31.2", "Shooter", "Coach", "Date" }) {
            QVERIFY2(first.contains(QString::fromUtf8(text)), text);
        }
        // The third series holds the last three shots, so a fourth row would mean an empty series
        // was printed.
        QVERIFY(!first.contains(QStringLiteral("S4")));
        // The loop above has already shown that this text is on the page, which has to hold before
        // the result of find is dereferenced.
        QCOMPARE(probe.find(0, QStringLiteral("239.2"))->size, 22.0);
        QCOMPARE(probe.find(0, QStringLiteral("Shooter Scoresheet"))->colour, QColor(0xFF, 0x8C, 0x00));
        // 12 columns: Series, 1 to 10 and the sum; the short last row keeps its empty cells.
        QVERIFY(first.contains(QStringLiteral("10")));
        // One cell for each of the 23 shots; no other field on the sheet may print the same
        // number.
        QCOMPARE(first.count(QStringLiteral("10.4")), 23);

        const QStringList second = probe.texts(1);
        for (const char* text : { "Unknown", "Lane L5  ·  —  ·  —", "Started: —  ·  14 Mar 2026 · 16:05",
                 "0 (0.0)", "0 shots · X: 0" }) {
            QVERIFY2(second.contains(QString::fromUtf8(text)), text);
        }
        QVERIFY(!second.contains(QStringLiteral("Series breakdown")));
        // The heading carries a count, as in "Sighting shots (2)", and the list compares whole
        // entries. Joining the texts lets the search find the words inside a longer entry.
        QVERIFY(!second.join(QLatin1Char('|')).contains(QStringLiteral("Sighting shots")));
    }

    // Seven shots of 9.0 make one full series of 45 and a short one of 18.
    void scoresheetOfA25mLaneHasSeriesOfFive()
    {
        const LaneState pistol = practiceLane(1, QStringLiteral("Kai"), EventType::rapidFire25m,
            SessionType::unlimited, repeated(9.0, 7), {}, false);
        const PdfProbe probe
            = PdfProbe::read(PracticeSessionPdf::practiceScoresheetsPdf({ pistol }, kMoment, kTitle));
        const QStringList texts = probe.texts(0);
        // The list is searched for an exact entry, so the heading "Series breakdown" is passed
        // over and the table header is found. The next six entries must follow it in column order.
        const qsizetype header = texts.indexOf(QStringLiteral("Series"));
        QCOMPARE(
            texts.mid(header, 7), QStringList({ "Series", "1", "2", "3", "4", "5", QString(QChar(0x03A3)) }));
        QVERIFY(texts.contains(QStringLiteral("45")));
        QVERIFY(texts.contains(QStringLiteral("18")));
    }

    void leaderboardRanksTheLanesOverPages()
    {
        QList<LaneState> lanes;
        // Every lane totals 90, so the order rests on ties and lane 1 stays on top. Odd lanes
        // shoot match60 and even ones finals; every third lane scores in whole rings and prints
        // its total as "90 (90.0)".
        for (int i = 1; i <= 90; ++i) {
            lanes.append(practiceLane(i, QStringLiteral("Shooter %1").arg(i), EventType::airPistol10m,
                i % 2 ? SessionType::match60 : SessionType::finals, repeated(9.0, 10), {}, i % 3 != 0));
        }
        // Four minutes later than kMoment, so the footer check shows that the page stamp comes
        // from the clock and not from the session's moment.
        const auto clock = [] { return QDateTime(QDate(2026, 3, 14), QTime(16, 9)); };
        const PdfProbe probe
            = PdfProbe::read(PracticeSessionPdf::squadLeaderboardPdf(lanes, kMoment, kTitle, clock));
        QVERIFY(probe.pageCount() >= 2);
        for (int page = 0; page < probe.pageCount(); ++page) {
            const QStringList texts = probe.texts(page);
            QVERIFY(texts.contains(QStringLiteral("Squad Leaderboard")));
            QVERIFY(texts.contains(kTitle));
            if (page + 1 < probe.pageCount()) {
                // The table runs on over every page but perhaps the last, which may hold only the legend.
                QVERIFY(texts.contains(QStringLiteral("Rank")));
            }
            QVERIFY(texts.contains(QStringLiteral("Tarvex Pro — Practice Mode")));
            QVERIFY(texts.contains(
                QStringLiteral("Page %1 of %2 · 2026-03-14 16:09").arg(page + 1).arg(probe.pageCount())));
        }
        const QStringList first = probe.texts(0);
        const qsizetype row = first.indexOf(QStringLiteral("#1"));
        // The cells run rank, lane, name, event, session type, shots, X and total. The session
        // type is shortened to "60" here, where the scoresheet writes "60-Shot".
        QCOMPARE(
            first.mid(row, 8), QStringList({ "#1", "L1", "Shooter 1", "AP 10m", "60", "10", "0", "90.0" }));
        QVERIFY(first.contains(QStringLiteral("90 (90.0)")));
        QVERIFY(first.contains(QStringLiteral("FIN")));
        // Exactly one hit per lane over the whole document: a row lost or repeated at a page break
        // would change the count.
        QCOMPARE(probe.containing(QStringLiteral("Shooter ")).size(), 90);
        QVERIFY(probe.pageCount() >= 3);
        QCOMPARE(probe.containing(QStringLiteral("Legend: X = inner-ten count.")).size(), 1);
    }

    void shortLeaderboardFitsOnePage()
    {
        const LaneState lane = practiceLane(2, std::nullopt, std::nullopt, std::nullopt, {});
        // No clock is passed, so the test cannot know the time in the footer and compares just the
        // part ahead of it.
        const PdfProbe probe
            = PdfProbe::read(PracticeSessionPdf::squadLeaderboardPdf({ lane }, kMoment, kTitle));
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(!probe.containing(QStringLiteral("Page 1 of 1 · ")).isEmpty());
        const QStringList texts = probe.texts(0);
        const qsizetype row = texts.indexOf(QStringLiteral("#1"));
        // The board shows a dash for a missing event or session type, where the CSV leaves the
        // field empty.
        QCOMPARE(texts.mid(row, 8), QStringList({ "#1", "L2", "Unknown", "—", "—", "0", "0", "0.0" }));
    }

    void sharesTheDocumentsUnderTheirNames()
    {
        // Declared first and therefore destroyed last, after the file opened below has been
        // closed.
        tarvex::test::TestHome home;
        shell::test::RecordingSystemActions actions;
        const LaneState lane = practiceLane(
            1, QStringLiteral("Ann"), EventType::airRifle10m, SessionType::match60, repeated(10.0, 10));
        exportPracticeScoresheets({ lane }, kMoment, kTitle, actions);
        exportSquadLeaderboard({ lane }, kMoment, kTitle, actions);
        QCOMPARE(actions.shared.size(), 2);
        QCOMPARE(QFileInfo(actions.shared[0]).fileName(),
            QStringLiteral("10m_Range_Practice_2026-03-14_Scoresheets.pdf"));
        QCOMPARE(QFileInfo(actions.shared[1]).fileName(),
            QStringLiteral("10m_Range_Practice_2026-03-14_SquadLeaderboard.pdf"));
        // Reading the shared path back shows that a complete PDF was on disk when the path was
        // handed over, with one page for the one lane.
        QFile file(actions.shared[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(PdfProbe::read(file.readAll()).pageCount(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
TARVEX_TEST_MAIN(tst_PracticeSessionDocuments)
#include "tst_practice_session_documents.moc"
