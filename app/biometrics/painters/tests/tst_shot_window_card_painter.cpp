/*
 * Tests the card that shows focus, heart and trigger windows around a shot on one time axis from
 * -10 to 5 s. Fixtures build windows of known shape, cardX turns a time into a pixel column, and
 * the tests look there for curves, beat dots, ghosts and the break marker. Helpers such as
 * dashing, focus range and smoothing are also checked by number. The last two tests hand one
 * KeptCardCurves to a row of new painters, as a replay does, and compare the result with a card
 * drawn without it, while its counters tell extended frames from whole strokes.
 */
#include "biometrics/painters/chart_drawing.h"
#include "biometrics/painters/shot_window_card_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::kPanelBackground;
using tarvex::biometrics::test::nearColour;
using tarvex::biometrics::test::renderPainter;

namespace
{

// 600 x 300: content from x 54, rows 84 high at y 16, 108 and 200; the break at x 418.
constexpr int kCardWidth = 600;
constexpr int kCardHeight = 300;

// The 15 s share 546 pixels, 36.4 a second: -10 lies at 54, 0 at 54 + 364 = 418 and 5 at the right
// edge, 600.
double cardX(double t)
{
    return 54 + (t + 10) / 15 * (kCardWidth - 54);
}

FocusShotWindow focusFixture(qint64 shotTs, double peak)
{
    FocusShotWindow window;
    window.shotTs = shotTs;
    // 100 of the 150 points come before the break. Over the card's 10 s before and 5 s after it,
    // that is ten points a second.
    window.breakIndex = 100;
    for (int k = 0; k < 150; ++k) {
        // The sine swings the curve between 0.2 and 1.0 of the peak, so a peak of 80 gives values
        // from about 16 to 80.
        window.curve.append(peak * (0.6 + 0.4 * std::sin(k / 9.0)));
        window.alphaCurve.append(20 + 15 * std::cos(k / 13.0));
    }
    window.blinksRel = { -7.5, -2.0, 1.0 };
    return window;
}

EcgShotWindow ecgFixture(qint64 shotTs, const QList<double>& beats, bool flat = false)
{
    EcgShotWindow window;
    window.shotTs = shotTs;
    window.fs = 50;
    window.breakIndex = 500;
    for (int k = 0; k < 750; ++k) {
        // At 50 samples a second a spike every 50 samples is one a second. The flat variant is a
        // constant 0.5 that yields no curve.
        window.samples.append(flat ? 0.5 : (k % 50 == 0 ? 1.0 : 0.1 * std::sin(k / 4.0)));
    }
    window.beatsRel = beats;
    // The count is kept beside the list and has to match it, so it is derived here and not passed
    // in.
    window.beatCount = int(beats.size());
    return window;
}

// Quiet except for one plateau of 1 from start to end seconds.
EmgShotWindow emgFixture(qint64 shotTs, double start, double end)
{
    EmgShotWindow window;
    window.shotTs = shotTs;
    window.fs = 50;
    window.breakIndex = 500;
    for (int k = 0; k < 750; ++k) {
        // Sample 500 is the break, at 0 s; sample 0 is at -10 and sample 749 at 4.98.
        const double t = (k - 500) / 50.0;
        // Both ends belong to the plateau: from -4 to -0.5 s it covers the samples 300 to 475.
        window.envelope.append(t >= start && t <= end ? 1.0 : 0.0);
    }
    return window;
}

ShotWindowCardPainter::Inputs fullInputs(double playhead)
{
    ShotWindowCardPainter::Inputs inputs;
    inputs.focusWindows = { focusFixture(1000, 80) };
    inputs.heartWindows = { ecgFixture(1000, { -9, -8, -6.5, -3.5, -1, 0.5, 2 }) };
    inputs.triggerWindows = { emgFixture(1000, -4, -0.5) };
    inputs.fontSize = 11;
    inputs.playhead = playhead;
    inputs.heartRateText = QStringLiteral("72 bpm");
    return inputs;
}

// One base for the repaint table, so that its rows share the base's window objects as a panel's rebuild does.
const ShotWindowCardPainter::Inputs& repaintBase()
{
    static const ShotWindowCardPainter::Inputs base = fullInputs(-2);
    return base;
}

QImage cardPicture(const ShotWindowCardPainter::Inputs& inputs, QSize size = { kCardWidth, kCardHeight })
{
    // No KeptCardCurves is passed, so each such picture is a card drawn by itself, with nothing
    // carried over from an earlier one.
    return renderPainter(ShotWindowCardPainter(inputs), size);
}

// The colour a pixel shows when the given one lies over the panel at that opacity: 0 gives the
// panel, 1 the colour itself. Probing for the plain colour would miss ghosts and half-covered
// lines.
QColor blended(const QColor& colour, double opacity)
{
    const auto mix = [&](int over, int under) { return int(std::lround(over * opacity + under * (1 - opacity))); };
    return { mix(colour.red(), kPanelBackground.red()), mix(colour.green(), kPanelBackground.green()),
        mix(colour.blue(), kPanelBackground.blue()) };
}

} // namespace

