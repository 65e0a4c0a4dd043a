#include "app_main.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/simulation_clock.h"
#include "modes/range_simulation/ui/championship_sim_lineup_screen.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/championship_sim_setup_screen.h"
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "modes/range_simulation/ui/simulation_tick_slot.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/scoreboard.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "range/registry/range_registry.h"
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
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/log_capture.h"
#include "range/controller/target_links.h"
#include "shell/ui/modal_overlay.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <list>

#include "tests/support/test_runner.h"

using namespace tarvex;

namespace
{

// Three granting targets "LANE 1" to "LANE 3" on 127.0.0.2 to 127.0.0.4, found by the app's scan.
struct SimulationTargets {
    std::list<test::FakeTarget> targets;

    SimulationTargets()
    {
        quint16 discoveryPort = 0;
        quint16 probePort = 0;
        for (int lane = 1; lane <= 3; ++lane) {
            test::FakeTarget& target = targets.emplace_back();
            Json echo = test::FakeTarget::defaultEchoReply();
            echo["NAME"] = QStringLiteral("LANE %1").arg(lane).toStdString();
            target.setEchoReply(echo);
            target.setLockMode(test::FakeTarget::LockMode::grant);
            const QString host = QStringLiteral("127.0.0.%1").arg(lane + 1);
            target.listen(probePort, host);
            probePort = target.port();
            target.listenForDiscovery(discoveryPort, host);
            discoveryPort = target.discoveryPort();
        }
        shell::ServiceLocator::instance().registerInstance<target::NetworkScan>(
            std::make_shared<target::NetworkScan>(&target::SavedDeviceRepo::instance(), discoveryPort, probePort,
                target::test::scaledScanTiming()));
    }

