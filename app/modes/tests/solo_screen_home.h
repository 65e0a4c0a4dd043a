#pragma once

#include "audio/announcement_service.h"
#include "modes/mode_registration.h"
#include "modes/tests/manual_mode_timers.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "recording_speech_engine.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/match_mode_card.h"
#include "shell/ui/match_mode_card_panel.h"
#include "shell/ui/match_selector_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/database_helper.h"
#include "target/connection_handler.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace tarvex::modes::test
{

inline QString finalsTourDismissed()
{
    shell::TrainingPreferencesBlob blob = shell::trainingPreferencesBlobCodec().defaultEnvelope();
    shell::TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = true;
    blob.training = prefs;
    return shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
}

inline shell::ModalOverlay* openFinalsDialog(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

// The registered solo screen on a fresh home, its target a fake one on loopback, the final's
// clock in the test's hand.
struct SoloScreenHome {
    tarvex::test::TestHome home;
    tarvex::test::FakeTarget target;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);
    std::shared_ptr<training::SessionStore> sessions = std::make_shared<training::SessionStore>(helper);
    ManualModeTimers timers;
    players::Player player;
    QWidget window;
    shell::Navigator* nav = nullptr;
    shell::ManualTicker ticker;
    int fired = 0;
    // Where the next shot lands, mm from the centre.
    double nextX = 1.0;

    explicit SoloScreenHome(training::EventType event = training::EventType::airRifle10m)
    {
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        {
            PreferenceStore preferences;
            preferences.setString(QStringLiteral("connection_ip_address"), target.host());
            preferences.setInt(QStringLiteral("connection_port"), target.port());
        }
        shell::ServiceLocator& locator = shell::ServiceLocator::instance();
        locator.registerInstance<players::PlayerRepository>(players);
        locator.registerInstance<training::SessionStore>(sessions);
        locator.registerInstance<audio::AnnouncementService>(std::make_shared<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>()));
        solo::registerSoloScreen();
        modes::registerSoloModes(timers);
        player.id = QStringLiteral("p-final");
        player.name = QStringLiteral("Ines Vale");
        player.pin = QStringLiteral("1234");
        player.eventType = event;
        player.trainingPreferences = finalsTourDismissed();
        bool stored = false;
        QCoro::connect(
            players->insertPlayerRow(player), &window, [&stored](const QString&) { stored = true; });
        if (!tarvex::test::waitUntil([&] { return stored; })) {
            throw std::runtime_error("the player was not stored");
        }
        window.resize(1280, 800);
        nav = new shell::Navigator(&window);
        nav->resize(window.size());
        window.show();
    }

    ~SoloScreenHome()
    {
        while (nav->depth() > 1) {
            nav->pop();
        }
        tarvex::test::spinFor(50);
        modes::unregisterSoloModes();
        shell::setSoloScreenFactory({});
        shell::ServiceLocator::instance().reset();
    }

    // The final's card, its dialog's START, and the shooting screen linked to the target.
    solo::HomeScreen* startFinal() { return startMatch(training::MatchMode::finals); }
    solo::HomeScreen* startMatch(training::MatchMode mode)
    {
        shell::MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        auto* selector = new shell::MatchSelectorScreen(player, std::nullopt, options);
        nav->push(selector);
        if (!tarvex::test::waitUntil([&] { return selector->cardPanel() != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(selector->cardPanel()->card(mode), Qt::LeftButton);
        if (!tarvex::test::waitUntil([&] { return openFinalsDialog(window) != nullptr; })) {
            return nullptr;
        }
        auto* start
            = openFinalsDialog(window)->findChild<QPushButton*>(QStringLiteral("matchModeDialogStart"));
        if (start == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        tarvex::test::waitUntil([&] { return qobject_cast<solo::HomeScreen*>(nav->top()) != nullptr; }, 5000);
        return linked(qobject_cast<solo::HomeScreen*>(nav->top()));
    }

    solo::HomeScreen* linked(solo::HomeScreen* screen)
    {
        if (screen == nullptr
            || !tarvex::test::waitUntil(
                [&] {
                    // A 50 m event takes shots only from a device that answered its ECHO.
                    const tarvex::target::ConnectionHandler* connection = screen->controller().connection();
                    return screen->controller().state.isConnected && target.hasClient() && connection
                        && connection->deviceInfo() != nullptr;
                },
                5000)) {
            return nullptr;
        }
        return screen;
    }

    static int matchShots(solo::HomeScreen* screen)
    {
        return solo::matchShotCountOf(screen->controller().state.series);
    }
    static int allShots(solo::HomeScreen* screen) { return screen->controller().match().allShotCount(); }
    // The target fires once; true when the screen took it as a match shot.
    bool fire(solo::HomeScreen* screen)
    {
        const int before = matchShots(screen);
        ++fired;
        target.sendShot(nextX + 0.1 * (fired % 10), -0.5);
        return tarvex::test::waitUntil([&] { return matchShots(screen) > before; }, 1000);
    }
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    QString sql(const QString& query) const
    {
        return tarvex::test::sqliteRead(home.filePath(QStringLiteral("tarvex.db")), query);
    }
};

} // namespace tarvex::modes::test
