#pragma once

#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/academy_persistence_service.h"
#include "modes/range_simulation/simulation_clock.h"
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/championship_sim_setup_screen.h"
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/scoreboard.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <list>


// The range simulation reached from the start screen over three fake targets, and the steps its
// from-start tests share.
namespace tarvex::test
{

// Three granting targets "LANE 1" to "LANE 3" on 127.0.0.2 to 127.0.0.4, found by the app's scan.
struct SimulationTargets {
    std::list<FakeTarget> targets;

    SimulationTargets()
        : SimulationTargets(QList<int> { 1, 2, 3 })
    {
    }

    // Targets "LANE n" for the given numbers, on 127.0.0.(n + 1).
    explicit SimulationTargets(const QList<int>& lanes)
    {
        quint16 discoveryPort = 0;
        quint16 probePort = 0;
        for (int lane : lanes) {
            FakeTarget& target = targets.emplace_back();
            Json echo = FakeTarget::defaultEchoReply();
            echo["NAME"] = QStringLiteral("LANE %1").arg(lane).toStdString();
            target.setEchoReply(echo);
            target.setLockMode(FakeTarget::LockMode::grant);
            const QString host = QStringLiteral("127.0.0.%1").arg(lane + 1);
            target.listen(probePort, host);
            probePort = target.port();
            target.listenForDiscovery(discoveryPort, host);
            discoveryPort = target.discoveryPort();
        }
        tarvex::test::registry().registerInstance<target::NetworkScan>(
            std::make_shared<target::NetworkScan>(tarvex::test::registry().lookup<tarvex::target::SavedDeviceRepo>().get(), discoveryPort, probePort,
                target::test::scaledScanTiming()));
    }

    FakeTarget& lane(int number) { return *std::next(targets.begin(), number - 1); }
};

// One run of the application in a home of its own, its timers on a source the test advances.
struct SimulationRun {
    // The dashboard pages the simulation's registration fills; it outlives the window.
    range::CompetitionDashboardPages dashboardPages;
    TestHome home;
    AppWindow app;
    std::shared_ptr<simulation::ManualSimTickSource> ticks = std::make_shared<simulation::ManualSimTickSource>();
    shell::Navigator* nav = nullptr;

    // The started application's navigator; null when it does not come up.
    shell::Navigator* start()
    {
        // The display server on a free loopback port: tests run side by side.
        range::WsServerSettings loopback;
        loopback.bindAddress = QHostAddress::LocalHost;
        loopback.port = 0;
        loopback.discoveryPort = 0;
        range::setDisplayLinkSettings(loopback);
        range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
        simulation::registerRangeSimulationScreens(
            app.routes.roles, tarvex::test::registry(), dashboardPages, ticks);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        nav = root != nullptr ? root->navigator() : nullptr;
        return nav;
    }

    // What a run leaves in the process-wide slots.
    static void end()
    {
        range::setDisplayLinkSettings({});
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
    }

