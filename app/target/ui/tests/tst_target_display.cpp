/*
 * Drives a TargetDisplay through its inputs, its page controller and a manual ticker, and checks
 * pages, title, zoom, panel and slides. Time moves when a test advances the ticker, so delays and
 * animations are checked at exact milliseconds. The display asks and the owner decides: series,
 * zoom and panel changes go out through callbacks, which here just record, and take effect as
 * owner state when a test passes new inputs to setInputs. Page keys and painter addresses tell
 * which page shows what and which pages were redrawn. The controller and the ticker have to
 * outlive each display that uses them.
 */
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/faces/shot_group_overlay_painter.h"
#include "target/ui/target_display.h"
#include "target/ui/target_display_panel.h"
#include "target/ui/target_page_controller.h"
#include "target/ui/target_page_view.h"
#include "target/ui/tests/face_test_support.h"

#include "shell/ui/manual_ticker.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace tarvex::target;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;
using tarvex::training::Series;
using tarvex::training::Shot;
using tarvex::training::ShotType;
using tarvex::target::test::shotAt;

namespace
{


// Series i holds i + 1 shots, so the counts 1, 2, 3 and 4 tell the series apart in page keys and
// shot lists. Sighting shots, if asked for, go to the first series alone.
QList<Series> fourSeries(bool withSighters)
{
    QList<Series> list;
    for (int i = 0; i < 4; ++i) {
        Series series;
        series.index = i;
        for (int k = 0; k <= i; ++k) {
            series.shots.append(shotAt(k, -k));
        }
        if (withSighters && i == 0) {
            series.sightingShots = { shotAt(3, 3, ShotType::sighting), shotAt(-2, 1, ShotType::sighting) };
        }
        list.append(series);
    }
    return list;
}

// Gives null for a null page and for any other kind of face. The pointer belongs to the page's
// current painter, so fetch it again after a change that may replace that painter.
const overlay::AirPistolTargetPainter* pistolFace(TargetPageView* page)
{
    return page ? dynamic_cast<const overlay::AirPistolTargetPainter*>(page->facePainter()) : nullptr;
}

// A shot table that says which shots it was shown and whether it takes a change in place.
class RecordingShotPanel : public QWidget, public TargetDisplayPanel
{
public:
    RecordingShotPanel(QList<Shot> shots, bool takesChanges)
        : m_takesChanges(takesChanges)
    {
        // The list given at construction is the first entry, so a size of 1 means nothing has been
        // taken in place since.
        shown.append(shots);
    }
    bool showShots(const QList<Shot>& shots) override
    {
        // A refused list is not recorded. Returning false tells the display that this panel cannot
        // take the change and a new one is needed.
        if (!m_takesChanges) {
            return false;
        }
        shown.append(shots);
        return true;
    }
    QList<QList<Shot>> shown;

private:
    bool m_takesChanges;
};

} // namespace

class tst_TargetDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sightingPageComesFirst();
    void noSightingPageWithoutSightingShots();
    void doubleTapStepsTheZoom_data();
    void doubleTapStepsTheZoom();
    void zoomReportNeverReachesAGoneOwner();
    void ownerZoomIsAdopted();
    void sightingTriangleAndTitleFollowTheMode_data();
    void sightingTriangleAndTitleFollowTheMode();
    void opponentShotsPulseFromWhenTheyArrive();
    void groupOverlayAndFallbackFace();
    void panelHandleFlings_data();
    void panelHandleFlings();
    void panelSlidesWhenCollapsed();
    void panelStartsWhereItsFlagSaysWithoutAnimating_data();
    void panelStartsWhereItsFlagSaysWithoutAnimating();
    void aShotRedrawsOnlyItsOwnPage();
    void aSlideEndsAtRestOrWhereAJumpTakesIt();
    void aSlideWithoutItsDisplayEndsAtOnce();
    void shotTablePanelTakesAShotInPlace_data();
    void shotTablePanelTakesAShotInPlace();

private:
    // Each call copies fresh data but hands out the same controller, so two displays alive at once
    // need separate controllers.
    TargetDisplay::Inputs baseInputs(bool withSighters = true);

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<tarvex::shell::ManualTicker> m_ticker;
    std::unique_ptr<TargetPageController> m_controller;
    QList<int> m_seriesChanges;
    QList<double> m_zoomChanges;
};

