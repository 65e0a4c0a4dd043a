/*
 * Checks the painters that lay shots, group circles and drift points over a target face, mostly by
 * reading back pixels. Painting tests build an overlay, let render run its paint method on a
 * transparent square image, and look at positions worked out by hand. Those positions rest on the
 * air rifle scale of 6.25 pixels per millimetre on the 300 box, with the target centre at (150,
 * 150), so a change of that scale moves the expected points. The scale tests check such numbers
 * directly, without painting.
 */
#include "analysis/painters/group_circle_overlay.h"
#include "analysis/painters/match_report_group_overlay.h"
#include "analysis/painters/mpi_drift_chart.h"
#include "analysis/painters/shot_heatmap.h"
#include "analysis/painters/shot_overlay_chart.h"
#include "analysis/painters/target_plane_scale.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::EventType;
using training::TargetType;

namespace
{

// A transparent, unpremultiplied image, so a pixel reads the drawn colour and opacity as they are.
QImage render(const std::function<void(QPainter&, QSizeF)>& paint, int side = 300)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // QImage leaves its pixels uninitialised, so the fill has to come first: the blank checks read
    // the alpha of undrawn pixels too.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is returned; a QPainter must be
        // finished before its device is handed on.
        QPainter painter(&image);
        paint(painter, QSizeF(side, side));
    }
    return image;
}

QColor pixel(const QImage& image, QPointF at)
{
    return image.pixelColor(at.toPoint());
}

