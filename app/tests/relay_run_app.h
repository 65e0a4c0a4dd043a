/*
 * Runs the whole application inside the test process against fake lane targets on loopback
 * addresses, and gives the cases helpers to seed its database, walk its screens and read back the
 * result. The constructor registers the screens, starts the application, and only then brings up
 * the targets and registers a scan that knows their ports. A case then waits for started(), seeds
 * competition rows, opens the wizard and steps through to the dashboard. The helpers look up the
 * navigator's top screen or the open overlay afresh, so they act on whatever is showing at that
 * moment. The registry and the database belong to the process, not to the struct, so
 * endRelayRunApp() has to follow each case.
 */
#pragma once

#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "competition/competition_records.h"
#include "competition/publishing/firebase_push_service.h"
#include "range/relay_run/ui/comp_setup_screen.h"
#include "range/relay_run/ui/relay_results_screen.h"
#include "range/relay_run/ui/relay_run_registration.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/end_relay_dialog.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include <QComboBox>
#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <list>

namespace tarvex::relayrun
{

using namespace tarvex::shell;
namespace comp = tarvex::competition;

// The application started in a temporary home with the range and competition screens, the
// lane targets "LANE 1", "LANE 2", ... on 127.0.0.2, .3, ... in Black Box mode, and the
// application's scan pointed at them.
struct RelayRunApp {
    // What the application's start hands the desk screens; it outlives the window.
    tarvex::test::DeskRegisters desk;
    tarvex::test::AppWindow app;
    // A list, because target() hands out references and adding a further lane to a std::list never
    // moves the lanes already in it.
    std::list<tarvex::test::FakeTarget> targets;
    // The constructor registers this same object as the application's SystemActions, so a case can
    // inspect through this member what the application asked of it.
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    // Null until runApplication returns. started() tests for null, while nav() and everything
    // built on it use the pointer directly.
    AppRoot* root = nullptr;
    // The competition, event and players are filled by seedCompetition() and stay empty until
    // then, also after Start::restart. addGroup() and addRelay() build on them.
    comp::Competition competition;
    comp::CompEvent event;
    // In bib order from index 0, so bib 5 is players.at(4).
    QList<comp::CompPlayer> players;

    // The wizard offers the drive backup before the dashboard; like an operator without a drive the
    // cases decline it, unless a case turns this off to answer the offer itself.
    bool declineUsbOffer = true;
    // Declared last and so destroyed first: no tick can reach the window or the flag after they
    // are gone.
    QTimer usbOfferAnswer;

    // A restart keeps what the database holds, as the machine coming back after a kill does.
    enum class Start { cleanCompetitions, restart };

