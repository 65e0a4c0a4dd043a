/*
 * Checks the two layers of the spread face, rings over backdrop, first as bare painters rendered
 * to an image and then inside a live SpreadTargetView. The pixel tests paint at 408 x 408, so the
 * target centre is (204, 204) and the sample points are offsets from it. The painter tests use
 * differsFrom to ask whether new inputs make a different picture, and the view tests watch painter
 * addresses to see a layer kept or replaced. Zoom travels both ways: gestures report to the owner
 * through onZoomChanged, and the owner's value comes back through setInputs.
 */
#include "target/ui/faces/spread_backdrop_painter.h"
#include "target/ui/faces/spread_rings_painter.h"
#include "target/ui/spread_target_view.h"
#include "target/ui/zoom_badge.h"

#include "target/ui/tests/face_test_support.h"

#include "tests/support/test_home.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include "tests/support/test_runner.h"
#include <optional>

using namespace tarvex::target;
using tarvex::target::test::shotAt;
using tarvex::training::EventType;
using tarvex::training::Shot;

namespace
{

// The sample points below are worked out for this size. Another size moves the centre and the
// scale, and the offsets 25, 70, 80, 125, 135, 193 and 194 must then be worked out again.
QImage paintLayer(const TargetPainter& painter)
{
    return tarvex::target::test::render(painter, QSize(408, 408));
}

// Stops at the first pixel with any alpha, so one faint antialiased pixel counts as drawn. An
// image without pixels passes as transparent.
bool isTransparent(const QImage& image)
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

// Two air pistol shots 20 mm apart on the horizontal: a group circle of 10 mm radius, 25 px at 408 px.
const QList<Shot> kPair { shotAt(-10, 0), shotAt(10, 0) };

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each row of a _data slot to
// the slot of the same name. As the class has Q_OBJECT and lives in a .cpp file, the .moc include
// at the end is needed to link.
class tst_SpreadTargetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and before every data row, so no row sees the home of the
    // row before it.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void groupCircleShowsTheVerdict_data();
    void groupCircleShowsTheVerdict();
    void ringsNeedAThresholdAndAGroup_data();
    void ringsNeedAThresholdAndAGroup();
    void backdropDrawsTheBlackAlone_data();
    void backdropDrawsTheBlackAlone();
    void newInputsRepaintAndSameInputsDoNot();
    void pinchIsAlwaysAllowedAndReported();
    void viewShowsTheVerdictAndFollowsItsOwner();
    void aViewStartsAtItsCreatorsZoom();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_SpreadTargetView::groupCircleShowsTheVerdict_data()
{
    // QFETCH finds columns by name and type: these must match the variables fetched in the test,
    // and a row must stream the exact type, 16.0 and not 16.
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("exceeded");

    QTest::newRow("20 mm group over 16 mm") << 16.0 << true;
    QTest::newRow("20 mm group within 24 mm") << 24.0 << false;
    // The limit itself still passes: 20 mm against 20 mm is not exceeded, so the comparison has to
    // be strict.
    QTest::newRow("exactly at the threshold") << 20.0 << false;
}

void tst_SpreadTargetView::groupCircleShowsTheVerdict()
{
    QFETCH(double, threshold);
    QFETCH(bool, exceeded);

    const SpreadRingsPainter rings(EventType::airPistol10m, kPair, threshold, 1.0);
    // Shots at -10 and +10 mm span 20 mm, hence a radius of 10 mm. The pixel sampled next depends
    // on this radius, so it is checked first.
    QCOMPARE(rings.groupCircle().radius, 10.0);
    // The top of the group circle, clear of the threshold circle and the cross.
    const QColor pixel = paintLayer(rings).pixelColor(204, 204 - 25);
    // Alpha comes first: on an unpainted pixel the colour tests would say nothing about the
    // verdict. The colour bounds are loose because the outline is blended.
    QVERIFY2(pixel.alpha() > 100, qPrintable(pixel.name(QColor::HexArgb)));
    if (exceeded) {
        QVERIFY2(pixel.red() > 200 && pixel.green() < 120, qPrintable(pixel.name()));
    } else {
        QVERIFY2(pixel.green() > 150 && pixel.red() < 120, qPrintable(pixel.name()));
    }
}

void tst_SpreadTargetView::ringsNeedAThresholdAndAGroup_data()
{
    QTest::addColumn<QList<Shot>>("group");
    QTest::addColumn<std::optional<double>>("threshold");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("no threshold") << kPair << std::optional<double>() << false;
    // The optional is spelled out because a bare 20.0 would stream a double into a column of
    // another type, which Qt Test rejects.
    QTest::newRow("no group shots") << QList<Shot>() << std::optional<double>(20.0) << false;
    QTest::newRow("both") << kPair << std::optional<double>(20.0) << true;
}

void tst_SpreadTargetView::ringsNeedAThresholdAndAGroup()
{
    QFETCH(QList<Shot>, group);
    QFETCH(std::optional<double>, threshold);
    QFETCH(bool, drawn);

    QCOMPARE(!isTransparent(paintLayer(SpreadRingsPainter(EventType::airPistol10m, group, threshold, 1.0))),
        drawn);
}

void tst_SpreadTargetView::backdropDrawsTheBlackAlone_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<int>("insideBlack");
    QTest::addColumn<int>("outsideBlack");
    QTest::addColumn<int>("outerRing");