// Lets Qt's meta-type system carry the inputs through a test-data column and QFETCH. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(tarvex::biometrics::ShotWindowCardPainter::Inputs)

class tst_ShotWindowCardPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(tarvex::biometrics::test::useBundledFont()); }

    void dashedLineIsDrawnAsCutSegments_data();
    void dashedLineIsDrawnAsCutSegments();
    void focusRangeTightensOnlyForLowValues_data();
    void focusRangeTightensOnlyForLowValues();
    void matchesReferencePictures_data();
    void matchesReferencePictures();
    void playheadHidesLaterSamplesAndTheBreak();
    void heartGhostBeatsLieOnTheirOwnLines();
    void triggerGhostsFadeByRecency();
    void shotBreaksLabelMovesLeftWhenItDoesNotFit();
    void smoothingRunsBothWaysAndIsKeptOnTheWindow();
    void repaintTest_data();
    void repaintTest();
    void aKeptReplayLooksAsTheWholeStroke_data();
    void aKeptReplayLooksAsTheWholeStroke();
    void aKeptReplayStrokesAfreshWhatItCannotExtend();
};

void tst_ShotWindowCardPainter::dashedLineIsDrawnAsCutSegments_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QList<int>>("inked");
    QTest::addColumn<QList<int>>("blank");
    QTest::newRow("zero") << 0.0 << QList<int> {} << QList<int> { 10 };
    // The line starts at x 10 with 6 inked pixels and 4 blank ones. Length 7 therefore inks 10 to
    // 15 and ends inside the gap.
    QTest::newRow("seven") << 7.0 << QList<int> { 10, 15 } << QList<int> { 16, 17 };
    // Length 12 ends inside the second dash: 10 to 15, a gap of 16 to 19, then only 20 and 21,
    // since the dash is cut at x 22.
    QTest::newRow("twelve") << 12.0 << QList<int> { 10, 15, 20, 21 } << QList<int> { 16, 19, 22 };
}

void tst_ShotWindowCardPainter::dashedLineIsDrawnAsCutSegments()
{
    QFETCH(double, length);
    QFETCH(QList<int>, inked);
    QFETCH(QList<int>, blank);
    QImage image(40, 10, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    QPen pen(Qt::white, 1);
    // Flat caps keep each dash at its own length; square caps would add half the pen's width at
    // both ends and ink the neighbouring pixels. The y of 5.5 centres the 1-wide line on pixel row
    // 5, so there is no half coverage.
    pen.setCapStyle(Qt::FlatCap);
    drawDashedLine(p, QPointF(10, 5.5), QPointF(10 + length, 5.5), pen);
    p.end();
    for (const int x : inked) {
        QVERIFY2(image.pixelColor(x, 5) == QColor(Qt::white), qPrintable(QString::number(x)));
    }
    for (const int x : blank) {
        QVERIFY2(image.pixelColor(x, 5) == QColor(Qt::black), qPrintable(QString::number(x)));
    }
}

void tst_ShotWindowCardPainter::focusRangeTightensOnlyForLowValues_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("maximum");
    QTest::newRow("empty") << QList<double> {} << 100.0;
    // With nothing above zero there is no peak to fit, so the full range of 100 stays.
    QTest::newRow("zeros") << QList<double> { 0, 0 } << 100.0;
    QTest::newRow("peak 30") << QList<double> { 12, 30, 5 } << 40.0;
    QTest::newRow("peak 7") << QList<double> { 7 } << 10.0;
    // Peaks 2 and 7 share a maximum of 10, which keeps tiny values from being stretched over the
    // whole row.
    QTest::newRow("peak 2") << QList<double> { 2 } << 10.0;
    QTest::newRow("peak 40") << QList<double> { 40 } << 100.0;
    // The switch lies between the last two rows: a peak of 39 still tightens the range to 55, a
    // peak of 40 gets the full 100.
    QTest::newRow("peak 39") << QList<double> { 39 } << 55.0;
}

