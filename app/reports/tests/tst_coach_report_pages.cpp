/*
 * Checks the coaching pages of the PDF report by reading them back as a user's tools would see
 * them. A fixture holds the stored records, this session's figures and the written sections; it is
 * rendered behind a blank first page, saved to disk, and read by pdfinfo for page sizes and
 * pdftotext for the words. The tests then look for exact phrases, so the fixture's numbers and the
 * expected strings must change together. Both command line tools have to be installed and found on
 * the path. A separate table-driven test covers the conversion of text to ASCII.
 */
#include "pdf/ascii_for_pdf.h"
#include "reports/coach_report_pages.h"
#include "pdf/pdf_document.h"

#include "tests/support/test_home.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using namespace tarvex::reports;
using namespace tarvex::pdf;

namespace
{

// The player and event are the same for all records, so they differ only in mode and figures. A
// rhythm that is not passed stays 0.
PlayerPerformanceRag coachRecordOf(const QString& mode, int sessions, double average, double best,
    double innerTens, PerformanceTrend trend, double rhythm = 0.0)
{
    PlayerPerformanceRag record;
    record.playerId = QStringLiteral("p1");
    record.eventType = QStringLiteral("airPistol10m");
    record.matchMode = mode;
    record.universalStats.sessionCount = sessions;
    record.universalStats.score.average = average;
    record.universalStats.score.best = best;
    record.universalStats.score.trend = trend;
    record.universalStats.innerTenRatePct = innerTens;
    record.universalStats.rhythmAvgSec = rhythm;
    return record;
}

// Holds the arguments of buildCoachReportSections in the order they are passed, so a test can
// change one of them before rendering.
struct CoachFixture {
    RagRecordList records;
    std::optional<PlayerPerformanceRag> common;
    CoachingInput input;
    std::optional<PlayerPerformanceRag> mode;
    CoachingSections sections;
};

// Most values are chosen so that a rounding, a tie or a left-out line shows up in the text that
// twoA4PagesWithTheirTextsInAscii expects.
CoachFixture coachFixture()
{
    CoachFixture f;
    PlayerPerformanceRag match60
        = coachRecordOf(QStringLiteral("match60"), 12, 566.4, 580.0, 19.6, PerformanceTrend::improving, 52.0);
    // Equal to this session's score of 571, which gives "Exceeded by 0". The hit rate of 0.666 is
    // printed as 67%, and with a streak of 1 no streak is expected on the page.
    match60.expectedTarget.nextScore = 571;
    match60.expectedTarget.hitRate = 0.666;
    match60.milestones.currentTargetHitStreak = 1;
    match60.milestones.personalBests = { PersonalBest { QStringLiteral("score"), 580.2, {}, {} } };
    match60.universalStats.groupSizeAvgMm = 44.0;
    match60.universalStats.groupSizeBestMm = 31.5;
    match60.universalStats.fatigueSeriesAvgs = { 95, 94, 93, 92, 91, 90 };
    // Counted from zero: 5 is the sixth series, printed as "Series 6". The drop is stored
    // separately from the averages, whose own spread is 95 - 90 = 5; the page is expected to show
    // the stored 4.25 as 4.3.
    match60.universalStats.fatigueWorstSeriesIndex = 5;
    match60.universalStats.fatigueDropMagnitude = 4.25;
    PlayerPerformanceRag common
        = coachRecordOf(QStringLiteral("COMMON"), 20, 560.0, 580.0, 18.0, PerformanceTrend::stable);
    // The gap is 98.5 - 95.0 = 3.5, expected as "+4". Practice makes up 8 of 10 sessions, which
    // gives the 80% in the advice on variety.
    common.modeStats
        = Json { { "pressureSensitivity", { { "practiceAvg", 95.0 }, { "competitionAvg", 98.5 } } },
              { "trainingBalance", { { "practice", 8 }, { "match60", 2 } } } };
    // The order is deliberately not that of the scorecard: match60 with 12 sessions comes after
    // practice with 8. COMMON has the most sessions, 20, yet must not appear, and match40 has
    // none, so its row must be missing too.
    f.records = { { QStringLiteral("COMMON"), common },
        { QStringLiteral("practice"),
            coachRecordOf(
                QStringLiteral("practice"), 8, 548.0, 561.0, 14.2, PerformanceTrend::declining, 41.0) },
        { QStringLiteral("match60"), match60 },
        { QStringLiteral("freeTraining"),
            coachRecordOf(QStringLiteral("freeTraining"), 2, 540.0, 545.0, 10.0, PerformanceTrend::stable) },
        { QStringLiteral("match40"),
            coachRecordOf(QStringLiteral("match40"), 0, 0, 0, 0, PerformanceTrend::stable) } };
    f.common = common;
    f.mode = match60;
    f.input.playerName = QStringLiteral("Ilka Varn");
    f.input.eventLabel = QStringLiteral("10m Air Pistol");
    f.input.rightHanded = true;
    f.input.score = 571.0;
    f.input.groupSizeMm = 48.4;
    // The rhythm line compares this median with the practice record's 41 s: 48 - 41 = 7 s longer.
    // The 52 s stored for match60 would give 11.
    f.input.medianIntervalSeconds = 48;
    // The third and sixth series tie at 94, and the expected text names S3, the earlier one, as
    // the weakest.
    f.input.seriesScores = { 95, 96, 94, 95, 97, 94 };
    f.input.tierKey = QStringLiteral("international");
    f.input.expectedGroupSizeMm = 40.0;
    f.input.meanRadiusPercentile = 42;
    f.input.seriesFatigueBaseline = QMap<int, double> { { 1, 94.0 }, { 6, 93.2 } };
    f.input.globalMedianIntervalSeconds = 45.0;
    CoachFinding finding;
    finding.title = QStringLiteral("Low left pull");
    finding.detail = QStringLiteral("Five shots low left \u2014 a jerked trigger. Dry-fire daily.");
    finding.severity = FindingSeverity::mild;
    f.input.findings = { finding };
    // These texts carry dashes, an arrow and a greater-or-equal sign, so the ASCII check on the
    // finished pages has something to convert.
    f.sections.headline = QStringLiteral("571  \u2014  Solid work.");
    f.sections.performance = QStringLiteral("571 puts you at the top 45% \u2014 International level.");
    f.sections.technique = QStringLiteral("One pattern stands out.");
    f.sections.rhythm = QStringLiteral("Median 48 s \u2192 steady.");
    f.sections.actionItems
        = { QStringLiteral("Dry-fire \u2265 10 min daily"), QStringLiteral("Hold the follow-through") };
    return f;
}

// The page added here stands for the caller's own, so the coaching pages become 2 and 3. A wrong
// page count gives an empty array, which the tests reject before any reading is tried.
QByteArray buildCoachPdf(const CoachFixture& f)
{
    PdfDocument document;
    document.addPage(QSizeF(595.28, 841.89));
    const int added = buildCoachReportSections(document, f.records, f.common, f.input, f.mode, f.sections);
    if (added != 2 || document.pageCount() != 3) {
        return {};
    }
    return document.save();
}

// Returns an empty string when the tool cannot be started, runs longer than 20 seconds or exits
// with an error; the checks on the page count then fail. Latin-1 decoding is enough for the plain
// output looked at here.
QString runPdfTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLatin1(process.readAllStandardOutput());
}

