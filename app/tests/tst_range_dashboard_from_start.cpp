/*
 * Runs the whole application in a test window and drives the practice dashboard with real clicks
 * and key strokes. Both tests start it through runApplication, reach the dashboard through the
 * range-use chooser, and leave by the home button, after which the controller service must be
 * gone. Everything between is asynchronous, so nearly every step waits for its result before the
 * next click. The services live in a registry shared by the tests, which is why cleanup() resets
 * them, and the opening scan must be over before a test returns.
 */
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "players/ui/player_picker_panel.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/target_actions.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/app_root.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/manual_entry_password.h"
#include "target/network_scan.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_dashboard_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// The practice dashboard, opened from the range-use chooser as the controller set-up leaves it.
range::RangeDashboardScreen* openPracticeDashboard(Navigator* nav)
{
    // Start-up has to bring up the mode selection screen before replace() can swap it for the
    // chooser, hence the longer limit here than for the later waits.
    if (!test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    nav->replace(new RangeUseChooser);
    RangeUseChooser* chooser = nullptr;
    // The assignment inside the condition keeps the pointer from the last look: null while another
    // screen is on top, the chooser once the wait succeeds.
    if (!test::waitUntil([&] { return (chooser = qobject_cast<RangeUseChooser*>(nav->top())) != nullptr; })) {
        return nullptr;
    }
    // The choice is made by position, so this helper depends on the practice card being the first
    // one.
    chooser->cards().first()->activate();
    range::RangeDashboardScreen* dashboard = nullptr;
    // The wait's own result is not needed: on a timeout the last cast has left the pointer null,
    // and callers check for that.
    test::waitUntil(
        [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; });
    return dashboard;
}

// The dashboard's opening scan runs on the registered scanner and hands its list over a fixed
// time after it began; let that pass before the process ends, so no scan is left waiting.
bool letTheOpeningScanEnd(const QElapsedTimer& sinceOpening)
{
    // Two waits in a row: first until the scanner is idle, then until the fixed delay for its list
    // has passed. Being idle alone is not enough, because the list may still be on its way.
    if (!test::waitUntil(
            [] {
                // Looked up afresh on each poll, and without insisting on it: when no scanner is
                // registered there is nothing to wait for, which counts as finished.
                const auto scan = tarvex::shell::lookupIfRegistered<tarvex::target::NetworkScan>(
                    tarvex::test::registry());
                return !scan || !scan->isScanning();
            },
            20000)) {
        return false;
    }
    // The wait is the rest of the delay plus a margin of 200 ms. With a delay of 3000 ms and 1200
    // ms gone, it is 3000 + 200 - 1200 = 2000 ms; with 5000 ms gone the sum is -1800, which max()
    // turns into no wait at all.
    const qint64 resultDelayMs = target::NetworkScanTiming {}.resultDelayMs;
    test::spinFor(int(std::max<qint64>(0, resultDelayMs + 200 - sinceOpening.elapsed())));
    return true;
}

// The child of that name once it is shown, waited for; none when it does not show.
template <typename T> T* shownChild(QWidget& window, const QString& name)
{
    // Existing is not enough, since a child may be built before it is shown. The name is searched
    // again on each poll, so a child that is replaced meanwhile is not held by a stale pointer,
    // and the visibility is asked once more after a timeout.
    T* found = nullptr;
    test::waitUntil([&] {
        found = window.findChild<T*>(name);
        return found != nullptr && found->isVisible();
    });
    return found != nullptr && found->isVisible() ? found : nullptr;
}

} // namespace

class TstRangeDashboardFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed check, so
    // the next one starts without services or cloud state left by the last.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    // One pass through the practice session: open the dashboard, try to assign a player with no
    // lane selected, then go home and see the session end.
    void practiceOpensTheDashboardAndHomeLeavesTheRangeSession()
    {
        test::TestHome appHome;
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        // The dashboard's role goes into the routes before runApplication is handed them, so the
        // chooser's card has a screen to open.
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        AppRoot* root = QCoro::waitFor(
            tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        range::RangeDashboardScreen* dashboard = openPracticeDashboard(nav);
        QVERIFY(dashboard != nullptr);
        // Started only once the dashboard is on top, a little after the opening itself. The
        // elapsed time is therefore never too long, and the later wait errs on the long side.
        QElapsedTimer sinceOpening;
        sinceOpening.start();
        // A service must be running here, or the check for its absence at the end would prove
        // nothing.
        QVERIFY(range::runningControllerService() != nullptr);
        QCOMPARE(dashboard->appBar()->title(), QStringLiteral("10M RANGE DASHBOARD"));
        QVERIFY(dashboard->emptyState()->isVisible());

        // The Players overlay: assigning needs a selected lane first.
        auto* players
            = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::players));
        QTest::mouseClick(players, Qt::LeftButton);
        QVERIFY(dashboard->playersOverlay() != nullptr);
        QVERIFY(players->isChecked());
        // The panel is open before its players are loaded; first() on an empty list would be
        // invalid, so the list is awaited.
        QVERIFY(test::waitUntil([&] { return !dashboard->playersOverlay()->allPlayers().isEmpty(); }));
        dashboard->playersOverlay()->openPlayerSheet(dashboard->playersOverlay()->allPlayers().first());
        QPushButton* assign = nullptr;
        // The sheet is looked for from the window down, not inside the panel, and clicked only
        // when visible.
        QVERIFY(test::waitUntil([&] {
            assign = window.findChild<QPushButton*>(QStringLiteral("pickerAssign"));
            return assign && assign->isVisible();
        }));
        QTest::mouseClick(assign, Qt::LeftButton);
        // The refusal is told in a snack bar, and the panel stays open behind it: the presenter
        // must still report it as shown.
        QVERIFY(test::waitUntil([&] {
            return SnackBarMessenger::of(dashboard)->currentText()
                == QStringLiteral("Select a lane first to assign this player");
        }));
        QVERIFY(dashboard->presenter().showPlayersPanel());
        // The same button closes the panel again. The accessor turns null once that is done, which
        // is awaited before going home.
        QTest::mouseClick(players, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return dashboard->playersOverlay() == nullptr; }));

        // Home asks first; the session is left only by the confirming button in the dialog.
        QTest::mouseClick(dashboard->appBar()->homeButton(), Qt::LeftButton);
        QPushButton* home = nullptr;
        QVERIFY(test::waitUntil([&] {
            home = window.findChild<QPushButton*>(QStringLiteral("homeConfirm"));
            return home && home->isVisible();
        }));
        QTest::mouseClick(home, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));
        // The chooser can be on top before the controller has shut down, so the service's end is
        // awaited separately.
        QVERIFY(test::waitUntil([] { return range::runningControllerService() == nullptr; }));
        QVERIFY(letTheOpeningScanEnd(sinceOpening));
    }

    // "Add Manual" needs a password that only the settings set; once set there, a target is added
    // by its address.
    void aTargetIsAddedByHandOnceThePasswordIsSet_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    // Follows one password through three places: the gate that refuses without it, the settings
    // that store it, and the gate again. Each data row runs the whole path in a fresh application
    // at its own window size.
    void aTargetIsAddedByHandOnceThePasswordIsSet()
    {
        QFETCH(QSize, size);
        test::TestHome appHome;
        test::AppWindow app(size);
        QMainWindow& window = app.window;
        // The store is shared with the registry and registered before the application starts, so
        // the test can later read what the settings wrote into it.
        auto secrets = std::make_shared<test::MemorySecretStore>();
        tarvex::test::registry().registerInstance<SecretStore>(secrets);
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(
            tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        range::RangeDashboardScreen* dashboard = openPracticeDashboard(root->navigator());
        QVERIFY(dashboard != nullptr);
        QElapsedTimer sinceOpening;
        sinceOpening.start();
        // A message counts only while it is showing; a missing messenger or a hidden bar reads as
        // an empty string, which also serves as the failure text.
        const auto snack = [&] {
            SnackBarMessenger* messenger = SnackBarMessenger::of(dashboard);
            return messenger && messenger->isShowing() ? messenger->currentText() : QString();
        };
        // Waits for the button before clicking, and reports failure as a bool, so that the QVERIFY
        // stands in the test itself and ends the test, not just the lambda.
        const auto clickNamed = [&](const QString& name) {
            QPushButton* button = shownChild<QPushButton>(window, name);
            if (button == nullptr) {
                return false;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        };

        // No password yet: the gate says where one is set.
        QVERIFY(clickNamed(QStringLiteral("addManualButton")));
        QVERIFY2(test::waitUntil([&] { return snack() == target::ManualEntryPassword::notSetText(); }),
            qPrintable(snack()));

        // The settings set it: a wrong form is refused, a right one kept in the secret store.
        // On the app bar when the window is wide enough, else in its More menu.
        if (auto* settings
            = qobject_cast<QAbstractButton*>(dashboard->appBar()->control(range::AppBarControl::settings))) {
            QTest::mouseClick(settings, Qt::LeftButton);
        } else {
            auto* more = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::more));
            QVERIFY(more != nullptr);
            QAction* item = more->menu()->findChild<QAction*>(QStringLiteral("settings"));
            QVERIFY(item != nullptr && item->isEnabled());
            item->trigger();
        }
        QLineEdit* field = shownChild<QLineEdit>(window, QStringLiteral("manualEntryPasswordField"));
        QVERIFY(field != nullptr);
        // Lower-case letters make this the wrong form; the same characters in upper case are
        // accepted below.
        QTest::keyClicks(field, QStringLiteral("ab123"));
        QVERIFY(clickNamed(QStringLiteral("manualEntrySave")));
        auto* status = window.findChild<QLabel*>(QStringLiteral("manualEntryStatus"));
        QVERIFY(test::waitUntil([&] { return status->text().startsWith(QStringLiteral("Not saved")); }));
        // keyClicks adds to what the field holds, so without clearing it the second try would be
        // "ab123AB123".
        field->clear();
        QTest::keyClicks(field, QStringLiteral("AB123"));
        QVERIFY(clickNamed(QStringLiteral("manualEntrySave")));
        QVERIFY(
            test::waitUntil([&] { return status->text() == QStringLiteral("Manual entry password saved"); }));
        // The status text alone could be right with nothing stored, so the value is read from the
        // store itself.
        QCOMPARE(secrets->values.value(QStringLiteral("manual_entry_password")), QStringLiteral("AB123"));
        QVERIFY(clickNamed(QStringLiteral("closeButton")));
        // The settings must be gone before the next click, or their overlay could still lie over
        // the "Add Manual" button.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(window) == nullptr; }));

        // The gate opens with it, and the address joins the available targets.
        QVERIFY(clickNamed(QStringLiteral("addManualButton")));
        QLineEdit* password = shownChild<QLineEdit>(window, QStringLiteral("advancedAccessPassword"));
        QVERIFY(password != nullptr);
        QTest::keyClicks(password, QStringLiteral("AB123"));
        QVERIFY(clickNamed(QStringLiteral("advancedAccessSubmit")));
        QLineEdit* address = shownChild<QLineEdit>(window, QStringLiteral("addDeviceAddress"));
        QVERIFY(address != nullptr);
        // A loopback address keeps the test on this machine, and it serves below as the key that
        // tells this target from others the scan may find.
        QTest::keyClicks(address, QStringLiteral("127.0.0.9"));
        QTest::keyClicks(
            window.findChild<QLineEdit*>(QStringLiteral("addDeviceName")), QStringLiteral("Lane 9"));
        QVERIFY(clickNamed(QStringLiteral("addDeviceSubmit")));
        QVERIFY(test::waitUntil([&] {
            for (const target::DiscoveredDevice& device :
                dashboard->targetControlsBar()->actions().availableTargets()) {
                if (device.ip == QStringLiteral("127.0.0.9")) {
                    return true;
                }
            }
            return false;
        }));
        // Its card shows whole, CONNECT inside the window. The cards are built anew whenever the
        // scan's list changes, so each look finds the card again and nothing runs in between.
        const auto cardOf = [&]() -> range::TargetCard* {
            // Matched by address and visibility, since cards of an earlier list may still exist
            // hidden; null while no card fits.
            for (range::TargetCard* each : dashboard->targetControlsBar()->targetCards()) {
                if (each->device().ip == QStringLiteral("127.0.0.9") && each->isVisible()) {
                    return each;
                }
            }
            return nullptr;
        };
        QVERIFY(test::waitUntil([&] { return cardOf() != nullptr; }));
        // Other targets on this machine may be listed beside it: the row scrolls sideways to it.
        auto* row
            = dashboard->targetControlsBar()->findChild<QScrollArea*>(QStringLiteral("availableTargetsList"));
        QVERIFY(row != nullptr);
        // Lets the layout give the row its final widths before it is scrolled. Cards may be
        // rebuilt during this pause, so the card is looked up again after it.
        test::spinFor(100);
        range::TargetCard* card = nullptr;
        QVERIFY(test::waitUntil([&] { return (card = cardOf()) != nullptr; }));
        row->ensureWidgetVisible(card);
        QPushButton* connect = card->connectButton();
        // The button's place is turned into window coordinates, so that the scrolling counts. In a
        // window 1280 wide, a button 90 wide at x = 1200 ends at 1289, past the last column 1279,
        // and fails.
        const QRect place(connect->mapTo(&window, QPoint(0, 0)), connect->size());
        QVERIFY2(connect->isVisible() && window.rect().contains(place),
            qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height())
                           .arg(window.width())
                           .arg(window.height())));
        // Lying inside the window is not enough: the scroll area could still cut the button off.
        // Its visible region leaves out what parents clip, so a region as large as the button
        // means that nothing is cut away.
        QVERIFY(!connect->visibleRegion().isEmpty());
        QCOMPARE(connect->visibleRegion().boundingRect().size(), connect->size());

        // The scan is waited out while the dashboard is still open, before the session is left.
        QVERIFY(letTheOpeningScanEnd(sinceOpening));
        QTest::mouseClick(dashboard->appBar()->homeButton(), Qt::LeftButton);
        QVERIFY(clickNamed(QStringLiteral("homeConfirm")));
        QVERIFY(test::waitUntil([] { return range::runningControllerService() == nullptr; }));
    }
};

TARVEX_TEST_MAIN(TstRangeDashboardFromStart)
} // namespace tst_range_dashboard_from_start
#include "tst_range_dashboard_from_start.moc"
