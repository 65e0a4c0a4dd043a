/*
 * Exercises five chart painters in two ways: their static functions are asked for ranges, ticks,
 * averages and labels and checked as numbers, and small renderings are probed for a colour where a
 * value should fall. The probes depend on the canvas size passed to renderPainter, because the
 * plot area follows from it; change a size and the rectangles must be worked out again. The
 * remaining checks fix which inputs make shouldRepaint answer true, so a new painter input that
 * affects the drawing needs its own case there.
 */
#include "biometrics/painters/focus_history_painter.h"
#include "biometrics/painters/focus_sample_chart_painter.h"
#include "biometrics/painters/focus_score_chart_painter.h"
#include "biometrics/painters/heart_rate_trend_painter.h"
#include "biometrics/painters/window_ghosts_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::renderPainter;

// The made-up curve of the headband promotion.
class TestFocusSampleChartPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCurveDipsInTheMiddleAndNeverRepaints()
    {
        const QList<double> curve = FocusSampleChartPainter::sampleCurve();
        QCOMPARE(curve.size(), 101);
        QCOMPARE(curve.first(), 78.0);
        // The dip has a sharp end: 49 still has to lie below 50 and the very next sample above 75.
        for (int j = 41; j <= 49; ++j) {
            QVERIFY2(curve[j] < 50, qPrintable(QString::number(j)));
        }
        QVERIFY(curve[50] > 75);
        QVERIFY(!FocusSampleChartPainter().shouldRepaint(FocusSampleChartPainter()));
    }

    void theZonesAreColouredWhereTheCurveRuns()
    {
        // 440 x 160: plot from 20 to 420 across and 20 to 140 down; j maps to x = 20 + 4j.
        const QImage picture = renderPainter(FocusSampleChartPainter(), QSize(440, 160));
        // Turns a value into its pixel row, with 100 at the top of the plot and 0 at the bottom.
        // The first sample, 78, gives 20 + 0.22 * 120 = 46.4, cut to 46; the probes reach 3 pixels
        // up and down to allow for the cut and the line's width.
        const auto yOf = [](double value) { return int(20 + (1 - value / 100) * 120); };
        const QList<double> curve = FocusSampleChartPainter::sampleCurve();
        const QColor green(0x4C, 0xAF, 0x50);
        const QColor red(0xF4, 0x43, 0x36);
        QVERIFY(anyPixelNear(picture, QRect(20, yOf(curve[0]) - 3, 4, 6), green, 70));
        QVERIFY(anyPixelNear(picture, QRect(20 + 4 * 45, yOf(curve[45]) - 3, 4, 6), red, 70));
        // Covers the same columns from the top of the plot down to the row of 60, at y 68. The
        // curve is below 50 there, so red above it would mean that the colour fills the column
        // instead of following the line.
        QVERIFY(!anyPixelNear(picture, QRect(20 + 4 * 45, 20, 4, yOf(60) - 20), red, 70));
    }

    void theHistoryThinsItsDatesAndAveragesFromTheSixth_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("labels");
        // Eight dates is the most that are labelled without gaps; with the ninth, the labels drop
        // to every second index, starting at 0.
        QTest::newRow("8 all") << 8 << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 };
        QTest::newRow("9 every other") << 9 << QList<int> { 0, 2, 4, 6, 8 };
    }

    void theHistoryThinsItsDatesAndAveragesFromTheSixth()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, labels);
        QCOMPARE(FocusHistoryPainter::dateLabelIndices(count), labels);
        // Each average covers five scores, so n scores give n - 4 averages: the first five make
        // 70, and the sixth adds the mean of 60 to 100, which is 80.
        QVERIFY(FocusHistoryPainter::movingAverages({ 50, 60, 70, 80, 90 }).size() == 1);
        QCOMPARE(FocusHistoryPainter::movingAverages({ 50, 60, 70, 80, 90, 100 }), QList<double>({ 70, 80 }));
    }

    // 485 x 260: the plot spans x 40..440 and y 30..230. Every dot is indigo whatever zone it lies in; the
    // best wears the gold ring at radius 7, the highlighted one the white ring at radius 8.
    void theHistoryDotsAreIndigoWithTheirRings()
    {
        QVERIFY(tarvex::biometrics::test::useBundledFont());
        const QList<FocusHistoryPoint> three { { QStringLiteral("a"), {}, 30, 0 }, { QStringLiteral("b"), {}, 55, 0 },
            { QStringLiteral("c"), {}, 85, 0 } };
        // Two pixels of height go to each point of focus, counted up from y 230, so 30, 55 and 85
        // lie at y 170, 120 and 60, with x at 40, 240 and 440. "a" is the highlighted point and
        // "c" the best, which keeps the two rings on different dots.
        const QImage picture = renderPainter(FocusHistoryPainter(three, {}, false, QStringLiteral("a"), 10), QSize(485, 260));
        const QColor indigo(0x3F, 0x51, 0xB5);
        QVERIFY(tarvex::biometrics::test::nearColour(picture.pixelColor(40, 170), indigo, 12));
        QVERIFY(tarvex::biometrics::test::nearColour(picture.pixelColor(240, 120), indigo, 12));
        QVERIFY(tarvex::biometrics::test::nearColour(picture.pixelColor(440, 60), indigo, 12));
        // The gold ring crosses the dot's own row at x 440 + 7 = 447. The same spot beside the
        // middle dot must stay free of gold.
        QVERIFY(anyPixelNear(picture, QRect(446, 58, 2, 5), QColor(0xFF, 0xD7, 0x00), 40));
        QVERIFY(!anyPixelNear(picture, QRect(246, 118, 2, 5), QColor(0xFF, 0xD7, 0x00), 40));
        // The white ring is one pixel wider, so it is looked for around x 40 + 8 = 48, and must be
        // missing at the best dot.
        QVERIFY(anyPixelNear(picture, QRect(47, 168, 2, 5), Qt::white, 40));
        QVERIFY(!anyPixelNear(picture, QRect(447, 58, 2, 5), Qt::white, 40));
    }

    void theHistoryRepaintsOnItsThreeInputsOnly()
    {
        const QList<FocusHistoryPoint> three { { QStringLiteral("a"), {}, 60, 0 }, { QStringLiteral("b"), {}, 70, 0 },
            { QStringLiteral("c"), {}, 80, 0 } };
        const FocusHistoryPainter base(three, {}, false, QStringLiteral("b"), 10);
        // The last argument differs here, 9 against 10, and must not cause a repaint on its own;
        // the next three lines vary the flag, the highlighted point and the points one at a time.
        QVERIFY(!FocusHistoryPainter(three, {}, false, QStringLiteral("b"), 9).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three, {}, true, QStringLiteral("b"), 10).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three, {}, false, QStringLiteral("c"), 10).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three.mid(1), {}, false, QStringLiteral("b"), 10).shouldRepaint(base));
    }

    void theScoreRangeAndTicksFollowTheScores_data()
    {
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("ticks");
        // The expected range is a full point wide. Half a point below and 0.3 above 10.4 would
        // give 9.9 to 10.7, only 0.8, and the missing 0.2 is found at the lower end, giving 9.7.
        QTest::newRow("all 10.4") << QList<double> { 10.4, 10.4 } << 9.7 << 10.7 << QList<double> { 10.0, 10.5 };
        // 10.9 is the ceiling, so nothing is added above it. The ticks begin at the first whole
        // number in the range, which is why 9.5 gets none although it is the lower end.
        QTest::newRow("10.9 capped") << QList<double> { 10.9, 10.0 } << 9.5 << 10.9 << QList<double> { 10.0, 10.5 };
        // The lower end stops at 0, and this limit outranks the full-point width: the range stays
        // 0.7 wide.
        QTest::newRow("a zero") << QList<double> { 0.0, 0.4 } << 0.0 << 0.7 << QList<double> { 0.0, 0.5 };
        // Half-point ticks would crowd a span of 5.2, so the step grows to one.
        QTest::newRow("wide range whole ticks") << QList<double> { 6.2, 10.8 } << 5.7 << 10.9
                                                << QList<double> { 6, 7, 8, 9, 10 };
    }

    void theScoreRangeAndTicksFollowTheScores()
    {
        QFETCH(QList<double>, scores);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, ticks);
        QList<FocusScorePoint> points;
        for (double score : scores) {
            points.append({ 60, score, false });
        }
        const ScoreRange range = FocusScoreChartPainter::scoreRange(points);
        // The ends come from sums such as 10.4 + 0.3, which are not exact in binary, hence the
        // tolerance. Ticks are multiples of 0.5 and can be compared directly.
        QVERIFY(qAbs(range.low - low) < 1e-9);
        QVERIFY(qAbs(range.high - high) < 1e-9);
        QCOMPARE(FocusScoreChartPainter::scoreTicks(range), ticks);
    }

    void theScoreChartDrawsNothingWithoutPointsAndKeepsItsTitleInside()
    {
        const QImage blank = renderPainter(FocusScoreChartPainter({}, {}, 10), QSize(300, 200));
        QVERIFY(!anyPixelNear(blank, blank.rect(), QColor(0x9E, 0x9E, 0x9E), 40));
        const QList<FocusScorePoint> points { { 60, 10.4, false }, { 70, 10.4, true } };
        const QImage chart = renderPainter(FocusScoreChartPainter(points, {}, 10), QSize(300, 200));
        // The title's light grey lies in the canvas's bottom rows, under the ticks.
        QVERIFY(anyPixelNear(chart, QRect(120, 185, 80, 15), QColor(0xBD, 0xBD, 0xBD), 40));
        QVERIFY(FocusScoreChartPainter(points, {}, 10).shouldRepaint(FocusScoreChartPainter(points.mid(1), {}, 10)));
        QVERIFY(!FocusScoreChartPainter(points, {}, 10).shouldRepaint(FocusScoreChartPainter(points, {}, 10)));
    }

    void theGhostsShareOnePaddedRange_data()
    {
        QTest::addColumn<QList<QList<double>>>("curves");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // The lowest and highest values are sought over the curves together: 10 and 60 span 50,
        // and 8 % of that, 4, is added at both ends.
        QTest::newRow("padded by 8 %") << QList<QList<double>> { { 10, 20 }, { 15, 60 } } << 6.0 << 64.0;
        // Without any spread the range runs from the value to one above it, so that scaling never
        // divides by zero.
        QTest::newRow("flat") << QList<QList<double>> { { 5, 5 }, { 5 } } << 5.0 << 6.0;
        // NaN values and empty curves contribute nothing, and with no usable value left the range
        // falls back to 0 to 1.
        QTest::newRow("nothing finite") << QList<QList<double>> { { qQNaN() }, {} } << 0.0 << 1.0;
    }

    void theGhostsShareOnePaddedRange()
    {
        QFETCH(QList<QList<double>>, curves);
        QFETCH(double, low);
        QFETCH(double, high);
        const GhostRange range = WindowGhostsPainter::sharedRange(curves);
        QVERIFY(qAbs(range.low - low) < 1e-9);
        QVERIFY(qAbs(range.high - high) < 1e-9);
    }

    void flatGhostsRunAlongTheBottom()
    {
        const QColor amber(0xFF, 0xB3, 0x00);
        // One window: only the bold curve, no faint ones.
        const QImage picture = renderPainter(WindowGhostsPainter({}, { 5, 5, 5, 5 }, 1, amber), QSize(200, 100));
        QVERIFY(anyPixelNear(picture, QRect(20, 97, 40, 3), amber, 60));
        QVERIFY(!anyPixelNear(picture, QRect(20, 0, 40, 90), amber, 60));
        QVERIFY(WindowGhostsPainter({}, { 5, 5 }, 1, amber).shouldRepaint(WindowGhostsPainter({}, { 5, 5 }, 0, amber)));
        QVERIFY(!WindowGhostsPainter({}, { 5, 5 }, 1, amber).shouldRepaint(WindowGhostsPainter({}, { 5, 5 }, 1, amber)));
    }

    void theHeartRateScaleKeepsItsMargins_data()
    {
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Eight beats are kept free on both sides: 62 - 8 = 54 and 75 + 8 = 83.
        QTest::newRow("62 to 75") << 62.0 << 75.0 << 54.0 << 83.0;
        // The lower end does not go under 30, and the upper one is 40 here, since 25 + 8 = 33
        // would leave hardly any height.
        QTest::newRow("20 to 25") << 20.0 << 25.0 << 30.0 << 40.0;
        // The upper end stops at 240, so a rate of 250 lies beyond the scale.
        QTest::newRow("up to 250") << 120.0 << 250.0 << 112.0 << 240.0;
    }

    void theHeartRateScaleKeepsItsMargins()
    {
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(double, low);
        QFETCH(double, high);
        const RateScale scale = HeartRateTrendPainter::rateScale({ { 1000, lowest }, { 2000, highest } });
        QCOMPARE(scale.low, low);
        QCOMPARE(scale.high, high);
    }

    void theHeartRateTrendNeedsTwoTimes()
    {
        const QColor axis(0x9E, 0x9E, 0x9E);
        const QImage one = renderPainter(HeartRateTrendPainter({ { 1000, 70 } }, {}, 10), QSize(300, 180));
        // Two readings at one time span no time, so there is nothing to spread across the width;
        // counting the points would not be enough to catch this.
        const QImage sameTime = renderPainter(HeartRateTrendPainter({ { 1000, 70 }, { 1000, 72 } }, {}, 10), QSize(300, 180));
        QVERIFY(!anyPixelNear(one, one.rect(), axis, 40));
        QVERIFY(!anyPixelNear(sameTime, sameTime.rect(), axis, 40));
        const QImage two = renderPainter(HeartRateTrendPainter({ { 1000, 62 }, { 5000, 75 } }, { 500, 3000 }, 10), QSize(300, 180));
        QVERIFY(anyPixelNear(two, QRect(60, 12, 200, 140), QColor(0xFF, 0x52, 0x52), 60));
        // Neither other rates at the same times nor the last argument ask for a repaint, while a
        // further entry in the second list does.
        QVERIFY(!HeartRateTrendPainter({ { 1, 70 }, { 2, 71 } }, {}, 10).shouldRepaint(HeartRateTrendPainter({ { 1, 60 }, { 2, 61 } }, {}, 9)));
        QVERIFY(HeartRateTrendPainter({ { 1, 70 }, { 2, 71 } }, { 1 }, 10).shouldRepaint(HeartRateTrendPainter({ { 1, 70 }, { 2, 71 } }, {}, 10)));
    }
};

TARVEX_TEST_MAIN(TestFocusSampleChartPainter)
#include "tst_focus_sample_chart_painter.moc"