// The coaching pages only, as pdftotext -layout lays them out, and their page sizes as pdfinfo reads them.
struct CoachRead {
    QString text;
    QString info;
    bool ascii = true;
};

// Writes the PDF into the test home, since both tools are given a file path. The file is closed
// before they start, so that buffered bytes have reached it.
CoachRead readCoachPdf(const QByteArray& pdf, const tarvex::test::TestHome& home)
{
    const QString path = home.filePath(QStringLiteral("coach.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(pdf);
    file.close();
    CoachRead read;
    // With a page range, pdfinfo prints a size line for each page in it, which the size check
    // relies on. The total page count is still that of the whole document.
    read.info = runPdfTool(QStringLiteral("pdfinfo"),
        { QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("3"), path });
    // The raw bytes are kept here, which runPdfTool would not give, because the ASCII check must
    // see them before decoding. Starting at page 2 leaves out the caller's page, and the final "-"
    // sends the text to standard output.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-enc"),
            QStringLiteral("UTF-8"), path, QStringLiteral("-") });
    process.waitForFinished(20000);
    const QByteArray bytes = process.readAllStandardOutput();
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass as ASCII. Empty output passes as well, so only the phrase checks show that text was
    // read.
    read.ascii = std::all_of(
        bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 128; });
    read.text = QString::fromUtf8(bytes);
    return read;
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the test of the same name.
class tst_CoachReportPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asciiForPdfSpellsOutWhatTheFontsCannotPrint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("dashes") << QStringLiteral("a \u2014 b \u2013 c") << QStringLiteral("a - b - c");
        // The arrow is dropped and the space before it goes with the trimming at the ends.
        QTest::newRow("arrows go") << QStringLiteral("Improving \u2197") << QStringLiteral("Improving");
        QTest::newRow("comparisons") << QStringLiteral("\u2265 70% \u2264 50%")
                                     << QStringLiteral(">= 70% <= 50%");
        QTest::newRow("trimmed") << QStringLiteral("  \u2192 go  ") << QStringLiteral("go");
        QTest::newRow("plain") << QStringLiteral("Hit rate: 67%") << QStringLiteral("Hit rate: 67%");
    }
    void asciiForPdfSpellsOutWhatTheFontsCannotPrint()
    {
        QFETCH(QString, text);
        QTEST(asciiForPdf(text), "ascii");
    }

    void twoA4PagesWithTheirTextsInAscii()
    {
        tarvex::test::TestHome home;
        const QByteArray pdf = buildCoachPdf(coachFixture());
        QVERIFY(!pdf.isEmpty());
        const CoachRead read = readCoachPdf(pdf, home);
        QVERIFY2(read.info.contains(QStringLiteral("Pages:           3")), qPrintable(read.info));
        // The two coaching pages after the caller's own: A4 portrait, 595 x 842 points.
        for (const char* page : { "2", "3" }) {
            const QRegularExpression size(
                QStringLiteral("Page\\s+%1 size:\\s+595.28 x 841.89 pts \\(A4\\)").arg(QLatin1String(page)));
            QVERIFY2(size.match(read.info).hasMatch(), qPrintable(read.info));
        }
        QVERIFY(read.ascii);
        const QString& text = read.text;
        QVERIFY2(text.count(QStringLiteral("MENTORIX INTELLIGENCE REPORT")) == 2, qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("YOUR JOURNEY - Historical Analysis")), qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("Ilka Varn | 10m Air Pistol | Right-handed")), qPrintable(text));
        // The search is case-sensitive, so "International level" in the performance text does not
        // satisfy it.
        QVERIFY(text.contains(QStringLiteral("INTERNATIONAL")));
        QVERIFY2(
            text.contains(QStringLiteral("Target: 571 | Exceeded by 0 | Hit rate: 67%")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Streak")));
        QVERIFY(
            text.contains(QStringLiteral("Recent trend: improving (avg 566.4 over 12 sessions). PB: 580.")));
        // The scorecard: most sessions first, no COMMON, no mode without a session, unknown keys as they are.
        const QRegularExpression m60(QStringLiteral("M60\\s+566\\s+580\\s+12\\s+20%\\s+\\+"));
        const QRegularExpression practice(QStringLiteral("Practice\\s+548\\s+561\\s+8\\s+14%\\s+-"));
        const QRegularExpression free(QStringLiteral("freeTraining\\s+540\\s+545\\s+2\\s+10%\\s+="));
        QVERIFY2(m60.match(text).hasMatch(), qPrintable(text));
        QVERIFY(practice.match(text).hasMatch());
        QVERIFY(free.match(text).hasMatch());
        // Both matches are confirmed above; a failed one would report position -1 and make this
        // comparison meaningless.
        QVERIFY(m60.match(text).capturedStart() < practice.match(text).capturedStart());
        QVERIFY(!text.contains(QStringLiteral("COMMON")));
        QVERIFY(!text.contains(QStringLiteral("M40")));
        QVERIFY(text.contains(
            QStringLiteral("Practice rhythm: 41s - you take 7s longer under match conditions")));
        QVERIFY(text.contains(
            QStringLiteral("Gap: +4 - you perform better under pressure. Strong mental game.")));
        QVERIFY(text.contains(QStringLiteral("Practice: 8 | M60: 2")));
        QVERIFY(text.contains(
            QStringLiteral("80% Practice - consider adding more variety for balanced development.")));
        QVERIFY(text.contains(QStringLiteral("Your typical drop-off: Series 6 (4.3 pts below best series)")));
        QVERIFY(text.contains(QStringLiteral("This session weakest: S3 (usually S6)")));
        QVERIFY(
            text.contains(QStringLiteral("Expected for your score: 40.0mm - groups are wider than typical")));
        QVERIFY(text.contains(QStringLiteral("Dry-fire >= 10 min daily")));
        QVERIFY(text.contains(QStringLiteral("For educational purposes only. Always consult your coach.")));
        // Both pages' footers end their first line with the publisher's address.
        static const QRegularExpression footer(
            QStringLiteral("Based on 688K ISSF competition shots[ \\t]+www\\.tarvex\\.app"));
        // The pattern allows only spaces and tabs before the address, so one wrapped onto the next
        // line would not be counted.
        QVERIFY2(text.count(footer) == 2, qPrintable(text));
    }

    // Without stored records the pages must still be built, with the sections that depend on
    // history left out and this session's own figures kept.
    void withoutRecordsThePagesFallBack()
    {
        tarvex::test::TestHome home;
        CoachFixture f = coachFixture();
        f.records.clear();
        f.common.reset();
        // An empty record rather than no record: the optional still holds a value, so the builder
        // has to cope with blank fields.
        f.mode = PlayerPerformanceRag {};
        f.input.tierKey.reset();
        f.input.findings.clear();
        f.input.medianIntervalSeconds.reset();
        f.sections.technique.reset();
        const QByteArray pdf = buildCoachPdf(f);
        QVERIFY(!pdf.isEmpty());
        const CoachRead read = readCoachPdf(pdf, home);
        QVERIFY2(read.info.contains(QStringLiteral("Pages:           3")), qPrintable(read.info));
        QVERIFY(read.ascii);
        // Neither "Historical Analysis", because of its case, nor "TECHNIQUE ANALYSIS", which must
        // be absent, can satisfy this, so the word has to come from elsewhere on the pages.
        QVERIFY(read.text.contains(QStringLiteral("ANALYSIS")));
        QVERIFY(!read.text.contains(QStringLiteral("Target:")));
        QVERIFY(!read.text.contains(QStringLiteral("CROSS-MODE SCORECARD")));
        QVERIFY(!read.text.contains(QStringLiteral("Pressure Profile"), Qt::CaseInsensitive));
        QVERIFY(!read.text.contains(QStringLiteral("TECHNIQUE ANALYSIS")));
        QVERIFY(read.text.contains(QStringLiteral("This session: 48.4mm")));
        QVERIFY(read.text.contains(QStringLiteral("YOUR JOURNEY - Historical Analysis")));
    }
};

// The class is defined in a .cpp file, so the moc output has to be included below it; without
// that, the meta-object through which the slots are found would be undefined.
TARVEX_TEST_MAIN(tst_CoachReportPages)
#include "tst_coach_report_pages.moc"
