/*
 * Draws the focus bars and the ECG and EMG traces into off-screen images and judges them by pixel
 * colour, reference picture and repaint answer. The short tests go through renderPainter and probe
 * rectangles worked out from the plot geometry. The ECG painter reads a deque that the test goes
 * on changing, so the buffer has to outlive the painter. The last test feeds values past one
 * long-lived ECG painter, compares its scrolled picture with a fresh painter's, and then reads the
 * counters that tell scrolling from whole strokes.
 */
#include "biometrics/painters/ecg_trace_painter.h"
#include "biometrics/painters/emg_trace_painter.h"
#include "biometrics/painters/focus_level_bars_painter.h"
#include "biometrics/painters/scrolling_trace.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <deque>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::kPanelBackground;
using tarvex::biometrics::test::nearColour;
using tarvex::biometrics::test::renderPainter;

namespace
{

// The expected colours are spelled out here and not taken from the painters, so a clear change of
// a painter's colour shows up as a failed probe.
const QColor kLiveRed(0xEF, 0x44, 0x44);
const QColor kLiveBlue(0x3B, 0x82, 0xF6);
const QColor kLiveSky(0x38, 0xBD, 0xF8);
const QColor kLiveTeal(0x2D, 0xD4, 0xBF);
const QColor kLiveDimGrey(0x61, 0x61, 0x61);

// 300 x 240: baseline at 200, plot 180 high; the distraction bar spans x 75 to 130.
constexpr QSize kBarsSize(300, 240);

QImage barsPicture(double focus, double distraction, double alpha)
{
    return renderPainter(FocusLevelBarsPainter(focus, distraction, alpha, 11, 12, 13), kBarsSize);
}

} // namespace

class tst_LiveSignalPainters : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before the tests and skips them if it fails. The bars carry text, so their
    // pixels depend on the font that is loaded.
    void initTestCase() { QVERIFY(tarvex::biometrics::test::useBundledFont()); }

    void barsMatchReferencePicture();
    void alphaNeverRisesAboveTheDistractionBar();
    void noAlphaNoBluePart();
    void barsRepaintOnAnyOfTheirNumbers_data();
    void barsRepaintOnAnyOfTheirNumbers();
    void ecgTraceOfOneValueDrawsNothing();
    void quietEcgStaysAWiggleAroundTheMiddle();
    void ecgTraceReadsTheLiveBuffer();
    void emgTraceTurnsGreyWhenDim();
    void aKeptEcgTraceLooksAsTheWholeStroke_data();
    void aKeptEcgTraceLooksAsTheWholeStroke();
};