    test::FakeTarget& lane(int number) { return *std::next(targets.begin(), number - 1); }
};

QPushButton* pushButton(QWidget* root, const QString& name)
{
    return root != nullptr ? root->findChild<QPushButton*>(name) : nullptr;
}

bool clickWhenShown(QWidget* root, const QString& name)
{
    QPushButton* button = nullptr;
    if (!test::waitUntil([&] { return (button = pushButton(root, name)) != nullptr && button->isVisible() && button->isEnabled(); })) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QString text(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}

bool phaseSent(test::FakeTarget& target, const QString& phase)
{
    for (const QString& line : target.receivedLines()) {
        if (line.contains(QStringLiteral("PHASE_CHANGE")) && line.contains(phase)) {
            return true;
        }
    }
    return false;
}

} // namespace

class TstRangeSimulationFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        simulation::simulationTickSlot() = std::make_shared<simulation::QtSimTickSource>();
        shell::roleScreens().controllerSetup = {};
        shell::roleScreens().rangeDashboard = {};
        shell::roleScreens().championshipSimulationChooser = {};
        shell::ServiceLocator::instance().reset();
        shell::CloudBackend::resetForTests();
    }

    void aChampionshipSimulationRacesTheGhostFieldOnTheRange()
    {
        using namespace tarvex::shell;
        test::TestHome home;
        test::AppWindow app;
        auto ticks = std::make_shared<simulation::ManualSimTickSource>();
        simulation::simulationTickSlot() = ticks;
        range::registerRangeLaneScreens();
        simulation::registerRangeSimulationScreens();
        AppRoot* root = QCoro::waitFor(runApplication(app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        SimulationTargets fakes;
        auto players = ServiceLocator::instance().lookup<players::PlayerRepository>();
        QStringList ids;
        for (const char* name : { "Ada Quill", "Bea Marsh", "Cal Vent" }) {
            players::Player player;
            player.name = QString::fromLatin1(name);
            player.pin = QStringLiteral("1234");
            const std::optional<players::Player> created = QCoro::waitFor(players->createPlayer(player));
            QVERIFY(created.has_value());
            ids.append(created->id);
        }

        // Range operations → RANGE CONTROLLER → range type → PIN → TX ACADEMY.
        QVERIFY(test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }));
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
        auto* rangeType = qobject_cast<range::RangeTypeScreen*>(nav->top());
        QVERIFY(rangeType != nullptr);
        QTest::mouseClick(rangeType->cards().first(), Qt::LeftButton);
        QTest::mouseClick(rangeType->continueButton(), Qt::LeftButton);
        range::ControllerPinSetupDialog* pin = nullptr;
        QVERIFY(test::waitUntil([&] {
            pin = app.window.findChild<range::ControllerPinSetupDialog*>();
            return pin != nullptr && pin->isVisible();
        }));
        QTest::keyClicks(pin->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
        QTest::keyClicks(pin->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
        QTest::mouseClick(pin->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));
        static_cast<RangeUseChooser*>(nav->top())->cards().at(2)->activate();
        QVERIFY(test::waitUntil([&] { return qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()); }));

        // CHAMPIONSHIP SIMULATION → Women → Rifle: the sample's rifle women qualifications, newest first.
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardChampionship")));
        auto* setup = qobject_cast<simulation::ChampionshipSimSetupScreen*>(nav->top());
        QVERIFY(setup != nullptr);
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Rifle")));
        QCOMPARE(setup->title(), QStringLiteral("Championship Simulation — Choose competition"));
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine")) == QStringLiteral("5 competitions available — most-recent first");
        }));
        QStringList order;
        for (QPushButton* row : setup->findChildren<QPushButton*>()) {
            if (row->objectName().startsWith(QStringLiteral("simCompetitionRow_"))) {
                order.append(row->objectName().mid(18));
            }
        }
        QCOMPARE(order, (QStringList { "arw_wc_q", "arw_og_q", "arw_yog_q", "arw_mc_q", "arw_ec_q" }));
        // Upper-case accented search text finds the plain letters.
        auto* search = setup->findChild<QLineEdit*>(QStringLiteral("academy_filter_search"));
        QTest::keyClicks(search, QStringLiteral("CAFÉ"));
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine")) == QStringLiteral("1 of 5 competitions — most-recent first");
        }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_search_clear")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_olympic")));
        QVERIFY(test::waitUntil([&] { return text(setup, QStringLiteral("simCountLine")).startsWith(QStringLiteral("2 of 5")); }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_junior")));
        QVERIFY(test::waitUntil([&] { return text(setup, QStringLiteral("simCountLine")).startsWith(QStringLiteral("1 of 5")); }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_junior")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_olympic")));

        // The lineup: three target chips, ADD ALL gives lanes 1 to 3, a manual lane 4, three players.
        QVERIFY(clickWhenShown(setup, QStringLiteral("simCompetitionRow_arw_wc_q")));
        auto* lineup = qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        QVERIFY(test::waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddManual")));
        QList<int> lanes;
        for (const simulation::RealLaneAssignment& assignment : lineup->lanes()) {
            lanes.append(assignment.lane);
        }
        QCOMPARE(lanes, (QList<int> { 1, 2, 3, 4 }));
        QVERIFY(test::waitUntil([&] { return lineup->players().size() >= 3; }));
        const QList<QPair<int, QString>> seats { { 1, ids[0] }, { 2, ids[1] }, { 4, ids[2] } };
        for (const auto& seat : seats) {
            const int lane = seat.first;
            const QString id = seat.second;
            QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupPlayer_%1").arg(lane)));
            QWidget* sheet = nullptr;
            QVERIFY(test::waitUntil([&] { return (sheet = test::shownOverlayContent(app.window, QStringLiteral("lineupPlayerPickSheet"))) != nullptr; }));
            QVERIFY(clickWhenShown(sheet, QStringLiteral("pickPlayer_") + id));
            QVERIFY(test::waitUntil([&] {
                for (const simulation::RealLaneAssignment& a : lineup->lanes()) {
                    if (a.lane == lane) {
                        return a.player.has_value() && a.player->id == id;
                    }
                }
                return false;
            }));
        }
        const int fieldSize = static_cast<int>(lineup->field().size());
        QVERIFY(fieldSize >= 40);

        // Start Match: ghost lanes from 5, each with its badge, and the run's caption on the scoreboard.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QCOMPARE(live->bridge().ghostLanes().first(), 5);
        QCOMPARE(live->bridge().ghostLanes().size(), fieldSize);
        QVERIFY(live->findChild<QLabel*>(QStringLiteral("simGhostBadge_5")) != nullptr);
        QVERIFY(live->findChild<QLabel*>(QStringLiteral("simGhostBadge_4")) == nullptr);
        range::LaneManager& laneManager = range::runningControllerService()->lanes();
        QVERIFY(laneManager.getLane(5)->shooter->id.startsWith(QStringLiteral("ghost_arw_wc_q_")));
        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();

        // Sighters: the sighting phase goes to targets 1 and 2 (the manual lane has none); no row yet.
        QVERIFY(test::waitUntil([&] { return laneManager.getLane(1)->targetIp.has_value(); }, 15000));
        QVERIFY(test::waitUntil([&] { return laneManager.getLane(2)->targetIp.has_value(); }, 15000));
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(1), QStringLiteral("sighting")); }));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(2), QStringLiteral("sighting")); }));
        QVERIFY(!phaseSent(fakes.lane(3), QStringLiteral("sighting")));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("0"));

        // Skip → match: three rows of one group, then the ghosts fire by their times.
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(1), QStringLiteral("match")); }));
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%' AND "
                                                             "isSimulation = 1 AND simSourceRef = 'arw_wc_q'"))
                == QStringLiteral("3");
        }));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        const int ghostShotsAtStart = static_cast<int>(laneManager.getLane(5)->matchShots.size());
        ticks->advance(600000);
        QVERIFY(static_cast<int>(laneManager.getLane(5)->matchShots.size()) > ghostShotsAtStart);
        QCOMPARE(live->clock().elapsedMs(), qint64(600000));
        ticks->advance(30000);
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database, QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                                             "'$.operator_status') FROM sessions"))
                == QStringLiteral("running");
        }));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                                           "'$.virtual_lane_start') FROM sessions")),
            QStringLiteral("5"));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                                           "'$.ghost_count') FROM sessions")),
            QString::number(fieldSize));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT group_concat(key, ',') FROM json_each((SELECT "
                                                           "academy_state_json FROM sessions LIMIT 1))")),
            QStringLiteral("version,group_id,event_id,elapsed_ms,phase,is_paused,match_ended,reached_natural_end,"
                           "operator_status,real_player_lane_assignments,real_player_session_ids,virtual_lane_start,"
                           "ghost_count,snapshot_taken_at"));

        // The lanes' Motor and Brightness open the range's motor and LED dialogs for the linked lanes.
        QVERIFY(clickWhenShown(live, QStringLiteral("simMotorButton")));
        QWidget* motor = nullptr;
        QVERIFY(test::waitUntil([&] { return (motor = test::shownOverlayContent(app.window, QStringLiteral("motorDialog"))) != nullptr; }));
        test::overlayHolding(motor)->dismiss();
        QVERIFY(test::waitUntil([&] { return test::shownOverlayContent(app.window, QStringLiteral("motorDialog")) == nullptr; }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simBrightnessButton")));
        QWidget* led = nullptr;
        QVERIFY(test::waitUntil([&] { return (led = test::shownOverlayContent(app.window, QStringLiteral("rangeLedDialog"))) != nullptr; }));
        test::overlayHolding(led)->dismiss();
        QVERIFY(test::waitUntil([&] { return test::shownOverlayContent(app.window, QStringLiteral("rangeLedDialog")) == nullptr; }));

        // Pause freezes the replayed time.
        QVERIFY(clickWhenShown(live, QStringLiteral("simPauseResume")));
        ticks->advance(60000);
        QCOMPARE(live->clock().elapsedMs(), qint64(630000));
        // A target linked to a ghost lane's number: its shot is dropped, never the ghost's.
        {
            test::LogCapture log;
            const int ghostShots = static_cast<int>(laneManager.getLane(6)->matchShots.size());
            target::DiscoveredDevice third;
            third.ip = QStringLiteral("127.0.0.4");
            third.port = fakes.lane(3).port();
            third.name = QStringLiteral("LANE 3");
            QVERIFY(QCoro::waitFor(range::runningControllerService()->links().registerTargetSocket(third, 6)));
            fakes.lane(3).sendShot(1.0, 1.0);
            QVERIFY(test::waitUntil([&] {
                return log.contains(QStringLiteral("Dropped a target shot for lane 6: the lane replays a simulated shooter"));
            }));
            QCOMPARE(static_cast<int>(laneManager.getLane(6)->matchShots.size()), ghostShots);
        }
        QVERIFY(clickWhenShown(live, QStringLiteral("simPauseResume")));

        // End Match names the ghosts still firing and stores "abandoned".
        QVERIFY(clickWhenShown(live, QStringLiteral("simEndMatch")));
        QVERIFY(test::waitUntil([&] { return live->findChild<QWidget*>(QStringLiteral("simEndMatchDialog")) != nullptr; }));
        QVERIFY(text(live, QStringLiteral("simEndMatchDialogText"))
                    .contains(QStringLiteral("— %1 ghosts on series.").arg(live->bridge().ghostsOnSeries())));
        QVERIFY(clickWhenShown(live, QStringLiteral("simEndMatchDialog_EndMatch")));
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database, QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                                             "'$.operator_status') FROM sessions"))
                == QStringLiteral("abandoned");
        }));

        // Leaving removes every simulation lane and keeps the linked targets as idle lanes.
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(test::waitUntil([&] { return qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top()) != nullptr; }));
        QVERIFY(test::waitUntil([&] { return !laneManager.hasLane(5); }));
        QCOMPARE(laneManager.laneNumbers(), (QList<int> { 1, 2 }));
        QVERIFY(!laneManager.getLane(1)->shooter);
        QVERIFY(laneManager.getLane(1)->connected);
        // No snapshot lands after the screen has closed.
        const QString lastUpdate = test::sqliteRead(database, QStringLiteral("SELECT MAX(updatedAt) FROM sessions"));
        ticks->advance(90000);
        QTest::qWait(50);
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT MAX(updatedAt) FROM sessions")), lastUpdate);
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationFromStart)
#include "tst_range_simulation_from_start.moc"