    // The same, and the role the run chose forgotten (it is an application setting): the next case
    // starts at the doors again.
    static void endAndForgetRole()
    {
        if (auto settings = shell::applicationSettingsRepository(tarvex::test::registry())) {
            QCoro::waitFor(settings->clearAppSettings());
        }
        end();
    }
};

inline QPushButton* pushButton(QWidget* root, const QString& name)
{
    return root != nullptr ? root->findChild<QPushButton*>(name) : nullptr;
}

// The button of that name the user sees: a screen that builds a list again keeps the replaced
// one, hidden, until it is deleted, and its buttons have the same names.
inline QPushButton* shownPushButton(QWidget* root, const QString& name)
{
    if (root == nullptr) {
        return nullptr;
    }
    for (QPushButton* button : root->findChildren<QPushButton*>(name)) {
        if (button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

inline bool clickWhenShown(QWidget* root, const QString& name)
{
    QPushButton* button = nullptr;
    if (!waitUntil([&] { return (button = shownPushButton(root, name)) != nullptr && button->isEnabled(); })) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

inline QString text(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}

// The text of the named label of the dialog shown over the window: a question answered before
// lingers, hidden, until it is deleted.
inline QString shownDialogText(AppWindow& app, const QString& name)
{
    auto* label = qobject_cast<QLabel*>(shownOverlayContent(app.window, name));
    return label != nullptr ? label->text() : QString();
}

inline bool phaseSent(FakeTarget& target, const QString& phase)
{
    for (const QString& line : target.receivedLines()) {
        if (line.contains(QStringLiteral("PHASE_CHANGE")) && line.contains(phase)) {
            return true;
        }
    }
    return false;
}

// Range operations → RANGE CONTROLLER → range type → PIN: the range-use choice.
inline bool openRangeUseChoice(AppWindow& app, shell::Navigator* nav)
{
    using namespace tarvex::shell;
    if (!waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return false;
    }
    static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    if (!waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; })) {
        return false;
    }
    QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
    auto* rangeType = qobject_cast<range::RangeTypeScreen*>(nav->top());
    if (rangeType == nullptr) {
        qWarning() << "no range type screen over" << nav->top()->metaObject()->className();
        return false;
    }
    QTest::mouseClick(rangeType->cards().first(), Qt::LeftButton);
    QTest::mouseClick(rangeType->continueButton(), Qt::LeftButton);
    range::ControllerPinSetupDialog* pin = nullptr;
    if (!waitUntil([&] {
            pin = app.window.findChild<range::ControllerPinSetupDialog*>();
            return pin != nullptr && pin->isVisible();
        })) {
        return false;
    }
    QTest::keyClicks(pin->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
    QTest::keyClicks(pin->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
    QTest::mouseClick(pin->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
    if (!waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; })) {
        qWarning() << "no range-use choice over" << nav->top()->metaObject()->className();
        return false;
    }
    return true;
}

// TX ACADEMY on the range-use choice shown: the simulation chooser.
inline bool chooseTxAcademy(shell::Navigator* nav)
{
    using namespace tarvex::shell;
    auto* choice = qobject_cast<RangeUseChooser*>(nav->top());
    if (choice == nullptr) {
        return false;
    }
    choice->cards().at(2)->activate();
    return waitUntil([&] { return qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) != nullptr; });
}

inline bool openSimulationChooser(AppWindow& app, shell::Navigator* nav)
{
    return openRangeUseChoice(app, nav) && chooseTxAcademy(nav);
}

// From the simulation chooser shown to the lineup of one of the rifle women's competitions; null
// when a step does not come up.
inline simulation::ChampionshipSimLineupScreen* openWomenRifleLineupFromChooser(
    shell::Navigator* nav, const QString& eventId)
{
    if (!clickWhenShown(nav->top(), QStringLiteral("simCardChampionship"))) {
        return nullptr;
    }
    QWidget* setup = nav->top();
    if (!clickWhenShown(setup, QStringLiteral("simChoice_Women"))
        || !clickWhenShown(setup, QStringLiteral("simChoice_Rifle"))
        || !clickWhenShown(setup, QStringLiteral("simCompetitionRow_") + eventId)) {
        return nullptr;
    }
    return qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top());
}

// From the range-use choice to the lineup of one of the rifle women's competitions; null when a
// step does not come up.
inline simulation::ChampionshipSimLineupScreen* openWomenRifleLineup(
    AppWindow& app, shell::Navigator* nav, const QString& eventId)
{
    if (!openSimulationChooser(app, nav)) {
        return nullptr;
    }
    return openWomenRifleLineupFromChooser(nav, eventId);
}

// The players of a run, made through the application's repository; their ids in order.
inline QStringList makePlayers(const QStringList& names)
{
    auto players = tarvex::test::registry().lookup<players::PlayerRepository>();
    QStringList ids;
    for (const QString& name : names) {
        players::Player player;
        player.name = name;
        player.pin = QStringLiteral("1234");
        const std::optional<players::Player> created = QCoro::waitFor(players->createPlayer(player));
        ids.append(created ? created->id : QString());
    }
    return ids;
}

// Seats a player on a lane of the lineup through its pick sheet.
inline bool seatPlayer(AppWindow& app, simulation::ChampionshipSimLineupScreen* lineup, int lane, const QString& id)
{
    if (!clickWhenShown(lineup, QStringLiteral("lineupPlayer_%1").arg(lane))) {
        return false;
    }
    QWidget* sheet = nullptr;
    if (!waitUntil([&] {
            return (sheet = shownOverlayContent(app.window, QStringLiteral("lineupPlayerPickSheet"))) != nullptr;
        })
        || !clickWhenShown(sheet, QStringLiteral("pickPlayer_") + id)) {
        return false;
    }
    return waitUntil([&] {
        for (const simulation::RealLaneAssignment& a : lineup->lanes()) {
            if (a.lane == lane) {
                return a.player.has_value() && a.player->id == id;
            }
        }
        return false;
    });
}

// From the lineup shown over three targets to the live race with the player on lane 1 and that lane's
// target linked; null when a step does not come up.
inline simulation::ChampionshipSimLiveScreen* startRunOnLineupWithShooterOnLane1(AppWindow& app,
    shell::Navigator* nav, simulation::ChampionshipSimLineupScreen* lineup, const QString& playerId)
{
    if (lineup == nullptr || !waitUntil([&] { return lineup->targets().size() == 3; }, 15000)
        || !clickWhenShown(lineup, QStringLiteral("lineupAddAll"))
        || !waitUntil([&] { return !lineup->players().isEmpty(); }) || !seatPlayer(app, lineup, 1, playerId)
        || !clickWhenShown(lineup, QStringLiteral("lineupStartMatch"))) {
        return nullptr;
    }
    auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
    if (live == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    if (!controller) {
        qWarning() << "the run started without the range's controller";
        return nullptr;
    }
    range::LaneManager& lanes = controller->lanes();
    return waitUntil([&] { return lanes.getLane(1)->targetIp.has_value(); }, 15000) ? live : nullptr;
}

// The rifle women's "arw_yog_q" lineup with a manual lane added and the player seated on lane 1.
inline simulation::ChampionshipSimLineupScreen* lineupWithShooterOnManualLane1(
    AppWindow& app, shell::Navigator* nav, const QString& playerId)
{
    auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
    if (lineup == nullptr || !clickWhenShown(lineup, QStringLiteral("lineupAddManual"))
        || !waitUntil([&] { return !lineup->players().isEmpty(); })
        || !seatPlayer(app, lineup, 1, playerId)) {
        return nullptr;
    }
    return lineup;
}

// From the start screen to the live race of the rifle women's "arw_yog_q" with the player on lane 1
// and that lane's target linked; null when a step does not come up. The lineup goes to lineupOut.
inline simulation::ChampionshipSimLiveScreen* startRunWithShooterOnLane1(AppWindow& app, shell::Navigator* nav,
    const QString& playerId, simulation::ChampionshipSimLineupScreen** lineupOut = nullptr)
{
    auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
    if (lineupOut != nullptr) {
        *lineupOut = lineup;
    }
    return startRunOnLineupWithShooterOnLane1(app, nav, lineup, playerId);
}

inline QString rowsWithStatus(const QString& database)
{
    return sqliteRead(database,
        QStringLiteral("SELECT group_concat(s, ',') FROM (SELECT DISTINCT json_extract(academy_state_json, "
                       "'$.operator_status') AS s FROM sessions ORDER BY s)"));
}

} // namespace tarvex::test

