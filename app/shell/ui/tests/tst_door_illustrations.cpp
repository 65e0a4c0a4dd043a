/*
 * Renders the athlete and range door illustrations into off-screen images and checks chosen
 * pixels, or counts of pixels that differ from the disk colour, at moments of their 14-second
 * cycle. paintOn and marksInside carry most of those tests. A second group compares
 * fillBlurredRoundedRect pixel by pixel with plainBlurredRoundedRect, a direct reference blur, for
 * single shapes and for two shapes drawn in alternation. The repaint tests render nothing and ask
 * shouldRepaint directly. Expected positions repeat the painters' layout proportions, so a layout
 * change there has to be carried over here.
 */
#include "shell/ui/athlete_door_illustration.h"
#include "shell/ui/range_door_illustration.h"
#include "tests/support/test_home.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// marksInside counts whatever departs from this colour, so it has to match the fill the painters
// give the disk; otherwise the empty-card tests would count the whole disc as marks.
const QColor kDisk(0x3B, 0x3B, 0x3B);
const QColor kWhite(0xFF, 0xFF, 0xFF);

QImage paintOn(const DoorIllustration& illustration, QSize size, QColor fill = kWhite)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // With an opaque fill the stored premultiplied pixels equal the plain colours, which lets near
    // compare them directly.
    image.fill(fill);
    QPainter painter(&image);
    illustration.paint(painter, QSizeF(size));
    return image;
}

AthleteDoorIllustration athleteAt(double seconds, std::optional<QColor> background = kWhite)
{
    // The fields are phase, accent, background, grow, impact and reveal. Seconds are divided by
    // the cycle length, so 7 becomes phase 0.5; impact -1 is the value for a door at rest.
    return AthleteDoorIllustration({ seconds / 14.0, QColor(0x3F, 0xB9, 0x50), background, 0.0, -1.0, 0.0 });
}

bool near(QRgb pixel, const QColor& colour, int tolerance = 3)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance
        && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Pixels inside a disc that are not the aiming-disk colour.
int marksInside(const QImage& image, QPointF centre, double radius)
{
    int marks = 0;
    // The loops cover the square around the disc, and the hypot test on pixel centres (x + 0.5)
    // decides which pixels belong. The whole square has to lie within the image for pixel() to be
    // valid.
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= radius
                && !near(image.pixel(x, y), kDisk, 2)) {
                ++marks;
            }
        }
    }
    return marks;
}

// The athlete target on a 1000 x 1000 canvas at rest: housing 460 high,
// centred at (740, 380); the window and its aiming disk share that centre.
constexpr double kAthleteW = 460;
const QPointF kAthleteCentre(740, 380);
// About 20.6 pixels. The tests look within 0.95 of it, about 19.6, so that the disk's antialiased
// rim is not counted as marks.
const double kAthleteR = 0.14 * 0.47 * 0.68 * kAthleteW;