void tst_ShotWindowCardPainter::focusRangeTightensOnlyForLowValues()
{
    QFETCH(QList<double>, values);
    QFETCH(double, maximum);
    const FocusRange range = focusDisplayRange(values);
    QCOMPARE(range.maximum, maximum);
    QCOMPARE(range.minimum, 0.0);
}

void tst_ShotWindowCardPainter::matchesReferencePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ShotWindowCardPainter::Inputs>("inputs");
    ShotWindowCardPainter::Inputs empty;
    empty.fontSize = 11;
    empty.heartRateText = QStringLiteral("64 bpm");
    QTest::newRow("no window") << "card_empty.png" << empty;
    QTest::newRow("playhead -3") << "card_playhead_minus3.png" << fullInputs(-3);
    QTest::newRow("playhead 0") << "card_playhead_0.png" << fullInputs(0);
    // A playhead of 5 s stands at the right end of the axis, so nothing is held back and the
    // ghosts show in full.
    ShotWindowCardPainter::Inputs ghosts = fullInputs(5);
    ghosts.overlay = true;
    ghosts.heartRateText.reset();
    // Each window has a single beat at a time of its own, so the picture shows which dot belongs
    // to which window.
    ghosts.heartWindows = { ecgFixture(1, { -6 }), ecgFixture(2, { -7 }), ecgFixture(3, { -8 }) };
    QTest::newRow("three heart windows") << "card_heart_overlay.png" << ghosts;
    ShotWindowCardPainter::Inputs low = fullInputs(5);
    // A peak of 30 lies under the 40 from which focusDisplayRange returns 100, so this picture
    // covers a low curve.
    low.focusWindows = { focusFixture(1000, 30) };
    QTest::newRow("focus peaking at 30") << "card_low_focus.png" << low;
}

