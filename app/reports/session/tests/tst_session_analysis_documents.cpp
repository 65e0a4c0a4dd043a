/*
 * Renders the comparison and analysis documents from made-up sessions, reads the PDF bytes back
 * through PdfProbe and checks page order, texts and positions. session builds one session with
 * known geometry, reportInputs wraps a list of them with matching ring and clock counts, and
 * pageTitles and allTextInside reduce a probe to what the tests compare. Summary figures, verdicts
 * and biometric rows are set by hand where a test needs them, so those checks cover how values are
 * printed and not how they are computed. The last tests call the text, zoom and circle helpers
 * directly.
 */
#include "reports/session/analysis_pdf_service.h"
#include "reports/session/analysis_report_images.h"
#include "reports/session/analysis_report_pages.h"
#include "reports/session/session_analysis_documents.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::reports::session;
using analysis::AnalysisSessionStatus;
using analysis::SessionAnalysis;
using tarvex::test::PdfProbe;

namespace
{

// The expected dates in the tests count from here: day 2 is 5 March, day 30 is 2 April and day 40
// is 12 April.
const QDateTime kFirstDay(QDate(2025, 3, 3), QTime(10, 0));

// A session on the day after the first, its shots on a small ring around (dx, 0).
SessionAnalysis session(int day, AnalysisSessionStatus status, int shots, int missEvery = 0, double dx = 0.0)
{
    SessionAnalysis s;
    s.sessionId = QStringLiteral("s%1").arg(day);
    s.startTime = kFirstDay.addDays(day);
    s.status = status;
    s.matchType = status == AnalysisSessionStatus::practice ? training::MatchMode::practice : training::MatchMode::match60;
    s.expectedShots = status == AnalysisSessionStatus::practice ? 999 : 60;
    // The index serves as an angle in radians, so the shots spread round the circle without two of
    // them coinciding, and each lies exactly 2 from (dx, 0). That is what makes the fixed mean
    // radius of 2.0 and group size of 4.0 below true for the larger sessions.
    for (int i = 0; i < shots; ++i) {
        analysis::ShotPoint shot;
        shot.x = dx + 2.0 * std::cos(i);
        shot.y = 2.0 * std::sin(i);
        // missEvery 0 means no misses and also keeps the remainder from dividing by zero; 1 turns
        // each shot into a miss. A miss keeps its coordinates and only loses its score.
        shot.score = missEvery > 0 && i % missEvery == 0 ? 0 : 10;
        shot.decimalScore = shot.score > 0 ? 10.2 : 0.0;
        // Each hit with an even index is an inner ten, so 60 shots without misses hold 30 of them.
        shot.innerTen = shot.score > 0 && i % 2 == 0;
        s.shots << shot;
        s.totalScore += shot.score;
        s.totalDecimalScore += shot.decimalScore;
        s.innerTens += shot.innerTen ? 1 : 0;
    }
    s.shotsFired = shots;
    s.shotCount = shots;
    s.meanRadius = shots > 0 ? 2.0 : 0.0;
    // The hits lie on a circle of 2 mm: their smallest circle, as the analysis gives it.
    s.groupSize = shots > 1 ? 4.0 : 0.0;
    s.avgInterval = shots > 0 ? 31.5 : 0.0;
    // The whole session is a single series whatever its number of shots, which is why the practice
    // session is later expected as "Practice (1 series)".
    analysis::SeriesAnalysis series;
    series.shotCount = shots;
    series.total = static_cast<int>(s.totalScore);
    series.decimalTotal = s.totalDecimalScore;
    s.series = { series };
    return s;
}

// Fills the fields the report tests share and derives the ring and clock counts from the shots, so
// that the two agree with the sessions. Of the summary only the session count is set; averages,
// trend and the counts by status are left to the test that checks them.
analysis::AnalysisPdfInputs reportInputs(const QList<SessionAnalysis>& sessions)
{
    analysis::AnalysisPdfInputs inputs;
    inputs.playerName = QStringLiteral("Ada Lee");
    inputs.club = QStringLiteral("Northside");
    inputs.coachName = QStringLiteral("Coach K");
    inputs.eventCode = QStringLiteral("AP 10m");
    inputs.analyses = sessions;
    inputs.summary.sessionCount = static_cast<int>(sessions.size());
    for (const SessionAnalysis& s : sessions) {
        for (const analysis::ShotPoint& shot : s.shots) {
            inputs.rings.counts[shot.score] += 1;
            inputs.rings.total += 1;
            inputs.rings.innerTens += shot.innerTen ? 1 : 0;
            // Misses count among the rings, as score 0, but get no clock position. The hits all go
            // to hour 3, wherever they really lie.
            if (shot.score > 0) {
                inputs.clock.counts[3] += 1;
                inputs.clock.total += 1;
            }
        }
    }
    return inputs;
}

// Every text of every page starts inside the page and, by the width the fonts give it, ends inside it.
bool allTextInside(const PdfProbe& probe)
{
    // An empty document that serves only to measure text; nothing is drawn in it.
    pdf::PdfDocument measure;
    for (int page = 0; page < probe.pageCount(); ++page) {
        const QSizeF size = probe.pageSizes.value(page);
        for (const tarvex::test::PdfTextRun& run : probe.pages[page]) {
            // The probe gives a font name, not a style, so the weight is read from the name.
            // Measuring bold text as regular would make it too narrow and let an overrun through.
            const pdf::PdfTextStyle style { run.font.contains(QStringLiteral("Bold")) ? pdf::PdfFont::helveticaBold
                                                                                          : pdf::PdfFont::helvetica,
                run.size, Qt::black };
            const double width = measure.textWidth(run.text, style);
            // The right side is stricter than the others: a text has to end at least 31 points
            // before the edge, which is 564.28 on an A4 page. The remaining sides check only where
            // the text starts. The first text that breaks a bound is logged and ends the check.
            if (run.x < 0.0 || run.y < 0.0 || run.y > size.height() || run.x + width > size.width() - 31.0) {
                qWarning() << "off the page:" << page << run.text << run.x << width << run.y;
                return false;
            }
        }
    }
    return true;
}

// The titles of the pages in order: the first text of each page, the report's title on the first.
QStringList pageTitles(const PdfProbe& probe)
{
    // A page without text adds no entry, so a position in this list equals the page number only
    // while each page before it has text. The tests below use it as a page number on that
    // condition.
    QStringList titles;
    for (int page = 0; page < probe.pageCount(); ++page) {
        const QStringList texts = probe.texts(page);
        if (!texts.isEmpty()) {
            titles << texts.first();
        }
    }
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for the slot of the same name. The slots share no members, so they don't depend on their order.
class tst_SessionAnalysisDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three sessions cover the cases a column can meet: a full one, one with a single shot and one
    // with none. They go in latest first, and the subtitle is expected to give the range from the
    // oldest to the latest date.
    void comparisonIsOneA4PageWithAColumnPerSession()
    {
        SessionAnalysisDocuments documents;
        analysis::ComparisonPdfInputs inputs;
        inputs.playerName = QStringLiteral("Ada Lee");
        inputs.eventLabel = QStringLiteral("AP 10m");
        inputs.sessions = { session(2, AnalysisSessionStatus::completed, 60),
            session(1, AnalysisSessionStatus::completed, 1), session(0, AnalysisSessionStatus::unfinished, 0) };
        const PdfProbe probe = PdfProbe::read(documents.buildComparisonPdf(inputs));
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 1);
        // A4 in points: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
        QVERIFY(std::abs(probe.pageSizes.first().width() - 595.28) < 0.01);
        QVERIFY(std::abs(probe.pageSizes.first().height() - 841.89) < 0.01);
        const QStringList texts = probe.texts(0);
        QCOMPARE(texts.first(), QStringLiteral("Tarvex - Session Comparison"));
        for (const char* text : { "05 Mar 2025", "04 Mar 2025", "03 Mar 2025", "Total Score", "Inner 10s",
                 "Group Size (mm)", "Mean Radius (mm)", "Shot Interval (s)", "Shots Fired", "Shot Overlay",
                 "Ada Lee  |  AP 10m", "03 Mar 2025 - 05 Mar 2025" }) {
            QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
        }
        // The one-shot session has no group size, the empty one neither spread nor interval.
        QCOMPARE(texts.count(QStringLiteral("-")), 4);
        // The overlay's legend gives the group size after the date; the session with one shot has
        // none, so its entry is the bare date, accepted with or without a trailing space.
        QVERIFY(texts.contains(QStringLiteral("Mar 5 - 4.0mm")));
        QVERIFY(texts.contains(QStringLiteral("Mar 4 ")) || texts.contains(QStringLiteral("Mar 4")));
        // Helvetica belongs to the standard PDF fonts a reader supplies itself, so the document is
        // expected to name it and embed nothing.
        QVERIFY(!probe.embedsFonts);
        for (const QString& font : probe.baseFonts) {
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")), qPrintable(font));
        }
        QVERIFY(allTextInside(probe));

        // One session: the page still comes out.
        inputs.sessions = { session(0, AnalysisSessionStatus::completed, 10) };
        const PdfProbe single = PdfProbe::read(documents.buildComparisonPdf(inputs));
        QCOMPARE(single.pageCount(), 1);
        QVERIFY(single.texts(0).contains(QStringLiteral("Shot Overlay")));
    }