// The glows' and shadows' blur written plainly, one column or row at a time: three box passes (rows, then
// columns) whose radii approximate a Gaussian of sigma, the outside counted as 0, the mask then tinted.
QImage plainBlurredRoundedRect(
    const QRectF& rect, double radius, const QColor& colour, double sigma, QPoint& at)
{
    // The padding has to exceed the summed reach of the three boxes, or the blur would be cut off
    // at the mask's edge. For sigma 10 it is 31, while the boxes reach 9 + 9 + 10 = 28.
    const int pad = int(std::ceil(3.0 * sigma)) + 1;
    // Hands back the whole-pixel place of the mask's top-left corner in rect's coordinates. The
    // fractional part of rect's position stays in the mask as antialiased coverage.
    at = QPoint(int(std::floor(rect.left())) - pad, int(std::floor(rect.top())) - pad);
    const QSize extent(
        int(std::ceil(rect.right() - at.x())) + pad, int(std::ceil(rect.bottom() - at.y())) + pad);
    QImage mask(extent, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner scope ends this painter before the passes below touch the mask's bytes.
        QPainter shape(&mask);
        shape.setRenderHint(QPainter::Antialiasing, true);
        shape.setPen(Qt::NoPen);
        shape.setBrush(QColor(0, 0, 0, 255));
        shape.drawRoundedRect(rect.translated(-QPointF(at)), radius, radius);
    }
    // Chooses odd box widths, so that each box has a middle sample. For sigma 10, ideal is
    // sqrt(401), about 20.02; lower drops from 20 to 19; m is -120 / -80 = 1.5, rounded to 2. The
    // widths are then 19, 19 and 21.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1.0);
    int lower = int(std::floor(ideal));
    lower -= lower % 2 == 0 ? 1 : 0;
    const int m = int(
        std::lround((12.0 * sigma * sigma - 3 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0)));
    for (int pass = 0; pass < 3; ++pass) {
        // The half-width: a box of 19 gives 9, so the window runs from i - 9 to i + 9.
        const int box = ((pass < m ? lower : lower + 2) - 1) / 2;
        // One pass along each of lines lines of length samples; pixel(line, i) is the sample's place.
        const auto blurLines = [box](int lines, int length, const auto& pixel) {
            for (int l = 0; l < lines; ++l) {
                // The line is copied first because results are written in place; without the copy
                // a sample would average neighbours that are already blurred.
                QList<int> before;
                for (int i = 0; i < length; ++i) {
                    before.append(pixel(l, i));
                }
                for (int i = 0; i < length; ++i) {
                    int sum = 0;
                    for (int j = i - box; j <= i + box; ++j) {
                        sum += j >= 0 && j < length ? before[j] : 0;
                    }
                    // Adding box before dividing rounds to the nearest whole: at width 19 a sum of
                    // 10 gives 1 and a sum of 9 gives 0. The divisor stays the full width at the
                    // edges too, so the shape fades there.
                    pixel(l, i) = uchar((sum + box) / (2 * box + 1));
                }
            }
        };
        // Rows come before columns within every pass, with rounding after each. Another order
        // could shift a value by a unit, and the comparison with this blur allows no difference.
        blurLines(
            extent.height(), extent.width(), [&mask](int y, int x) -> uchar& { return mask.scanLine(y)[x]; });
        blurLines(
            extent.width(), extent.height(), [&mask](int x, int y) -> uchar& { return mask.scanLine(y)[x]; });
    }
    QImage tinted(extent, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < extent.height(); ++y) {
        for (int x = 0; x < extent.width(); ++x) {
            // Alpha is scaled first, then each channel is multiplied by the result, as the
            // premultiplied format stores it. Mask 128 with colour alpha 70 gives a = 35, and a
            // blue of 244 becomes (244 * 35 + 127) / 255 = 33.
            const int a = (mask.constScanLine(y)[x] * colour.alpha() + 127) / 255;
            tinted.setPixel(x, y,
                qRgba((colour.red() * a + 127) / 255, (colour.green() * a + 127) / 255,
                    (colour.blue() * a + 127) / 255, a));
        }
    }
    return tinted;
}

// Reaches the painters' shared drawing steps.
class DrawingSteps : public DoorIllustration
{
public:
    // No DrawingSteps object is made here: fillBlurredRoundedRect is called through the class
    // name, so it has to remain a static member.
    void paint(QPainter&, const QSizeF&) const override { }
    bool shouldRepaint(const DoorIllustration&) const override { return false; }
    using DoorIllustration::fillBlurredRoundedRect;
};

} // namespace

// QTest calls a slot ending in _data before its namesake, then runs the namesake once for each
// row. Names and column types must therefore agree between the two.
class tst_DoorIllustrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void athleteRepaintTest_data();
    void athleteRepaintTest();
    void rangeRepaintTest_data();
    void rangeRepaintTest();
    void athleteCardHoleAppearsAfterDelay();
    void athleteHolePopsLargerThenSettles();
    void athleteBandAtRestIsShort();
    void impactShowsCentreHoleAndFadingRing();
    void revealEndsBlack();
    void rangeCardsAreEmptyAtCycleStart();
    void rangeLaneShowsHoleRightAfterItsShot();
    void rangeShotTimesFitTheCycle();
    void tinyCanvasesDoNotCrash();
    void blurredShapesMatchThePlainBlur_data();
    void blurredShapesMatchThePlainBlur();
    void aShapeDrawnAgainIsBlurredAsItselfOnly_data();
    void aShapeDrawnAgainIsBlurredAsItselfOnly();

private:
    // Built with the test object, so it exists before the first slot runs and lasts until after
    // the last.
    tarvex::test::TestHome m_home;
};