// Drawing into an unpremultiplied image rounds the colour channels a little at low opacity.
bool sameHue(const QColor& drawn, const QColor& expected)
{
    return qAbs(drawn.red() - expected.red()) <= 4 && qAbs(drawn.green() - expected.green()) <= 4
        && qAbs(drawn.blue() - expected.blue()) <= 4;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

training::Shot shotAt(double x, double y, int score)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    return shot;
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data fills the table for the slot
// it is named after. QFETCH looks columns up by name, so a renamed column must change in both.
class tst_TargetPlaneOverlays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scaleFollowsTheFace_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("pixelsPerMillimetre");
        QTest::addColumn<double>("calibre");
        // The rows tie a width to a scale: 300 gives 6.25 for air rifle, 522.5 gives 1.0 for
        // centre fire, and the sports pistol row gets 2.0 at that width from zoom 2. Rapid fire
        // has its own scale, 0.9 at 550.
        QTest::newRow("air rifle 300") << EventType::airRifle10m << 300.0 << 1.0 << 6.25 << 4.5;
        QTest::newRow("air pistol 300") << EventType::airPistol10m << 300.0 << 1.0 << 300.0 / 204 * 1.25 << 4.5;
        QTest::newRow("sports pistol") << EventType::sportsPistol25m << 522.5 << 2.0 << 2.0 << 5.6;
        QTest::newRow("centre fire") << EventType::centreFire25m << 522.5 << 1.0 << 1.0 << 7.62;
        QTest::newRow("rapid fire") << EventType::rapidFire25m << 550.0 << 1.0 << 0.9 << 5.6;
        QTest::newRow("prone") << EventType::rifleProne50m << 300.0 << 1.0 << 1.8 << 5.6;
        QTest::newRow("free pistol") << EventType::freePistol50m << 522.5 << 1.0 << 1.0 << 5.6;
    }

    void scaleFollowsTheFace()
    {
        QFETCH(EventType, event);
        QFETCH(double, width);
        QFETCH(double, zoom);
        QFETCH(double, pixelsPerMillimetre);
        QFETCH(double, calibre);
        QVERIFY(qFuzzyCompare(pixelsPerMm(event, width, zoom), pixelsPerMillimetre));
        QCOMPARE(shotCalibreMm(event), calibre);
        // These two checks do not depend on the row: 300 / 204 * 1.25 is about 1.838, and half a
        // 4.5 mm pellet at 6.25 pixels per millimetre is 14.0625 pixels.
        QVERIFY(qAbs(pixelsPerMm(EventType::airPistol10m, 300, 1) - 1.838) < 0.001);
        QCOMPARE(shotCalibreMm(EventType::airRifle10m) / 2 * pixelsPerMm(EventType::airRifle10m, 300, 1), 14.0625);
    }

    void heatmapOpacityCountsNeighboursWithinEightMillimetres_data()
    {
        QTest::addColumn<QList<QPointF>>("shots");
        QTest::addColumn<QList<int>>("alphas");
        // A shot with no neighbour has alpha 38, and one neighbour is enough for 204. The limit is
        // inclusive: 8.0 mm still counts and 8.01 mm does not. In the last row the pair is 3 mm
        // apart and the stray is more than 20 mm from both, so a shot is judged by its own
        // neighbours, not by the length of the list.
        QTest::newRow("one shot") << QList<QPointF> { { 0, 0 } } << QList<int> { 38 };
        QTest::newRow("8.0 mm apart") << QList<QPointF> { { -4, 0 }, { 4, 0 } } << QList<int> { 204, 204 };
        QTest::newRow("8.01 mm apart") << QList<QPointF> { { -4, 0 }, { 4.01, 0 } } << QList<int> { 38, 38 };
        QTest::newRow("a pair and a stray") << QList<QPointF> { { -9, -9 }, { -9, -6 }, { 11, 5 } }
                                            << QList<int> { 204, 204, 38 };
    }

    void heatmapOpacityCountsNeighboursWithinEightMillimetres()
    {
        QFETCH(QList<QPointF>, shots);
        QFETCH(QList<int>, alphas);
        const ShotHeatmap heatmap(shots, EventType::airRifle10m);
        QCOMPARE(heatmap.alphas(), alphas);
        // Each disc, read at its centre on a 300 box (6.25 px/mm), carries its own opacity in red.
        const QImage image = render([&](QPainter& p, QSizeF size) { heatmap.paint(p, size); });
        // Even the closest pair, 3 mm or 18.75 pixels apart, leaves each centre outside the
        // other's disc of about 14 pixels, so a reading does not blend two opacities.
        for (qsizetype i = 0; i < shots.size(); ++i) {
            const QColor colour = pixel(image, QPointF(150 + shots[i].x() * 6.25, 150 + shots[i].y() * 6.25));
            QCOMPARE(colour.alpha(), alphas[i]);
            QVERIFY(sameHue(colour, QColor(0xF4, 0x43, 0x36)));
        }
        // The disc is the pellet: 2.25 mm (14 px) out from the centre there is nothing.
        QCOMPARE(pixel(image, QPointF(150 + shots[0].x() * 6.25, 150 + shots[0].y() * 6.25 - 16)).alpha(),
            shots.size() == 3 ? 0 : 0);
    }

    void emptyListsDrawNothing()
    {
        QVERIFY(isBlank(render([](QPainter& p, QSizeF s) { ShotHeatmap({}, EventType::airRifle10m).paint(p, s); })));
        QVERIFY(isBlank(
            render([](QPainter& p, QSizeF s) { MpiDriftChart({}, {}, EventType::airRifle10m, 10).paint(p, s); })));
        QVERIFY(isBlank(render([](QPainter& p, QSizeF s) { ShotOverlayChart({}, EventType::airRifle10m).paint(p, s); })));
        QVERIFY(isBlank(
            render([](QPainter& p, QSizeF s) { GroupCircleOverlay({}, EventType::airRifle10m).paint(p, s); })));
    }

    void mpiDriftFadesOlderSessions_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QList<int>>("segments");
        QTest::addColumn<QList<int>>("fills");
        QTest::addColumn<QList<int>>("rings");
        // The last point is the newest and is fully opaque, so a lone point has 255. With three,
        // the fills rise evenly, 77, 166, 255, and a ring is 51 stronger than its fill until it
        // reaches 255. A segment joins two neighbours, so that list is one shorter than the
        // others.
        QTest::newRow("one") << 1 << QList<int> {} << QList<int> { 255 } << QList<int> { 255 };
        QTest::newRow("two") << 2 << QList<int> { 77 } << QList<int> { 77, 255 } << QList<int> { 128, 255 };
        QTest::newRow("three") << 3 << QList<int> { 77, 141 } << QList<int> { 77, 166, 255 }
                               << QList<int> { 128, 217, 255 };
    }

    void mpiDriftFadesOlderSessions()
    {
        QFETCH(int, sessions);
        QFETCH(QList<int>, segments);
        QFETCH(QList<int>, fills);
        QFETCH(QList<int>, rings);
        // Points 6 mm apart on a diagonal, 37.5 px on the 300 box.
        QList<QPointF> points;
        for (int k = 0; k < sessions; ++k) {
            points.append(QPointF(-6 + 6 * k, -6 + 6 * k));
        }
        const MpiDriftChart chart(points, { QStringLiteral("1") }, EventType::airRifle10m, 10);
        QCOMPARE(chart.segmentAlphas(), segments);
        QCOMPARE(chart.fillAlphas(), fills);
        QCOMPARE(chart.ringAlphas(), rings);
        const QImage image = render([&](QPainter& p, QSizeF size) { chart.paint(p, size); });
        for (int k = 0; k < sessions; ++k) {
            const QPointF centre(150 + points[k].x() * 6.25, 150 + points[k].y() * 6.25);
            // Beside the number, inside the 8 px marker, away from the joining line.
            const QColor inside = pixel(image, centre + QPointF(5.5, 0));
            QCOMPARE(inside.alpha(), fills[k]);
            QVERIFY(sameHue(inside, QColor(0x21, 0x96, 0xF3)));
            // 11 pixels to the right is past the marker's edge and about 7.8 pixels from the
            // diagonal joining line, so it must stay clear.
            QCOMPARE(pixel(image, centre + QPointF(11, 0)).alpha(), 0);
        }
    }

    void mpiDriftNumbersPointsBeyondItsLabels()
    {
        // Labels are drawn in white; a point without its own label still gets its position number.
        const MpiDriftChart chart({ { -10, 0 }, { 10, 0 } }, { QStringLiteral("1") }, EventType::airRifle10m, 14);
        const QImage image = render([&](QPainter& p, QSizeF size) { chart.paint(p, size); });
        // Counts near-white pixels in a window 9 wide and 11 high about a marker's centre. Neither
        // the transparent background, which reads as black, nor the blue fill with its low red
        // passes the test, and the exact shape of the glyphs does not matter.
        const auto whiteNear = [&image](QPointF centre) {
            int count = 0;
            for (int dy = -5; dy <= 5; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    const QColor c = image.pixelColor((centre + QPointF(dx, dy)).toPoint());
                    count += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
                }
            }
            return count;
        };
        QVERIFY(whiteNear(QPointF(150 - 62.5, 150)) > 0);
        QVERIFY(whiteNear(QPointF(150 + 62.5, 150)) > 0);
    }

    void groupCirclesDrawRingFillAndCross()
    {
        const QColor green(0x4C, 0xAF, 0x50);
        // The second circle's centre is 62.5 pixels from the first on both axes, beyond the first
        // one's 50 pixel radius, so its pixels are read without the first circle's fill.
        const GroupCircleOverlay overlay({ { 0, 0, 8, green }, { 10, 10, 0, green } }, EventType::airRifle10m);
        const QImage image = render([&](QPainter& p, QSizeF size) { overlay.paint(p, size); });
        // Radius 8 mm = 50 px: the faint fill inside, the outline on the ring, nothing beyond.
        QCOMPARE(pixel(image, QPointF(150 + 25, 150 + 25)).alpha(), 20);
        QVERIFY(sameHue(pixel(image, QPointF(150, 150 - 50)), green));
        // Outline and fill can blend here, so the alpha is checked to within 40 of 179; a ring
        // left out would read 0 or the fill's 20 and fail.
        QVERIFY(qAbs(pixel(image, QPointF(150, 150 - 50)).alpha() - 179) < 40);
        QCOMPARE(pixel(image, QPointF(150, 150 - 56)).alpha(), 0);
        // The cross is white; the radius-0 circle shows only its cross.
        const auto whitish = [](const QColor& c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; };
        QVERIFY(whitish(pixel(image, QPointF(150 + 3, 150))));
        const QPointF lone(150 + 62.5, 150 + 62.5);
        QVERIFY(whitish(pixel(image, lone + QPointF(3, 0))));
        // Between the arms, at (3, 3), there is nothing, so a zero radius brings neither fill nor
        // outline; the arms themselves end before 7 pixels.
        QCOMPARE(pixel(image, lone + QPointF(3, 3)).alpha(), 0);
        QCOMPARE(pixel(image, lone + QPointF(7, 0)).alpha(), 0);
    }

    void shotGroupCircleEncloses()
    {
        QCOMPARE(shotGroupCircle({}, Qt::green), (GroupCircle { 0, 0, 0, Qt::green }));
        QCOMPARE(shotGroupCircle({ { 2, 3 } }, Qt::green), (GroupCircle { 2, 3, 0, Qt::green }));
        // The outer shots are 6 mm apart, so the radius is 3; the third shot, 1 mm from their
        // midpoint, must not enlarge it.
        const GroupCircle pair = shotGroupCircle({ { -3, 0 }, { 3, 0 }, { 0, 1 } }, Qt::red);
        QCOMPARE(pair.radius, 3.0);
    }

    void shotOverlayColoursEachSet()
    {
        const QColor blue(0x58, 0xA6, 0xFF);
        const QColor orange(0xFF, 0x6B, 0x35);
        const ShotOverlayChart chart(
            { { QStringLiteral("Mar 1 (580)"), blue, { { -8, 0 } } }, { QStringLiteral("Mar 2"), orange, { { 8, 0 } } } },
            EventType::airRifle10m);
        const QImage image = render([&](QPainter& p, QSizeF size) { chart.paint(p, size); });
        // 8 mm is 50 pixels, so the two shots are centred at 100 and 200, and the point midway
        // between them stays clear.
        QVERIFY(sameHue(pixel(image, QPointF(100, 150)), blue));
        QCOMPARE(pixel(image, QPointF(100, 150)).alpha(), 140);
        QVERIFY(sameHue(pixel(image, QPointF(200, 150)), orange));
        QCOMPARE(pixel(image, QPointF(150, 150)).alpha(), 0);
    }

    void reportOverlayDrawsTheMeanRadiusRing_data()
    {
        QTest::addColumn<QList<training::Shot>>("shots");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("no shots") << QList<training::Shot> {} << false;
        // A score of 0 is a miss, so a list of misses draws as little as an empty one.
        QTest::newRow("every shot scored 0") << QList<training::Shot> { shotAt(-4, 0, 0), shotAt(4, 0, 0) } << false;
        QTest::newRow("hits") << QList<training::Shot> { shotAt(-4, 0, 10), shotAt(4, 0, 9), shotAt(30, 30, 0) }
                              << true;
    }

    void reportOverlayDrawsTheMeanRadiusRing()
    {
        QFETCH(QList<training::Shot>, shots);
        QFETCH(bool, drawn);
        // The hits at -4 and 4 average to (0, 0), each 4 mm from it. Were the miss at (30, 30)
        // counted, the mean would move to (10, 10), and dot and ring would leave the pixels read
        // below.
        const MatchReportGroupOverlay overlay(shots, 1, TargetType::airRifle);
        const QImage image = render([&](QPainter& p, QSizeF size) { overlay.paint(p, size); });
        QCOMPARE(!isBlank(image), drawn);
        if (!drawn) {
            return;
        }
        // The hits' mean point is the centre; their mean radius 4 mm (25 px), not the enclosing circle
        // of all shots, is the ring; the miss never enters.
        QCOMPARE(overlay.stats().meanRadiusMm, 4.0);
        const QColor dot = pixel(image, QPointF(150, 150));
        QVERIFY(sameHue(dot, QColor(0xF4, 0x43, 0x36)));
        int ringPixels = 0;
        // Five pixels across the expected radius of 25 are tried and one drawn pixel is enough;
        // the blank points at 12 and 40 pixels then show a ring at that radius, not a filled disc
        // or a wide circle.
        for (int dx = -2; dx <= 2; ++dx) {
            ringPixels += qAlpha(image.pixel(150 + 25 + dx, 150)) > 0 ? 1 : 0;
        }
        QVERIFY(ringPixels > 0);
        QCOMPARE(qAlpha(image.pixel(150 + 12, 150)), 0);
        QCOMPARE(qAlpha(image.pixel(150 + 40, 150)), 0);
        // More green than red sets the ring apart from the red dot; an undrawn pixel has 0 in both
        // and fails too.
        QCOMPARE(QColor::fromRgba(image.pixel(150 + 25, 150)).green() > QColor::fromRgba(image.pixel(150 + 25, 150)).red(),
            true);
    }

    void reportOverlayScaleFollowsTheTargetType_data()
    {
        QTest::addColumn<TargetType>("type");
        QTest::addColumn<double>("scale");
        // At width 480 air rifle gives 10.0, the same ratio as 6.25 at 300. Custom takes the face
        // whose scale is 1.0 at 522.5, which is about 0.919 here.
        QTest::newRow("air pistol") << TargetType::airPistol << 480.0 / 204 * 1.25;
        QTest::newRow("air rifle") << TargetType::airRifle << 10.0;
        QTest::newRow("smallbore") << TargetType::smallbore << 480.0 / 300 * 1.8;
        QTest::newRow("custom") << TargetType::custom << 480.0 / 522.5;
    }

    void reportOverlayScaleFollowsTheTargetType()
    {
        QFETCH(TargetType, type);
        QFETCH(double, scale);
        QVERIFY(qFuzzyCompare(pixelsPerMmForTarget(type, 480, 1), scale));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output is included after it, once the
// class is complete.
TARVEX_TEST_MAIN(tst_TargetPlaneOverlays)
#include "tst_target_plane_overlays.moc"