// Runs before each test and each data row, so the controller starts without a display and the
// recorded lists start empty.
void tst_TargetDisplay::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_ticker = std::make_unique<tarvex::shell::ManualTicker>();
    m_controller = std::make_unique<TargetPageController>();
    m_seriesChanges.clear();
    m_zoomChanges.clear();
}

void tst_TargetDisplay::cleanup()
{
    // The displays are locals of the tests and are gone by now, so the controller and ticker they
    // point to can be released.
    m_controller.reset();
    m_ticker.reset();
    m_home.reset();
}

TargetDisplay::Inputs tst_TargetDisplay::baseInputs(bool withSighters)
{
    TargetDisplay::Inputs inputs;
    inputs.series = fourSeries(withSighters);
    inputs.eventType = EventType::airPistol10m;
    // This flag alone gives no sighting page: without sighting shots in the series the page is
    // left out.
    inputs.showSightingPage = true;
    inputs.pageController = m_controller.get();
    // The callbacks record and do not feed the value back, so the owner's series index and zoom
    // stay put until a test calls setInputs itself.
    inputs.onSeriesChanged = [this](int index) { m_seriesChanges.append(index); };
    inputs.onZoomChanged = [this](double zoom) { m_zoomChanges.append(zoom); };
    inputs.matchMode = MatchMode::match60;
    inputs.phase = MatchPhase::match;
    return inputs;
}

void tst_TargetDisplay::sightingPageComesFirst()
{
    TargetDisplay display(baseInputs(), m_ticker.get());
    display.resize(900, 600);
    display.show();

    QVERIFY(display.hasSightingPage());
    // One sighting page and four series pages, so page p shows series p - 1 as long as the
    // sighting page exists.
    QCOMPARE(display.pageCount(), 5);
    QCOMPARE(display.title(), QStringLiteral("Sighting Shots"));
    // The key carries the number of sighting shots, here 2. A series key carries the series index,
    // its shot count and the opponent's shot count: series_2_3_opp0 is series 2 with 3 shots and
    // no opponent.
    QCOMPARE(display.page(0)->key(), QStringLiteral("sighting_2"));
    QCOMPARE(pistolFace(display.page(0))->shots().size(), 2);
    QVERIFY(pistolFace(display.page(0))->sightingMark());
    QCOMPARE(display.page(3)->key(), QStringLiteral("series_2_3_opp0"));

    tarvex::test::LogCapture log;
    m_controller->jumpToPage(3);
    // Page 3 less the sighting page is series 2. The report is a series index, not a page index.
    QCOMPARE(m_seriesChanges, QList<int> { 2 });
    // The title follows the owner's series index, not the page in view. The callback only recorded
    // the 2, so the title still names the first series.
    QCOMPARE(display.title(), QStringLiteral("Series 1"));

    m_controller->jumpToPage(0);
    // Going to the sighting page adds no report, as it stands for no series. The owner keeps its
    // last index, 2.
    QCOMPARE(m_seriesChanges, QList<int> { 2 });
    QVERIFY(log.contains(QStringLiteral("TargetDisplay: Viewing sighting page, not changing series index")));
    QCOMPARE(display.title(), QStringLiteral("Sighting Shots"));
    QVERIFY(display.page(0)->isVisible());
}

void tst_TargetDisplay::noSightingPageWithoutSightingShots()
{
    TargetDisplay display(baseInputs(false), m_ticker.get());
    display.resize(900, 600);
    display.show();

    QVERIFY(!display.hasSightingPage());
    QCOMPARE(display.pageCount(), 4);
    QCOMPARE(display.page(0)->key(), QStringLiteral("series_0_1_opp0"));
    QCOMPARE(display.title(), QStringLiteral("Series 1"));
    m_controller->jumpToPage(1);
    m_controller->jumpToPage(0);
    // Without a sighting page, page and series index are the same, so page 0 is reported as series
    // 0.
    QCOMPARE(m_seriesChanges, (QList<int> { 1, 0 }));
}

