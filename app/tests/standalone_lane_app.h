#pragma once

#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/mode_registration.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/ui/lane_finals_mode.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "solo/screen/solo_mode_engines.h"
#include "target/connection/display_target.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

namespace tarvex::test
{

// A shown child of the window by name, or null.
template <typename T> T* shownWindowChild(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// How the tablet reaches its target: the saved target on the LAN, or the target's own access point,
// whose address the tablet's settings put on the fake target's loopback network.
enum class LaneLink { savedOnLan, accessPoint };

// Saves the listening fake target as lane 5's, puts the lane display role in over the given mode
// views, runs the application and walks from the start screen to a lane display in Direct Mode
// whose target answers with no controller: the tablet runs alone and offers the Academy. Gives the
// lane's main screen, or null when a step did not come.
inline lane_display::DisplayMain* startStandaloneLane(AppWindow& app, FakeTarget& target,
    const lane_display::LaneModeViews& views, shell::AppRoot*& root, LaneLink link = LaneLink::savedOnLan)
{
    // No controller answers on this lane: the tablet's waits for one (3 s before it runs alone,
    // 5 s for the ping's answer) were most of every case's time and nothing the cases check. Through
    // the access point the product's own waits stay: the lane's auto-connect, a second after the
    // first connect, is what those cases check, and it comes only while the tablet still waits.
    std::optional<lane_display::DisplayServiceTiming> timing;
    if (link == LaneLink::savedOnLan) {
        timing.emplace();
        timing->controllerWaitMs = 300;
        timing->link.pongTimeoutMs = 500;
    }
    lane_display::registerLaneDisplayScreens(app.routes.roles, tarvex::test::registry(), views, timing);
    {
        PreferenceStore preferences;
        if (link == LaneLink::accessPoint) {
            preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("direct"));
            preferences.setString(QString::fromLatin1(target::display_target_keys::accessPoint), target.host());
        } else {
            preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
        }
        target::saveDisplayTarget(preferences, target.host(), QStringLiteral("LANE05"), 5, target.port());
        preferences.sync();
    }
    root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
    if (root == nullptr) {
        return nullptr;
    }
    shell::Navigator* nav = root->navigator();
    if (!waitUntil([&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    shell::RoleChooserScreen* roles = nullptr;
    if (!waitUntil([&] { return (roles = qobject_cast<shell::RoleChooserScreen*>(nav->top())) != nullptr; },
            10000)) {
        return nullptr;
    }
    QTest::mouseClick(roles->cardViews().at(1), Qt::LeftButton);
    lane_display::ConnectionModeCard* direct = nullptr;
    if (!waitUntil(
            [&] {
                return (direct = shownWindowChild<lane_display::ConnectionModeCard>(
                            app.window, QStringLiteral("directModeCard")))
                    != nullptr;
            },
            10000)) {
        return nullptr;
    }
    QTest::mouseClick(direct, Qt::LeftButton, {}, direct->rect().center());
    lane_display::DisplayMain* main = nullptr;
    if (!waitUntil(
            [&] { return (main = qobject_cast<lane_display::DisplayMain*>(nav->top())) != nullptr; }, 10000)
        || !waitUntil([&] { return target.hasClient(); }, 10000)) {
        return nullptr;
    }
    target.sendRaw("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
    const bool offered = waitUntil(
        [&] {
            return shownWindowChild<QPushButton>(app.window, QStringLiteral("standalone_open_academy"))
                != nullptr;
        },
        15000);
    return offered ? main : nullptr;
}

// Forgets what a lane run installed: the lane's setup, the historical starts, the services and the
// cloud backend, so the next case starts clean (the Academy hooks went with the run's mode views).
inline void resetStandaloneLane()
{
    tarvex::test::resetAppServices();
    shell::CloudBackend::resetForTests();
}

// A shooter's record as the lane's tests save it: PIN 4821, India.
inline players::Player laneShooterRecord(const QString& name, bool isMale, training::EventType event)
{
    players::Player shooter;
    shooter.name = name;
    shooter.isMale = isMale;
    shooter.pin = QStringLiteral("4821");
    shooter.country = QStringLiteral("IND");
    shooter.eventType = event;
    return shooter;
}

// Saves `shooter` in the players' store: the stored player, or none when the store refused it.
inline std::optional<players::Player> saveLaneShooter(const players::Player& shooter)
{
    return QCoro::waitFor(
        tarvex::test::registry().lookup<players::PlayerRepository>()->createPlayer(shooter));
}

// From a lane that offers the Academy: TX ACADEMY, `shooter` picked on the profile picker, and the
// Academy hub once it shows its athlete. Null when a step did not come.
inline academy::SoloAcademyScreen* openLaneAcademy(
    AppWindow& app, shell::Navigator& nav, const lane_display::PracticeShooter& shooter)
{
    QPushButton* open = shownWindowChild<QPushButton>(app.window, QStringLiteral("standalone_open_academy"));
    if (open == nullptr) {
        return nullptr;
    }
    open->click();
    lane_display::ProfilePickerScreen* picker = nullptr;
    if (!waitUntil(
            [&] { return (picker = qobject_cast<lane_display::ProfilePickerScreen*>(nav.top())) != nullptr; },
            10000)) {
        return nullptr;
    }
    picker->finish(shooter);
    academy::SoloAcademyScreen* hub = nullptr;
    if (!waitUntil([&] {
            hub = qobject_cast<academy::SoloAcademyScreen*>(nav.top());
            return hub != nullptr && hub->athlete().has_value();
        })) {
        return nullptr;
    }
    return hub;
}

// Taps the Academy card of `key` near its right edge, where its start arrow is; false when the hub
// shows no such card.
inline bool tapAcademyCard(QWidget& hub, const QString& key)
{
    QWidget* card = shownWindowChild<QWidget>(hub, QStringLiteral("solo_academy_card_") + key);
    if (card == nullptr) {
        return false;
    }
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 6, card->height() / 2));
    return true;
}

// A standalone lane whose solo modes run on the test's clock, with the shooter it saves, from the
// start screen to a mode's card in its Academy.
struct StandaloneLaneRun {
    StandaloneLaneRun() = default;
    // A window of that size, such as a desktop size the layout watch looks at.
    explicit StandaloneLaneRun(QSize size)
        : app(size)
    {
    }

    // The run's own mode views, handed to the lane display and to what `install` puts in; first, so
    // that it outlives the window.
    lane_display::LaneModeViews views;
    // What the Academy's and the lobbies' desktop pages are put into, as the application has it.
    players::PlayerPages pages;
    // What the modes bring to the solo screen, filled as the application fills its own.
    solo::SoloModeEngines engines;
    modes::ChallengeDesktopPresenters challengePresenters;
    shadow::ShadowDesktopPresenters shadowPresenters;
    field::FieldModePresenter fieldPresenter;
    historical::LaneHistoricalStarts laneStarts;
    // What the modes' lobbies, choosers and history pages find of each other.
    historical::ModeHistoryHooks history;
    TestHome appHome;
    AppWindow app { QSize(1280, 1600) };
    FakeTarget target;
    modes::test::ManualModeTimers timers;
    shell::AppRoot* root = nullptr;
    lane_display::DisplayMain* main = nullptr;
    shell::Navigator* nav = nullptr;
    std::optional<players::Player> shooter;

    // The fake target listening, the screens and solo modes of every lane run and then `install`'s,
    // and the walk to the lane that offers the Academy. False (with the step said) when one failed.
    bool openLane(const std::function<void()>& install)
    {
        if (!target.listen(0, QStringLiteral("127.0.0.1"))) {
            qWarning("lane open failed: the fake target does not listen");
            return false;
        }
        academy::registerAcademyScreens(tarvex::test::registry(), views, pages);
        modes::registerSoloModes(tarvex::test::registry(), engines, challengePresenters, timers);
        modes::installLaneFinalsMode(views, timers);
        modes::installAcademyModeLauncher(tarvex::test::registry(), views, laneStarts, history);
        historical::registerHistoricalScreens(tarvex::test::registry(), views, history, pages.home);
        install();
        main = startStandaloneLane(app, target, views, root);
        if (main == nullptr) {
            qWarning("lane open failed: no standalone lane offering the Academy");
            return false;
        }
        nav = root->navigator();
        return true;
    }

    // `record` saved as the shooter, the Academy opened for it (or for a guest), and the card of
    // `key` tapped. False (with the step said) when one failed.
    bool openAcademyCard(const players::Player& record, const QString& key, bool guest = false)
    {
        shooter = saveLaneShooter(record);
        if (!shooter) {
            qWarning("lane open failed: the shooter was not saved");
            return false;
        }
        academy::SoloAcademyScreen* hub = openLaneAcademy(app, *nav,
            guest ? lane_display::PracticeShooter(lane_display::GuestShooter {}) : lane_display::PracticeShooter(*shooter));
        if (hub == nullptr) {
            qWarning("lane open failed: no Academy hub with its athlete");
            return false;
        }
        if (!tapAcademyCard(*hub, key)) {
            qWarning("lane open failed: no %s card", qPrintable(key));
            return false;
        }
        return true;
    }
};

} // namespace tarvex::test
