/*
 * Starts the whole application and drives its TV and lane displays through the user interface,
 * with test clients connecting over real sockets on the loopback address. A shared fixture takes
 * the app from its start screen to the range dashboard; the tests then wait for the display link
 * to listen, connect clients to its port, and compare what the panels show with the frames the
 * clients receive. One test goes instead through the door and role choice to the TV setup screen.
 * Services and link settings are process-wide, so they are reset after every test.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "shell/service_lookup.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/text_room.h"
#include "tests/support/tv_test_client.h"
#include "tests/support/lane_tablet_client.h"
#include "range/display_link/ui/push_playlist_dialog.h"
#include "range/display_link/ui/tv_displays_panel.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_ui_kit.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "tests/support/test_runner.h"

namespace tst_tv_displays_from_start
{

using tarvex::Json;

namespace
{

// Polls until a widget of this name is visible and gives null if the wait runs out, so callers
// check the result before they use it. Hidden widgets with the same name are passed over, and of
// several visible ones the last found wins.
template <class T> T* visibleChild(QWidget& window, const QString& name)
{
    T* found = nullptr;
    tarvex::test::waitUntil([&] {
        // Cleared on every poll, so a widget seen earlier but hidden or deleted since is not
        // returned.
        found = nullptr;
        for (T* one : window.findChildren<T*>(name)) {
            if (one->isVisible()) {
                found = one;
            }
        }
        return found != nullptr;
    });
    return found;
}

// The range dashboard reached from the start screen, its display link on loopback with ports of
// its own.
bool useLoopbackDisplayLink()
{
    tarvex::range::WsServerSettings loopback;
    loopback.bindAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The real
    // number is known only once the server listens, which is why the tests read it from the link.
    loopback.port = 0;
    loopback.discoveryPort = 0;
    tarvex::range::setDisplayLinkSettings(loopback);
    // The result carries no information; it lets the call serve as the initializer of a data
    // member, which fixes when it runs.
    return true;
}

// Holds one running application for a test. The members are built in the order they are declared:
// the test home first, then the loopback settings, then the window. Both must be in place before
// open() starts the application, so the order is not to be changed.
struct DashboardFromStart {
    explicit DashboardFromStart(QSize size = QSize(1280, 800))
        : app(size)
    {
    }

    bool open()
    {
        // The dashboard's route has to be known before the application runs, because the
        // navigation below ends on that screen.
        tarvex::range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        tarvex::shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        if (root == nullptr) {
            return false;
        }
        tarvex::shell::Navigator* nav = root->navigator();
        // The first screen gets a longer limit of 15 seconds, since it comes only after the whole
        // start of the application.
        if (!tarvex::test::waitUntil(
                [&] { return qobject_cast<tarvex::shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
            return false;
        }
        // Puts the use chooser in place of the start screen directly, so the door and role choice
        // is skipped here.
        nav->replace(new tarvex::shell::RangeUseChooser);
        tarvex::shell::RangeUseChooser* chooser = nullptr;
        if (!tarvex::test::waitUntil([&] {
                return (chooser = qobject_cast<tarvex::shell::RangeUseChooser*>(nav->top())) != nullptr;
            })) {
            return false;
        }
        // Activating the first card is what leads to the dashboard; a new card placed before it
        // would make the wait below run out.
        chooser->cards().first()->activate();
        // The assignment inside the condition keeps the pointer for the tests. It stays null when
        // the wait fails, and open() then returns false.
        return tarvex::test::waitUntil([&] {
            return (dashboard = qobject_cast<tarvex::range::RangeDashboardScreen*>(nav->top())) != nullptr;
        });
    }

    tarvex::test::TestHome appHome;
    bool loopbackLink = useLoopbackDisplayLink();
    tarvex::test::AppWindow app;
    tarvex::range::RangeDashboardScreen* dashboard = nullptr;
};

} // namespace

class TstTvDisplaysFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void theDashboardKeepsItsWindowWithDisplaysConnected_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    // A lane display and two TVs widen the app bar's counts: the title gives way, the window keeps
    // its size and every control of the bar stays inside it.
    void theDashboardKeepsItsWindowWithDisplaysConnected()
    {
        QFETCH(QSize, size);
        DashboardFromStart start(size);
        QVERIFY(start.open());
        QMainWindow& window = start.app.window;
        tarvex::range::RangeDashboardScreen* dashboard = start.dashboard;
        tarvex::range::ControllerDisplayLink* link = tarvex::range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // Both conditions are needed: the link must be wired to the dashboard and the server must
        // have its real port, as a client cannot connect to port 0.
        QVERIFY(tarvex::test::waitUntil([&] { return link->isWired() && link->server().port() != 0; }));

        tarvex::test::TvTestClient hall(QStringLiteral("tv-hall"), QStringLiteral("Hall"));
        tarvex::test::TvTestClient door(QStringLiteral("tv-door"), QStringLiteral("Door"));
        tarvex::test::LaneTabletClient tablet(3, QStringLiteral("tablet-3"));
        QVERIFY(hall.open(link->server().port()));
        hall.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(door.open(link->server().port()));
        door.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        tarvex::range::DashboardAppBar* bar = dashboard->appBar();
        // The counts stand in the badges at the controls' corners.
        const auto countOf = [bar](tarvex::range::AppBarControl control, const char* badge) {
            // A control that is absent, a badge that is absent and a badge that is hidden all give
            // a null string, which matches neither expected count, so the poll simply goes on.
            QWidget* button = bar->control(control);
            auto* shown = button != nullptr ? button->findChild<QLabel*>(QString::fromLatin1(badge)) : nullptr;
            // isVisibleTo asks whether the badge would show if its button did, so the count can be
            // read even while the button itself is not on screen.
            return shown != nullptr && shown->isVisibleTo(button) ? shown->text() : QString();
        };
        QVERIFY(tarvex::test::waitUntil([&] {
            return countOf(tarvex::range::AppBarControl::laneDisplays, "laneDisplaysBadge") == QStringLiteral("1")
                && countOf(tarvex::range::AppBarControl::tvDisplays, "tvDisplaysBadge") == QStringLiteral("2");
        }));
        // The counts may change before the layout has followed; this time lets the bar settle so
        // that the final geometry is measured.
        tarvex::test::spinFor(300);
        // A bar whose minimum width outgrew the window would push the window wider, and this
        // comparison would fail.
        QCOMPARE(window.size(), size);
        const QRect inside = window.rect();
        for (tarvex::range::AppBarControl control : bar->controls()) {
            // A control may have no widget or be hidden at this size; only those on screen have a
            // position worth checking.
            QWidget* widget = bar->control(control);
            if (widget == nullptr || !widget->isVisible()) {
                continue;
            }
            // The widget's own corner is mapped into window coordinates, because its geometry is
            // relative to its parent and could not be compared with the window's rectangle.
            const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(area),
                qPrintable(QStringLiteral("%1 at %2..%3 in %4")
                               .arg(widget->objectName())
                               .arg(area.left())
                               .arg(area.right())
                               .arg(inside.width())));
        }
        QCOMPARE(bar->title(), QStringLiteral("10M RANGE DASHBOARD"));
        auto* title = bar->findChild<QLabel*>(QStringLiteral("dashboardTitle"));
        // At the smaller size the label may show a shortened title; the tooltip must then carry
        // the full one.
        if (title->text() != bar->title()) {
            QCOMPARE(title->toolTip(), bar->title());
        }
        // At 1920 pixels there is room for the full title, so shortening is not accepted there.
        if (size.width() >= 1920) {
            QCOMPARE(title->text(), bar->title());
        }
    }

    void cleanup()
    {
        // Runs after every test and data row, including failed ones. The empty settings restore
        // the defaults, so the loopback address does not carry over to a test that does not ask
        // for it.
        tarvex::test::resetAppServices();
        tarvex::shell::CloudBackend::resetForTests();
        tarvex::range::setDisplayLinkSettings({});
    }

    void theTvNumberTilesShowEveryNumberWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void theTvNumberTilesShowEveryNumberWhole()
    {
        QFETCH(QSize, size);
        // The home and the window are declared before the guard that clears the settings.
        // Destruction runs backwards, so the settings are cleared while both still exist.
        tarvex::test::TestHome appHome;
        tarvex::test::AppWindow app(size);
        // The chosen role is remembered process-wide: the next start begins at the door choice again.
        const auto forgetRole
            = qScopeGuard([] { QCoro::waitFor(tarvex::shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings()); });
        // Registered before the application runs so that the TV card of the role chooser has a
        // screen to open.
        tarvex::tv::registerTvScreens(app.routes.roles);
        tarvex::shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        tarvex::shell::Navigator* nav = root->navigator();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<tarvex::shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        // The static cast is sound because the wait just above ended on a screen of this type. The
        // chosen door leads to the role chooser.
        static_cast<tarvex::shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        tarvex::shell::RoleChooserScreen* roles = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (roles = qobject_cast<tarvex::shell::RoleChooserScreen*>(nav->top())) != nullptr; },
            10000));
        // Index 2 is the third card, the one that opens the TV setup; a different card order would
        // make the next check fail.
        QTest::mouseClick(roles->cardViews().at(2), Qt::LeftButton);
        QVERIFY(visibleChild<tarvex::tv::TvSetupScreen>(app.window, QStringLiteral("tv_setup_screen"))
            != nullptr);
        // The setup screen must not have forced the window to grow, or the tiles would be measured
        // in more room than the size under test gives.
        QCOMPARE(app.window.size(), size);
        for (int n = 1; n <= 30; ++n) {
            auto* cell = visibleChild<QPushButton>(app.window, QStringLiteral("tv_number_%1").arg(n));
            QVERIFY(cell != nullptr);
            QVERIFY(cell->isVisible());
            // The room is what remains for text inside the button, not its outer size, so a number
            // cut off by padding is caught even when the tile itself is wide enough.
            const QRect room = tarvex::test::pushButtonTextRoom(cell);
            const int width = cell->fontMetrics().horizontalAdvance(cell->text());
            QVERIFY2(width <= room.width() && cell->fontMetrics().height() <= room.height(),
                qPrintable(QStringLiteral("tile %1: text %2 px in %3 x %4 px")
                               .arg(n)
                               .arg(width)
                               .arg(room.width())
                               .arg(room.height())));
        }
    }

    // The dashboard's Displays button opens the lane displays panel over a real tablet; its Kick is
    // drawn in its own red on the panel, asks first, and then disconnects that tablet.
    void theLaneDisplaysPanelKicksARealTablet()
    {
        DashboardFromStart start;
        QVERIFY(start.open());
        QMainWindow& window = start.app.window;
        tarvex::range::RangeDashboardScreen* dashboard = start.dashboard;
        tarvex::range::ControllerDisplayLink* link = tarvex::range::runningDisplayLink();
        QVERIFY(link != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        tarvex::test::LaneTabletClient tablet(3, QStringLiteral("tablet-3"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        // The assigned role shows that the server has accepted the tablet, so the panel opened
        // next has a client to list.
        QVERIFY(tablet.waitForType(QStringLiteral("role_assigned")) >= 0);

        auto* displays = qobject_cast<QToolButton*>(
            dashboard->appBar()->control(tarvex::range::AppBarControl::laneDisplays));
        QVERIFY(displays != nullptr);
        QTest::mouseClick(displays, Qt::LeftButton);
        // The row's name ends in the device id the client was created with.
        QWidget* row = visibleChild<QWidget>(window, QStringLiteral("laneDisplayRow_tablet-3"));
        QVERIFY(row != nullptr);
        auto* kick = row->findChild<QPushButton*>(QStringLiteral("laneDisplayKick"));
        QVERIFY(kick != nullptr && kick->isVisible());
        QCOMPARE(kick->text(), QStringLiteral("Kick"));
        // Gives the panel time to be laid out and painted before its pixels are read.
        tarvex::test::spinFor(100);
        // Red text on what lies behind the button, not on a filled face of the app's orange.
        const QColor appFill(0xFF, 0x6B, 0x35);
        // Reads one pixel in the middle column, 3 pixels below the top edge, to get the button's
        // face rather than its caption.
        const QColor face = kick->grab().toImage().pixelColor(kick->width() / 2, 3);
        // Adds up the differences of the three channels. The orange itself gives 0 and fails,
        // while white gives 0 + 148 + 202 = 350 and passes; the margin of 60 also rejects shades
        // close to the orange.
        QVERIFY2(qAbs(face.red() - appFill.red()) + qAbs(face.green() - appFill.green())
                    + qAbs(face.blue() - appFill.blue())
                > 60,
            qPrintable(face.name()));
        QVERIFY(QFontMetrics(kick->font()).horizontalAdvance(kick->text()) <= kick->contentsRect().width());

        QTest::mouseClick(kick, Qt::LeftButton);
        QAbstractButton* confirm = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            // Searched from the window, since the dialog is not part of the row; only a visible
            // button counts.
            for (QAbstractButton* one : window.findChildren<QAbstractButton*>(QStringLiteral("kickTabletDialogConfirm"))) {
                if (one->isVisible()) {
                    confirm = one;
                }
            }
            return confirm != nullptr;
        }));
        QCOMPARE(confirm->text(), QStringLiteral("Kick"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The tablet must first be told that it is kicked and then lose its connection, so the
        // frame is awaited before the close.
        QVERIFY(tablet.waitForType(QStringLiteral("kick")) >= 0);
        QVERIFY(tablet.waitClosed());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return window.findChild<QWidget*>(QStringLiteral("laneDisplayRow_tablet-3")) == nullptr; }));
    }

    void theDashboardsTvButtonOpensThePanelOverRealTvs()
    {
        DashboardFromStart start;
        QVERIFY(start.open());
        QMainWindow& window = start.app.window;
        tarvex::range::RangeDashboardScreen* dashboard = start.dashboard;
        // Started once the dashboard is up, and read at the very end to work out how much of the
        // scan's fixed delay is left.
        QElapsedTimer sinceOpening;
        sinceOpening.start();
        tarvex::range::ControllerDisplayLink* link = tarvex::range::runningDisplayLink();
        QVERIFY(link != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return link->isWired() && link->server().port() != 0; }));

        auto* tvButton = qobject_cast<QToolButton*>(
            dashboard->appBar()->control(tarvex::range::AppBarControl::tvDisplays));
        QVERIFY(tvButton != nullptr);
        QTest::mouseClick(tvButton, Qt::LeftButton);
        auto* panel = visibleChild<tarvex::range::TvDisplaysPanel>(window, QStringLiteral("tvDisplaysPanel"));
        QVERIFY(panel != nullptr);
        // The panel is opened before any TV connects, so the later count of 2 also shows that it
        // updates while open.
        QCOMPARE(panel->countText(), QStringLiteral("0 connected"));

        tarvex::test::TvTestClient hall(QStringLiteral("tv-hall"), QStringLiteral("Hall"));
        tarvex::test::TvTestClient door(QStringLiteral("tv-door"), QStringLiteral("Door"));
        QVERIFY(hall.open(link->server().port()));
        // This TV announces number 4, which is the number the other one is refused further down.
        hall.hello(4, QStringLiteral("leaderboard"));
        QVERIFY(door.open(link->server().port()));
        door.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tarvex::test::waitUntil([&] { return panel->rowTvIds().size() == 2; }));
        QCOMPARE(panel->countText(), QStringLiteral("2 connected"));
        QVERIFY(hall.waitForType(QStringLiteral("role_assigned")) >= 0);
        QVERIFY(door.waitForType(QStringLiteral("role_assigned")) >= 0);
        // The first role_assigned frames are awaited and then dropped. Otherwise the wait after
        // the lane group is applied could find the old frame and check the wrong filter.
        hall.clearFrames();
        door.clearFrames();

        // A number a live TV holds is refused; a free one goes to the TV.
        QTest::mouseClick(
            panel->rowOf(QStringLiteral("tv-door"))->findChild<QPushButton*>(QStringLiteral("tvNumberBadge")),
            Qt::LeftButton);
        QLineEdit* number = visibleChild<QLineEdit>(window, QStringLiteral("tvNumberField"));
        QVERIFY(number != nullptr);
        number->setText(QStringLiteral("4"));
        QTest::mouseClick(
            visibleChild<QPushButton>(window, QStringLiteral("tvNumberDialogConfirm")), Qt::LeftButton);
        QCOMPARE(tarvex::shell::SnackBarMessenger::of(dashboard)->currentText(),
            QStringLiteral("TV #4 is already in use"));
        // The refusal leaves the dialog open, so the same field is filled again with a free
        // number.
        number->setText(QStringLiteral("6"));
        QTest::mouseClick(
            visibleChild<QPushButton>(window, QStringLiteral("tvNumberDialogConfirm")), Qt::LeftButton);
        int at = door.waitForType(QStringLiteral("number_assigned"));
        QVERIFY(at >= 0);
        // The default of 0 makes a frame without the number fail the comparison instead of
        // throwing.
        QCOMPARE(door.frames().at(at).value("tvNumber", 0), 6);

        // A lane group of 1 to 10.
        panel->menuOf(QStringLiteral("tv-hall"))
            ->findChild<QAction*>(QStringLiteral("tvMenu_laneGroup"))
            ->trigger();
        // The dialog is confirmed as it opens, so the range of 1 to 10 checked below is the one it
        // offers by default.
        QPushButton* apply = visibleChild<QPushButton>(window, QStringLiteral("tvLaneRangeDialogConfirm"));
        QVERIFY(apply != nullptr);
        QTest::mouseClick(apply, Qt::LeftButton);
        at = hall.waitForType(QStringLiteral("role_assigned"));
        QVERIFY(at >= 0);
        // The filter is compared as compact text, so an additional key beside the lanes would fail
        // the test too.
        QCOMPARE(QString::fromStdString(hall.frames().at(at)["filter"].dump()),
            QStringLiteral("{\"lanes\":[1,2,3,4,5,6,7,8,9,10]}"));

        // The library is empty until a TV shares a playlist into it.
        panel->menuOf(QStringLiteral("tv-door"))
            ->findChild<QAction*>(QStringLiteral("tvMenuPushPlaylist"))
            ->trigger();
        QVERIFY(tarvex::test::waitUntil([&] {
            return tarvex::shell::SnackBarMessenger::of(dashboard)->currentText()
                == QStringLiteral("No saved playlists. TVs can share playlists to build a library.");
        }));
        QCOMPARE(
            tarvex::shell::SnackBarMessenger::of(dashboard)->background(), tarvex::tv::tv_colours::orange);
        // The playlist comes in from one TV and is pushed to the other, which shows that it went
        // through the controller's library.
        hall.sendJson(Json { { "type", "share_playlist" }, { "name", "Foyer" },
            { "playlist",
                Json { { "steps",
                    Json::array({ Json { { "view", "top8" }, { "durationSeconds", 20 } } }) } } } });
        // Waiting for the reply makes sure the playlist is stored before the menu is used again;
        // too early, the menu would report an empty library once more.
        QVERIFY(hall.waitForType(QStringLiteral("playlist_saved")) >= 0);
        panel->menuOf(QStringLiteral("tv-door"))
            ->findChild<QAction*>(QStringLiteral("tvMenuPushPlaylist"))
            ->trigger();
        QPushButton* pick = visibleChild<QPushButton>(window, QStringLiteral("pushPlaylistPick"));
        QVERIFY(pick != nullptr);
        QTest::mouseClick(pick, Qt::LeftButton);
        at = door.waitForType(QStringLiteral("push_playlist"));
        QVERIFY(at >= 0);
        QCOMPARE(QString::fromStdString(door.frames().at(at)["playlist"]["name"].get<std::string>()),
            QStringLiteral("Foyer"));
        // The row is looked up anew on every poll, so the test does not hold on to one that the
        // panel may have replaced.
        QVERIFY(tarvex::test::waitUntil([&] {
            QWidget* row = panel->rowOf(QStringLiteral("tv-door"));
            return row
                && row->findChild<QLabel*>(QStringLiteral("tvRowRole"))->text()
                == QStringLiteral("Custom (Foyer)");
        }));

        panel->menuOf(QStringLiteral("tv-hall"))
            ->findChild<QAction*>(QStringLiteral("tvMenuDisconnect"))
            ->trigger();
        QVERIFY(hall.waitClosed());
        // The whole list is compared: the disconnected TV must be gone and the other one must
        // remain.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return panel->rowTvIds() == QStringList { QStringLiteral("tv-door") }; }));

        // The button hides the panel again.
        QTest::mouseClick(tvButton, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !panel->isVisible(); }));

        QTest::mouseClick(dashboard->appBar()->homeButton(), Qt::LeftButton);
        QPushButton* home = visibleChild<QPushButton>(window, QStringLiteral("homeConfirm"));
        QVERIFY(home != nullptr);
        QTest::mouseClick(home, Qt::LeftButton);
        // Leaving the dashboard is complete only when the controller service is gone; the
        // confirmation click merely starts it.
        QVERIFY(tarvex::test::waitUntil([] { return tarvex::range::runningControllerService() == nullptr; }));
        // The dashboard's opening scan hands its list over a fixed time after it began; let it end.
        QVERIFY(tarvex::test::waitUntil(
            [] {
            // A scan that was never registered counts as finished, so the wait does not depend on
            // one having been started.
            const auto scan = tarvex::shell::lookupIfRegistered<tarvex::target::NetworkScan>(
                tarvex::test::registry());
            return !scan || !scan->isScanning();
        }, 20000));
        const qint64 resultDelayMs = tarvex::target::NetworkScanTiming {}.resultDelayMs;
        // Spins for the rest of the delay plus a margin of 200 ms. With a delay of 5000 ms and
        // 4000 ms elapsed that would be 1200 ms; if more time has passed already, the maximum with
        // 0 keeps the value from going negative.
        tarvex::test::spinFor(int(std::max<qint64>(0, resultDelayMs + 200 - sinceOpening.elapsed())));
    }
};

TARVEX_TEST_MAIN(TstTvDisplaysFromStart)
} // namespace tst_tv_displays_from_start
#include "tst_tv_displays_from_start.moc"