void tst_DoorIllustrations::athleteRepaintTest_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("grow");
    QTest::addColumn<double>("impact");
    QTest::addColumn<double>("reveal");
    QTest::addColumn<bool>("repaints");
    const QColor accent(0x3F, 0xB9, 0x50);
    const QColor background(0x0D, 0x11, 0x17);
    QTest::newRow("same") << 0.2 << accent << background << 0.0 << -1.0 << 0.0 << false;
    // A new background alone must not ask for a repaint, although paint is given that colour too.
    QTest::newRow("background only") << 0.2 << accent << QColor(Qt::red) << 0.0 << -1.0 << 0.0 << false;
    QTest::newRow("phase") << 0.21 << accent << background << 0.0 << -1.0 << 0.0 << true;
    QTest::newRow("accent") << 0.2 << QColor(Qt::blue) << background << 0.0 << -1.0 << 0.0 << true;
    QTest::newRow("grow") << 0.2 << accent << background << 0.5 << -1.0 << 0.0 << true;
    QTest::newRow("impact") << 0.2 << accent << background << 0.0 << 0.1 << 0.0 << true;
    QTest::newRow("reveal") << 0.2 << accent << background << 0.0 << -1.0 << 0.3 << true;
}

void tst_DoorIllustrations::athleteRepaintTest()
{
    QFETCH(double, phase);
    QFETCH(QColor, accent);
    QFETCH(QColor, background);
    QFETCH(double, grow);
    QFETCH(double, impact);
    QFETCH(double, reveal);
    QFETCH(bool, repaints);
    // Holds the values of the "same" row, so every other row differs from it in exactly one field
    // and a failure names the field concerned.
    const AthleteDoorIllustration previous(
        { 0.2, QColor(0x3F, 0xB9, 0x50), QColor(0x0D, 0x11, 0x17), 0.0, -1.0, 0.0 });
    const AthleteDoorIllustration next({ phase, accent, background, grow, impact, reveal });
    QCOMPARE(next.shouldRepaint(previous), repaints);
}

void tst_DoorIllustrations::rangeRepaintTest_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("same") << 0.5 << QColor(0xFF, 0x6B, 0x35) << false;
    QTest::newRow("phase") << 0.51 << QColor(0xFF, 0x6B, 0x35) << true;
    QTest::newRow("accent") << 0.5 << QColor(Qt::green) << true;
}

void tst_DoorIllustrations::rangeRepaintTest()
{
    QFETCH(double, phase);
    QFETCH(QColor, accent);
    QFETCH(bool, repaints);
    const RangeDoorIllustration previous(0.5, QColor(0xFF, 0x6B, 0x35));
    QCOMPARE(RangeDoorIllustration(phase, accent).shouldRepaint(previous), repaints);
    // An illustration of another type must force a repaint, so shouldRepaint has to check the type
    // before it compares fields.
    QVERIFY(RangeDoorIllustration(0.5, QColor(0xFF, 0x6B, 0x35)).shouldRepaint(athleteAt(7)));
}

void tst_DoorIllustrations::athleteCardHoleAppearsAfterDelay()
{
    const QSize canvas(1000, 1000);
    // No hole at 0 or 0.3 seconds and one by 0.4 pins the end of the delay to that last tenth of a
    // second.
    QCOMPARE(marksInside(paintOn(athleteAt(0.0), canvas), kAthleteCentre, 0.95 * kAthleteR), 0);
    QCOMPARE(marksInside(paintOn(athleteAt(0.3), canvas), kAthleteCentre, 0.95 * kAthleteR), 0);
    QVERIFY(marksInside(paintOn(athleteAt(0.4), canvas), kAthleteCentre, 0.95 * kAthleteR) > 0);
}

void tst_DoorIllustrations::athleteHolePopsLargerThenSettles()
{
    const QSize canvas(1000, 1000);
    // 0.37 seconds falls within the pop, when the hole covers more pixels than at rest. The equal
    // counts at 0.47 and 0.6 require that its size has stopped changing by then.
    const int popping = marksInside(paintOn(athleteAt(0.37), canvas), kAthleteCentre, 0.95 * kAthleteR);
    const int settled = marksInside(paintOn(athleteAt(0.47), canvas), kAthleteCentre, 0.95 * kAthleteR);
    const int later = marksInside(paintOn(athleteAt(0.6), canvas), kAthleteCentre, 0.95 * kAthleteR);
    QVERIFY2(popping > settled, qPrintable(QStringLiteral("%1 vs %2").arg(popping).arg(settled)));
    QCOMPARE(settled, later);
}