void tst_TargetDisplay::doubleTapStepsTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("expected");

    // Below 5.0 the tap goes up to 5.0; at 5.0 or above it goes back to 1.0. The 4.9 row shows
    // that the test is on the value, not on whether the target is zoomed at all.
    QTest::newRow("4.9") << 4.9 << 5.0;
    QTest::newRow("1.0") << 1.0 << 5.0;
    QTest::newRow("5.0") << 5.0 << 1.0;
    QTest::newRow("7.0") << 7.0 << 1.0;
}

void tst_TargetDisplay::doubleTapStepsTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, expected);

    TargetDisplay::Inputs inputs = baseInputs();
    inputs.zoom = zoom;
    TargetDisplay display(inputs, m_ticker.get());
    display.resize(900, 600);
    display.show();

    tarvex::test::LogCapture log;
    // A real mouse event on the page, so the way from the page to the display is covered as well.
    // Other tests call doubleTap directly.
    QTest::mouseDClick(display.page(0), Qt::LeftButton, {}, display.page(0)->rect().center());
    QCOMPARE(display.displayedZoom(), expected);
    // Page 1 was not tapped: the zoom belongs to the display and reaches the other pages too.
    QCOMPARE(pistolFace(display.page(1))->zoom(), expected);
    const QString text = expected == 5.0 ? QStringLiteral("5.0") : QStringLiteral("1.0");
    QVERIFY(log.contains(QStringLiteral("TargetDisplay: Double-tap zoom changing to %1x").arg(text)));
    QVERIFY(log.contains(QStringLiteral("TargetDisplay: Zoom changed to %1, forcing repaint").arg(text)));

    // The owner hears of it 50 ms later.
    m_ticker->advance(49);
    // The picture has changed already, but at 49 ms the owner has not been told. The next
    // millisecond completes the 50.
    QVERIFY(m_zoomChanges.isEmpty());
    m_ticker->advance(1);
    QCOMPARE(m_zoomChanges, QList<double> { expected });
}

void tst_TargetDisplay::zoomReportNeverReachesAGoneOwner()
{
    auto display = std::make_unique<TargetDisplay>(baseInputs(), m_ticker.get());
    display->show();
    display->doubleTap();
    // Destroyed while the 50 ms report is still waiting. The callback writes to this test object,
    // which is still alive, so a late report would show up in m_zoomChanges.
    display.reset();
    m_ticker->advance(100);
    QVERIFY(m_zoomChanges.isEmpty());

    TargetDisplay hidden(baseInputs(), m_ticker.get());
    hidden.show();
    hidden.doubleTap();
    // Hiding must drop the waiting report just as destruction does, though the display still
    // exists here.
    hidden.hide();
    m_ticker->advance(100);
    QVERIFY(m_zoomChanges.isEmpty());
}

void tst_TargetDisplay::ownerZoomIsAdopted()
{
    TargetDisplay display(baseInputs(), m_ticker.get());
    display.show();

    tarvex::test::LogCapture log;
    TargetDisplay::Inputs inputs = baseInputs();
    inputs.zoom = 2.0;
    // Unlike a double tap, a zoom from the owner is adopted at once, without the ticker moving.
    display.setInputs(inputs);
    QCOMPARE(display.displayedZoom(), 2.0);
    for (int p = 0; p < display.pageCount(); ++p) {
        QCOMPARE(pistolFace(display.page(p))->zoom(), 2.0);
    }
    // The same 2.0 again must do nothing, so the two log lines are counted, not just looked for: a
    // second sync would raise them to 2.
    display.setInputs(inputs);
    QCOMPARE(log.count(QStringLiteral("TargetDisplay: Syncing zoom level to 2.0")), 1);
    QCOMPARE(log.count(QStringLiteral("TargetDisplay: Zoom changed to 2.0, forcing repaint")), 1);
}

