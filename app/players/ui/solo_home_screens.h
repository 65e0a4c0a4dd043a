#pragma once

#include "players/player.h"
#include "training/match_mode.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class Navigator;
} // namespace tarvex::shell

namespace tarvex::players
{
struct PlayerPages;
} // namespace tarvex::players

namespace tarvex::players::ui
{

// Builders of the pages the solo trainer home opens that belong to modules
// above the shell, one part of the player pages. A module puts its builder in
// when it starts; without one the home opens a page on top that says the part
// is not available yet.
struct SoloHomeScreens {
    using PlayerPage = std::function<QWidget*(const players::Player& player)>;
    // Hands back the player when the tour closes (marked dismissed when the user asked for that).
    using TourClosed = std::function<void(const players::Player& player)>;

    // AnalysisDashboard of the player's stored sessions, all modes.
    PlayerPage analysisDashboard;
    // The player's own analysis, opened from the profile.
    PlayerPage playerAnalysis;
    PlayerPage playerProfile;
    std::function<QWidget*(const players::Player& player, training::MatchMode mode)> sessionBrowser;
    // Replaces the home.
    PlayerPage academyHub;
    std::function<QWidget*(
        const players::Player& player, TourClosed closed, const std::optional<QString>& modeKey)>
        academyTour;
    // The page that plays an Academy mode, by mode key: the competition lobbies and the training
    // module pages. An Academy mode without one opens "<title> is not available yet.".
    QHash<QString, PlayerPage> academyModePages;
    // How many competitions the Academy's data hold, as its tour counts them; none: the home's
    // Academy card keeps its own figure.
    std::function<int()> academyCompetitionCount;
};

// Each opens its page, built from the pages handed in, on top of the navigator's top screen; with
// no pages, or none for that page, the not-available page.
void openAnalysisDashboard(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player);
void openPlayerProfile(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player);
void openPlayerAnalysis(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player);
void openSessionBrowser(shell::Navigator& navigator, const players::PlayerPages* pages,
    const players::Player& player, training::MatchMode mode);
void openAcademyTourPage(shell::Navigator& navigator, const players::PlayerPages* pages,
    const players::Player& player, SoloHomeScreens::TourClosed closed, const std::optional<QString>& modeKey);
// Replaces the top screen with the Academy hub; may raise what the builder raises.
void openAcademyHub(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player);

} // namespace tarvex::players::ui