void tst_ShotWindowCardPainter::matchesReferencePictures()
{
    QFETCH(QString, name);
    QFETCH(ShotWindowCardPainter::Inputs, inputs);
    const QString mismatch
        = tarvex::test::referencePictureMismatch(cardPicture(inputs), tarvex::test::testDataPath(name));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Every label of the card (rows, times, the break) reads on its panel.
    const QStringList faults = tarvex::biometrics::test::unreadablePainterTexts(
        ShotWindowCardPainter(inputs), QSize(kCardWidth, kCardHeight), name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_ShotWindowCardPainter::playheadHidesLaterSamplesAndTheBreak()
{
    const QImage before = cardPicture(fullInputs(-3));
    // Right of -3 s the rows stay empty and no break marker shows.
    QVERIFY(!anyPixelNear(before, QRect(int(cardX(-3)) + 3, 17, 599 - int(cardX(-3)) - 3, 260), Qt::white, 120));
    QVERIFY(!anyPixelNear(before, QRect(417, 17, 2, 260), blended(Qt::white, 0.275), 12));
    QVERIFY(!anyPixelNear(before, QRect(424, 1, 100, 13), Qt::white, 60));
    // Beat dot at -1 s is later than the playhead, the one at -3.5 s is drawn.
    QVERIFY(!anyPixelNear(before, QRect(int(cardX(-1)) - 1, 112, 3, 3), QColor(0xFF, 0x52, 0x52)));
    QVERIFY(anyPixelNear(before, QRect(int(cardX(-3.5)) - 1, 112, 3, 3), QColor(0xFF, 0x52, 0x52)));

    const QImage atBreak = cardPicture(fullInputs(0));
    // The 1-wide line on x 418 lies half on each of two pixels.
    QVERIFY(anyPixelNear(atBreak, QRect(417, 17, 2, 3), blended(Qt::white, 0.275), 12));
    // The marker is dashed: rows 17 to 19 are inked and rows 21 and 22 fall in a gap, so a solid
    // line would fail here.
    QVERIFY(!anyPixelNear(atBreak, QRect(417, 21, 2, 2), blended(Qt::white, 0.275), 12));
    QVERIFY(anyPixelNear(atBreak, QRect(424, 1, 100, 13), Qt::white, 60));
}

void tst_ShotWindowCardPainter::heartGhostBeatsLieOnTheirOwnLines()
{
    ShotWindowCardPainter::Inputs inputs;
    inputs.fontSize = 11;
    inputs.overlay = true;
    // Flat samples: no ECG curve, so only the dots mark the row.
    inputs.heartWindows
        = { ecgFixture(1, { -6 }, true), ecgFixture(2, { -7 }, true), ecgFixture(3, { -8 }, true) };
    // The last window in the list is the newest. Its beat at -8 s gets the full red on the top
    // line, and the others, at 0.3, follow 6 pixels lower each: 5, 11 and 17 under the row's top.
    const QImage image = cardPicture(inputs);
    const QColor red(0xFF, 0x52, 0x52);
    const QColor ghost = blended(red, 0.3);
    const int rowTop = 108;
    QVERIFY(nearColour(image.pixelColor(int(cardX(-8)), rowTop + 5), red, 30));
    QVERIFY(nearColour(image.pixelColor(int(cardX(-7)), rowTop + 11), ghost, 20));
    QVERIFY(nearColour(image.pixelColor(int(cardX(-6)), rowTop + 17), ghost, 20));
    // The crossed places have to be empty: no dot of the newest window at the ghost's time, and no
    // ghost dots at the newest one's time.
    QVERIFY(!anyPixelNear(image, QRect(int(cardX(-7)) - 1, rowTop + 4, 3, 3), red, 60));
    QVERIFY(!anyPixelNear(image, QRect(int(cardX(-8)) - 2, rowTop + 9, 5, 12), ghost, 10));
    QVERIFY(!anyPixelNear(image, QRect(60, rowTop + 25, 530, 55), red, 120));
}

void tst_ShotWindowCardPainter::triggerGhostsFadeByRecency()
{
    ShotWindowCardPainter::Inputs inputs;
    inputs.fontSize = 11;
    inputs.overlay = true;
    // The plateaus do not overlap, so each of the times -2, -5 and -8 s meets the raised part of
    // just one window, while the other two lie on the baseline.
    inputs.triggerWindows = { emgFixture(1, -9, -7), emgFixture(2, -6, -4), emgFixture(3, -3, -1) };
    const QImage image = cardPicture(inputs);
    const QColor amber(0xF0, 0xA8, 0x32);
    // The strongest pixel across each plateau's line tells its opacity.
    const auto strongest = [&](double t) {
        double best = 0;
        // Above the shared quiet baseline of all three windows.
        for (int y = 200; y < 260; ++y) {
            const QColor c = image.pixelColor(int(cardX(t)), y);
            // The red channel's way from the panel towards amber, as a share: a full line gives 1,
            // a ghost at 0.6 gives 0.6. Taking the strongest pixel passes over the smoothed edges
            // of the line.
            best = std::max(best, double(c.red() - kPanelBackground.red()) / (amber.red() - kPanelBackground.red()));
        }
        return best;
    };
    QVERIFY2(std::abs(strongest(-2) - 1.0) < 0.06, qPrintable(QString::number(strongest(-2))));
    QVERIFY2(std::abs(strongest(-5) - 0.6) < 0.06, qPrintable(QString::number(strongest(-5))));
    // The oldest ghost is held to a span and not to a value, as 0.06 either way would be coarse
    // for so faint a line.
    QVERIFY2(strongest(-8) > 0.1 && strongest(-8) < 0.2, qPrintable(QString::number(strongest(-8))));

    inputs.overlay = false;
    const QImage newestOnly = cardPicture(inputs);
    // The same place as the oldest ghost's plateau, now without overlay, where only the newest
    // window may be drawn.
    QVERIFY(!anyPixelNear(newestOnly, QRect(int(cardX(-8)), 205, 1, 40), blended(amber, 0.18), 6));
}

void tst_ShotWindowCardPainter::shotBreaksLabelMovesLeftWhenItDoesNotFit()
{
    ShotWindowCardPainter::Inputs inputs;
    inputs.fontSize = 11;
    inputs.playhead = 0;
    const QImage image = cardPicture(inputs, QSize(200, 300));
    // 54 + 97.3 gives x 151, which leaves less than 50 pixels to the right edge. The label has to
    // end left of the line, and nothing white may stand right of it.
    const int breakX = int(54 + 10.0 / 15 * 146);
    QVERIFY(anyPixelNear(image, QRect(breakX - 40, 1, 34, 13), Qt::white, 60));
    QVERIFY(!anyPixelNear(image, QRect(breakX + 4, 1, 199 - breakX - 4, 13), Qt::white, 60));
}

void tst_ShotWindowCardPainter::smoothingRunsBothWaysAndIsKeptOnTheWindow()
{
    // The weight of each new value, about 0.469. For 0 and 10 the forward pass gives 0 and 4.69;
    // the backward pass then starts at 4.69 and pulls the first value up to 4.69 * 0.531, about
    // 2.49. A forward pass alone would leave it at 0.
    const double a = 1 - std::pow(0.9, 6);
    const QList<double> out = ShotWindowCardPainter::smoothed({ 0, 10 });
    QCOMPARE(out.size(), 2);
    QVERIFY(std::abs(out[1] - a * 10) < 1e-12);
    QVERIFY(std::abs(out[0] - a * 10 * (1 - a)) < 1e-12);
    // A single value has no neighbour and comes back unchanged.
    QCOMPARE(ShotWindowCardPainter::smoothed({ 5 }), QList<double> { 5 });

    ShotWindowCardPainter::Inputs inputs = fullInputs(5);
    // Taken before the card is drawn. The copy and the window in the inputs share one smoothing
    // object, so what the painter works out there can be read through the copy.
    const FocusShotWindow copy = inputs.focusWindows.constFirst();
    QVERIFY(!copy.smoothing->curve);
    cardPicture(inputs);
    QVERIFY(copy.smoothing->curve);
    QVERIFY(copy.smoothing->alphaCurve);
    QCOMPARE(*copy.smoothing->curve, ShotWindowCardPainter::smoothed(copy.curve));
    // The copy's smoothing is filled by now and the new fixture's is not, yet the two are equal:
    // the kept smoothing takes no part in comparing windows.
    QVERIFY(copy == focusFixture(1000, 80));
}

void tst_ShotWindowCardPainter::repaintTest_data()
{
    QTest::addColumn<ShotWindowCardPainter::Inputs>("next");
    QTest::addColumn<bool>("repaint");
    // Each row starts from the shared base and changes one thing, so a failing row names the
    // comparison that is missing.
    const ShotWindowCardPainter::Inputs& base = repaintBase();
    QTest::newRow("same") << base << false;
    ShotWindowCardPainter::Inputs changed = base;
    changed.heartRateText = QStringLiteral("90 bpm");
    // The painter does not ask for a repaint when only this text differs; a new text shows with
    // the next repaint that something else brings about.
    QTest::newRow("heart-rate text alone") << changed << false;
    changed = base;
    changed.playhead = -1.9;
    QTest::newRow("playhead") << changed << true;
    changed = base;
    changed.overlay = true;
    QTest::newRow("overlay") << changed << true;
    changed = base;
    changed.fontSize = 12;
    QTest::newRow("font size") << changed << true;
    changed = base;
    changed.triggerWindows.append(emgFixture(2000, -1, 0));
    QTest::newRow("longer list") << changed << true;
    changed = base;
    changed.heartWindows.last() = ecgFixture(2000, {});
    QTest::newRow("other last heart window") << changed << true;
    changed = base;
    // Equal in value to the window it replaces, but a new object. The expected repaint shows that
    // the painter tells windows apart by identity and not by content.
    changed.focusWindows.last() = focusFixture(1000, 80);
    QTest::newRow("other last focus window") << changed << true;
}

void tst_ShotWindowCardPainter::repaintTest()
{
    QFETCH(ShotWindowCardPainter::Inputs, next);
    QFETCH(bool, repaint);
    QCOMPARE(ShotWindowCardPainter(next).shouldRepaint(ShotWindowCardPainter(repaintBase())), repaint);
}

namespace
{

// A heart window as the band makes it: 500 values a second over the card's 15 s, a beat every 0.8 s.
EcgShotWindow bandEcgWindow(qint64 shotTs)
{
    EcgShotWindow window;
    window.shotTs = shotTs;
    window.fs = 500;
    window.breakIndex = 5000;
    for (int k = 0; k < 7500; ++k) {
        const int phase = k % 400;
        // Each beat falls from 1.0 in steps of 0.3 to -0.5 within six samples, 12 ms. On the
        // 600-wide card about 14 samples share a pixel column, so a frame's new piece starts among
        // closely packed strokes.
        window.samples.append(phase < 6 ? 1.0 - phase * 0.3 : 0.08 * std::sin(k / 37.0) + 0.02 * std::sin(k * 1.3));
    }
    // Beat times match the samples: sample 400 lies at (400 - 5000) / 500 = -9.2 s, and each next
    // beat 0.8 s later.
    window.beatsRel = { -9.2, -8.4, -7.6, -6.8, -6.0, -5.2, -4.4, -3.6, -2.8, -2.0, -1.2, -0.4, 0.4, 1.2 };
    window.beatCount = int(window.beatsRel.size());
    return window;
}

ShotWindowCardPainter::Inputs replayInputs(bool overlay)
{
    ShotWindowCardPainter::Inputs inputs;
    // Two windows of each kind, so that with overlay on there is a ghost under the newest curve in
    // each row.
    inputs.focusWindows = { focusFixture(1000, 60), focusFixture(2000, 80) };
    inputs.heartWindows = { bandEcgWindow(1000), bandEcgWindow(2000) };
    inputs.triggerWindows = { emgFixture(1000, -6, -2), emgFixture(2000, -4, -0.5) };
    inputs.overlay = overlay;
    inputs.fontSize = 11;
    inputs.heartRateText = QStringLiteral("75 bpm");
    return inputs;
}

QImage renderAt(const ShotWindowCardPainter& painter, QSize size, double ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32);
    // With the ratio set, the painter works in logical units while the image has ratio times as
    // many pixels each way.
    image.setDevicePixelRatio(ratio);
    image.fill(kPanelBackground);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    return image;
}

// The largest difference of a colour channel between the two pictures, and where the first one stands.
std::pair<int, QPoint> largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    QPoint at;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int d = std::max({ std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                std::abs(p.blue() - q.blue()) });
            // Strictly greater, so the first place in reading order is kept. Equal pictures give 0
            // and the point (0, 0).
            if (d > largest) {
                largest = d;
                at = QPoint(x, y);
            }
        }
    }
    return { largest, at };
}

} // namespace