void tst_TargetDisplay::sightingTriangleAndTitleFollowTheMode_data()
{
    QTest::addColumn<MatchMode>("mode");
    QTest::addColumn<MatchPhase>("phase");
    QTest::addColumn<bool>("triangle");
    QTest::addColumn<QString>("title");

    // Practice has the triangle even in the match phase. In match60 and match40 it goes with the
    // sighting phase, which also empties the title, and in rankMe even that phase brings neither.
    QTest::newRow("practice") << MatchMode::practice << MatchPhase::match << true << "Series 2";
    QTest::newRow("match60 sighting") << MatchMode::match60 << MatchPhase::sighting << true << "";
    QTest::newRow("match60 match") << MatchMode::match60 << MatchPhase::match << false << "Series 2";
    QTest::newRow("match40 sighting") << MatchMode::match40 << MatchPhase::sighting << true << "";
    QTest::newRow("rank me") << MatchMode::rankMe << MatchPhase::sighting << false << "Series 2";
}

void tst_TargetDisplay::sightingTriangleAndTitleFollowTheMode()
{
    QFETCH(MatchMode, mode);
    QFETCH(MatchPhase, phase);
    QFETCH(bool, triangle);
    QFETCH(QString, title);

    TargetDisplay::Inputs inputs = baseInputs(false);
    inputs.matchMode = mode;
    inputs.phase = phase;
    // There is no sighting page here, so index 1 is both the title's "Series 2" and page 1, the
    // one inspected below.
    inputs.currentSeriesIndex = 1;
    inputs.opponentShotsBySeries = QList<QList<Shot>> { { shotAt(1, 1) }, { shotAt(2, 2) } };
    TargetDisplay display(inputs, m_ticker.get());
    display.show();

    QCOMPARE(display.title(), title);
    const auto* face = pistolFace(display.page(1));
    QCOMPARE(face->sightingMark(), triangle);
    // The opponent shows only where there is no sighting triangle.
    QCOMPARE(face->options().opponentShots.has_value(), !triangle);
    // Series 1 has 2 shots of its own and 1 from the opponent. With the triangle the opponent is
    // dropped from the key too: opp0 instead of opp1.
    QCOMPARE(display.page(1)->key(),
        triangle ? QStringLiteral("series_1_2_opp0") : QStringLiteral("series_1_2_opp1"));
}

void tst_TargetDisplay::opponentShotsPulseFromWhenTheyArrive()
{
    TargetDisplay display(baseInputs(false), m_ticker.get());
    display.show();
    QVERIFY(!display.isPulsing());

    // The opponent's shots come in a second set of inputs, as the pulse starts on arrival. The
    // display built without them was not pulsing.
    TargetDisplay::Inputs inputs = baseInputs(false);
    inputs.opponentShotsBySeries = QList<QList<Shot>> { { shotAt(1, 1) }, { shotAt(2, 2), shotAt(3, 3) } };
    display.setInputs(inputs);
    QVERIFY(display.isPulsing());
    QCOMPARE(display.page(1)->key(), QStringLiteral("series_1_2_opp2"));
    // Beyond the end of the opponent's list: no opponent shots.
    QCOMPARE(display.page(3)->key(), QStringLiteral("series_3_4_opp0"));
    QVERIFY(!pistolFace(display.page(3))->options().opponentShots);

    // The newest opponent shot's emphasis rises for 1200 ms and falls back.
    m_ticker->advance(600);
    // The face is fetched again for each reading, since a frame may put a new painter on the page.
    const double rising = pistolFace(display.page(1))->options().opponentEmphasis;
    m_ticker->advance(600);
    const double top = pistolFace(display.page(1))->options().opponentEmphasis;
    m_ticker->advance(600);
    const double falling = pistolFace(display.page(1))->options().opponentEmphasis;
    // Halfway up at 600 ms and halfway down at 1800 ms. The wide bounds allow for an eased curve,
    // while the top at 1200 ms has to be nearly 1.
    QVERIFY(rising > 0.3 && rising < 0.7);
    QVERIFY(top > 0.95);
    QVERIFY(falling > 0.3 && falling < 0.7);
}