    // Of 41 sessions the latest, day 40 on 12 April, has to be there, while day 30 on 2 April, the
    // eleventh latest, has to be left out. The exact number of columns stays open between those
    // bounds.
    void comparisonOfManySessionsShowsTheLatestThatFit()
    {
        SessionAnalysisDocuments documents;
        analysis::ComparisonPdfInputs inputs;
        inputs.playerName = QStringLiteral("Ada Lee");
        for (int day = 40; day >= 0; --day) {
            inputs.sessions << session(day, AnalysisSessionStatus::completed, 20);
        }
        const PdfProbe probe = PdfProbe::read(documents.buildComparisonPdf(inputs));
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY2(!probe.containing(QStringLiteral("12 Apr")).isEmpty(), qPrintable(probe.texts(0).join(QStringLiteral("|"))));
        QVERIFY(probe.containing(QStringLiteral("02 Apr")).isEmpty());
        QVERIFY(allTextInside(probe));
    }

    // Seven completed, two unfinished and one practice session make up a report with each of its
    // usual pages; the completed groups move 0.5 to the side from one session to the next.
    void saveRouteReportHasThePagesInOrderAndTheCoachLine()
    {
        SessionAnalysisDocuments documents;
        QList<SessionAnalysis> sessions;
        for (int day = 0; day < 7; ++day) {
            sessions << session(day, AnalysisSessionStatus::completed, 60, 0, day * 0.5);
        }
        sessions << session(7, AnalysisSessionStatus::unfinished, 38) << session(8, AnalysisSessionStatus::unfinished, 20)
                 << session(9, AnalysisSessionStatus::practice, 10);
        // The summary is given and not worked out from the sessions: 571.36 and 6.24 have to come
        // out rounded as "571.4 +/- 6.2".
        analysis::AnalysisPdfInputs inputs = reportInputs(sessions);
        inputs.summary.completedCount = 7;
        inputs.summary.unfinishedCount = 2;
        inputs.summary.practiceCount = 1;
        inputs.summary.averageScore = 571.36;
        inputs.summary.scoreStdDev = 6.24;
        inputs.summary.trend = analysis::ScoreTrend::improving;
        const PdfProbe probe = PdfProbe::read(documents.buildAnalysisPdf(inputs));
        QVERIFY(probe.valid);
        // Joining the titles into one string makes a failure print the whole page order instead of
        // the first differing entry.
        QCOMPARE(pageTitles(probe).join(QStringLiteral(", ")),
            QStringList({ QStringLiteral("Tarvex - Performance Report"), QStringLiteral("Detailed Analysis"),
                QStringLiteral("Shot Heatmap"), QStringLiteral("All-Sessions Comparison"),
                QStringLiteral("Distribution Analysis"), QStringLiteral("Shot Overlay"), QStringLiteral("Session Spread") }).join(QStringLiteral(", ")));
        QVERIFY(probe.texts(0).contains(QStringLiteral("571.4 +/- 6.2")));
        QVERIFY(probe.texts(0).contains(QStringLiteral("Improving")));
        QVERIFY(probe.texts(0).contains(QStringLiteral("Session History (10)")));
        QVERIFY(probe.texts(0).contains(QStringLiteral("38/60 shots")));
        QVERIFY(probe.texts(0).contains(QStringLiteral("Practice (1 series)")));
        for (int page = 0; page < probe.pageCount(); ++page) {
            QVERIFY2(probe.texts(page).contains(QStringLiteral("Coach: Coach K")), qPrintable(QString::number(page)));
        }
        // Nine and not ten: the comparison page counts the seven completed and two unfinished
        // sessions and leaves the practice one out.
        QVERIFY(probe.texts(3).contains(QStringLiteral("Ada Lee  |  Northside  |  AP 10m  |  All 9 sessions")));
        // No coach analysis was put into the inputs, so its page must be missing; the share
        // route's test covers the opposite case.
        QVERIFY(probe.containing(QStringLiteral("Coach Insight")).isEmpty());
        QVERIFY(!probe.containing(QStringLiteral("Group size: ")).isEmpty());
        QVERIFY(allTextInside(probe));
        // Practice and competition shoot the same 10.20 a shot here: their difference, whose sum
        // drifts a hair below zero, reads 0.00 without a minus sign.
        const QStringList detail
            = probe.texts(int(pageTitles(probe).indexOf(QStringLiteral("Detailed Analysis"))));
        // The probe lists texts in the order they were drawn, and the value of a table row follows
        // its label, so the text after "Difference" is the figure to check.
        const qsizetype difference = detail.indexOf(QStringLiteral("Difference"));
        QVERIFY2(difference >= 0, qPrintable(detail.join(QStringLiteral(" | "))));
        QCOMPARE(detail.value(difference + 1), QStringLiteral("0.00"));
    }