void tst_ShotWindowCardPainter::aKeptReplayLooksAsTheWholeStroke_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("overlay");
    QTest::newRow("600 x 300, ghosts") << QSize(kCardWidth, kCardHeight) << 1.0 << true;
    QTest::newRow("320 x 200, newest only") << QSize(320, 200) << 1.0 << false;
    QTest::newRow("320 x 200 at 2x, ghosts") << QSize(320, 200) << 2.0 << true;
}

// The replay's 2 s at 60 frames a second: each frame of the kept picture is the card stroked whole
// at that playhead, while only the first frame strokes the curves whole.
void tst_ShotWindowCardPainter::aKeptReplayLooksAsTheWholeStroke()
{
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(bool, overlay);
    const ShotWindowCardPainter::Inputs base = replayInputs(overlay);
    // The painters are made anew for each frame, so this shared object is what carries the drawn
    // curves from one to the next.
    auto kept = std::make_shared<KeptCardCurves>();
    constexpr int kFrames = 120;
    for (int frame = 0; frame <= kFrames; ++frame) {
        ShotWindowCardPainter::Inputs inputs = base;
        // Runs from -10 to 5 in steps of 0.125 s, about 4.55 pixels on the 600-wide card, and
        // passes the break at frame 80. Frame and count are divided as doubles; whole numbers
        // would give 0 until the last frame.
        inputs.playhead = double(frame) / kFrames * 15 - 10;
        const QImage replayed = renderAt(ShotWindowCardPainter(inputs, kept), size, ratio);
        // The frame is drawn before this test, so the kept curves grow through all frames.
        // Compared are 7, 22 and so on to 112, and the last one.
        if (frame % 15 != 7 && frame != kFrames) {
            continue;
        }
        const QImage whole = renderAt(ShotWindowCardPainter(inputs), size, ratio);
        const auto [largest, at] = largestDifference(replayed, whole);
        QVERIFY2(largest <= 8,
            qPrintable(QStringLiteral("frame %1: %2 at %3,%4").arg(frame).arg(largest).arg(at.x()).arg(at.y())));
    }
    QCOMPARE(kept->wholeStrokes(), 1);
    // The loop draws 121 frames: the first strokes the curves whole and each of the 120 after it
    // has to extend them.
    QCOMPARE(kept->extendedFrames(), kFrames);
}