void tst_TargetDisplay::groupOverlayAndFallbackFace()
{
    TargetDisplay::Inputs inputs = baseInputs(false);
    // With no event type the face is chosen from the target type, so smallbore has to give the 50
    // m rifle face.
    inputs.eventType.reset();
    inputs.targetType = tarvex::training::TargetType::smallbore;
    inputs.showGroupOverlay = true;
    TargetDisplay display(inputs, m_ticker.get());
    display.show();

    QVERIFY(dynamic_cast<const overlay::Rifle50mTargetPainter*>(display.page(2)->facePainter()));
    const auto* group = dynamic_cast<const ShotGroupOverlayPainter*>(display.page(2)->overlayPainter());
    QVERIFY(group);
    // Page 2 is series 2, which fourSeries gives 3 shots. The overlay therefore works on its own
    // page's shots.
    QCOMPARE(group->stats().shots.size(), 3);
}

void tst_TargetDisplay::panelHandleFlings_data()
{
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("toggles");

    // A fling counts only in the direction that changes the panel: negative closes an open one,
    // positive opens a collapsed one. It must also be fast enough, with the limit between 150 and
    // 250.
    QTest::newRow("open, -250") << false << -250.0 << true;
    QTest::newRow("collapsed, 250") << true << 250.0 << true;
    QTest::newRow("open, -150") << false << -150.0 << false;
    QTest::newRow("open, 250") << false << 250.0 << false;
    QTest::newRow("collapsed, -250") << true << -250.0 << false;
}

void tst_TargetDisplay::panelHandleFlings()
{
    QFETCH(bool, collapsed);
    QFETCH(double, velocity);
    QFETCH(bool, toggles);

    int toggled = 0;
    TargetDisplay::Inputs inputs = baseInputs();
    inputs.panelCollapsed = collapsed;
    inputs.onTogglePanel = [&toggled] { ++toggled; };
    TargetDisplay display(inputs, m_ticker.get());
    display.show();
    display.flingHandle(velocity);
    // The handle just asks the owner through the callback. The test leaves the collapsed flag
    // alone, so a fling gives at most one request.
    QCOMPARE(toggled, toggles ? 1 : 0);
}

void tst_TargetDisplay::panelSlidesWhenCollapsed()
{
    int toggled = 0;
    QList<QList<Shot>> tables;
    TargetDisplay::Inputs inputs = baseInputs();
    inputs.onTogglePanel = [&toggled] { ++toggled; };
    // Each call is recorded, so the size of tables is the number of times a panel was built.
    inputs.shotTable = [&tables](const QList<Shot>& shots, bool, bool) {
        tables.append(shots);
        return new QWidget;
    };
    TargetDisplay display(inputs, m_ticker.get());
    display.resize(1000, 600);
    display.show();

    // The panel shows the sighting list while the sighting page is in view.
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.last().size(), 2);
    auto* handle = display.findChild<QWidget*>(QStringLiteral("panelHandle"));
    QVERIFY(handle && handle->isVisible());
    QTest::mouseClick(handle, Qt::LeftButton);
    // The click only sends the request. The panel starts to move when the owner answers with
    // panelCollapsed in the inputs below.
    QCOMPARE(toggled, 1);

    inputs.panelCollapsed = true;
    display.setInputs(inputs);
    // setInputs starts the slide but moves nothing yet: openness stays at 1.0 until the ticker
    // delivers a frame.
    QCOMPARE(display.panelOpenness(), 1.0);
    m_ticker->advance(100);
    QVERIFY(display.panelOpenness() > 0.0 && display.panelOpenness() < 1.0);
    m_ticker->advance(120);
    // 100 + 120 = 220 ms is enough for the whole slide. The panel then has to be hidden as well,
    // not just closed to nothing.
    QCOMPARE(display.panelOpenness(), 0.0);
    QVERIFY(!display.findChild<QWidget*>(QStringLiteral("shotTablePanel"))->isVisible());
}

void tst_TargetDisplay::panelStartsWhereItsFlagSaysWithoutAnimating_data()
{
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<int>("width");
    QTest::newRow("open") << false << 320;
    QTest::newRow("collapsed") << true << 0;
}