void tst_DoorIllustrations::athleteBandAtRestIsShort()
{
    const QImage image = paintOn(athleteAt(0.0), QSize(1000, 1000));
    // The housing ends at 380 + 230 = 610 and the band at 608 + 73.6 = 681.6. The samples at y =
    // 640 and 677 lie on the band, and the one at 705 is below it.
    const double housingBottom = kAthleteCentre.y() + kAthleteW / 2;
    const double bandEnd = housingBottom - 2 + 0.16 * kAthleteW;
    QVERIFY(near(image.pixel(750, int(housingBottom + 30)), QColor(0x2A, 0x2A, 0x28)));
    QVERIFY(near(image.pixel(750, int(bandEnd - 4)), QColor(0x2A, 0x2A, 0x28)));
    QVERIFY(near(image.pixel(750, int(bandEnd + 24)), kWhite));
}

void tst_DoorIllustrations::impactShowsCentreHoleAndFadingRing()
{
    // Grown to the centre of a 1000 x 1000 canvas: housing 920 high.
    const double r = 0.14 * 0.47 * 0.68 * 920;
    // r is about 41.2 pixels, twice kAthleteR, because the housing has doubled from 460 to 920.
    const QPointF centre(500, 500);
    const QColor accent(0x00, 0xFF, 0x00);
    const QImage image
        = paintOn(AthleteDoorIllustration({ 0.0, accent, kWhite, 1.0, 0.3, 0.0 }), QSize(1000, 1000));
    QVERIFY(near(image.pixel(500, 500), QColor(0x0B, 0x0B, 0x0C)));
    // The ring at 0.575 R, accent at alpha 110 over the disk.
    const QRgb ring = image.pixel(int(centre.x() + 0.575 * r), int(centre.y()));
    // Blending over the disk's 59 with a = 0.431 gives a green of about 143.5 and a red of about
    // 33.5. A bare disk has 59 in both and falls outside both tolerances, so a missing ring fails.
    const double a = 110.0 / 255.0;
    QVERIFY2(
        std::abs(qGreen(ring) - (0x3B + (255 - 0x3B) * a)) < 30, qPrintable(QString::number(qGreen(ring))));
    QVERIFY2(std::abs(qRed(ring) - 0x3B * (1 - a)) < 15, qPrintable(QString::number(qRed(ring))));

    // Once the ring has faded the disk around the hole is plain again.
    const QImage later
        = paintOn(AthleteDoorIllustration({ 0.0, accent, kWhite, 1.0, 0.7, 0.0 }), QSize(1000, 1000));
    QVERIFY(near(later.pixel(int(centre.x() + 0.575 * r), int(centre.y())), kDisk));
}

void tst_DoorIllustrations::revealEndsBlack()
{
    const QImage image
        = paintOn(AthleteDoorIllustration({ 0.0, Qt::green, kWhite, 1.0, 1.0, 0.99 }), QSize(300, 200));
    // Samples every seventh pixel with tolerance 0, so the exact black must already reach the
    // edges at reveal 0.99.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            QVERIFY(near(image.pixel(x, y), QColor(0x0B, 0x0B, 0x0C), 0));
        }
    }
    // Halfway through the zoom the canvas is not black yet.
    const QImage midway
        = paintOn(AthleteDoorIllustration({ 0.0, Qt::green, kWhite, 1.0, 1.0, 0.5 }), QSize(300, 200));
    // One of the two points, near the top-left corner or at the middle of the top edge, may
    // already be black; the test fails only if both are.
    QVERIFY(!near(midway.pixel(2, 2), QColor(0x0B, 0x0B, 0x0C), 0)
        || !near(midway.pixel(150, 2), QColor(0x0B, 0x0B, 0x0C), 0));
}

void tst_DoorIllustrations::rangeCardsAreEmptyAtCycleStart()
{
    // 1000 x 600: housings 148 wide, centred at 0.28 of the height.
    const double r = 0.14 * 0.47 * 148;
    const QImage image = paintOn(RangeDoorIllustration(0.0, QColor(0xFF, 0x6B, 0x35)), QSize(1000, 600));
    for (int lane = 0; lane < RangeDoorIllustration::kLanes; ++lane) {
        // Lane 0 is centred at x = 100 and lane 2 at x = 500; y is 0.28 * 600 = 168. The radius
        // searched is about 8.8 pixels, inside the disk's rim.
        QCOMPARE(marksInside(image, QPointF((0.2 * lane + 0.1) * 1000, 168), 0.9 * r), 0);
    }
}

