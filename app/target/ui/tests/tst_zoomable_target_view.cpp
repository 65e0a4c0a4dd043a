/*
 * Checks zooming and panning of the target at two levels: the plain PinchZoomState arithmetic, and
 * the ZoomableTargetView widget that adds reporting, the badge and the owner's zoom. Gestures are
 * played by direct calls in the order start, update, end, with positions in which (0, 0) is the
 * centre of the view. The state tests set the side length before a pinch, because the pan limits
 * depend on it.
 */
#include "target/ui/faces/basic_target_painter.h"
#include "target/ui/pinch_zoom_state.h"
#include "target/ui/zoom_badge.h"
#include "target/ui/zoomable_target_view.h"

#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::training::EventType;

class tst_ZoomableTargetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void pinchStaysWithinBounds_data();
    void pinchStaysWithinBounds();
    void panIsLimitedByTheZoom_data();
    void panIsLimitedByTheZoom();
    void pinchKeepsTheFocalPoint();
    void nonInteractiveViewStillReportsAndResets();
    void zoomBadgeShowsTheScale();
    void ownerZoomIsAdoptedOnlyWhenItChanges();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_ZoomableTargetView::pinchStaysWithinBounds_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("scale");

    // The pinch starts at 1x, so the factor is the scale asked for; 6 is cut to the maximum of 4
    // and 0.5 is raised to the minimum of 1.
    QTest::newRow("towards 6x") << 6.0 << 4.0;
    QTest::newRow("below 1x") << 0.5 << 1.0;
    QTest::newRow("2.5x") << 2.5 << 2.5;
}

void tst_ZoomableTargetView::pinchStaysWithinBounds()
{
    QFETCH(double, factor);
    QFETCH(double, scale);

    PinchZoomState state(1.0, 4.0);
    state.setSide(400);
    state.pinchStarted({ 50, 50 });
    state.pinchUpdated(factor, { 50, 50 });
    QCOMPARE(state.scale(), scale);
    // At 1x the content just fills the view, so a pinch away from the centre must leave no offset
    // behind.
    if (scale == 1.0) {
        QCOMPARE(state.offset(), QPointF());
    }
}

void tst_ZoomableTargetView::panIsLimitedByTheZoom_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("limit");

    QTest::newRow("1x: no pan") << 1.0 << 0.0;
    // The limits follow half the side times (1 - 1 / scale): for a side of 400, 200 * (1 - 1/2) =
    // 100 at 2x and 200 * (1 - 1/4) = 150 at 4x.
    QTest::newRow("2x") << 2.0 << 100.0;
    QTest::newRow("4x") << 4.0 << 150.0;
}

void tst_ZoomableTargetView::panIsLimitedByTheZoom()
{
    QFETCH(double, scale);
    QFETCH(double, limit);

    PinchZoomState state(1.0, 4.0, scale);
    state.setSide(400);
    state.pinchStarted({ 0, 0 });
    // A factor of 1.0 makes this a pure pan. The move goes far beyond every limit, with opposite
    // signs to check both ends of the range.
    state.pinchUpdated(1.0, { 900, -900 });
    QCOMPARE(state.offset(), QPointF(limit, -limit));
}

void tst_ZoomableTargetView::pinchKeepsTheFocalPoint()
{
    PinchZoomState state(1.0, 4.0);
    state.setSide(400);
    state.pinchStarted({ 40, -20 });
    state.pinchUpdated(2.0, { 40, -20 });
    // The content point under (40, -20) was (40, -20) at 1x and stays under it at 2x.
    QCOMPARE(state.offset(), QPointF(-40, 20));
}

// Being non-interactive blocks the pinch but not the double click, and the owner is told the zoom
// in both cases.
void tst_ZoomableTargetView::nonInteractiveViewStillReportsAndResets()
{
    QList<double> reported;
    ZoomableTargetView view({ .shots = {},
        .event = EventType::airPistol10m,
        .zoom = 2.0,
        .interactive = false,
        .onZoomChanged = [&reported](double zoom) { reported.append(zoom); } });
    view.resize(400, 400);
    view.show();

    view.pinchStart({ 0, 0 });
    // An interactive view would go to 2.0 * 1.5 = 3.0 here; this one stays at 2.0 and reports that
    // value once for the whole gesture.
    view.pinchUpdate(1.5, { 0, 0 });
    view.pinchEnd();
    QCOMPARE(view.scale(), 2.0);
    QCOMPARE(reported, QList<double> { 2.0 });

    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(view.scale(), 1.0);
    QCOMPARE(view.offset(), QPointF());
    QCOMPARE(reported, (QList<double> { 2.0, 1.0 }));
}

void tst_ZoomableTargetView::zoomBadgeShowsTheScale()
{
    ZoomableTargetView view({ .shots = {}, .event = EventType::airRifle10m, .zoom = 1.0 });
    view.resize(400, 400);
    view.show();
    auto* badge = view.findChild<ZoomBadge*>(QStringLiteral("zoomBadge"));
    QVERIFY(badge);
    // At 1x there is no zoom to tell, so the badge exists but stays hidden; the double tap below
    // returns to that state.
    QVERIFY(!badge->isVisible());

    view.pinchStart({ 0, 0 });
    view.pinchUpdate(1.5, { 0, 0 });
    view.pinchEnd();
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("1.5x"));

    view.doubleTap();
    QVERIFY(!badge->isVisible());
}

// The owner's zoom is compared with the one it passed before, not with the view's present scale,
// so a rebuild with unchanged inputs does not undo the user's pinch.
void tst_ZoomableTargetView::ownerZoomIsAdoptedOnlyWhenItChanges()
{
    ZoomableTargetView::Inputs inputs { .shots = {}, .event = EventType::airPistol10m, .zoom = 3.0 };
    ZoomableTargetView view(inputs);
    view.resize(400, 400);
    view.show();

    // A pinch to 3.6 while the owner keeps 3.0: the view stays at 3.6.
    view.pinchStart({ 0, 0 });
    // 3.0 * 1.2 = 3.6, and the focal point moving to (30, 30) gives the view the pan that the
    // later checks rely on.
    view.pinchUpdate(1.2, { 30, 30 });
    view.pinchEnd();
    QCOMPARE(view.scale(), 3.6);
    view.setInputs(inputs);
    QCOMPARE(view.scale(), 3.6);

    // An owner zoom of 2.0 keeps the pan; 1.0 recentres.
    const QPointF offset = view.offset();
    QVERIFY(offset != QPointF());
    inputs.zoom = 2.0;
    view.setInputs(inputs);
    QCOMPARE(view.scale(), 2.0);
    QCOMPARE(view.offset(), offset);
    inputs.zoom = 1.0;
    view.setInputs(inputs);
    QCOMPARE(view.offset(), QPointF());
}

TARVEX_TEST_MAIN(tst_ZoomableTargetView)
#include "tst_zoomable_target_view.moc"