void tst_TargetDisplay::panelStartsWhereItsFlagSaysWithoutAnimating()
{
    QFETCH(bool, collapsed);
    QFETCH(int, width);
    TargetDisplay::Inputs inputs = baseInputs();
    inputs.panelCollapsed = collapsed;
    // The empty callback stands in for an owner that can toggle the panel, and the factory gives
    // it a panel to show.
    inputs.onTogglePanel = [] {};
    inputs.shotTable = [](const QList<Shot>&, bool, bool) { return new QWidget; };
    TargetDisplay display(inputs, m_ticker.get());
    display.resize(1000, 600);
    display.show();
    // No frame has passed: the panel is where it ends up.
    QCOMPARE(display.panelOpenness(), collapsed ? 0.0 : 1.0);
    auto* panel = display.findChild<QWidget*>(QStringLiteral("shotTablePanel"));
    // A hidden widget can keep its old width, so visibility is multiplied in: collapsed counts as
    // 0 either way, and open must be 320 px.
    QCOMPARE(panel->width() * (panel->isVisible() ? 1 : 0), width);
    // Nor does time move it.
    m_ticker->advance(300);
    QCOMPARE(display.panelOpenness(), collapsed ? 0.0 : 1.0);
    QVERIFY(!display.isPulsing());
}

// The macro and the .moc include need just the class definition above them. The tests defined
// further down are declared there, so they run like the others.
TARVEX_TEST_MAIN(tst_TargetDisplay)
#include "tst_target_display.moc"

void tst_TargetDisplay::aSlideEndsAtRestOrWhereAJumpTakesIt()
{
    auto display = std::make_unique<TargetDisplay>(baseInputs(), m_ticker.get());
    display->resize(900, 600);
    display->show();
    QSignalSpy finished(m_controller.get(), &TargetPageController::slideFinished);

    m_controller->slideToPage(1);
    QVERIFY(m_controller->isSliding());
    // The series is reported as the slide starts, not when it comes to rest. Page 1 is series 0
    // because the sighting page comes first.
    QCOMPARE(m_seriesChanges, QList<int> { 0 });
    m_ticker->advance(100);
    QVERIFY(display->page(0)->isVisible() && display->page(1)->isVisible());
    // The shooter's swipe waits for the screen's move to end.
    Q_EMIT display->page(1)->swiped(1);
    // currentPage is already the target during the slide, so it would read 2 if the swipe had been
    // taken.
    QCOMPARE(m_controller->currentPage(), 1);
    // 350 ms in all, past the end of the slide. One slideFinished has to follow, and the page left
    // behind is hidden.
    m_ticker->advance(250);
    QVERIFY(!m_controller->isSliding());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!display->page(0)->isVisible());
    Q_EMIT display->page(1)->swiped(1);
    // The same swipe counts now that the slide is over: it moves on by one, from page 1 to page 2.
    QCOMPARE(m_controller->currentPage(), 2);

    // A jump during a slide ends it where the jump goes, the page left behind hidden at once.
    m_controller->slideToPage(3);
    m_ticker->advance(100);
    m_controller->jumpToPage(4);
    QVERIFY(!m_controller->isSliding());
    // The cut-off slide still reports its end, once, so whoever waits for slideFinished is
    // released. The swipe before it added nothing to the count.
    QCOMPARE(finished.size(), 2);
    for (int page = 0; page < display->pageCount(); ++page) {
        QCOMPARE(display->page(page)->isVisible(), page == 4);
    }

    // A display that goes during its slide does not hold the move open.
    m_controller->slideToPage(2);
    QVERIFY(m_controller->isSliding());
    display.reset();
    // The controller outlives the display, so without this ending it would stay in isSliding with
    // no frames left to finish the move.
    QVERIFY(!m_controller->isSliding());
    QCOMPARE(finished.size(), 3);
}

void tst_TargetDisplay::aSlideWithoutItsDisplayEndsAtOnce()
{
    // No display shows the pages: the move is a jump, and nothing waits for it.
    QSignalSpy started(m_controller.get(), &TargetPageController::slideStarted);
    m_controller->slideToPage(2);
    QCOMPARE(m_controller->currentPage(), 2);
    QVERIFY(!m_controller->isSliding());
    // A slideStarted here would leave listeners waiting for an end that no display could bring.
    QCOMPARE(started.size(), 0);
}