    // The fatigue table names a series as the page's other tables do: the fifth series is number 5.
    void theFatigueTableNumbersSeriesFromOne()
    {
        SessionAnalysisDocuments documents;
        analysis::AnalysisPdfInputs inputs
            = reportInputs({ session(0, AnalysisSessionStatus::completed, 60), session(1, AnalysisSessionStatus::completed, 60) });
        // Positions count from 0 here. The highest average, 97.2, is at position 4 and has to
        // print as 5; the lowest, 94.0, is at position 5 and has to print as 6.
        inputs.positions.averages = { { 0, 95.1 }, { 1, 95.4 }, { 2, 96.0 }, { 3, 95.8 }, { 4, 97.2 }, { 5, 94.0 } };
        // The halves agree with the averages above: (95.1 + 95.4 + 96.0) / 3 = 95.5 and (95.8 +
        // 97.2 + 94.0) / 3 = 95.67.
        inputs.positions.firstHalfAvg = 95.5;
        inputs.positions.secondHalfAvg = 95.67;
        inputs.positions.bestPosition = 4;
        inputs.positions.worstPosition = 5;
        const PdfProbe probe = PdfProbe::read(documents.buildAnalysisPdf(inputs));
        QVERIFY(probe.valid);
        const int page = int(pageTitles(probe).indexOf(QStringLiteral("Detailed Analysis")));
        // Greater than 0 rules out both a missing page, which indexOf reports as -1, and a detail
        // page that took the place of the first.
        QVERIFY(page > 0);
        const QStringList texts = probe.texts(page);
        const qsizetype best = texts.indexOf(QStringLiteral("Best Series #"));
        const qsizetype lowest = texts.indexOf(QStringLiteral("Lowest Series #"));
        QVERIFY2(best >= 0 && lowest >= 0, qPrintable(texts.join(QStringLiteral(" | "))));
        QCOMPARE(texts.value(best + 1), QStringLiteral("5"));
        QCOMPARE(texts.value(lowest + 1), QStringLiteral("6"));
    }