void tst_DoorIllustrations::rangeLaneShowsHoleRightAfterItsShot()
{
    const double r = 0.14 * 0.47 * 148;
    // The fourth shot of the third lane, in seconds. Earlier holes may still show just before it,
    // so the test asks for more marks than before, not for an empty card.
    const double shot = RangeDoorIllustration::shotTimes()[2][3];
    const QImage before = paintOn(RangeDoorIllustration((shot - 0.01) / 14.0, Qt::red), QSize(1000, 600));
    const QImage after = paintOn(RangeDoorIllustration((shot + 0.05) / 14.0, Qt::red), QSize(1000, 600));
    const QPointF lane2(500, 168);
    QVERIFY(marksInside(after, lane2, 0.9 * r) > marksInside(before, lane2, 0.9 * r));
}

void tst_DoorIllustrations::rangeShotTimesFitTheCycle()
{
    const auto& times = RangeDoorIllustration::shotTimes();
    // Equal addresses show that the table is one lasting object returned by reference, not a new
    // one for each call.
    QCOMPARE(&times, &RangeDoorIllustration::shotTimes());
    for (const auto& lane : times) {
        // front() and back() need at least one shot in every lane. The first may come no sooner
        // than 0.18 seconds, and times must rise strictly, so two shots in a lane never coincide.
        QVERIFY(lane.front() >= 1.2 * 0.15);
        for (size_t l = 1; l < lane.size(); ++l) {
            QVERIFY(lane[l] > lane[l - 1]);
        }
        QVERIFY(lane.back() < 13.02);
    }
}

void tst_DoorIllustrations::tinyCanvasesDoNotCrash()
{
    // Nothing is asserted about the pictures; the test passes when every paint call returns.
    paintOn(RangeDoorIllustration(0.3, Qt::red), QSize(200, 60));
    paintOn(athleteAt(5.0), QSize(40, 30));
    paintOn(athleteAt(5.0), QSize(1, 1));
    QImage empty(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&empty);
    // The zero size goes straight to paint, over a 10 x 10 image, because a QImage of zero size is
    // null and a painter cannot begin on it.
    athleteAt(1.0).paint(painter, QSizeF(0, 0));
}

void tst_DoorIllustrations::blurredShapesMatchThePlainBlur_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("sigma");
    // The doors' own glows and shadows, and shapes smaller than a box or thinner than a pixel.
    QTest::newRow("athlete glow") << QRectF(74.3, 61.8, 159.4, 159.4) << 5.0 << QColor(0xFF, 0xFD, 0xF4, 70)
                                  << 10.0;
    QTest::newRow("lane glow") << QRectF(20.5, 33.25, 52.0, 52.0) << 4.0 << QColor(0xFF, 0xFD, 0xF4, 60)
                               << 7.0;
    QTest::newRow("band shadow") << QRectF(40.6, 10.2, 38.7, 140.9) << 0.0 << QColor(0, 0, 0, 90) << 4.0;
    // Sigma 4 starts with a box of 7, so the first pass takes the lone 255 to 36 along its row and
    // then to 5 down the columns. Full alpha keeps the faint result above 0.
    QTest::newRow("one pixel") << QRectF(30, 30, 1, 1) << 0.0 << QColor(0, 0, 0, 255) << 4.0;
    // At 0.3 of a pixel wide, the line enters the mask only as partial coverage.
    QTest::newRow("hairline") << QRectF(12.7, 5.1, 0.3, 60.0) << 0.0 << QColor(10, 200, 30, 200) << 7.0;
    QTest::newRow("wide and flat") << QRectF(5.5, 50.5, 300.0, 2.0) << 1.0 << QColor(0xFF, 0xFD, 0xF4, 255)
                                   << 10.0;
}

namespace
{

// Draws the shape through the doors' drawing step and counts the pixels that differ from the plain blur.
int pixelsDifferingFromThePlainBlur(const QRectF& rect, double radius, const QColor& colour, double sigma)
{
    QPoint at;
    const QImage expected = plainBlurredRoundedRect(rect, radius, colour, sigma, at);
    // On a transparent canvas large enough for the whole blur, drawing at a whole-pixel origin copies it.
    const QPoint margin(40, 40);
    // The extra 80 leaves 40 pixels on each side, so paint spilling past the expected blur is
    // caught as well.
    QImage canvas(expected.size() + QSize(80, 80), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // Moves the blur's corner to (40, 40). For the lane glow at is (-2, 11), so the shift is
        // (42, 29); a whole-pixel shift leaves the coverage at the edges unchanged.
        painter.translate(QPointF(margin - at));
        DrawingSteps::fillBlurredRoundedRect(painter, rect, radius, colour, sigma);
    }
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QPoint inBlur = QPoint(x, y) - margin;
            const QRgb want = expected.rect().contains(inBlur) ? expected.pixel(inBlur) : qRgba(0, 0, 0, 0);
            // The post-increment runs only on a mismatch, so every one is counted but only the
            // first five are printed.
            if (canvas.pixel(x, y) != want && differing++ < 5) {
                qWarning(
                    "at %d,%d: %08x, the plain blur %08x", inBlur.x(), inBlur.y(), canvas.pixel(x, y), want);
            }
        }
    }
    // Not empty: the shape left its mark.
    if (qAlpha(canvas.pixel(margin + (rect.center().toPoint() - at))) == 0) {
        // If both blurs were empty, every pixel would match; the extra count makes that case fail
        // too.
        qWarning("the shape left no mark");
        ++differing;
    }
    return differing;
}

} // namespace