void tst_TargetDisplay::aShotRedrawsOnlyItsOwnPage()
{
    const TargetDisplay::Inputs inputs = baseInputs();
    TargetDisplay display(inputs, m_ticker.get());
    display.resize(900, 600);
    QList<const TargetPainter*> before;
    for (int i = 0; i < display.pageCount(); ++i) {
        before.append(display.page(i)->facePainter());
    }

    TargetDisplay::Inputs next = inputs;
    // QList detaches on write, so the new shot goes into next while inputs keeps its three shots
    // in series 2.
    next.series[2].shots.append(shotAt(1.5, 0.5));
    display.setInputs(next);

    for (int i = 0; i < display.pageCount(); ++i) {
        // Series 2 is on page 3, so its painter has to be a new one and the others must keep their
        // address. The page number is the failure message.
        QVERIFY2((display.page(i)->facePainter() == before[i]) == (i != 3), qPrintable(QString::number(i)));
    }
    QCOMPARE(display.page(3)->key(), QStringLiteral("series_2_4_opp0"));
    QCOMPARE(pistolFace(display.page(3))->shots().size(), 4);

    // The same as a display built with those inputs.
    TargetPageController otherPager;
    // The second display needs its own controller, since the first is still attached to
    // m_controller. otherPager is declared before fresh, so it is destroyed after it.
    next.pageController = &otherPager;
    TargetDisplay fresh(next, m_ticker.get());
    fresh.resize(900, 600);
    for (int i = 0; i < display.pageCount(); ++i) {
        QCOMPARE(display.page(i)->key(), fresh.page(i)->key());
        // Addresses cannot match between two displays, so the faces are compared by content. An
        // update in steps has to end in the same picture as building from scratch.
        QVERIFY(!display.page(i)->facePainter()->differsFrom(*fresh.page(i)->facePainter()));
    }

    // A new zoom draws every page again.
    next.pageController = m_controller.get();
    next.zoom = 3.0;
    const TargetPainter* first = display.page(0)->facePainter();
    display.setInputs(next);
    QVERIFY(display.page(0)->facePainter() != first);
}

void tst_TargetDisplay::shotTablePanelTakesAShotInPlace_data()
{
    QTest::addColumn<bool>("takesChanges");
    QTest::newRow("in place") << true;
    QTest::newRow("built anew") << false;
}

void tst_TargetDisplay::shotTablePanelTakesAShotInPlace()
{
    QFETCH(bool, takesChanges);
    QList<RecordingShotPanel*> built;
    TargetDisplay::Inputs inputs = baseInputs(false);
    inputs.currentSeriesIndex = 1;
    const auto factory = [&built, takesChanges](const QList<Shot>& shots, bool, bool) {
        auto* panel = new RecordingShotPanel(shots, takesChanges);
        built.append(panel);
        return panel;
    };
    inputs.shotTable = factory;
    // The jump comes before the display is built, so the panel starts with series 1 and its 2
    // shots instead of page 0.
    m_controller->jumpToPage(1);
    TargetDisplay display(inputs, m_ticker.get());
    display.resize(900, 600);
    QCOMPARE(built.size(), 1);
    QCOMPARE(built.first()->shown.last().size(), 2);

    // Nothing new on the page: the panel is left as it is.
    display.setInputs(inputs);
    QCOMPARE(built.size(), 1);
    // The call count covers both rows: a panel that takes changes would have a second entry, and
    // one that refuses would have been replaced by a second build.
    QCOMPARE(built.first()->shown.size(), 1);

    inputs.series[1].shots.append(shotAt(2.5, 1.0));
    display.setInputs(inputs);
    // A panel that takes the third shot stays. One that returns false makes the display call the
    // factory again.
    QCOMPARE(built.size(), takesChanges ? 1 : 2);
    // Read from the last panel built, since in the refusing row the first one has been replaced.
    QCOMPARE(built.last()->shown.last(), inputs.series[1].shots);
    int panels = 0;
    for (QWidget* child : display.findChildren<QWidget*>()) {
        // RecordingShotPanel has no Q_OBJECT of its own, so findChildren cannot pick it out by
        // type and the cast does. A count of 1 shows that the replaced panel is no longer a child
        // of the display.
        panels += dynamic_cast<RecordingShotPanel*>(child) ? 1 : 0;
    }
    QCOMPARE(panels, 1);
}