void tst_LiveSignalPainters::barsMatchReferencePicture()
{
    const QString mismatch = tarvex::test::referencePictureMismatch(
        barsPicture(63.4, 40, 55), tarvex::test::testDataPath(QStringLiteral("focus_bars_alpha.png")));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Its figures and captions read on the panel.
    const QStringList faults = tarvex::biometrics::test::unreadablePainterTexts(
        FocusLevelBarsPainter(63.4, 40, 55, 11, 12, 13), kBarsSize, QStringLiteral("focus bars"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_LiveSignalPainters::alphaNeverRisesAboveTheDistractionBar()
{
    const QImage image = barsPicture(63.4, 40, 55);
    // Distraction 40 % stands 72 high (top at 128); alpha 55 % is cut to the same height.
    QVERIFY(nearColour(image.pixelColor(102, 131), kLiveBlue, 10));
    QVERIFY(nearColour(image.pixelColor(102, 198), kLiveBlue, 10));
    // Inset from the bar's edges at x 75 and 130, so that edge smoothing does not count. No red
    // may be left, because the cut alpha fills the whole 72.
    QVERIFY(!anyPixelNear(image, QRect(79, 131, 47, 67), kLiveRed, 40));
    // An uncut alpha would show here: 55 % of 180 is 99, which puts its top at y 101, inside this
    // band of 100 to 125 above the bar.
    QVERIFY(!anyPixelNear(image, QRect(79, 100, 47, 26), kLiveBlue, 40));
}

void tst_LiveSignalPainters::noAlphaNoBluePart()
{
    const QImage image = barsPicture(72, 40, 0);
    QVERIFY(nearColour(image.pixelColor(102, 160), kLiveRed, 10));
    QVERIFY(!anyPixelNear(image, QRect(61, 21, 238, 178), kLiveBlue, 40));
}

void tst_LiveSignalPainters::barsRepaintOnAnyOfTheirNumbers_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("repaint");
    // -1 changes nothing; the rows 0 to 5 are indexes into the test's array of numbers, so the
    // loop bound has to follow that array's length.
    QTest::newRow("none") << -1 << false;
    for (int i = 0; i < 6; ++i) {
        QTest::newRow(qPrintable(QStringLiteral("number %1").arg(i))) << i << true;
    }
}

void tst_LiveSignalPainters::barsRepaintOnAnyOfTheirNumbers()
{
    QFETCH(int, changed);
    QFETCH(bool, repaint);
    double numbers[] = { 50, 30, 10, 11, 12, 13 };
    const FocusLevelBarsPainter before(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    if (changed >= 0) {
        // Half a unit has to be enough: a comparison cut to whole numbers would take 50 and 50.5
        // for the same.
        numbers[changed] += 0.5;
    }
    const FocusLevelBarsPainter after(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    QCOMPARE(after.shouldRepaint(before), repaint);
}

void tst_LiveSignalPainters::ecgTraceOfOneValueDrawsNothing()
{
    // One value has no second point to draw a line to, so the picture has to equal the bare panel
    // pixel for pixel.
    const std::deque<double> buffer { 0.8 };
    QImage blank(200, 100, QImage::Format_ARGB32);
    blank.fill(kPanelBackground);
    QCOMPARE(renderPainter(EcgTracePainter(buffer), QSize(200, 100)), blank);
    const std::deque<double> emg { 3 };
    QCOMPARE(renderPainter(EmgTracePainter(emg, false), QSize(200, 100)), blank);
}

void tst_LiveSignalPainters::quietEcgStaysAWiggleAroundTheMiddle()
{
    std::deque<double> buffer;
    for (int i = 0; i < 200; ++i) {
        buffer.push_back(i % 2 == 0 ? 0.3 : -0.2);
    }
    const QImage image = renderPainter(EcgTracePainter(buffer), QSize(200, 100));
    // Scale 1: 0.3 lies 13.5 above the middle, -0.2 lies 9 below.
    QVERIFY(anyPixelNear(image, QRect(0, 35, 200, 3), kLiveSky, 60));
    QVERIFY(anyPixelNear(image, QRect(0, 58, 200, 3), kLiveSky, 60));
    // Stretched to its own largest value, 0.3 would rise 45 and reach y 5. With the scale held at
    // 1 it stays at y 36.5, so the rows down to 32 are empty.
    QVERIFY(!anyPixelNear(image, QRect(0, 0, 200, 33), kLiveSky, 80));
    QVERIFY(!anyPixelNear(image, QRect(0, 62, 200, 38), kLiveSky, 80));
}

void tst_LiveSignalPainters::ecgTraceReadsTheLiveBuffer()
{
    std::deque<double> buffer(50, 0.0);
    const EcgTracePainter painter(buffer);
    // True even against itself: the deque changes in place, so comparing two painters over it
    // cannot show that values were added.
    QVERIFY(painter.shouldRepaint(painter));
    const QImage flat = renderPainter(painter, QSize(200, 100));
    QVERIFY(!anyPixelNear(flat, QRect(0, 0, 200, 40), kLiveSky, 80));
    // Pushed after the painter was built, so the peak shows only if paint reads the deque itself.
    // As the new largest value it rises 45 above the middle, to y 5 at the right end.
    buffer.push_back(4.0);
    // The same painter draws the buffer's new content: the peak reaches the top 10 %.
    const QImage peaked = renderPainter(painter, QSize(200, 100));
    QVERIFY(anyPixelNear(peaked, QRect(180, 3, 20, 5), kLiveSky, 60));
}

void tst_LiveSignalPainters::emgTraceTurnsGreyWhenDim()
{
    std::deque<double> buffer;
    for (int i = 0; i < 100; ++i) {
        // A step from zeros to 5.0 gives a flat plateau over the right half; 90 % of 100 puts it
        // at y 10, hence the probed rows 9 to 11.
        buffer.push_back(i < 50 ? 0.0 : 5.0);
    }
    const QImage live = renderPainter(EmgTracePainter(buffer, false), QSize(200, 100));
    const QImage dim = renderPainter(EmgTracePainter(buffer, true), QSize(200, 100));
    // The plateau of the largest value rises to 90 % of the height.
    QVERIFY(anyPixelNear(live, QRect(150, 9, 40, 3), kLiveTeal, 70));
    QVERIFY(!anyPixelNear(live, QRect(0, 0, 200, 100), kLiveDimGrey, 8));
    QVERIFY(anyPixelNear(dim, QRect(150, 9, 40, 3), kLiveDimGrey, 25));
    QVERIFY(!anyPixelNear(dim, QRect(0, 0, 200, 100), kLiveTeal, 40));
}

void tst_LiveSignalPainters::aKeptEcgTraceLooksAsTheWholeStroke_data()
{
    QTest::addColumn<int>("perFrame");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("ratio");
    // The steps are not whole pixels: 10 of 1,000 values over 260 px move about 2.6 px, 3 over 173
    // px about 0.52, and 7 over 200 px at 2x about 2.8 device pixels. A remainder dropped at each
    // frame would add up.
    QTest::newRow("10 values a frame, 260 px") << 10 << 260 << 1.0;
    QTest::newRow("3 values a frame, 173 px") << 3 << 173 << 1.0;
    QTest::newRow("7 values a frame, 200 px at 2x") << 7 << 200 << 2.0;
}

void tst_LiveSignalPainters::aKeptEcgTraceLooksAsTheWholeStroke()
{
    QFETCH(int, perFrame);
    QFETCH(int, width);
    QFETCH(double, ratio);
    // A heart-like trace of 1,000 values whose largest value stays, so the scale holds while it slides.
    std::deque<double> buffer;
    quint64 revision = 0;
    int t = 0;
    const auto next = [&t] {
        // Each period of 180 starts with 4.0 and falls over 2.3, 1.6, 0.9 and 0.2 to -0.5 before
        // the quiet part. A run of 1,000 values holds at least five such peaks, so dropping the
        // oldest values leaves the largest at 4.0.
        const int phase = t++ % 180;
        return phase == 0 ? 4.0 : phase < 6 ? 3.0 - phase * 0.7 : 0.4 * std::sin(t * 0.05) + 0.05 * std::sin(t * 1.7);
    };
    // The revision counts the values pushed. The buffer's size cannot tell how far the trace
    // moved, as it is 1,000 again at each frame.
    for (; buffer.size() < 1000; ++revision) {
        buffer.push_back(next());
    }
    const EcgTracePainter kept(buffer, revision);
    const QSize size(width, 46);
    const auto render = [&](const EcgTracePainter& painter, double shift = 0.0) {
        QImage image(size * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(kPanelBackground);
        QPainter p(&image);
        p.translate(shift, 0);
        painter.paint(p, QSizeF(size));
        p.end();
        return image;
    };
    render(kept);
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < perFrame; ++i, ++revision) {
            buffer.push_back(next());
            buffer.pop_front();
        }
        // Painted on the frames that are not compared too, since each paint carries the kept
        // picture one step on and errors can add up. The comparison runs at frames 19, 39 and so
        // on to 119.
        const QImage moved = render(kept);
        if (frame % 20 != 19) {
            continue;
        }
        // The picture stands within half a device pixel of the values' places; against the whole trace
        // stroked afresh at that place, it is the same line but for the smoothing of a few pixels.
        const double offset = kept.kept()->offset();
        QVERIFY2(std::abs(offset) * ratio <= 0.5 + 1e-9, qPrintable(QString::number(offset)));
        // A fresh painter without a revision is the reference. It is shifted by the same offset,
        // so the rounding to device pixels is not counted as a difference.
        const QImage whole = render(EcgTracePainter(buffer), offset);
        int differing = 0;
        int traced = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QColor a = whole.pixelColor(x, y);
                const QColor b = moved.pixelColor(x, y);
                traced += nearColour(a, kPanelBackground, 8) ? 0 : 1;
                const int d = std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                    std::abs(a.blue() - b.blue()) });
                differing += d > 64 ? 1 : 0;
            }
        }
        // Two blank pictures would agree as well, so the trace must colour more pixels than the
        // picture has columns.
        QVERIFY(traced > whole.width());
        // At most 2 % may differ: with 1,000 traced pixels, 20 may be off by more than 64 in a
        // channel.
        QVERIFY2(differing * 50 <= traced, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(traced)));
    }
    // The trace moved on without being stroked whole at each frame.
    QVERIFY(kept.kept() != nullptr);
    QVERIFY2(kept.kept()->scrolledFrames() >= 100, qPrintable(QString::number(kept.kept()->scrolledFrames())));
    QVERIFY(kept.kept()->wholeStrokes() <= 20);
}

// The class has Q_OBJECT in a .cpp file, so the moc output is included right below; without it the
// class's meta-object would be undefined.
TARVEX_TEST_MAIN(tst_LiveSignalPainters)

#include "tst_live_signal_painters.moc"
