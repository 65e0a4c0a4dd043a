/*
 * Drives the whole application by clicks and key presses, from a new user's start screen to eight
 * fake targets running as practice lanes, and checks screens, lane state, database rows and shared
 * documents on the way. The first case walks the set-up itself so that it can check between steps;
 * the second reaches the connected lanes through practiceDashboardFromStart and looks at how a
 * practice ends. Both register the lane and dashboard screens before runApplication builds the
 * root, and create the fake targets before the dashboard opens and scans. The registry and the
 * running controller are reached through free functions, so cleanup resets them between cases.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "practice_range_targets.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/ui/post_session_pdf_dialog.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lane_tools/ui/session_summary_screen.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/controller_pin.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session_repository.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_setup_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

// From the start screen of a new user: the 10m range with a controller PIN, "Practice", and the
// dashboard's eight scanned targets connected as lanes; the dashboard, or null when a step does not
// come up.
range::RangeDashboardScreen* practiceDashboardFromStart(Navigator* nav, QMainWindow& window)
{
    // Logs the step that failed and gives back a null dashboard, so each guard below can end the
    // walk with one return. The caller sees just the null; the warning is what tells which screen
    // was missing and which class was on top instead.
    const auto failedStep = [nav](const char* step) -> range::RangeDashboardScreen* {
        qWarning("%s did not come up over %s", step,
            nav->top() ? nav->top()->metaObject()->className() : "nothing");
        return nullptr;
    };
    // The wait both proves the screen's type and makes the static_cast after it valid: nav->top()
    // is cast without another check because qobject_cast has just succeeded on it.
    if (!test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return failedStep("the start screen");
    }
    static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    if (!test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000)) {
        return failedStep("the role chooser");
    }
    // QTest::mouseClick delivers the press and release before it returns, and the range types are
    // read from the navigator without a wait. The role card therefore has to open its screen
    // within the click; opening it later would end here as a failed step.
    QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
    auto* rangeType = qobject_cast<range::RangeTypeScreen*>(nav->top());
    if (rangeType == nullptr) {
        return failedStep("the range types");
    }
    // A range card has to be clicked before Continue, which stays disabled until then; a click on
    // a disabled button would do nothing and the PIN dialog would never come.
    QTest::mouseClick(rangeType->cards().first(), Qt::LeftButton);
    QTest::mouseClick(rangeType->continueButton(), Qt::LeftButton);
    range::ControllerPinSetupDialog* pin = nullptr;
    // The PIN set-up is a dialog found under the window, not a screen on the navigator. findChild
    // also returns hidden widgets, so visibility is asked as well, and the pointer is looked up
    // afresh on each poll.
    if (!test::waitUntil([&] {
            pin = window.findChild<range::ControllerPinSetupDialog*>();
            return pin != nullptr && pin->isVisible();
        })) {
        return failedStep("the controller PIN set-up");
    }
    // The key events go straight to the named field, whichever widget has the focus. Both fields
    // get the same four digits, since the second is the confirmation of the first.
    QTest::keyClicks(
        pin->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
    QTest::keyClicks(
        pin->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
    QTest::mouseClick(pin->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
    if (!test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; })) {
        return failedStep("the range use chooser");
    }
    static_cast<RangeUseChooser*>(nav->top())->cards().first()->activate();
    range::RangeDashboardScreen* dashboard = nullptr;
    // The assignment inside the condition keeps the pointer that ended the wait, so the dashboard
    // is not looked up and cast a second time.
    if (!test::waitUntil([&] {
            return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr;
        })) {
        return failedStep("the dashboard");
    }
    range::TargetControlsBar* bar = dashboard->targetControlsBar();
    // The null test has to stand first: the lambda dereferences bar, and the short circuit keeps
    // it from running without one. Eight cards must be listed before Connect All is clicked,
    // because the counts awaited below are eight as well.
    if (bar == nullptr || !test::waitUntil([&] { return bar->targetCards().size() == 8; }, 10000)) {
        return failedStep("the eight targets");
    }
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    // Two views of the same step are awaited in turn: the grid showing eight lanes, then the
    // controller's manager reporting eight connected ones. A lane on the grid need not be
    // connected yet, so the first count alone would let a caller start too early. The controller
    // is tested for null before its lanes are asked for.
    if (!controller || !test::waitUntil([&] { return dashboard->laneGrid()->lanes().size() == 8; }, 15000)
        || !test::waitUntil([&] { return controller->lanes().getConnectedLanes().size() == 8; }, 15000)) {
        return failedStep("the eight connected lanes");
    }
    return dashboard;
}

// Qt Test runs each private slot as a case, except cleanup, which it calls after each of them. The
// cases share no members; what one could leave to the next lies in the registry and the
// application services.
class TstRangeSetupFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after a failed case too, since a failing QVERIFY returns from the test function early.
    // The services are reset first and the database helper is dropped last, so the next lookup has
    // to make a new one.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        // Each case sets the range up from a first start: a fresh database.
        tarvex::test::registry().unregister<storage::DatabaseHelper>();
    }

    // The set-up is written out here instead of calling practiceDashboardFromStart, because checks
    // stand between the steps: the disabled Continue button, the stored PIN and the identity of
    // the controller.
    void newUserSetsUpTheRangeAndRunsEightPracticeLanes()
    {
        // Declared before the window, so it is destroyed after it: locals go in reverse order, and
        // the home directory with the database in it outlasts the widgets that may still use it.
        test::TestHome appHome;
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        // runApplication is a coroutine; waitFor spins the event loop until it finishes, so the
        // root and its navigator exist on the next line.
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        // The targets have to be there before the dashboard opens, because its first scan starts
        // by itself and is what fills the target cards.
        test::PracticeRangeTargets fakes;

        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(
            test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000));
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
        auto* screen = qobject_cast<range::RangeTypeScreen*>(nav->top());
        QVERIFY(screen != nullptr);
        QVERIFY(!screen->continueButton()->isEnabled());

        QTest::mouseClick(screen->cards().first(), Qt::LeftButton);
        // Choosing the card already has a controller running, before Continue is clicked. The
        // pointer is kept so that a later step can show the dashboard works on this same object
        // and not on a second controller.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QCOMPARE(controller->selectedRange(), std::optional(RangeType::range10m));
        QTest::mouseClick(screen->continueButton(), Qt::LeftButton);

        range::ControllerPinSetupDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            dialog = window.findChild<range::ControllerPinSetupDialog*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));

        // The path is checked against the temporary home before anything is read from it; a
        // database elsewhere would mean the case had been working on a user's own data.
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(database.startsWith(appHome.path()));
        // The setting is read with SQL from the file, not through the application's repository, so
        // the check sees what was really written.
        const QString stored
            = test::sqliteRead(database, QStringLiteral("SELECT controller_pin FROM app_settings"));
        // The stored text must have the salted form and still match the digits typed. The first
        // check alone would accept the hash of another PIN; the second alone would not show the
        // form it is kept in.
        QVERIFY2(isSaltedControllerPin(stored), qPrintable(stored));
        QVERIFY(controllerPinMatches(stored, QStringLiteral("5093")));
        // The query joins both columns into one string, "controller" and "range10m" with a blank
        // between them. In SQL a NULL in either column makes the whole result NULL, so a missing
        // value fails the comparison too.
        QCOMPARE(test::sqliteRead(
                     database, QStringLiteral("SELECT app_mode || ' ' || range_type FROM app_settings")),
            QStringLiteral("controller range10m"));

        // "Practice" opens the dashboard over the same running controller.
        static_cast<RangeUseChooser*>(nav->top())->cards().first()->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));
        // Compares the two shared pointers, so it passes just when both refer to the same
        // controller object.
        QCOMPARE(range::runningControllerService(), controller);
        QCOMPARE(dashboard->appBar()->title(), QStringLiteral("10M RANGE DASHBOARD"));

        // The dashboard scans at once and lists the eight targets; "Connect All" makes them lanes.
        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        QVERIFY(bar != nullptr);
        QVERIFY(test::waitUntil([&] { return bar->targetCards().size() == 8; }, 10000));
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return dashboard->laneGrid()->lanes().size() == 8; }, 15000));
        // This is a reference, not a copy, so the later waits see the lanes change. The controller
        // pointer is held for as long as it is used.
        range::LaneManager& lanes = controller->lanes();
        QVERIFY(test::waitUntil([&] { return lanes.getConnectedLanes().size() == 8; }, 15000));

        // Quick Start, at this window size the matrix: one player, AR 10m and 60 shots on every lane,
        // started in sighting.
        QTest::mouseClick(
            bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
        range::QuickStartMatrix* matrix = nullptr;
        // The matrix loads its players after it appears. Waiting for the end of loading and for a
        // non-empty list matters because players().first() below needs at least one entry.
        QVERIFY(test::waitUntil([&] {
            matrix = window.findChild<range::QuickStartMatrix*>();
            return matrix && !matrix->isLoading() && !matrix->players().isEmpty();
        }));
        // The lane numbers come from the matrix itself, so the loop sets up just the lanes it
        // offers. The first player is put on each of them; one player on eight lanes is accepted.
        for (int lane : matrix->model().laneNumbers()) {
            matrix->choosePlayer(lane, matrix->players().first());
            matrix->chooseEvent(lane, training::EventType::airRifle10m);
            matrix->chooseSessionType(lane, range::SessionType::match60);
        }
        QTest::mouseClick(matrix->findChild<QPushButton*>(QStringLiteral("matrixStart")), Qt::LeftButton);
        // Active is a different count from connected: the lanes were all connected before Start,
        // and this one reaches eight once their sessions run.
        QVERIFY(test::waitUntil([&] { return lanes.getActiveLanes().size() == 8; }, 15000));
        std::shared_ptr<training::SessionRepository> sessions
            = tarvex::test::registry().lookup<training::SessionRepository>();
        QVERIFY(sessions);
        // Each lane is checked twice: its phase in the manager's memory, and an active session in
        // the repository under the same lane number, cast to the int the repository takes.
        for (const range::LaneState& lane : lanes.allLanes()) {
            QCOMPARE(lane.phase, training::MatchPhase::sighting);
            QVERIFY(sessions->hasActiveSession(static_cast<int>(lane.lane)));
        }
        // The count comes back as text, hence "8". It is compared at once and not polled, so the
        // rows must be written by the time the lanes are active and the repository knows them.
        QCOMPARE(test::sqliteRead(
                     database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'in_progress'")),
            QStringLiteral("8"));
        // The lanes started together form one practice group, open until Stop All.
        QVERIFY(test::waitUntil([&] {
            // A group without an end time is still open. One such row for eight lanes shows that
            // they were grouped together; a group for each lane would give "8".
            return test::sqliteRead(database,
                       QStringLiteral("SELECT COUNT(*) FROM practice_session_group WHERE endTime IS NULL"))
                == QStringLiteral("1");
        }));

        // Each target's shot appears on its own card.
        for (test::FakeTarget& target : fakes.targets) {
            target.sendShot(0.5, -0.5);
        }
        // The whole poll fails while one card is missing or shows another text, so it ends when
        // all eight agree. The text is matched exactly, "1 shots" for a single shot, so a shot
        // counted twice or landing on another lane's card would time out.
        QVERIFY(test::waitUntil([&] {
            for (int lane = 1; lane <= 8; ++lane) {
                range::LaneCard* card = dashboard->laneGrid()->card(lane);
                if (card == nullptr || card->progressText() != QStringLiteral("1 shots")) {
                    return false;
                }
            }
            return true;
        }));

        // "Stop All": every target gets its stop and every lane's training record is completed.
        for (test::FakeTarget& target : fakes.targets) {
            // The received messages are emptied just before the click, so a stop counted below can
            // only have arrived after this point.
            target.clearReceived();
        }
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return test::completedTrainingSessions(database) == 8; }, 15000));
        // The records close as soon as the lanes stop; each target reads its stop a moment later.
        for (test::FakeTarget& target : fakes.targets) {
            // The message is counted in its exact wire form. At least one is asked for, so a stop
            // that is sent again does not fail the case.
            QVERIFY(test::waitUntil(
                [&target] { return target.countReceived(QStringLiteral("{\"STOP\":1}")) >= 1; }));
        }
        // No wait here: once the records are completed and the stops read, the manager must
        // already hold no active lane.
        QVERIFY(lanes.getActiveLanes().isEmpty());
        // The same group is now found by the opposite condition. Still exactly one row means that
        // it was closed, and that stopping eight lanes did not add further closed groups.
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database,
                       QStringLiteral(
                           "SELECT COUNT(*) FROM practice_session_group WHERE endTime IS NOT NULL"))
                == QStringLiteral("1");
        }));
        // Gives up this case's share of the controller before the remaining locals are destroyed.
        // The lanes reference came from it and is not used after this line.
        controller.reset();
    }

    // A practice of match shots ends with "Stop All": the Session Complete dialog counts the shooters
    // and shows each lane's first result as a new record; "Generate Both" shares the scoresheets and
    // the squad leaderboard, then the results screen lists every lane.
    void stopAllEndsThePracticeWithItsDocumentsAndSummary()
    {
        test::TestHome appHome;
        test::AppWindow app;
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        // The recording object is registered for SystemActions before the practice begins, so
        // documents shared later land in its list, where the test can read their paths.
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<SystemActions>(actions);
        Navigator* nav = root->navigator();
        test::PracticeRangeTargets fakes;
        range::RangeDashboardScreen* dashboard = practiceDashboardFromStart(nav, app.window);
        QVERIFY(dashboard != nullptr);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        range::LaneManager& lanes = controller->lanes();

        // Unlimited shots count from the first one: every lane has a result to end with.
        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        QTest::mouseClick(
            bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
        range::QuickStartMatrix* matrix = nullptr;
        QVERIFY(test::waitUntil([&] {
            matrix = app.window.findChild<range::QuickStartMatrix*>();
            return matrix && !matrix->isLoading() && !matrix->players().isEmpty();
        }));
        // The set-up differs from the first case in the session type alone. Match60 starts in
        // sighting, where a shot is not yet a result; with unlimited the first shot goes to
        // matchShots.
        for (int lane : matrix->model().laneNumbers()) {
            matrix->choosePlayer(lane, matrix->players().first());
            matrix->chooseEvent(lane, training::EventType::airRifle10m);
            matrix->chooseSessionType(lane, range::SessionType::unlimited);
        }
        QTest::mouseClick(matrix->findChild<QPushButton*>(QStringLiteral("matrixStart")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return lanes.getActiveLanes().size() == 8; }, 15000));
        for (test::FakeTarget& target : fakes.targets) {
            target.sendShot(0.5, -0.5);
        }
        // The list is held in a local so that begin and end come from the same container. The size
        // is checked too, because all_of is true for an empty list and would pass with no lane
        // active.
        QVERIFY(test::waitUntil([&] {
            const QList<range::LaneState> active = lanes.getActiveLanes();
            return active.size() == 8
                && std::all_of(active.begin(), active.end(),
                    [](const range::LaneState& lane) { return lane.matchShots.size() == 1; });
        }));

        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
        range::PostSessionPdfDialog* complete = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (complete = app.window.findChild<range::PostSessionPdfDialog*>()) != nullptr; },
            15000));
        // The count follows the lanes and not the distinct people: the matrix gave all eight lanes
        // the same player, and eight shooters are still expected.
        QCOMPARE(complete->findChild<QLabel*>(QStringLiteral("shooterCount"))->text(),
            QStringLiteral("8 shooters"));
        const QList<QLabel*> records = complete->findChildren<QLabel*>(QStringLiteral("newRecordScore"));
        QCOMPARE(records.size(), 8);
        // The database is new, so no earlier result exists to beat and each record is marked as a
        // debut. The two blanks before the bracket are part of the expected text.
        for (QLabel* record : records) {
            QVERIFY2(record->text().endsWith(QStringLiteral("  (debut)")), qPrintable(record->text()));
        }
        // Nothing may be shared until the user has chosen an option; this makes the count of two
        // below the work of that one click.
        QVERIFY(actions->shared.isEmpty());

        complete->findChild<QPushButton*>(QStringLiteral("generateBothOption"))->click();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<range::SessionSummaryScreen*>(nav->top()) != nullptr; }, 15000));
        // The size check comes first because QCOMPARE leaves the function on failure, which keeps
        // the indexes 0 and 1 within the list. The order is part of the check: scoresheets first,
        // then the leaderboard.
        QCOMPARE(actions->shared.size(), 2);
        QVERIFY2(QFileInfo(actions->shared[0]).fileName().endsWith(QStringLiteral("_Scoresheets.pdf")),
            qPrintable(actions->shared[0]));
        QVERIFY2(QFileInfo(actions->shared[1]).fileName().endsWith(QStringLiteral("_SquadLeaderboard.pdf")),
            qPrintable(actions->shared[1]));
        // QFileInfo reports size 0 for a file that does not exist, so this one test covers both a
        // missing document and an empty one.
        for (const QString& document : actions->shared) {
            QVERIFY2(QFileInfo(document).size() > 0, qPrintable(document));
        }
        QCOMPARE(nav->top()->findChildren<QWidget*>(QStringLiteral("resultCard")).size(), 8);
        QCOMPARE(test::completedTrainingSessions(
                     tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath()),
            8);
        QVERIFY(lanes.getActiveLanes().isEmpty());
        controller.reset();
    }
};

// The class above carries Q_OBJECT inside a .cpp file, so its generated meta-object code has to be
// included here, after the class definition.
TARVEX_TEST_MAIN(TstRangeSetupFromStart)
} // namespace tst_range_setup_from_start
#include "tst_range_setup_from_start.moc"
