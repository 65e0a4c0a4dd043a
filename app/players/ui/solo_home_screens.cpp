/*
 * Opens the pages reachable from the solo home screen through builders handed in with PlayerPages,
 * so this code needs no knowledge of the page classes. Each function looks up its builder, calls
 * it with the player and gives the resulting widget to the navigator. If the pages, the builder or
 * the built widget is missing, a titled placeholder page is pushed instead, so a request always
 * leads to some page.
 */
#include "players/ui/solo_home_screens.h"

#include "players/ui/player_pages.h"

#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::players::ui
{

namespace
{

// A null page stands for both a missing builder and a builder that returned nothing, so callers
// needn't tell the two apart.
void pushOrNotAvailable(shell::Navigator& navigator, QWidget* page, const QString& title)
{
    navigator.push(page != nullptr ? page : new shell::NotAvailablePage(title));
}

// The builder of that page among the pages handed in; empty without pages.
template <typename Builder>
Builder builderOf(const players::PlayerPages* pages, Builder SoloHomeScreens::*page)
{
    // The member pointer lets one template serve builders of different signatures. The
    // value-initialised Builder tests as false, which is what the callers check before calling it.
    return pages != nullptr ? pages->home.*page : Builder {};
}

} // namespace

void openAnalysisDashboard(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::analysisDashboard);
    pushOrNotAvailable(navigator, builder ? builder(player) : nullptr, QStringLiteral("Analysis"));
}

void openPlayerAnalysis(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::playerAnalysis);
    pushOrNotAvailable(navigator, builder ? builder(player) : nullptr, QStringLiteral("Analysis"));
}

void openPlayerProfile(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::playerProfile);
    pushOrNotAvailable(navigator, builder ? builder(player) : nullptr, QStringLiteral("Player profile"));
}

void openSessionBrowser(shell::Navigator& navigator, const players::PlayerPages* pages,
    const players::Player& player, training::MatchMode mode)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::sessionBrowser);
    pushOrNotAvailable(
        navigator, builder ? builder(player, mode) : nullptr, QStringLiteral("Saved sessions"));
}

void openAcademyTourPage(shell::Navigator& navigator, const players::PlayerPages* pages,
    const players::Player& player, SoloHomeScreens::TourClosed closed, const std::optional<QString>& modeKey)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::academyTour);
    // The closing callback is moved only when a builder takes it. On the placeholder's path it is
    // dropped without being called here.
    pushOrNotAvailable(navigator, builder ? builder(player, std::move(closed), modeKey) : nullptr,
        QStringLiteral("Academy tour"));
}

void openAcademyHub(
    shell::Navigator& navigator, const players::PlayerPages* pages, const players::Player& player)
{
    const auto builder = builderOf(pages, &SoloHomeScreens::academyHub);
    // The hub takes the place of the current page, unlike the other pages, which are pushed on
    // top. The placeholder below is pushed, so the current page stays beneath it.
    if (QWidget* hub = builder ? builder(player) : nullptr) {
        navigator.replace(hub);
        return;
    }
    navigator.push(new shell::NotAvailablePage(QStringLiteral("TX Academy")));
}

} // namespace tarvex::players::ui