    // At 408 px: the air rifle's 30.5 mm black is 259 px across, the pistols' 59.5 mm black 149 px.
    QTest::newRow("air rifle") << EventType::airRifle10m << 125 << 135 << 193;
    // The black ends 149 / 2 = 74.5 px from the centre, so 70 lies inside it and 80 outside. For
    // the air rifle the edge is at 129.5, between 125 and 135.
    QTest::newRow("air pistol") << EventType::airPistol10m << 70 << 80 << 194;
    QTest::newRow("25 m on the pistol black") << EventType::sportsPistol25m << 70 << 80 << 194;
}

void tst_SpreadTargetView::backdropDrawsTheBlackAlone()
{
    QFETCH(EventType, event);
    QFETCH(int, insideBlack);
    QFETCH(int, outsideBlack);
    QFETCH(int, outerRing);

    // The empty shot list keeps shot marks away from the sampled pixels.
    const QImage image = paintLayer(SpreadBackdropPainter(event, {}, 1.0, 0, true));
    const QColor ivory(0xFF, 0xFF, 0xE3);
    // These are exact colour matches, so each sample stays about 5 px clear of the edge, where
    // antialiasing mixes black and ivory.
    QCOMPARE(image.pixelColor(204 + insideBlack, 204), QColor(Qt::black));
    QCOMPARE(image.pixelColor(204 + outsideBlack, 204), ivory);
    // Where the outermost ring line would be, the paper stays plain.
    QCOMPARE(image.pixelColor(204 + outerRing, 204), ivory);
    // A second direction, straight up, so that a ring missed by chance on the horizontal would
    // still be found.
    QCOMPARE(image.pixelColor(204, 204 - outerRing), ivory);
}

void tst_SpreadTargetView::newInputsRepaintAndSameInputsDoNot()
{
    const QList<Shot> three = kPair + QList<Shot> { shotAt(0, 5) };
    const SpreadRingsPainter rings(EventType::airPistol10m, kPair, 20.0, 1.0);
    // An equal painter built separately must not differ: the comparison goes by values, not by
    // object identity.
    QVERIFY(!SpreadRingsPainter(EventType::airPistol10m, kPair, 20.0, 1.0).differsFrom(rings));
    QVERIFY(SpreadRingsPainter(EventType::airPistol10m, kPair, 21.0, 1.0).differsFrom(rings));
    QVERIFY(SpreadRingsPainter(EventType::airPistol10m, kPair, std::nullopt, 1.0).differsFrom(rings));
    // The added shot at (0, 5) lies inside the pair's 10 mm circle, so comparing the circles would
    // not notice it. The shot lists themselves have to be compared.
    QVERIFY(SpreadRingsPainter(EventType::airPistol10m, three, 20.0, 1.0).differsFrom(rings));
    QVERIFY(SpreadRingsPainter(EventType::airRifle10m, kPair, 20.0, 1.0).differsFrom(rings));
    // A list of the same length with a moved shot is a new input too.
    QVERIFY(SpreadRingsPainter(EventType::airPistol10m, { shotAt(-10, 0), shotAt(12, 0) }, 20.0, 1.0)
                .differsFrom(rings));

    const SpreadBackdropPainter backdrop(EventType::airPistol10m, kPair, 1.0, 0);
    QVERIFY(!SpreadBackdropPainter(EventType::airPistol10m, kPair, 1.0, 0).differsFrom(backdrop));
    QVERIFY(SpreadBackdropPainter(EventType::airPistol10m, kPair, 1.0, 10).differsFrom(backdrop));
    QVERIFY(SpreadBackdropPainter(EventType::airPistol10m, three, 1.0, 0).differsFrom(backdrop));
    QVERIFY(SpreadBackdropPainter(EventType::airRifle10m, kPair, 1.0, 0).differsFrom(backdrop));
    // Painters of different kinds differ whatever they hold, so differsFrom has to settle the type
    // before it compares fields.
    QVERIFY(rings.differsFrom(backdrop));
}

