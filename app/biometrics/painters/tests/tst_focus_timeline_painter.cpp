/*
 * Draws focus over time with made-up samples and probes the picture for the line, the alpha line,
 * blink dots and shot ticks, each at the place its time and value should give. The probes share
 * one geometry: a 455 by 245 canvas has its plot from x 40 to 440 and y 15 to 215, so times scale
 * with the span passed to the painter and a percentage on the full axis takes two pixels. The axis
 * top, the label step and the repaint decision are checked without drawing.
 */
#include "biometrics/painters/focus_timeline_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::renderPainter;

namespace
{

const QColor kLine(0x8B, 0x87, 0xF7);
const QColor kAlphaLine(0x3B, 0x82, 0xF6);
const QColor kBlink(0xF4, 0x43, 0x36);

// Samples lie one second apart from 0, so count samples reach count - 1 seconds; 11 of them fill a
// span of 10 s.
QList<FocusSample> flatFocus(double focus, int count)
{
    QList<FocusSample> points;
    for (int i = 0; i < count; ++i) {
        points.append({ qint64(i) * 1000, focus });
    }
    return points;
}

// Thin translucent strokes fall between pixel columns, so the marks are told apart by their hue.
bool anyAmberIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Testing ratios instead of fixed values lets a stroke that is blended with a dark
            // ground still pass. For amber such as (255, 179, 0), green is 0.70 of red. The focus
            // line (139, 135, 247) fails at 0.97, the blink red (244, 67, 54) at 0.27, and the
            // alpha blue has too little red.
            if (c.red() > 90 && c.green() > 0.6 * c.red() && c.green() < 0.9 * c.red() && c.blue() < 0.4 * c.green()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestFocusTimelinePainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStretchWithoutFocusStaysOpen_data()
    {
        QTest::addColumn<int>("resumeMs");
        QTest::addColumn<bool>("joined");
        QTest::newRow("a late update is bridged") << 5000 << true;
        QTest::newRow("seven unreadable seconds are a gap") << 11000 << false;
    }

    void aStretchWithoutFocusStaysOpen()
    {
        QFETCH(int, resumeMs);
        QFETCH(bool, joined);
        QVERIFY(tarvex::biometrics::test::useBundledFont());
        // Focus 20 % every half second up to 4 s, then 80 % from the resumption to 15 s.
        QList<FocusSample> points;
        for (qint64 t = 0; t <= 4000; t += 500) {
            points.append({ t, 20, false, 10 });
        }
        for (qint64 t = resumeMs; t <= 15000; t += 500) {
            points.append({ t, 80, false, 10 });
        }
        const FocusTimelinePainter chart(points, {}, {}, 0, 15000, std::nan(""), 10);
        const QImage picture = renderPainter(chart, QSize(455, 245));
        // 455 x 245 over 15 s: the plot spans x 40..440, 26.7 px a second.
        const int middle = int(40 + 400.0 * (4000 + resumeMs) / 2.0 / 15000.0);
        // The probe is nearly as high as the plot because a joining line climbs from 20 to 80 %
        // and its height at the middle is of no interest. The alpha line has to break or join
        // together with the focus line.
        QCOMPARE(anyPixelNear(picture, QRect(middle - 2, 20, 5, 190), kLine), joined);
        QCOMPARE(anyPixelNear(picture, QRect(middle - 2, 20, 5, 190), kAlphaLine, 70), joined);
        // Both stretches are drawn.
        QVERIFY(anyPixelNear(picture, QRect(60, 170, 40, 10), kLine));
        QVERIFY(anyPixelNear(picture, QRect(400, 50, 30, 10), kLine));
    }

    void theLineSitsAtItsFocus()
    {
        QVERIFY(tarvex::biometrics::test::useBundledFont());
        // 455 x 245: the plot spans x 40..440 and y 15..215; focus 50 lies at y 115.
        const FocusTimelinePainter chart(flatFocus(50, 11), {}, {}, 0, 10000, std::nan(""), 10);
        const QImage picture = renderPainter(chart, QSize(455, 245));
        QVERIFY(anyPixelNear(picture, QRect(200, 113, 40, 5), kLine));
        QVERIFY(!anyPixelNear(picture, QRect(200, 40, 40, 50), kLine));
    }

    // 455 x 245 over 10 s: focus 80 % at y 55, alpha 20 % on its own 0-40 scale at y 115, a blink dot
    // under the axis at y 221 and an inner ten's amber tick, each at its time.
    void everyMarkTakesItsPlaceAndColour()
    {
        QVERIFY(tarvex::biometrics::test::useBundledFont());
        QList<FocusSample> points = flatFocus(80, 11);
        for (FocusSample& point : points) {
            point.alpha = 20;
        }
        // Over 10 s a second takes 40 pixels, so the shots stand at x 140 and 340 and the blink at
        // 5 s at x 240. The blink at 20 s lies past the end of the span.
        const FocusTimelinePainter chart(
            points, { { 2500, 10, true }, { 7500, 9, false } }, { 5000, 20000 }, 0, 10000, std::nan(""), 10);
        const QImage picture = renderPainter(chart, QSize(455, 245));
        QVERIFY(anyPixelNear(picture, QRect(280, 53, 20, 5), kLine));
        // The thin translucent alpha line falls across two pixel rows, each only partly covered.
        QVERIFY(anyPixelNear(picture, QRect(280, 113, 20, 5), kAlphaLine, 70));
        // Alpha must stay on its own scale: it may appear neither at the focus line's height nor
        // between the two lines.
        QVERIFY(!anyPixelNear(picture, QRect(280, 53, 20, 5), kAlphaLine, 70));
        QVERIFY(!anyPixelNear(picture, QRect(280, 70, 20, 30), kAlphaLine, 70));
        QVERIFY(anyPixelNear(picture, QRect(238, 219, 5, 5), kBlink, 80));
        QVERIFY(!anyPixelNear(picture, QRect(100, 216, 120, 10), kBlink, 80));
        // Only the shot marked true gets an amber tick; the other one, at x 340, must show none.
        QVERIFY(anyAmberIn(picture, QRect(138, 140, 5, 60)));
        QVERIFY(!anyAmberIn(picture, QRect(337, 140, 5, 60)));
    }

    void nothingWithoutPointsOrSpan_data()
    {
        QTest::addColumn<QList<FocusSample>>("points");
        QTest::addColumn<qint64>("endMs");
        // The casts are needed because QtTest matches the streamed type against the column's type,
        // and a plain int would not pass as qint64.
        QTest::newRow("no points") << QList<FocusSample> {} << qint64(10000);
        QTest::newRow("end at start") << flatFocus(50, 3) << qint64(0);
    }

    void nothingWithoutPointsOrSpan()
    {
        QFETCH(QList<FocusSample>, points);
        QFETCH(qint64, endMs);
        const FocusTimelinePainter chart(points, { { 500, 10, true } }, { 600 }, 0, endMs, 50, 10);
        const QImage picture = renderPainter(chart, QSize(455, 245));
        // This pixel lies at the height of 50 %, where both the samples and the mean of 50 would
        // run if the chart were drawn.
        QCOMPARE(picture.pixelColor(200, 115), tarvex::biometrics::test::kPanelBackground);
        QVERIFY(!anyPixelNear(picture, picture.rect(), Qt::white, 80));
    }

    // A series whose focus never reaches 40 % zooms its axis; from 40 % it spans 0 to 100.
    void theFocusAxisZoomsOnLowFocus_data()
    {
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("top");
        QTest::newRow("highest 23 %") << 23.0 << 30.0;
        QTest::newRow("highest 3 % keeps the least scale") << 3.0 << 10.0;
        // The zoomed top leaves room above the curve, 55 for 39.9, and then jumps to 100 at 40,
        // where the limit itself already counts as the full axis.
        QTest::newRow("just under 40 %") << 39.9 << 55.0;
        QTest::newRow("exactly 40 %") << 40.0 << 100.0;
        QTest::newRow("high focus") << 85.0 << 100.0;
    }

    void theFocusAxisZoomsOnLowFocus()
    {
        QFETCH(double, highest);
        QFETCH(double, top);
        QList<FocusSample> points = flatFocus(2, 5);
        // The peak sits inside the series, neither first nor last, so the top can be right only if
        // the samples in between are examined.
        points[3].focus = highest;
        QCOMPARE(FocusTimelinePainter::focusScaleTop(points), top);
    }

    void theTimeLabelsStepWithTheSpan_data()
    {
        QTest::addColumn<qint64>("spanMs");
        QTest::addColumn<qint64>("step");
        QTest::newRow("30 s") << qint64(30000) << qint64(5);
        QTest::newRow("31 s") << qint64(31000) << qint64(15);
        QTest::newRow("120 s") << qint64(120000) << qint64(15);
        QTest::newRow("121 s") << qint64(121000) << qint64(30);
        // The limit is compared in milliseconds: one millisecond over 30 s already takes the wider
        // step, which a span cut to whole seconds would miss.
        QTest::newRow("just over 30 s") << qint64(30001) << qint64(15);
    }

    void theTimeLabelsStepWithTheSpan()
    {
        QFETCH(qint64, spanMs);
        QFETCH(qint64, step);
        QCOMPARE(FocusTimelinePainter::timeStepSeconds(spanMs), step);
    }

    void repaints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("shots");
        QTest::addColumn<double>("mean");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same") << 3 << 1 << 50.0 << false;
        QTest::newRow("more points") << 4 << 1 << 50.0 << true;
        QTest::newRow("more shots") << 3 << 2 << 50.0 << true;
        QTest::newRow("other mean") << 3 << 1 << 51.0 << true;
        QTest::newRow("mean not a number") << 3 << 1 << std::numeric_limits<double>::quiet_NaN() << true;
    }

    void repaints()
    {
        QFETCH(int, points);
        QFETCH(int, shots);
        QFETCH(double, mean);
        QFETCH(bool, repaint);
        const QList<ShotTick> markers(shots);
        // For the NaN row both charts get NaN as their mean. NaN is unequal even to itself, so a
        // repaint is expected although nothing else differs; in the other rows this chart keeps 50
        // and the second one varies a single input.
        const FocusTimelinePainter before(flatFocus(50, 3), { {} }, {}, 0, 1000, std::isnan(mean) ? mean : 50.0, 10);
        const FocusTimelinePainter after(flatFocus(50, points), markers, {}, 0, 1000, mean, 10);
        QCOMPARE(after.shouldRepaint(before), repaint);
    }
};

TARVEX_TEST_MAIN(TestFocusTimelinePainter)
#include "tst_focus_timeline_painter.moc"
