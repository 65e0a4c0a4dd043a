#pragma once

#include "audio/announcement_service.h"
#include "players/player_repository.h"
#include "players/ui/match_mode_card.h"
#include "players/ui/match_mode_card_panel.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "recording_speech_engine.h"
#include "shell/player_preference_blobs.h"
#include "shell/service_locator.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_screen_registration.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/session_store.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace tarvex::solo::testing
{

// Training preferences in which the academy tour was already dismissed.
inline QString tourDismissed()
{
    shell::TrainingPreferencesBlob blob = shell::trainingPreferencesBlobCodec().defaultEnvelope();
    shell::TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = true;
    blob.training = prefs;
    return shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
}

inline shell::ModalOverlay* openDialog(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

// The registered solo screen's services on a fresh home, the player stored, a shown window that
// the match selection is pushed onto.
struct SoloHomeFixture {
    // What the modes bring to the solo screen; the fixtures of the modes fill it.
    solo::SoloModeEngines engines;
    // What the solo screen's way back to the match selection opens; nothing above the players.
    players::PlayerPages pages;
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);
    std::shared_ptr<training::SessionStore> sessions = std::make_shared<training::SessionStore>(helper);
    players::Player player;
    // The solo screen's builder over the engines above; the navigator below carries it.
    shell::ShellRoutes routes;
    QWidget window;
    shell::Navigator* nav = nullptr;
    shell::ManualTicker ticker;

    SoloHomeFixture(const QString& id, const QString& name, training::EventType event)
    {
        shell::ServiceLocator& locator = tarvex::test::registry();
        locator.registerInstance<players::PlayerRepository>(players);
        locator.registerInstance<training::SessionStore>(sessions);
        locator.registerInstance<audio::AnnouncementService>(std::make_shared<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>()));
        solo::registerSoloScreen(tarvex::test::registry(), engines, pages, routes);
        player.id = id;
        player.name = name;
        player.pin = QStringLiteral("1234");
        player.eventType = event;
        player.trainingPreferences = tourDismissed();
        bool stored = false;
        QCoro::connect(
            players->insertPlayerRow(player), &window, [&stored](const QString&) { stored = true; });
        if (!tarvex::test::waitUntil([&] { return stored; })) {
            throw std::runtime_error("the player was not stored");
        }
        window.resize(1280, 800);
        nav = new shell::Navigator(routes, &window);
        nav->resize(window.size());
        window.show();
    }
    SoloHomeFixture(const SoloHomeFixture&) = delete;
    SoloHomeFixture& operator=(const SoloHomeFixture&) = delete;

    ~SoloHomeFixture()
    {
        closeScreens();
        tarvex::test::registry().reset();
    }

    // Back to the window's first page; the screens above it are gone when this returns.
    void closeScreens()
    {
        if (nav->depth() <= 1) {
            return;
        }
        while (nav->depth() > 1) {
            nav->pop();
        }
        tarvex::test::spinFor(50);
    }

    // The match card, its dialog's START, and the shooting screen.
    solo::HomeScreen* startMatch(training::MatchMode mode)
    {
        players::ui::MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        options.pages = &pages;
        auto* selector = new players::ui::MatchSelectorScreen(player, std::nullopt, options);
        nav->push(selector);
        if (!tarvex::test::waitUntil([&] { return selector->cardPanel() != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(selector->cardPanel()->card(mode), Qt::LeftButton);
        if (!tarvex::test::waitUntil([&] { return openDialog(window) != nullptr; })) {
            return nullptr;
        }
        auto* start = openDialog(window)->findChild<QPushButton*>(QStringLiteral("matchModeDialogStart"));
        if (start == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        tarvex::test::waitUntil([&] { return qobject_cast<solo::HomeScreen*>(nav->top()) != nullptr; }, 5000);
        return qobject_cast<solo::HomeScreen*>(nav->top());
    }
};

} // namespace tarvex::solo::testing