void tst_SpreadTargetView::pinchIsAlwaysAllowedAndReported()
{
    QList<double> reported;
    SpreadTargetView view({ .shots = kPair,
        .event = EventType::airPistol10m,
        .groupShots = kPair,
        .threshold = 20.0,
        .zoom = 1.0,
        .onZoomChanged = [&reported](double zoom) { reported.append(zoom); } });
    view.resize(400, 400);
    view.show();

    view.pinchStart({ 0, 0 });
    // 1.0 x 6.0 would be 6.0, but the scale is held at 4.0. The badge and the report show the held
    // value, not the requested one.
    view.pinchUpdate(6.0, { 0, 0 });
    view.pinchEnd();
    QCOMPARE(view.scale(), 4.0);
    auto* badge = view.findChild<ZoomBadge*>(QStringLiteral("zoomBadge"));
    QVERIFY(badge && badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("4.0x"));

    view.pinchStart({ 0, 0 });
    view.pinchUpdate(1.0, { 900, 900 });
    // A drag of 900 px on both axes stops at 150: at scale 4 in a 400 px view the offset is
    // limited, and the factor 1.0 leaves the scale alone.
    QCOMPARE(view.offset(), QPointF(150, 150));

    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(view.scale(), 1.0);
    QCOMPARE(view.offset(), QPointF());
    QVERIFY(!badge->isVisible());
    // One entry for the pinch to 4.0 and one for the double-click back to 1.0. The second pinch
    // did not change the scale and adds no entry.
    QCOMPARE(reported, (QList<double> { 4.0, 1.0 }));
}

void tst_SpreadTargetView::viewShowsTheVerdictAndFollowsItsOwner()
{
    SpreadTargetView::Inputs inputs { .shots = kPair,
        .event = EventType::airPistol10m,
        .groupShots = kPair,
        .threshold = 16.0,
        .zoom = 1.0,
        .onZoomChanged = [](double) {} };
    SpreadTargetView view(inputs);
    view.resize(408, 408);
    view.show();

    // Over the black here: the circle's colour at its outline's opacity.
    const auto groupTop = [&view] { return view.grab().toImage().pixelColor(204, 204 - 25); };
    QVERIFY2(groupTop().red() > 150 && groupTop().green() < 80, qPrintable(groupTop().name()));

    // The same inputs again keep both layers; a wider threshold turns the verdict.
    const TargetPainter* backdrop = &view.backdropPainter();
    // Addresses stand for identity here: the same address after setInputs means the layer was
    // kept, not rebuilt as an equal one.
    const TargetPainter* rings = &view.ringsPainter();
    view.setInputs(inputs);
    QCOMPARE(&view.backdropPainter(), backdrop);
    QCOMPARE(&view.ringsPainter(), rings);
    inputs.threshold = 24.0;
    view.setInputs(inputs);
    QCOMPARE(&view.backdropPainter(), backdrop);
    QVERIFY(&view.ringsPainter() != rings);
    QVERIFY2(groupTop().green() > 120 && groupTop().red() < 100, qPrintable(groupTop().name()));

    // The owner's zoom is taken when it changes, and 1.0 recentres.
    inputs.zoom = 2.0;
    view.setInputs(inputs);
    QCOMPARE(view.scale(), 2.0);
    view.pinchStart({ 0, 0 });
    view.pinchUpdate(1.0, { 50, 0 });
    view.pinchEnd();
    // The owner's zoom is still 2.0, so this call must leave the 50 px pan alone. Recentring on
    // every setInputs would undo the user's pan whenever the owner refreshed anything else.
    view.setInputs(inputs);
    QCOMPARE(view.offset(), QPointF(50, 0));
    inputs.zoom = 1.0;
    view.setInputs(inputs);
    QCOMPARE(view.scale(), 1.0);
    QCOMPARE(view.offset(), QPointF());
}

// The creator's zoom is the view's first, not 1; a pinch from there stays within 1 to 4.
void tst_SpreadTargetView::aViewStartsAtItsCreatorsZoom()
{
    SpreadTargetView view({ .shots = kPair,
        .event = EventType::airRifle10m,
        .groupShots = kPair,
        .threshold = 10.0,
        .zoom = 2.0,
        .onZoomChanged = [](double) {} });
    view.resize(400, 400);
    QCOMPARE(view.scale(), 2.0);
    view.pinchStart({ 200, 200 });
    // The factor applies to the starting scale: 2.0 x 3.0 = 6.0, held at 4.0. From a scale of 1
    // the result would be 3.0, so this also shows where the pinch began.
    view.pinchUpdate(3.0, { 200, 200 });
    view.pinchEnd();
    QCOMPARE(view.scale(), 4.0);
}

TARVEX_TEST_MAIN(tst_SpreadTargetView)

#include "tst_spread_target_view.moc"