void tst_ShotWindowCardPainter::aKeptReplayStrokesAfreshWhatItCannotExtend()
{
    const QSize size(kCardWidth, kCardHeight);
    auto kept = std::make_shared<KeptCardCurves>();
    ShotWindowCardPainter::Inputs inputs = replayInputs(true);
    inputs.playhead = 2;
    renderAt(ShotWindowCardPainter(inputs, kept), size, 1.0);
    QCOMPARE(kept->wholeStrokes(), 1);
    // At rest the card is drawn again as it stands.
    renderAt(ShotWindowCardPainter(inputs, kept), size, 1.0);
    QCOMPARE(kept->wholeStrokes(), 1);
    QCOMPARE(kept->extendedFrames(), 0);

    // A replay that starts over, a new shot's window, ghosts turned off and a new size each stroke the
    // card whole, and each is drawn as a fresh card is.
    QList<std::pair<QString, ShotWindowCardPainter::Inputs>> changes;
    ShotWindowCardPainter::Inputs again = inputs;
    // The playhead goes back from 2 to -10. Curves already drawn up to 2 cannot be extended to
    // that, as they would show what lies ahead of the playhead.
    again.playhead = -10;
    changes.append({ QStringLiteral("replay again"), again });
    ShotWindowCardPainter::Inputs shot = inputs;
    // This case follows the one at -10, so its playhead of 2 moves forward again. The added
    // windows alone are the reason to stroke afresh.
    shot.heartWindows.append(bandEcgWindow(3000));
    shot.triggerWindows.append(emgFixture(3000, -3, -1));
    changes.append({ QStringLiteral("next shot"), shot });
    ShotWindowCardPainter::Inputs plain = shot;
    plain.overlay = false;
    changes.append({ QStringLiteral("ghosts off"), plain });
    int expected = 1;
    for (const auto& [name, next] : changes) {
        const QImage replayed = renderAt(ShotWindowCardPainter(next, kept), size, 1.0);
        // Raised within the check, so each change has to add exactly one whole stroke: none would
        // mean stale curves, two a wasted stroke.
        QVERIFY2(kept->wholeStrokes() == ++expected, qPrintable(name));
        QVERIFY2(largestDifference(replayed, renderAt(ShotWindowCardPainter(next), size, 1.0)).first <= 8,
            qPrintable(name));
    }
    const QSize smaller(400, 240);
    // The inputs are those of the step before, so the size is the only thing that changed.
    const QImage resized = renderAt(ShotWindowCardPainter(plain, kept), smaller, 1.0);
    QCOMPARE(kept->wholeStrokes(), ++expected);
    QVERIFY(largestDifference(resized, renderAt(ShotWindowCardPainter(plain), smaller, 1.0)).first <= 8);
}

TARVEX_TEST_MAIN(tst_ShotWindowCardPainter)

#include "tst_shot_window_card_painter.moc"
