/*
 * Connects the historical modes to the two places that open them, the desktop's Academy pages and
 * the lane display's Academy screen. One HistoricalDataServices object is made here and shared:
 * the desktop lobbies work on its training instance, while opening the lane Academy starts the
 * load of its lane instance. What is stored are builders that run later, at each opening, so the
 * locator and history they hold by reference must still exist then.
 */
#include "modes/ui/historical/historical_screen_registration.h"

#include "lane_display/ui/lane_mode_views.h"
#include "modes/historical/historical_data_services.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "platform/kept_with.h"
#include "players/ui/solo_home_screens.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

namespace tarvex::historical
{

namespace
{

// The favourites of the application's database, kept alive with the lobby that holds them.
OpponentLobbyInputs lobbyInputs(shell::ServiceLocator& locator)
{
    OpponentLobbyInputs inputs;
    // Looked up whenever a lobby opens, not at registration. Without a registered database the
    // inputs keep their defaults and the lobby is still built.
    if (auto helper = shell::registeredOrNull<storage::DatabaseHelper>(locator)) {
        inputs.favorites = keptWith(std::make_shared<FavoriteOpponentStore>(*helper), helper);
    }
    return inputs;
}

} // namespace

void registerHistoricalScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews,
    const ModeHistoryHooks& history, players::ui::SoloHomeScreens& home)
{
    CompetitionData::registerResources();
    // The lobbies get only a plain pointer into this object; the locator and the copies captured
    // by the builders keep it alive.
    auto services = std::make_shared<HistoricalDataServices>();
    // The lane choosers and the desktop lobbies find the same two instances here.
    locator.registerInstance<HistoricalDataServices>(services);
    // The desktop hub opens each built lobby under its mode key, over the training instance.
    home.academyModePages.insert(
        QStringLiteral("rankMe"), [services, &history](const players::Player& player) -> QWidget* {
            return new RankMeLobbyScreen(player, &services->training(), &history);
        });
    home.academyModePages.insert(
        QStringLiteral("championshipSim"), [services, &history](const players::Player& player) -> QWidget* {
            return new ChampionshipSimLobbyScreen(player, &services->training(), &history);
        });
    home.academyModePages.insert(
        QStringLiteral("txFinals"), [services, &history](const players::Player& player) -> QWidget* {
            // The random index source is made anew for each lobby opened.
            return new TxFinalsLobbyScreen(player, &services->training(), unseededRandomIndex(), &history);
        });
    home.academyModePages.insert(QStringLiteral("shadowMatch"),
        [services, &locator, &history](const players::Player& player) -> QWidget* {
            // Only the two shadow lobbies take these inputs, which is why their builders capture
            // the locator as well.
            return new ShadowMatchLobbyScreen(player, &services->training(), lobbyInputs(locator), &history);
        });
    home.academyModePages.insert(QStringLiteral("shadowFinals"),
        [services, &locator, &history](const players::Player& player) -> QWidget* {
            return new ShadowFinalsLobbyScreen(player, &services->training(), lobbyInputs(locator), &history);
        });
    // Takes the present builder before it is replaced, so the new one can call it and return its
    // screen unchanged. If none is set yet, nothing is wrapped and opening the Academy starts no
    // load, hence the need to run after its registration.
    const lane_display::SoloAcademyBuilder academy = laneViews.academy();
    if (academy) {
        laneViews.setAcademy([academy, services](lane_display::DisplayStateService& service,
                                 lane_display::LaneDisplayEnvironmentPtr environment) -> QWidget* {
            // The choosers behind the Academy find the data in, or join its load.
            services->laneDisplay().loadCompetitionData();
            return academy(service, std::move(environment));
        });
    }
}

} // namespace tarvex::historical