// The doors repaint every frame; their blur is written for speed, and must blur exactly as the plain one.
void tst_DoorIllustrations::blurredShapesMatchThePlainBlur()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    QFETCH(QColor, colour);
    QFETCH(double, sigma);
    QCOMPARE(pixelsDifferingFromThePlainBlur(rect, radius, colour, sigma), 0);
}

void tst_DoorIllustrations::aShapeDrawnAgainIsBlurredAsItselfOnly_data()
{
    QTest::addColumn<QRectF>("nextRect");
    QTest::addColumn<double>("nextRadius");
    QTest::addColumn<QColor>("nextColour");
    QTest::addColumn<double>("nextSigma");
    // Each row differs from the lane glow below in one thing only.
    const QRectF rect(20.5, 33.25, 52.0, 52.0);
    const QColor colour(0xFF, 0xFD, 0xF4, 60);
    QTest::newRow("same shape") << rect << 4.0 << colour << 7.0;
    // The blur's bounds still round to the same whole pixels, but the edge coverage changes, so a
    // blur kept under rounded bounds alone would be wrong here.
    QTest::newRow("a quarter pixel over") << rect.translated(0.25, 0.0) << 4.0 << colour << 7.0;
    QTest::newRow("a whole pixel down") << rect.translated(0.0, 1.0) << 4.0 << colour << 7.0;
    // The bottom moves from 85.25 to 85.65 and still rounds up to 86, so the mask has the same
    // size with a different last row.
    QTest::newRow("taller, same box") << rect.adjusted(0, 0, 0, 0.4) << 4.0 << colour << 7.0;
    QTest::newRow("rounder") << rect << 9.0 << colour << 7.0;
    // Sigma 7.5 uses boxes of 15, 15 and 15 where sigma 7 uses 13, 13 and 15.
    QTest::newRow("softer") << rect << 4.0 << colour << 7.5;
    QTest::newRow("another colour") << rect << 4.0 << QColor(0, 0, 0, 60) << 7.0;
    QTest::newRow("another alpha") << rect << 4.0 << QColor(0xFF, 0xFD, 0xF4, 90) << 7.0;
}

// A glow or shadow that recurs frame after frame is blurred once and kept: each shape drawn next to
// another, and again after it, still blurs as itself.
void tst_DoorIllustrations::aShapeDrawnAgainIsBlurredAsItselfOnly()
{
    QFETCH(QRectF, nextRect);
    QFETCH(double, nextRadius);
    QFETCH(QColor, nextColour);
    QFETCH(double, nextSigma);
    // Must equal the rect and colour in the _data slot, or its rows would no longer differ from
    // this shape in a single thing.
    const QRectF rect(20.5, 33.25, 52.0, 52.0);
    const QColor colour(0xFF, 0xFD, 0xF4, 60);
    QCOMPARE(pixelsDifferingFromThePlainBlur(rect, 4.0, colour, 7.0), 0);
    QCOMPARE(pixelsDifferingFromThePlainBlur(nextRect, nextRadius, nextColour, nextSigma), 0);
    // Returning to the first shape catches a kept blur that the second one replaced or altered;
    // the last call checks the opposite direction.
    QCOMPARE(pixelsDifferingFromThePlainBlur(rect, 4.0, colour, 7.0), 0);
    QCOMPARE(pixelsDifferingFromThePlainBlur(nextRect, nextRadius, nextColour, nextSigma), 0);
}

// The moc include below supplies the meta-object code for the Q_OBJECT class declared in this
// .cpp, through which QTest finds the slots.
TARVEX_TEST_MAIN(tst_DoorIllustrations)
#include "tst_door_illustrations.moc"