    // Covers the report that carries a coach analysis and no coach's name: the insight page
    // follows the others, overflows onto further pages and leaves out the "Coach: " line
    // throughout.
    void shareRouteReportEndsWithTheCoachInsight()
    {
        SessionAnalysisDocuments documents;
        analysis::AnalysisPdfInputs inputs
            = reportInputs({ session(0, AnalysisSessionStatus::completed, 60), session(1, AnalysisSessionStatus::completed, 60) });
        inputs.coachName.reset();
        analysis::InstantAnalysis coach;
        // The arrow, the long dash and the greater-or-equal sign stand for characters the report
        // replaces: the arrow goes together with the space before it, the dash becomes a hyphen
        // and the sign becomes ">=".
        coach.headline = QStringLiteral("Steady \u2197");
        coach.summary = QStringLiteral("Scores hold \u2014 keep the routine.");
        // Ninety items are more than one page holds. The search for number 89, the last, shows
        // that the list runs to its end and is not cut at the page's foot.
        for (int i = 0; i < 90; ++i) {
            coach.actionItems << QStringLiteral("Dry fire \u2265 %1 minutes").arg(i);
        }
        inputs.coach = coach;
        const PdfProbe probe = PdfProbe::read(documents.buildAnalysisPdf(inputs));
        const QStringList titles = pageTitles(probe);
        const qsizetype insight = titles.indexOf(QStringLiteral("Coach Insight"));
        QVERIFY2(insight > 0, qPrintable(titles.join(QStringLiteral(", "))));
        // The long action list continues on a further page with the footer.
        QVERIFY2(probe.pageCount() > insight + 1, qPrintable(titles.join(QStringLiteral(", "))));
        QVERIFY(probe.texts(insight).contains(QStringLiteral("Steady")));
        QVERIFY(probe.texts(insight).contains(QStringLiteral("Scores hold - keep the routine.")));
        QVERIFY(!probe.containing(QStringLiteral("- Dry fire >= 89 minutes")).isEmpty());
        QVERIFY(probe.containing(QStringLiteral("Coach: ")).isEmpty());
        // From the insight page to the end of the document each page needs the footer, the
        // continued ones included.
        for (int page = insight; page < probe.pageCount(); ++page) {
            const QStringList texts = probe.texts(page);
            QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                         [](const QString& t) { return t.startsWith(QStringLiteral("Generated by Tarvex | ")); }),
                qPrintable(QString::number(page)));
        }
        QVERIFY(allTextInside(probe));
    }

    // Each row names a kind of input that the test below branches on; the document has to come out
    // complete in each case.
    void badInputGivesACompleteDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("truncated photo") << QStringLiteral("photo");
        QTest::newRow("session without shots") << QStringLiteral("noShots");
        QTest::newRow("all shots miss") << QStringLiteral("misses");
        QTest::newRow("punctuation name") << QStringLiteral("name");
        QTest::newRow("500 sessions") << QStringLiteral("many");
    }

    void badInputGivesACompleteDocument()
    {
        QFETCH(QString, kind);
        tarvex::test::TestHome home;
        SessionAnalysisDocuments documents;
        QList<SessionAnalysis> sessions { session(0, AnalysisSessionStatus::completed, 60),
            session(1, AnalysisSessionStatus::completed, 60) };
        if (kind == QStringLiteral("noShots")) {
            sessions << session(2, AnalysisSessionStatus::unfinished, 0);
        } else if (kind == QStringLiteral("misses")) {
            // A missEvery of 1 turns all 20 shots of both sessions into misses.
            sessions = { session(0, AnalysisSessionStatus::completed, 20, 1), session(1, AnalysisSessionStatus::completed, 20, 1) };
        } else if (kind == QStringLiteral("many")) {
            sessions.clear();
            for (int i = 0; i < 500; ++i) {
                // The group centres go round seven places from 0 to 1.8, so neighbouring sessions
                // don't lie on top of each other.
                sessions << session(i, AnalysisSessionStatus::completed, 60, 0, (i % 7) * 0.3);
            }
        }
        analysis::AnalysisPdfInputs inputs = reportInputs(sessions);
        if (kind == QStringLiteral("photo")) {
            // The picture is written out and loaded whole first. Only that shows that the later
            // failure comes from the cut and not from the picture or the path.
            QImage picture(64, 64, QImage::Format_RGB32);
            picture.fill(Qt::red);
            const QString whole = home.filePath(QStringLiteral("whole.png"));
            QVERIFY(picture.save(whole));
            QFile file(whole);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const std::optional<QByteArray> photo = loadPlayerPhoto(whole);
            QVERIFY(photo);
            // Round: the corners clear, the centre the photo's own colour.
            const QImage round = QImage::fromData(*photo, "PNG");
            QCOMPARE(round.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(round.pixelColor(round.width() / 2, round.height() / 2), QColor(Qt::red));
            const QString cut = home.filePath(QStringLiteral("cut.png"));
            QFile out(cut);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Half of the bytes is a file that exists and can be opened but holds no complete
            // picture.
            out.write(bytes.left(bytes.size() / 2));
            // Closing writes out the buffered bytes before the file is read again by its path.
            out.close();
            QVERIFY(!loadPlayerPhoto(cut));
            // The report gets the path of the cut file and has to come out all the same.
            inputs.photoPath = cut;
        }
        if (kind == QStringLiteral("name")) {
            inputs.playerName = QStringLiteral("!?.");
        }
        const PdfProbe probe = PdfProbe::read(documents.buildAnalysisPdf(inputs));
        QVERIFY(probe.valid);
        QCOMPARE(pageTitles(probe).first(), QStringLiteral("Tarvex - Performance Report"));
        QVERIFY(pageTitles(probe).contains(QStringLiteral("Detailed Analysis")));
        QVERIFY(allTextInside(probe));
        // The pages that show where the hits lie are dropped when there are none, although the
        // misses have coordinates; the detail page checked above stays.
        if (kind == QStringLiteral("misses")) {
            QVERIFY(!pageTitles(probe).contains(QStringLiteral("Shot Heatmap")));
            QVERIFY(!pageTitles(probe).contains(QStringLiteral("Shot Overlay")));
            QVERIFY(!pageTitles(probe).contains(QStringLiteral("Session Spread")));
        }
        if (kind == QStringLiteral("many")) {
            // The two lists shorten separately: the history on the first page to the latest 30,
            // the other one to the latest 10, and both give the full number of 500.
            QVERIFY(probe.texts(0).contains(QStringLiteral("Session History (latest 30 of 500)")));
            QVERIFY(!probe.containing(QStringLiteral("Latest 10 of 500 sessions")).isEmpty());
        }
    }

    void headbandPagesWithFixtureData()
    {
        QList<SessionAnalysis> sessions { session(0, AnalysisSessionStatus::completed, 20),
            session(1, AnalysisSessionStatus::completed, 20) };
        for (SessionAnalysis& s : sessions) {
            for (qsizetype i = 0; i < s.shots.size(); ++i) {
                // The focus runs through 60, 65, 70 and 75, whose mean is the 67.5 given in the
                // summary below.
                s.shots[i].focus = 60.0 + (i % 4) * 5.0;
            }
        }
        analysis::AnalysisPdfInputs inputs = reportInputs(sessions);
        // These come out as "68%", "~12" because the blinks are not exact, and "11s (of 40s)": the
        // expected text puts 400 samples at 40 seconds, ten a second, so 105 samples are 10.5 and
        // round up to 11.
        inputs.biometricSummary = Json::object({ { "avg_focus", 67.5 }, { "total_blinks", 12 }, { "blinks_exact", false },
            { "high_focus_samples", 105 }, { "total_samples", 400 } });
        // A plain white picture is enough, as the page only has to place a PNG; what the chart
        // looks like is not checked.
        QImage chart(100, 70, QImage::Format_RGB32);
        chart.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        chart.save(&buffer, "PNG");
        // The source passed in replaces the default one, so the correlation printed is known
        // beforehand. It declines fewer than ten points; the two sessions supply 40.
        SessionAnalysisDocuments documents(
            [png](const QList<FocusScorePoint>& points) -> std::optional<FocusScoreAnalysis> {
                if (points.size() < 10) {
                    return std::nullopt;
                }
                return FocusScoreAnalysis {
                    FocusCorrelation { 0.43, 1.0, 0.0, QStringLiteral("Moderate positive") }, png
                };
            });
        for (int i = 0; i < 40; ++i) {
            analysis::BiometricTrendPoint row;
            row.sessionStart = kFirstDay.addDays(i).toSecsSinceEpoch();
            row.avgFocus = 60.0 + i % 10;
            // Only rows with an even index have a heart rate and HRV, so those two trends are
            // drawn from 20 values with gaps between them, while the focus trend has all 40.
            if (i % 2 == 0) {
                row.heartRateBpm = 70.0 + i % 5;
                row.hrvMs = 45.0;
            }
            inputs.biometricRows << row;
        }
        inputs.biometricVerdicts = { QStringLiteral("Steadier release \u2014 keep it") };
        const PdfProbe probe = PdfProbe::read(documents.buildAnalysisPdf(inputs));
        QVERIFY(probe.valid);
        const QStringList titles = pageTitles(probe);
        const qsizetype focus = titles.indexOf(QStringLiteral("Velorin Focus Analysis"));
        QVERIFY2(focus > 0, qPrintable(titles.join(QStringLiteral(", "))));
        const QStringList page = probe.texts(focus);
        for (const char* text : { "68%", "~12", "11s (of 40s)", "Avg Score @ High Focus (>=70%)", "N/A",
                 "r = 0.43 (Moderate positive)" }) {
            QVERIFY2(page.contains(QString::fromLatin1(text)), text);
        }
        // Two sessions of 20 shots, each shot with a focus, give the 40 in this line.
        QVERIFY(!probe.containing(QStringLiteral("Avg Focus: 68%  |  Correlation: r=0.43 (Moderate positive)  |  40 shots with focus data")).isEmpty());
        // The biometric section flows over two pages, each with the footer.
        const qsizetype biometrics = titles.indexOf(QStringLiteral("Velorin Biometrics"));
        QCOMPARE(biometrics, focus + 1);
        QVERIFY(probe.pageCount() >= biometrics + 2);
        for (qsizetype p = biometrics; p < biometrics + 2; ++p) {
            const QStringList texts = probe.texts(static_cast<int>(p));
            QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                [](const QString& t) { return t.startsWith(QStringLiteral("Generated by Tarvex | ")); }));
        }
        QVERIFY(probe.texts(static_cast<int>(biometrics)).contains(QStringLiteral("Collecting")));
        QVERIFY(probe.texts(static_cast<int>(biometrics)).contains(QStringLiteral("-")));
        QVERIFY(!probe.containing(QStringLiteral("Focus Trend")).isEmpty());
        // Each trend's heading stands on the page of its 175 pt chart, above the page's footer; a
        // heading left at a page's foot read as an empty section.
        for (const char* trend : { "Focus Trend", "Heart Rate Trend (BPM)", "HRV Trend (ms)" }) {
            // Without this flag a heading missing from the whole document would go unnoticed,
            // since the loop skips the pages that don't have it.
            bool found = false;
            for (int p = 0; p < probe.pageCount(); ++p) {
                const tarvex::test::PdfTextRun* heading = probe.find(p, QString::fromLatin1(trend));
                if (heading == nullptr) {
                    continue;
                }
                found = true;
                const auto footer = std::find_if(probe.pages.at(p).cbegin(), probe.pages.at(p).cend(),
                    [](const tarvex::test::PdfTextRun& run) {
                        return run.text.startsWith(QStringLiteral("Generated by Tarvex | "));
                    });
                QVERIFY(footer != probe.pages.at(p).cend());
                // The probe's y grows down the page, so the heading's position plus the chart's
                // height must not pass the footer.
                QVERIFY2(heading->y + 175.0 <= footer->y,
                    qPrintable(QStringLiteral("%1 at %2, footer at %3")
                                   .arg(QString::fromLatin1(trend))
                                   .arg(heading->y)
                                   .arg(footer->y)));
            }
            QVERIFY2(found, trend);
        }
        QVERIFY(!probe.containing(QStringLiteral("- Steadier release - keep it")).isEmpty());
        QVERIFY(allTextInside(probe));

        // Without the chart there is no focus page.
        const PdfProbe without
            = PdfProbe::read(SessionAnalysisDocuments(FocusScoreSource {}).buildAnalysisPdf(inputs));
        // The inputs are the same as before, focus values included; only the source is empty, so
        // it is the missing chart that removes the page.
        QVERIFY(!pageTitles(without).contains(QStringLiteral("Velorin Focus Analysis")));
    }

    // The documents' own focus source is the headband's chart: shots with focus get their page.
    void theHeadbandChartDrawsTheFocusPageByDefault()
    {
        // One session of 20 shots with focus values from 50 to 82, and documents built without a
        // source of their own.
        QList<SessionAnalysis> sessions { session(0, AnalysisSessionStatus::completed, 20) };
        for (qsizetype i = 0; i < sessions[0].shots.size(); ++i) {
            sessions[0].shots[i].focus = 50.0 + (i % 5) * 8.0;
        }
        const PdfProbe probe
            = PdfProbe::read(SessionAnalysisDocuments().buildAnalysisPdf(reportInputs(sessions)));
        QVERIFY(probe.valid);
        QVERIFY2(pageTitles(probe).contains(QStringLiteral("Velorin Focus Analysis")),
            qPrintable(pageTitles(probe).join(QStringLiteral(", "))));
    }

    // The middle row fixes the formula: the farthest shot lies 24.0 out and gives 81.6 / 31.2,
    // about 2.62. The others fix its limits: 80.0 out would give about 0.78 and is held at 1, a
    // shot almost on the centre would give several hundred and is held at 4, and no shots give 1.
    void magnifiedZoomFollowsTheFarthestShot_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("zoom");
        QTest::newRow("none") << QList<QPointF>() << 1.0;
        QTest::newRow("all at the centre") << QList<QPointF> { { 0.05, -0.05 } } << 4.0;
        QTest::newRow("between") << QList<QPointF> { { 1.0, 0.0 }, { 0.0, -24.0 } } << 81.6 / (1.3 * 24.0);
        QTest::newRow("far out") << QList<QPointF> { { 80.0, 0.0 } } << 1.0;
    }

    void magnifiedZoomFollowsTheFarthestShot()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, zoom);
        // The comparison is relative, which suits these values as none of them is zero.
        QVERIFY(qFuzzyCompare(magnifiedZoomFactor(points, training::EventType::airPistol10m), zoom));
    }

    void textOperations()
    {
        QCOMPARE(sessionHistoryStatus(session(0, AnalysisSessionStatus::unfinished, 38)), QStringLiteral("38/60 shots"));
        // A single shot has no group size, so the legend text is empty and not a size of zero.
        QCOMPARE(groupSizeLegendText(session(0, AnalysisSessionStatus::completed, 1)), QString());
        QCOMPARE(approximateCountText(12, false), QStringLiteral("~12"));
        QCOMPARE(approximateCountText(12, true), QStringLiteral("12"));
        // The series index counts from 0, so 3 reads "Series 4". For practice the word "Practice"
        // takes the place of the match's name, even though the entry still holds a match mode.
        analysis::SeriesExtreme entry { kFirstDay.addDays(2), training::MatchMode::match60, 3, 98.0, false };
        QCOMPARE(sessionLabelForPdf(entry), QStringLiteral("Series 4 (60 Shot Match, Mar 5, 2025)"));
        entry.isPractice = true;
        QCOMPARE(sessionLabelForPdf(entry), QStringLiteral("Series 4 (Practice, Mar 5, 2025)"));
        // Three shots on one line: the farthest pair spans the group.
        const PdfCircle line = pdfEnclosingCircle({ { 0, 0 }, { 1, 0 }, { 4, 0 } }, QColor(0x4C, 0xAF, 0x50));
        // The outer two shots are 4 apart and the third lies between them, so the smallest circle
        // has them as its diameter.
        QCOMPARE(line.radius, 2.0);
        QCOMPARE(line.colour, QColor(0x4C, 0xAF, 0x50));
        // The palette repeats after six sessions: the seventh gets the colour of the first.
        QCOMPARE(sessionPdfColour(6), sessionPdfColour(0));
        QCOMPARE(sessionPdfColour(0), QColor(0x25, 0x63, 0xEB));
        // An empty club drops out together with its separator, so no doubled bar is left.
        QCOMPARE(analysisSubtitle(QStringLiteral("A"), QString(), QStringLiteral("AP")), QStringLiteral("A  |  AP"));
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
TARVEX_TEST_MAIN(tst_SessionAnalysisDocuments)
#include "tst_session_analysis_documents.moc"
