/*
 * Checks the session report PDFs and the functions behind them against figures worked out by hand.
 * The helpers turn bare decimal scores into timed series and then into a report input; the
 * document tests hand that input to a builder, read the result back through PdfProbe and look for
 * texts, positions, colours and page counts, with pages numbered from 0. Other tests call the
 * calculation, text and picture functions directly. The input carries a generation number, 1 or 2,
 * and expected coordinates and layouts belong to one generation. Many expected strings follow from
 * the shared start time, the 30-second shot gap and the 60 planned shots, so changing a helper
 * default moves results in many tests.
 */
#include "pdf/pdf_pages.h"
#include "reports/session/performance_report_pages.h"
#include "reports/session/session_documents.h"
#include "reports/session/session_pdf_blocks.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_images.h"
#include "reports/session/session_report_pages.h"
#include "reports/session/shot_analysis_page.h"
#include "shell/readable_ink.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <cmath>

using namespace tarvex;
using namespace tarvex::reports::session;
using tarvex::test::PdfProbe;

namespace
{

// Day and month both have one digit, so the padded date forms (05.03.2025) and the unpadded one
// (532025) give different file names in the text rows.
const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 7));

// The integer score is the decimal score cut down, not rounded: 9.9 gives 9 and 10.9 gives 10.
// From 10.3 upwards the shot is also an inner ten, which the expected tens, inner tens and "10*"
// marks rely on.
training::Shot shotAt(double x, double y, double decimal, int secondsFromStart)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(std::floor(decimal));
    shot.isInnerTen = decimal >= 10.3;
    shot.timestamp = kStart.addSecs(secondsFromStart);
    return shot;
}

// Series of the given decimal scores, one shot every gap seconds, each series after the last.
QList<training::Series> seriesOf(const QList<QList<double>>& scores, int gap = 30)
{
    QList<training::Series> list;
    // The clock is not reset between series, so the pause from the last shot of one series to the
    // first of the next is one gap as well. That keeps the pace of a whole session uniform, which
    // the expected 100% consistency needs.
    int second = 0;
    for (qsizetype k = 0; k < scores.size(); ++k) {
        training::Series series;
        series.index = static_cast<int>(k);
        for (qsizetype i = 0; i < scores[k].size(); ++i) {
            // The current series is appended after this loop, so list.size() is the number of
            // finished series. Shots lie on a circle of radius 1.5, 0.7 radians apart: index 2 of
            // series index 1 stands at 0.7 x 12 = 8.4 radians. The position is independent of the
            // score.
            const double angle = 0.7 * static_cast<double>(list.size() * 10 + i);
            training::Shot shot = shotAt(1.5 * std::cos(angle), 1.5 * std::sin(angle), scores[k][i], second);
            second += gap;
            series.shots << shot;
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        list << series;
    }
    return list;
}

// The totals are summed from the totals stored in the series, not from the shots, so a test that
// edits a shot after seriesOf leaves them unchanged. The planned count stays at 60 whatever the
// series hold, which is why a session of three shots is still printed out of 654.0.
SessionReportInput inputFor(const QList<training::Series>& series, int generation = 1)
{
    SessionReportInput input;
    input.generation = generation;
    input.series = series;
    players::Player player;
    player.name = QStringLiteral("Ann Example");
    input.player = player;
    input.eventType = training::EventType::airRifle10m;
    input.targetType = training::TargetType::airRifle;
    input.matchMode = training::MatchMode::match60;
    input.modeLabel = QStringLiteral("60 Shot Match");
    input.date = kStart;
    input.plannedShots = 60;
    for (const training::Series& one : series) {
        input.integerTotal += one.totalScore;
        input.decimalTotal += one.decimalTotalScore;
    }
    return input;
}

// The scores run from 9.0 to 10.9 in tenths. A step of 7 modulo 20 keeps the ten values of a
// series distinct: the first series starts 9.0, 9.7, 10.4, 9.1 and totals 97.5, the second starts
// at 10.0 and totals 101.5, and these two patterns alternate over the six series.
QList<QList<double>> sixtyShots()
{
    QList<QList<double>> scores;
    for (int k = 0; k < 6; ++k) {
        QList<double> series;
        for (int i = 0; i < 10; ++i) {
            series << 9.0 + 0.1 * ((k * 10 + i * 7) % 20);
        }
        scores << series;
    }
    return scores;
}

// Searching nine pixels absorbs rounding and softened line edges. The upper limit on red rejects
// white and light grey, although both have plenty of blue. The neighbourhood must lie inside the
// image, so callers stay at least one pixel away from its border.
bool isBlue(const QImage& image, int x, int y)
{
    // Any pixel of the 3 x 3 neighbourhood that is mostly the data blue.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            if (c.blue() > 200 && c.red() < 120 && c.green() > 100 && c.green() < 170) {
                return true;
            }
        }
    }
    return false;
}

QString referencePath(const QString& name)
{
    return test::testDataPath(name);
}

} // namespace

class TstSessionReportDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected values follow 100 - 50 x D, where D is the mean absolute deviation divided by
    // the mean. For 10, 20 and 30 the mean is 20, the relative deviations are 0.5, 0 and 0.5, D is
    // 0.333 and the result 83.333.
    void timingConsistency_data()
    {
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<double>("expected");
        QTest::newRow("10 20 30") << QList<int> { 10, 20, 30 } << 83.333;
        QTest::newRow("10 30") << QList<int> { 10, 30 } << 75.0;
        QTest::newRow("one interval") << QList<int> { 42 } << 100.0;
        // With a mean of zero the relative deviation cannot be computed; equal zero intervals
        // count as fully consistent.
        QTest::newRow("zero mean") << QList<int> { 0, 0 } << 100.0;
        // Mean 125.75; each value lies 0.992 or 2.976 means away: D = 1.488.
        QTest::newRow("wild") << QList<int> { 1, 1, 1, 500 } << 25.596;
    }

    void timingConsistency()
    {
        QFETCH(QList<int>, seconds);
        QFETCH(double, expected);
        QVERIFY2(std::abs(timingConsistencyPercent(seconds) - expected) < 0.01,
            qPrintable(QString::number(timingConsistencyPercent(seconds))));
    }

    // The formatters run here, while the rows are built, so texts() has nothing left to do but
    // compare strings.
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("59 s") << formatIntervalText(std::chrono::seconds(59)) << "59s";
        QTest::newRow("60 s") << formatIntervalText(std::chrono::seconds(60)) << "1m 0s";
        QTest::newRow("125 s") << formatIntervalText(std::chrono::seconds(125)) << "2m 5s";
        // A zero interval is shown as a dash and not as "0s".
        QTest::newRow("zero") << formatIntervalText(std::chrono::seconds(0)) << "-";
        QTest::newRow("mean 12.5 rounds up") << formatSecondsText(13) << "13s";
        // The maximum comes from the planned shots and not from the 58 fired: 60 x 10 = 600 for
        // integer scoring and 60 x 10.9 = 654.0 for decimal scoring.
        QTest::newRow("integer score") << scoreOutOfText(false, 60, 571, 58) << "571 / 600";
        QTest::newRow("decimal score") << scoreOutOfText(true, 60, 571.3, 58) << "571.3 / 654.0";
        // A planned count of 999 stands for an open-ended session. It has no meaningful maximum,
        // so the number of shots fired is printed instead.
        QTest::newRow("open-ended") << scoreOutOfText(false, 999, 571, 58) << "571 (58 shots)";
        QTest::newRow("drop") << enduranceVerdict(480.0, 470.4) << "Dropped 2.0% in second half";
        QTest::newRow("small drop") << enduranceVerdict(480.0, 476.0) << "Consistent performance throughout";
        // The drop is 9.6 / 1000 = 0.96%, which would print as 1.0% at one decimal yet still
        // counts as consistent. Rounding the percentage before choosing the wording could change
        // this row. Rises have no such tolerance in these rows: 1 / 480 is already reported as
        // 0.2%.
        QTest::newRow("0.96 % drop") << enduranceVerdict(1000.0, 990.4) << "Consistent performance throughout";
        QTest::newRow("rise") << enduranceVerdict(480.0, 481.0) << "Improved by 0.2% in second half";
        // A first half of zero gives no base for a percentage, so the rise is reported as 0.0%.
        QTest::newRow("from zero") << enduranceVerdict(0.0, 10.0) << "Improved by 0.0% in second half";
        QTest::newRow("report file") << sessionReportFileName("Ann Example", "60 Shot Match", kStart)
                                     << "Ann_Example_60_Shot_Match_05 Mar 2025.pdf";
        // Path characters in a player's name must not reach the file name: the leading "../"
        // disappears, and the slash and the colon inside the name become underscores.
        QTest::newRow("steering name") << sessionReportFileName("../a/b:c", "60 Shot Match", kStart)
                                       << "a_b_c_60_Shot_Match_05 Mar 2025.pdf";
        QTest::newRow("single page") << performanceReportFileName("A Shooter", "60 Shot Match", kStart)
                                     << "A_Shooter-60_Shot_Match-532025-SinglePage.pdf";
        QTest::newRow("single page 2") << singlePageDownloadName("A Shooter", "60 Shot Match", kStart)
                                       << "A_Shooter-60_Shot_Match-05.03.2025-SinglePage.pdf";
        QTest::newRow("analysis") << shotAnalysisFileName("A Shooter", "60 Shot Match", kStart)
                                  << "A_Shooter-60_Shot_Match-532025-Analysis.pdf";
        // The digits are joined without padding, so 1 December and 11 February 2025 both give
        // 1122025. Names built from them cannot tell such dates apart.
        QTest::newRow("same digits") << dateDigits(QDate(2025, 12, 1)) + dateDigits(QDate(2025, 2, 11))
                                     << "1122025" "1122025";
    }

    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Negative y points up on the target, so the shot at (0, -5) is at 12 o'clock and the one at
    // (0, 5) at 6. Hour 3 counts two shots, the one at (5, 0) and the dead-centre one, which has
    // no direction of its own. An hour covers 30 degrees, half of it 15 degrees or pi / 12, the
    // angle of the last shot.
    void clockCountsPutTheCentreAtThreeAndBordersClockwise()
    {
        const QList<training::Shot> shots { shotAt(0, 0, 10.9, 0), shotAt(0, -5, 10, 1), shotAt(5, 0, 10, 2),
            shotAt(0, 5, 10, 3), shotAt(-5, 0, 10, 4),
            // Exactly half an hour clockwise of 12 belongs to 1.
            shotAt(std::sin(M_PI / 12), -std::cos(M_PI / 12), 10, 5) };
        const QMap<int, int> counts = clockPositionCounts(shots);
        QCOMPARE(counts.value(3), 2);
        QCOMPARE(counts.value(12), 1);
        QCOMPARE(counts.value(6), 1);
        QCOMPARE(counts.value(9), 1);
        QCOMPARE(counts.value(1), 1);
        // Hours without shots are present with a count of zero, so the map holds all twelve keys.
        QCOMPARE(counts.size(), 12);
    }

    // Both quartiles belong to the normal band: 10 is quick, 20, 30 and 40 are normal, and 50 is
    // slow. Six shots in one series give the five intervals.
    void paceCountsFollowTheBaselineQuartiles()
    {
        // Intervals of 10, 20, 30, 40 and 50 s against p25 = 20 and p75 = 40.
        QList<training::Series> series = seriesOf({ { 10, 10, 10, 10, 10, 10 } });
        // These are seconds from the start and not intervals; their differences are the intervals
        // under test. They have to replace the even timestamps from seriesOf before the pattern is
        // built.
        const int offsets[] = { 0, 10, 30, 60, 100, 150 };
        for (int i = 0; i < 6; ++i) {
            series[0].shots[i].timestamp = kStart.addSecs(offsets[i]);
        }
        const analysis::SessionShotPattern pattern = analysis::buildShotPattern(series);
        analysis::ShotIntervalReference reference;
        reference.p25 = 20;
        reference.p75 = 40;
        const PaceBreakdown pace = paceBreakdown(breakFreeSeconds(pattern), reference);
        QCOMPARE(pace.quickShots, 1);
        QCOMPARE(pace.normalShots, 3);
        QCOMPARE(pace.slowShots, 1);
    }

    void theScoreChartMapsShotsToThePlotRows()
    {
        const QList<training::Series> series = seriesOf({ { 10.4, 9.8, 10.9 } });
        const QList<training::Shot> shots = series[0].shots;
        // The scores span 9.8 to 10.9, and 15% of that span, 0.165, is added as a margin. It
        // lowers the bottom to 9.635, while the top stays at 10.9, the highest possible score.
        const ScoreRange range = scoreChartRange(shots);
        QVERIFY(std::abs(range.low - 9.635) < 1e-9);
        QVERIFY(std::abs(range.high - 10.9) < 1e-9);
        const auto png = renderScoreProgressionChart(shots, series, 1);
        // A failed QVERIFY leaves the test function, so the dereference below is reached only when
        // a picture was made.
        QVERIFY(png);
        const QImage image = QImage::fromData(*png);
        QCOMPARE(image.size(), QSize(1070, 300));
        // y = 272 - (v - 9.635) / 1.265 x 256 at x = 36, 547 and 1058.
        QVERIFY(isBlue(image, 37, 117));
        QVERIFY(isBlue(image, 547, 239));
        QVERIFY(isBlue(image, 1057, 16));
        // The negative checks show that the blue comes from the line and not from the background,
        // and that the first shot (10.4) is not drawn on the row of the second (9.8).
        QVERIFY(!isBlue(image, 547, 100));
        QVERIFY(!isBlue(image, 37, 239));
        QVERIFY(test::referencePictureMismatch(image, referencePath("score_chart.png")).isEmpty());
    }

    // Equal scores have no span to scale by, so the range is widened by 0.5 on both sides: 10.4
    // gives 9.9 to 10.9. The shared value then falls at half the height, and x = 500 samples the
    // line between the two points.
    void equalScoresDrawTheLineMidHeight()
    {
        const QList<training::Series> series = seriesOf({ { 10.4, 10.4 } });
        const ScoreRange range = scoreChartRange(series[0].shots);
        QVERIFY(std::abs(range.low - 9.9) < 1e-9);
        QVERIFY(std::abs(range.high - 10.9) < 1e-9);
        const QImage image = QImage::fromData(*renderScoreProgressionChart(series[0].shots, series, 2));
        // Mid-height of generation 2's plot: 252 - 0.5 x 230.
        QVERIFY(isBlue(image, 500, 137));
    }

    // The picture's centre is (250, 250), so hour 3 points along row 250 to the right. The spike
    // must be blue both near its tip and halfway out, while the directions of 12 and 9 stay empty.
    void theRadarOfShotsAtThreeIsOneSpikeToTheRight()
    {
        QMap<int, int> counts;
        for (int hour = 1; hour <= 12; ++hour) {
            counts.insert(hour, hour == 3 ? 5 : 0);
        }
        const auto png = renderClockRadar(counts, 5, 1);
        QVERIFY(png);
        const QImage image = QImage::fromData(*png);
        QCOMPARE(image.size(), QSize(500, 500));
        QVERIFY(isBlue(image, 470, 250));
        QVERIFY(isBlue(image, 360, 250));
        QVERIFY(!isBlue(image, 250, 30));
        QVERIFY(!isBlue(image, 30, 250));
        QVERIFY(test::referencePictureMismatch(image, referencePath("clock_radar.png")).isEmpty());
        // A total of zero gives no picture at all, whatever the map holds, so callers must check
        // the result.
        QVERIFY(!renderClockRadar(counts, 0, 1));
    }

    // The pages are the summary, two series pages with three series each, and the analysis. The
    // sizes are A4 in points.
    void aSixtyShotMatchGivesTheSummarySeriesAndAnalysisPages()
    {
        SessionReportInput input = inputFor(seriesOf(sixtyShots()));
        const PdfProbe probe = PdfProbe::read(buildSessionReportPdf(input));
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 4);
        for (const QSizeF& size : probe.pageSizes) {
            QVERIFY(std::abs(size.width() - 595.28) < 0.1 && std::abs(size.height() - 841.89) < 0.1);
        }
        // The text relies on the standard Helvetica family that PDF readers supply, so no font
        // data is stored in the file.
        QVERIFY(!probe.embedsFonts);
        for (const QString& font : probe.baseFonts) {
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")), qPrintable(font));
        }
        QVERIFY(probe.find(1, QStringLiteral("Series 1-3")));
        QVERIFY(probe.find(2, QStringLiteral("Series 4-6")));
        QVERIFY(probe.find(3, QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(probe.find(3, QStringLiteral("ENDURANCE ANALYSIS")));
        QVERIFY(probe.find(3, QStringLiteral("TIMING ANALYSIS")));
        // Intervals of 30 s throughout: the consistency is whole.
        QVERIFY(probe.find(3, QStringLiteral("100%")));
        QVERIFY(probe.imageCount >= 10);
    }

    // The second half averages 29.0 / 3 = 9.67, printed as 9.7, and the drop is 1.0 / 30.0 = 3.3%.
    // Inner tens count among the tens as well: S1 has the tens 10.0 and 10.5, of which one is
    // inner. The session average is 59.0 / 6 = 9.83. Joining the runs with bars checks their order
    // in the table as well as their presence.
    void theEnduranceHalvesAndTenCountsMatchTheShots()
    {
        // First half 10.0, 10.5, 9.5; second half 10.9, 9.0, 9.1: 30.0 against 29.0.
        SessionReportInput input = inputFor(seriesOf({ { 10.0, 10.5, 9.5 }, { 10.9, 9.0, 9.1 } }));
        const PdfProbe probe = PdfProbe::read(buildSessionReportPdf(input));
        QVERIFY(probe.valid);
        QVERIFY(probe.find(2, QStringLiteral("Dropped 3.3% in second half")));
        QVERIFY(probe.find(2, QStringLiteral("10.0")));
        QVERIFY(probe.find(2, QStringLiteral("9.7")));
        QVERIFY(probe.find(2, QStringLiteral("S1: 30.0")));
        QVERIFY(probe.find(2, QStringLiteral("S2: 29.0")));
        // Per series: Int, Dec, inner tens (10.3 and more), tens, average and shots, in table order.
        const QString rows = probe.texts(0).join(QLatin1Char('|'));
        QVERIFY2(rows.contains(QStringLiteral("S1|29|30.0|1|2|10.0|3|S2|28|29.0|1|1|9.7|3")), qPrintable(rows));
        // The session tiles: average 9.8, inner tens 2, tens 3.
        QVERIFY2(rows.contains(QStringLiteral("9.8|Avg|2|Inner 10s|3|10s")), qPrintable(rows));
    }

    void theSeriesTotalsStandApartFromTheInnerTens_data()
    {
        QTest::addColumn<int>("generation");
        QTest::newRow("first generation") << 1;
        QTest::newRow("second generation") << 2;
    }
    void theSeriesTotalsStandApartFromTheInnerTens()
    {
        // "19 (19.9)" and then, two blanks on, the one inner ten: "1x", not "19 (19.9)1x".
        QFETCH(int, generation);
        const PdfProbe probe
            = PdfProbe::read(buildSessionReportPdf(inputFor(seriesOf({ { 10.4, 9.5 } }), generation)));
        const test::PdfTextRun* totals = probe.find(1, QStringLiteral("19 (19.9)"));
        const test::PdfTextRun* innerTens = probe.find(1, QStringLiteral("  1x"));
        QVERIFY2(totals && innerTens, qPrintable(probe.texts(1).join(u'|')));
        // This document is never saved; it only measures text. The style must match the one the
        // report draws with, or the computed right edge of the totals would be wrong.
        pdf::PdfDocument document;
        const pdf::PdfTextStyle bold { pdf::PdfFont::helveticaBold, 9.0, Qt::black };
        QVERIFY(innerTens->x >= totals->x + document.textWidth(totals->text, bold) - 0.01);
    }

    void theSinglePagesLineUpTheirSeries()
    {
        pdf::PdfDocument document;
        const pdf::PdfTextStyle boldTen { pdf::PdfFont::helveticaBold, 10.0, Qt::black };
        const pdf::PdfTextStyle eight { pdf::PdfFont::helvetica, 8.0, Qt::black };
        // The first generation's series card: each shot's decimal stands centred under its score.
        const QList<training::Series> series = seriesOf({ { 10.4, 9.5, 8.2 } });
        const PdfProbe first = PdfProbe::read(buildPerformanceReportDocument(inputFor(series)));
        // The literals differ in length, but std::pair deduces plain pointers from them, so the
        // three pairs share one type and can form a single list. The shot of 10.4 is an inner ten
        // and therefore carries the star.
        for (const auto& [score, decimal] :
            { std::pair { "10*", "10.4" }, std::pair { "9", "9.5" }, std::pair { "8", "8.2" } }) {
            const test::PdfTextRun* top = first.find(0, QString::fromLatin1(score));
            const test::PdfTextRun* under = first.find(0, QString::fromLatin1(decimal));
            QVERIFY2(top && under, qPrintable(first.texts(0).join(u'|')));
            // The two lines differ in font and size, so their left edges do not match even when
            // they are centred. Each centre is the left edge plus half the width measured in that
            // line's own style.
            const double topCentre = top->x + document.textWidth(top->text, boldTen) / 2.0;
            const double underCentre = under->x + document.textWidth(under->text, eight) / 2.0;
            QVERIFY2(std::abs(topCentre - underCentre) < 0.5,
                qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                               .arg(score)
                               .arg(topCentre)
                               .arg(decimal)
                               .arg(underCentre)));
        }
        // The second generation's series table: the header is one line under its title, the
        // pictures' height is the rows' alone.
        const PdfProbe second = PdfProbe::read(buildSessionSummaryDocument(inputFor(series, 2)));
        const test::PdfTextRun* title = second.find(0, QStringLiteral("SERIES"));
        const test::PdfTextRun* header = second.find(0, QStringLiteral("Target"));
        QVERIFY(title && header);
        // y grows down the page. A header row as tall as the pictures would push its label well
        // beyond 30 points below the title.
        QVERIFY2(header->y - title->y < 30.0, qPrintable(QString::number(header->y - title->y)));
    }

    // The ground is given by hand because a text run carries its own colour but not what lies
    // behind it. The three shots span 60 seconds, hence "1m 00s", and sum to 29.4.
    void theSecondaryTextsReadOnTheirGround_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("ground");
        const QColor white(Qt::white);
        const QColor dark(0x37, 0x41, 0x51);
        QTest::newRow("footer") << 0 << QStringLiteral("Generated by Tarvex  05 Mar 2025") << white;
        QTest::newRow("series timing") << 1 << QStringLiteral("1m 00s | Avg 30s | 100%") << white;
        QTest::newRow("score block title") << 0 << QStringLiteral("TOTAL SCORE") << dark;
        QTest::newRow("decimal line") << 0 << QStringLiteral("Decimal: 29.4 / 654.0") << dark;
        QTest::newRow("tile label") << 0 << QStringLiteral("Inner 10s") << dark;
    }
    void theSecondaryTextsReadOnTheirGround()
    {
        // The first generation's greys on the white page and on its dark blocks, at 4.5 : 1 or more.
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QColor, ground);
        SessionReportInput input = inputFor(seriesOf({ { 10.4, 9.5, 9.5 } }));
        // Integer scoring makes the decimal total the secondary line of the score block, which is
        // the "Decimal:" text one row looks for.
        input.decimalScoring = false;
        const PdfProbe probe = PdfProbe::read(buildSessionReportPdf(input));
        const test::PdfTextRun* run = probe.find(page, text);
        QVERIFY2(run, qPrintable(probe.texts(page).join(u'|')));
        const double contrast = shell::contrastRatio(run->colour, ground);
        QVERIFY2(contrast >= 4.5,
            qPrintable(QStringLiteral("%1 at %2 : 1").arg(run->colour.name()).arg(contrast)));
    }

    void everyTextOfTheDocumentsReads_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        // Five series, the second empty, scored in integers: best and lowest marks, a rise in the
        // second half, decimal lines on the dark block.
        QList<QList<double>> five = sixtyShots().mid(0, 5);
        // The empty series sits between filled ones, so the documents have to cope with a gap. The
        // four series left total 97.5, 97.5, 101.5 and 97.5, which makes the second half 199.0
        // against 195.0: the rise mentioned above.
        five[1].clear();
        SessionReportInput integers = inputFor(seriesOf(five));
        integers.decimalScoring = false;
        QTest::newRow("report") << buildSessionReportPdf(integers);
        QTest::newRow("report, second generation") << buildSessionReportPdf(inputFor(seriesOf(five), 2));
        QTest::newRow("summary page") << buildSessionSummaryDocument(inputFor(seriesOf(five), 2));
        QTest::newRow("performance page") << buildPerformanceReportDocument(integers);
        QTest::newRow("pie charts") << buildShotAnalysisDocument(integers);
        QTest::newRow("pie charts without shots") << buildShotAnalysisDocument(inputFor({}));
    }
    void everyTextOfTheDocumentsReads()
    {
        // Judged against what the drawn page has behind each text.
        QFETCH(QByteArray, pdf);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("document.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        // Closing writes out the buffered bytes before the check opens the file by its path.
        file.close();
        const QStringList faint = test::lowContrastPdfTexts(file.fileName());
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
    }

    void aMissingPictureSaysSoReadably()
    {
        pdf::PdfDocument document;
        pdf::addPdfPage(
            document, pdf::PdfPageFormat::a4(), pdf::PdfEdgeInsets::all(30), imageBox(std::nullopt, 190));
        const PdfProbe probe = PdfProbe::read(document.save());
        const test::PdfTextRun* run = probe.find(0, QStringLiteral("No target data"));
        QVERIFY(run);
        QVERIFY2(shell::contrastRatio(run->colour, Qt::white) >= 4.5, qPrintable(run->colour.name()));
    }

    void theSummaryPicturesCornersAreRound()
    {
        // The all-shots picture of the second generation's single page is clipped to its frame's
        // rounded corners: the frame's corner is paper, while the picture's black reaches the
        // frame's straight edge.
        const QByteArray pdf = buildSessionSummaryDocument(inputFor(seriesOf(sixtyShots()), 2));
        const PdfProbe probe = PdfProbe::read(pdf);
        const test::PdfTextRun* title = probe.find(0, QStringLiteral("ALL SHOTS"));
        QVERIFY(title);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("summary.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();
        // 144 dots per inch against 72 points per inch gives two pixels per point. The resolution
        // passed to drawnPdfPage and this factor must change together.
        constexpr double kScale = 2.0;
        const QImage page = test::drawnPdfPage(file.fileName(), 0, 144);
        QVERIFY(!page.isNull());
        // The picture and its title share one centre; the picture's top is its first dark row there.
        pdf::PdfDocument document;
        const double centre
            = title->x + document.textWidth(title->text, tracked(boldTextStyle(9), 0.8)) / 2.0;
        // The scan starts just below the title's y, so the title's own dark strokes are not taken
        // for the picture, and it moves down the centre column until the grey value is 60 or less.
        int top = qRound((title->y + 2.0) * kScale);
        while (top < page.height() && qGray(page.pixel(qRound(centre * kScale), top)) > 60) {
            ++top;
        }
        // The picture is 190 points wide, so its left edge lies 95 points from the centre. One
        // point in from both edges falls outside the rounded corner and must be paper; three
        // points in at half the height must be black.
        const double left = centre - 95.0;
        const double upper = top / kScale;
        QVERIFY2(qGray(page.pixel(qRound((left + 1.0) * kScale), qRound((upper + 1.0) * kScale))) > 200,
            qPrintable(QStringLiteral("corner at %1, %2").arg(left).arg(upper)));
        QVERIFY(qGray(page.pixel(qRound((left + 3.0) * kScale), qRound((upper + 95.0) * kScale))) < 60);
    }

    // A coaching analysis without sections adds nothing to the four pages; once its sections are
    // set, two pages follow.
    void coachPagesFollowOnlyAFullCoachingAnalysis()
    {
        SessionReportInput input = inputFor(seriesOf(sixtyShots()));
        analysis::InstantAnalysis coaching;
        coaching.input.playerName = QStringLiteral("Ann Example");
        input.coaching = coaching;
        QCOMPARE(PdfProbe::read(buildSessionReportPdf(input)).pageCount(), 4);
        analysis::CoachingSections sections;
        sections.headline = QStringLiteral("Steady session");
        input.coaching->sections = sections;
        QCOMPARE(PdfProbe::read(buildSessionReportPdf(input)).pageCount(), 6);
    }

    // A session without shots has two pages, since no series page is made, and an empty series
    // counts the same as no series. The guest row uses generation 2 because the first generation
    // refuses a report without a player.
    void badSessionsStillGiveWholeDocuments_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QList<QList<double>>>("scores");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty") << 1 << QList<QList<double>> {} << false << 2;
        QTest::newRow("empty series") << 2 << QList<QList<double>> { {} } << false << 2;
        QTest::newRow("guest") << 2 << QList<QList<double>> { { 10.1, 9.5 } } << true << 3;
        QTest::newRow("one shot") << 1 << QList<QList<double>> { { 10.4 } } << false << 3;
        QTest::newRow("identical") << 2 << QList<QList<double>> { { 10.4, 10.4, 10.4 }, { 10.4 } } << false << 3;
    }

    void badSessionsStillGiveWholeDocuments()
    {
        QFETCH(int, generation);
        QFETCH(QList<QList<double>>, scores);
        QFETCH(bool, guest);
        QFETCH(int, pages);
        SessionReportInput input = inputFor(seriesOf(scores), generation);
        if (guest) {
            input.player.reset();
            input.eventType.reset();
        }
        // These bytes do not decode as an image, so every row also shows that an unusable logo
        // does not stop a document or change its page count.
        input.logo = QByteArray("not a picture");
        const PdfProbe report = PdfProbe::read(buildSessionReportPdf(input));
        QVERIFY(report.valid);
        QCOMPARE(report.pageCount(), pages);
        if (guest) {
            QVERIFY(report.find(0, QStringLiteral("SHOOTER")));
            // The notice stands on the last page, in place of the analysis that needs an athlete
            // profile.
            QVERIFY(report.find(report.pageCount() - 1,
                QStringLiteral("Analysis not included. No athlete profile on this session.")));
        }
        QCOMPARE(PdfProbe::read(buildSessionSummaryDocument(input)).pageCount(), 1);
        QCOMPARE(PdfProbe::read(buildPerformanceReportDocument(input)).pageCount(), 1);
        QCOMPARE(PdfProbe::read(buildShotAnalysisDocument(input)).pageCount(), 1);
    }

    // A missing player ends in an exception here and not in a placeholder name, so callers of the
    // first generation must be ready to catch it.
    void theFirstGenerationNeedsPlayerAndEvent()
    {
        SessionReportInput input = inputFor(seriesOf({ { 10.0 } }));
        input.player.reset();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buildSessionReportPdf(input));
    }

    void theShotAnalysisLegendsCountTheShots()
    {
        // Four 10s, three 9s, a miss and a shot with a negative score: 9 shots in all.
        QList<training::Series> series = seriesOf({ { 10.1, 10.2, 10.3, 10.4, 9.1, 9.2, 9.3, 0.0, 5.0 } });
        // Only the shot is changed; the series totals still include its former score of 5.
        series[0].shots[8].score = -1;
        const ShotAnalysisCounts counts = shotAnalysisCounts(series[0].shots);
        QCOMPARE(counts.scores.value(10), 4);
        QCOMPARE(counts.scores.value(0), 1);
        int clockTotal = 0;
        for (int count : counts.clock) {
            clockTotal += count;
        }
        // One of the nine shots has no place in the clock counts, while the legend's percentages
        // and its total still use nine: 4 / 9 = 44.4%. The miss appears as score 0, and the
        // negative score is not merged with it.
        QCOMPARE(clockTotal, 8);
        const PdfProbe probe = PdfProbe::read(buildShotAnalysisDocument(inputFor(series)));
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(probe.find(0, QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(probe.find(0, QStringLiteral("CLOCK POSITION DISTRIBUTION")));
        QVERIFY(probe.find(0, QStringLiteral("Score 10: 4 (44.4%)")));
        QVERIFY(probe.find(0, QStringLiteral("Score 9: 3 (33.3%)")));
        QVERIFY(probe.find(0, QStringLiteral("Score 0: 1 (11.1%)")));
        // Scores that did not occur get no legend line.
        QVERIFY(!probe.find(0, QStringLiteral("Score 8: 0 (0.0%)")));
        QVERIFY2(probe.find(0, QStringLiteral("Total Shots: 9")), qPrintable(probe.texts(0).join(QLatin1Char('|'))));
    }

    void theNoShotBadgesReadWhole()
    {
        // Without shots each distribution title carries its badge; the clock title fills its
        // column's line, so the badges stand under their titles, each one line in its column.
        const PdfProbe probe = PdfProbe::read(buildShotAnalysisDocument(inputFor({})));
        QCOMPARE(probe.pageCount(), 1);
        const double middle = probe.pageSizes.at(0).width() / 2.0;
        const test::PdfTextRun* scoreTitle = probe.find(0, QStringLiteral("SCORE DISTRIBUTION"));
        const test::PdfTextRun* scoreBadge = probe.find(0, QStringLiteral("No shots fired"));
        const test::PdfTextRun* clockTitle = probe.find(0, QStringLiteral("CLOCK POSITION DISTRIBUTION"));
        const test::PdfTextRun* clockBadge = probe.find(0, QStringLiteral("No data available"));
        QVERIFY2(scoreTitle && scoreBadge && clockTitle && clockBadge, qPrintable(probe.texts(0).join(u'|')));
        QVERIFY(scoreBadge->y > scoreTitle->y && scoreBadge->x > scoreTitle->x && scoreBadge->x < middle);
        QVERIFY(clockBadge->y > clockTitle->y && clockBadge->x > middle);
        // Both rings start at one height, under their titles.
        const QList<test::PdfTextRun> rings = probe.containing(QStringLiteral("No Data"));
        // Comparing the two y values is meaningful only with exactly one "No Data" label per ring,
        // so the number is checked first.
        QCOMPARE(rings.size(), 2);
        QCOMPARE(rings.at(0).y, rings.at(1).y);
    }

    void trackedTitlesTakeTheirExtraSpace()
    {
        pdf::PdfDocument document;
        pdf::PdfTextStyle plain { pdf::PdfFont::helveticaBold, 10.0, Qt::black };
        pdf::PdfTextStyle spaced = plain;
        spaced.letterSpacing = 0.8;
        const QString title = QStringLiteral("TIMING ANALYSIS");
        // The extra space follows every character, the last one included: 15 characters add 15 x
        // 0.8 = 12 points. Centring code that uses this width therefore counts the trailing space
        // too.
        QCOMPARE(document.textWidth(title, spaced), document.textWidth(title, plain) + 0.8 * title.size());
        // The spacing ends with its text: a later plain text reads back whole.
        pdf::PdfCanvas page = document.addPage(QSizeF(595.28, 841.89));
        page.drawText(title, spaced, QPointF(30, 30));
        page.drawText(QStringLiteral("after"), plain, QPointF(30, 60));
        const PdfProbe probe = PdfProbe::read(document.save());
        QVERIFY(probe.find(0, title));
        QVERIFY(probe.find(0, QStringLiteral("after")));
    }

    // Rings are ordered from the largest count down, ties by the earlier hour, so 3 comes before
    // 9. Hours with a count of zero get no ring. Three rings are spaced 45 points apart, from 160
    // down to 115 and 70.
    void theClockRingsFollowTheirCounts()
    {
        QMap<int, int> clock;
        for (int hour = 1; hour <= 12; ++hour) {
            clock.insert(hour, 0);
        }
        clock[3] = 4;
        clock[9] = 4;
        clock[12] = 2;
        const QList<RingEntry> rings = clockRings(clock);
        QCOMPARE(rings.size(), 3);
        QCOMPARE(rings[0].key, 3);
        QCOMPARE(rings[1].key, 9);
        QCOMPARE(rings[1].diameter, 115.0);
        QCOMPARE(rings[2].key, 12);
        // The smallest share still shows as a band around the 60-point centre label.
        QCOMPARE(rings[2].diameter, 70.0);
    }

    // Every share present has a ring that shows outside the centre label, however many there are;
    // few entries keep the chart's own steps.
    void everyShareShowsAsARing_data()
    {
        QTest::addColumn<bool>("clock");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<double>>("diameters");
        QTest::newRow("two scores") << false << QList<int> { 10, 9 } << QList<double> { 160.0, 100.0 };
        QTest::newRow("four scores, a 13.3 % share")
            << false << QList<int> { 10, 9, 8, 7 } << QList<double> { 160.0, 130.0, 100.0, 70.0 };
        QTest::newRow("two hours") << true << QList<int> { 3, 9 } << QList<double> { 160.0, 110.0 };
        QTest::newRow("seven hours") << true << QList<int> { 1, 2, 3, 4, 5, 6, 7 }
                                     << QList<double> { 160.0, 145.0, 130.0, 115.0, 100.0, 85.0, 70.0 };
    }

    void everyShareShowsAsARing()
    {
        QFETCH(bool, clock);
        QFETCH(QList<int>, present);
        QFETCH(QList<double>, diameters);
        // 15 shots: the first entry takes what the others leave, each other holds 2 of them, 13.3 %.
        QMap<int, int> counts;
        for (qsizetype i = 0; i < present.size(); ++i) {
            // The first entry keeps the largest count even with seven present, 15 - 12 = 3 against
            // 2, so it stays the outermost ring.
            counts.insert(present[i], i == 0 ? 15 - 2 * int(present.size() - 1) : 2);
        }
        const QList<RingEntry> rings = clock ? clockRings(counts) : scoreRings(counts);
        QCOMPARE(rings.size(), present.size());
        for (qsizetype i = 0; i < rings.size(); ++i) {
            QCOMPARE(rings[i].diameter, diameters[i]);
            // The offset centres the ring in a square of 200 points: a diameter of 70 starts 65
            // points in.
            QCOMPARE(rings[i].offset, (200.0 - diameters[i]) / 2.0);
            QVERIFY(rings[i].diameter > 60.0);
        }
    }

    // The totals are 30.0, 27.0, 28.5 and 9.9. Best and lowest are judged by total and not by
    // average, so the series with a single shot is marked lowest. The longest series has three
    // shots, yet the table keeps five columns, which is why a "5" is expected on the page.
    void theSummaryPageMarksTheSeriesTable()
    {
        // Generation 2 with 4 series: 72-point pictures, one column per shot position (at least 5).
        SessionReportInput input = inputFor(seriesOf({ { 10.0, 10.0, 10.0 }, { 9.0, 9.0, 9.0 }, { 9.5, 9.5, 9.5 }, { 9.9 } }), 2);
        QCOMPARE(seriesTablePictureSide(4), 72.0);
        QCOMPARE(seriesTablePictureSide(9), 44.0);
        QCOMPARE(seriesTableShotColumns(input.series), 5);
        const PdfProbe probe = PdfProbe::read(buildSessionSummaryDocument(input));
        QVERIFY(probe.valid);
        const test::PdfTextRun* best = probe.find(0, QStringLiteral("30.0"));
        const test::PdfTextRun* lowest = probe.find(0, QStringLiteral("9.9"));
        QVERIFY(best && lowest);
        QCOMPARE(best->colour, QColor(0x15, 0x80, 0x3D));
        QCOMPARE(lowest->colour, QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(probe.find(0, QStringLiteral("5")));
        QVERIFY(probe.find(0, QStringLiteral("best series")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it;
// without that include the program would not link.
TARVEX_TEST_MAIN(TstSessionReportDocuments)
#include "tst_session_report_documents.moc"