    // moreScreens puts further role screens in before the application starts.
    explicit RelayRunApp(int targetCount, Start start = Start::cleanCompetitions,
        const std::function<void(tarvex::shell::RoleScreens&)>& moreScreens = {})
    {
        // Polled every 20 ms, since the offer may come up during any of the waits. Ticks arrive
        // only while events are processed.
        usbOfferAnswer.setInterval(20);
        QObject::connect(&usbOfferAnswer, &QTimer::timeout, &usbOfferAnswer, [this] {
            // The flag is read on each tick, so a case can still turn it off after construction,
            // as long as the offer is not yet showing.
            if (declineUsbOffer && dialog(QStringLiteral("usbPromptDialog")) != nullptr) {
                clickInDialog(QStringLiteral("usbPromptDialog"), QStringLiteral("skipButton"));
            }
        });
        usbOfferAnswer.start();
        // All screens are registered before runApplication, which is handed app.routes with the
        // role screens already in it.
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), desk.dashboard);
        tarvex::range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        tarvex::range::contest::registerSchedulingScreens(
            tarvex::test::registry(), desk.competition, desk.dashboard);
        tarvex::range::contest::registerRelayRunScreens(
            app.routes.roles, tarvex::test::registry(), desk.competition, desk.dashboard);
        // An empty std::function tests false here; calling one would throw std::bad_function_call.
        if (moreScreens) {
            moreScreens(app.routes.roles);
        }
        // The start is a coroutine; waitFor runs an event loop until it has finished, so timers
        // already fire during it.
        root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        quint16 discoveryPort = 0;
        quint16 probePort = 0;
        for (int lane = 1; lane <= targetCount; ++lane) {
            const QString host = QStringLiteral("127.0.0.%1").arg(lane + 1);
            tarvex::test::FakeTarget& target = targets.emplace_back();
            Json echo = tarvex::test::FakeTarget::defaultEchoReply();
            echo["NAME"] = QStringLiteral("LANE %1").arg(lane).toStdString();
            // The reply and the modes are set before the target listens, so even the first probe
            // meets a fully configured lane.
            target.setEchoReply(echo);
            target.setLockMode(tarvex::test::FakeTarget::LockMode::grant);
            target.setBlackBoxMode();
            target.listen(probePort, host);
            probePort = target.port();
            target.listenForDiscovery(discoveryPort, host);
            discoveryPort = target.discoveryPort();
        }
        // Possible only after the loop, when the ports are known. Both variables then hold the
        // last lane's ports, which are those of every lane; with no targets they are still zero.
        tarvex::test::registry().registerInstance<target::NetworkScan>(
            std::make_shared<target::NetworkScan>(tarvex::test::registry().lookup<tarvex::target::SavedDeviceRepo>().get(), discoveryPort,
                probePort, target::test::scaledScanTiming()));
        tarvex::test::registry().registerInstance<SystemActions>(actions);
        // The process keeps one database: each case starts without the competitions of the one before.
        if (start == Start::restart) {
            // The rows of the earlier run stay, but the members competition, event and players are
            // empty, so a case has to take its ids from the database or from the earlier run.
            return;
        }
        // Ordered from the referring tables to the ones they refer to: assignments go before
        // relays, relays before groups, and competitions last. With foreign keys enforced, the
        // opposite order would be refused.
        for (const char* table : { "comp_shots", "player_assignments", "relays", "relay_groups",
                 "comp_registrations", "comp_players", "comp_events", "competitions" }) {
            // A table name cannot be a bound parameter in SQL, so it is joined into the text; the
            // names come only from the fixed list above.
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        }
    }

    Navigator* nav() const { return root->navigator(); }
    storage::Database& db()
    {
        return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    }
    QString databasePath() const
    {
        return tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
    }
    // Reads the database file by its path and not through the application's own connection, so
    // only committed rows are seen.
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(databasePath(), query); }
    // Lanes count from 1, so target(1) is the first element. The lane must lie between 1 and the
    // targetCount given to the constructor, as nothing checks the step through the list.
    tarvex::test::FakeTarget& target(int lane)
    {
        auto it = targets.begin();
        std::advance(it, lane - 1);
        return *it;
    }

    bool started() const
    {
        // The null test comes first because the wait goes through nav(). Call this before any
        // helper that looks at the top screen.
        return root != nullptr
            && tarvex::test::waitUntil(
                [this] { return qobject_cast<ModeSelectionScreen*>(nav()->top()) != nullptr; }, 15000);
    }

    // A competition with one 10 m air rifle match of 60 shots and players with bibs 1, 2, ...
    void seedCompetition(int playerCount)
    {
        competition = comp::newCompetition(QStringLiteral("Winter Cup"), QDateTime::currentDateTime());
        competition.venue = QStringLiteral("North Hall");
        db().insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        event = comp::newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db().insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        for (int i = 1; i <= playerCount; ++i) {
            // The number is padded to two digits, \"Shooter 01\" to \"Shooter 12\", so that
            // sorting by name gives the same order as sorting by bib up to 99.
            comp::CompPlayer player = comp::newCompPlayer(
                competition.id, QStringLiteral("Shooter %1").arg(i, 2, 10, QLatin1Char('0')));
            player.bibNumber = i;
            db().insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
            // Each player is also entered for the one event. The row carries the ids of the
            // competition, the event and the player, which are all stored by now.
            db().insert(QStringLiteral("comp_registrations"),
                comp::registrationToMap(comp::CompRegistration {
                    std::nullopt, competition.id, event.id, player.id, QDateTime::currentDateTime() }));
            players.append(player);
        }
    }

    comp::RelayGroup addGroup(bool combined = false)
    {
        // Takes the id of the seeded competition, so seedCompetition() has to run first. The group
        // is not kept in a member; the caller passes it on to addRelay().
        comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        group.isCombined = combined;
        db().insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        return group;
    }

    // A relay of the group with players[first..] on lanes 1, 2, ...
    comp::Relay addRelay(const comp::RelayGroup& group, int number, int targetCount, QList<int> lanes,
        int first, comp::RelayStatus status = comp::RelayStatus::pending)
    {
        comp::Relay relay = comp::newRelay(group.id, number);
        // Stored independently of the lanes: a relay with targetCount 4 and lanes { 1, 3 } has two
        // lanes without a player.
        relay.targetCount = targetCount;
        relay.status = status;
        db().insert(QStringLiteral("relays"), comp::relayToMap(relay));
        for (int lane : lanes) {
            comp::Assignment assignment;
            assignment.relayId = relay.id;
            // One player is taken for each lane in the order of the list. With first = 4 and lanes
            // { 1, 2, 3, 4 } these are players 4 to 7, bibs 5 to 8. The players list must reach
            // that far, as at() asserts on an index outside it.
            assignment.playerId = players.at(first++).id;
            assignment.laneNumber = lane;
            // Only an active relay has its players shooting; with any other status, a finished one
            // included, they are stored as assigned.
            assignment.status = status == comp::RelayStatus::active ? comp::AssignmentStatus::shooting
                                                                    : comp::AssignmentStatus::assigned;
            db().insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
        }
        return relay;
    }

    // COMPETITION MODE of the range-use chooser.
    tarvex::range::contest::CompSetupScreen* openWizard()
    {
        nav()->replace(new RangeUseChooser);
        RangeUseChooser* chooser = nullptr;
        if (!tarvex::test::waitUntil(
                [&] { return (chooser = qobject_cast<RangeUseChooser*>(nav()->top())) != nullptr; })) {
            return nullptr;
        }
        // The card is chosen by position, so index 1 has to remain the competition card.
        chooser->cards().at(1)->activate();
        tarvex::range::contest::CompSetupScreen* wizard = nullptr;
        // The result of the wait is not needed: each poll assigns the cast, so the pointer is null
        // after a timeout.
        tarvex::test::waitUntil(
            [&] { return (wizard = qobject_cast<tarvex::range::contest::CompSetupScreen*>(nav()->top())) != nullptr; });
        return wizard;
    }

    shell::ModalOverlay* overlay() { return tarvex::test::openOverlay(app.window); }
    QWidget* dialog(const QString& name)
    {
        shell::ModalOverlay* open = overlay();
        // Null when no overlay is open, when it has no content, or when another dialog is showing,
        // so callers can treat all three as \"not there\".
        return open && open->content() && open->content()->objectName() == name ? open->content() : nullptr;
    }
    bool waitForDialog(const QString& name, int timeoutMs = 10000)
    {
        return tarvex::test::waitUntil([&] { return dialog(name) != nullptr; }, timeoutMs);
    }
    QStringList dialogTexts(const QString& name, const QString& labelName)
    {
        // An empty list can mean that the dialog is closed or that it has no label of that name.
        QStringList texts;
        if (QWidget* content = dialog(name)) {
            for (QLabel* label : content->findChildren<QLabel*>(labelName)) {
                texts.append(label->text());
            }
        }
        return texts;
    }
    bool clickInDialog(const QString& name, const QString& buttonName)
    {
        // Does not wait, so call waitForDialog() first. True means that the click was sent; a
        // disabled button ignores it.
        QWidget* content = dialog(name);
        QPushButton* button = content ? content->findChild<QPushButton*>(buttonName) : nullptr;
        if (button == nullptr) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    bool clickTextInDialog(const QString& name, const QString& text)
    {
        QWidget* content = dialog(name);
        if (content == nullptr) {
            return false;
        }
        // For buttons told apart by their caption: the text must match exactly, and the first
        // match is clicked. Like clickInDialog(), this does not wait.
        for (QPushButton* button : content->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // The first visible, enabled widget of that name on the top screen.
    template <typename W = QWidget> W* find(const QString& name)
    {
        for (W* widget : nav()->top()->findChildren<W*>(name)) {
            // Hidden widgets of the same name are passed over. A disabled one is still returned,
            // which is why click() tests isEnabled() itself.
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    bool click(const QString& name, int timeoutMs = 10000)
    {
        QWidget* widget = nullptr;
        if (!tarvex::test::waitUntil(
                [&] {
                    // Looked up again on each poll, because the screen may change or rebuild its
                    // widgets during the wait and an earlier pointer could be stale.
                    widget = find(name);
                    return widget != nullptr && widget->isEnabled();
                },
                timeoutMs)) {
            return false;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
        return true;
    }
    QString textOf(const QString& name)
    {
        // Labels are tried before buttons. The result is empty both for a missing widget and for
        // one without text.
        if (auto* label = find<QLabel>(name)) {
            return label->text();
        }
        if (auto* button = find<QPushButton>(name)) {
            return button->text();
        }
        return {};
    }
    QString dump()
    {
        // Two dumps can be compared to show that a step left these tables unchanged. The text is
        // empty when sqlite3 cannot be started, and two empty dumps compare equal.
        QProcess sqlite;
        // The competition's tables: connecting targets writes elsewhere.
        sqlite.start(QStringLiteral("sqlite3"),
            { databasePath(),
                QStringLiteral(".dump relays player_assignments comp_shots relay_groups comp_players") });
        sqlite.waitForFinished(10000);
        return QString::fromUtf8(sqlite.readAllStandardOutput());
    }
    QString snack() { return SnackBarMessenger::of(nav()->top())->currentText(); }
    bool waitForSnack(const QString& text, int timeoutMs = 10000)
    {
        // Compares the whole text. A message that appears and is replaced between two polls is not
        // noticed.
        return tarvex::test::waitUntil([&] { return snack() == text; }, timeoutMs);
    }

    // Steps 1 to 3: the competition, the group, every listed target connected, CONTINUE.
    bool connectAllAndContinue(tarvex::range::contest::CompSetupScreen* wizard, int targetCount)
    {
        // The rows arrive one by one as the scan finds targets. Waiting for the exact number keeps
        // \"select all\" from being pressed while some are still to come.
        if (!tarvex::test::waitUntil([&] { return targetRows() == targetCount; }, 15000)) {
            return false;
        }
        if (!click(QStringLiteral("selectAllButton")) || !click(QStringLiteral("connectButton"))) {
            return false;
        }
        // Connecting goes on after the click, so the wizard's own state is watched until it counts
        // every target; only then is CONTINUE pressed.
        if (!tarvex::test::waitUntil(
                [&] { return wizard->flow().state().connectedTargets.size() == targetCount; }, 15000)) {
            return false;
        }
        return click(QStringLiteral("continueButton"));
    }
    int targetRows()
    {
        int rows = 0;
        // Only visible rows count, so rows that are kept but hidden do not disturb the comparison
        // with the expected number.
        for (QWidget* row : nav()->top()->findChildren<QWidget*>(QStringLiteral("targetRow"))) {
            rows += row->isVisible() ? 1 : 0;
        }
        return rows;
    }
    bool chooseCompetitionAndGroup()
    {
        // Each click waits for its own widget, so the group card may appear only after the
        // competition card was pressed. The second is not tried if the first fails.
        return click(QStringLiteral("competitionCard")) && click(QStringLiteral("relayGroupCard"));
    }
    // Step 2's relay list: the relay opened, then its Start.
    bool chooseRelay(int number)
    {
        QWidget* card = nullptr;
        if (!tarvex::test::waitUntil([&] {
                for (QWidget* one : nav()->top()->findChildren<QWidget*>(QStringLiteral("relayCard"))) {
                    // All relay cards share one object name; the relayNumber property tells them
                    // apart.
                    if (one->isVisible() && one->property("relayNumber").toInt() == number) {
                        card = one;
                    }
                }
                return card != nullptr;
            })) {
            return false;
        }
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
        QPushButton* start = nullptr;
        if (!tarvex::test::waitUntil([&] {
                start = find<QPushButton>(QStringLiteral("startRelayButton"));
                // The number in the caption shows that the button belongs to the relay just
                // opened. Matching the end also keeps relay 1 apart from relay 11, as \"Relay 11\"
                // does not end with \"Relay 1\".
                return start != nullptr && start->text().endsWith(QStringLiteral("Relay %1").arg(number));
            })) {
            return false;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        return true;
    }
    bool pressRelayBar(range::RangeDashboardScreen* dashboard, const QString& name)
    {
        range::RelayControlBar* bar = dashboard->relayControlBar();
        // Waits until the bar reports the button active, since a click sent earlier would have no
        // effect.
        if (bar == nullptr || !tarvex::test::waitUntil([&] { return bar->isButtonActive(name); }, 10000)) {
            return false;
        }
        QTest::mouseClick(bar->button(name), Qt::LeftButton);
        return true;
    }
    int received(int lane, const QString& key)
    {
        return static_cast<int>(target(lane).receivedCommands(key).size());
    }

    // The seeded competition chosen in a new wizard, its targets connected and its relays made by the
    // wizard: the wizard at the review with its start button, or null.
    tarvex::range::contest::CompSetupScreen* createRelaysInWizard(int targetCount)
    {
        // Needs a seeded competition with a group that has no relays yet, because the path runs
        // through noRelaysDialog. The chain stops at the first step that does not come up, and
        // each step relies on the screen left by the one before.
        tarvex::range::contest::CompSetupScreen* wizard = openWizard();
        if (wizard == nullptr
            || !tarvex::test::waitUntil([&] { return find(QStringLiteral("competitionCard")) != nullptr; })
            || !chooseCompetitionAndGroup()
            || !tarvex::test::waitUntil([&] { return wizard->flow().state().currentStep == 2; })
            || !connectAllAndContinue(wizard, targetCount) || !waitForDialog(QStringLiteral("noRelaysDialog"))
            || !clickInDialog(QStringLiteral("noRelaysDialog"), QStringLiteral("choice_create"))
            || !tarvex::test::waitUntil([&] { return find(QStringLiteral("startButton")) != nullptr; })) {
            return nullptr;
        }
        return wizard;
    }

    // The review's start pressed with no lane display connected and loaded anyway: the dashboard, or null.
    range::RangeDashboardScreen* loadAnyway()
    {
        // Expects the missing-display dialog to come up. If the wizard starts without asking, the
        // wait for the dialog runs out and the result is null.
        if (!click(QStringLiteral("startButton")) || !waitForDialog(QStringLiteral("missingPrimaryDialog"))
            || !clickTextInDialog(QStringLiteral("missingPrimaryDialog"), QStringLiteral("Load Anyway"))) {
            return nullptr;
        }
        range::RangeDashboardScreen* dashboard = nullptr;
        tarvex::test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav()->top())) != nullptr; },
            15000);
        return dashboard;
    }

    // Relays 1 to 3 of four lanes each for twelve players; the wizard at relay <number>'s review.
    tarvex::range::contest::CompSetupScreen* reviewRelay(
        int number, QList<comp::Relay>& relays, const std::function<void()>& beforeList = {})
    {
        seedCompetition(12);
        const comp::RelayGroup group = addGroup();
        for (int i = 0; i < 3; ++i) {
            // i * 4 gives each relay its own four players: relay 1 takes bibs 1 to 4, relay 2 bibs
            // 5 to 8 and relay 3 bibs 9 to 12. The relays are appended for the caller even if a
            // later step fails.
            relays.append(addRelay(group, i + 1, 4, { 1, 2, 3, 4 }, i * 4));
        }
        tarvex::range::contest::CompSetupScreen* wizard = openWizard();
        if (wizard == nullptr
            || !tarvex::test::waitUntil([&] { return find(QStringLiteral("competitionCard")) != nullptr; })) {
            return nullptr;
        }
        // Runs with the competition card showing but not yet pressed, so changes to the stored
        // relays are in place before their list is opened.
        if (beforeList) {
            beforeList();
        }
        // The relay is picked straight from the list, without a click on the group card. The
        // application must have been constructed with four targets, or the wait for four rows runs
        // out.
        if (!click(QStringLiteral("competitionCard")) || !chooseRelay(number)
            || !connectAllAndContinue(wizard, 4)
            || !tarvex::test::waitUntil([&] { return find(QStringLiteral("startButton")) != nullptr; })) {
            return nullptr;
        }
        return wizard;
    }
};

// After each case: competition mode left, the slots and the registry emptied.
inline void endRelayRunApp()
{
    // Has to come first and be waited for, because it works through the registry that
    // resetAppServices() then empties.
    QCoro::waitFor(range::leaveCompetitionMode(tarvex::test::registry()));
    tarvex::test::resetAppServices();
    CloudBackend::resetForTests();
}

} // namespace tarvex::relayrun
