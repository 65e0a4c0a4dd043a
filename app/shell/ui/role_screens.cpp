/*
 * Opens the screens behind the roles through builders that may be absent. Each public function
 * pairs one field of RoleScreens with a title and hands both to build(), which falls back to a
 * placeholder page with that title, so callers can navigate to the result without a null check.
 */
#include "shell/ui/role_screens.h"

#include "shell/ui/not_available_page.h"

namespace tarvex::shell
{

namespace
{

QWidget* build(const RoleScreens::Builder& builder, const QString& title)
{
    // Calling an empty std::function would throw, so it is tested first. A builder that returns
    // null ends at the same placeholder.
    if (builder) {
        if (QWidget* screen = builder()) {
            return screen;
        }
    }
    // Created without a parent: whoever receives the page has to take ownership.
    return new NotAvailablePage(title);
}

} // namespace

QWidget* buildLaneDisplaySetupScreen(const RoleScreens& screens)
{
    return build(screens.laneDisplaySetup, QStringLiteral("Lane display"));
}

QWidget* buildTvDisplayScreen(const RoleScreens& screens)
{
    return build(screens.tvDisplay, QStringLiteral("TV display"));
}

QWidget* buildControllerSetupScreen(const RoleScreens& screens)
{
    return build(screens.controllerSetup, QStringLiteral("Range controller"));
}

QWidget* buildPlayersHubScreen(const RoleScreens& screens)
{
    return build(screens.playersHub, QStringLiteral("Athlete space"));
}

QWidget* buildCompetitionListScreen(const RoleScreens& screens)
{
    return build(screens.competitionList, QStringLiteral("Competitions"));
}

QWidget* buildAccountHubScreen(const RoleScreens& screens)
{
    return build(screens.accountHub, QStringLiteral("Management"));
}

QWidget* buildRangeDashboard(const RoleScreens& screens)
{
    return build(screens.rangeDashboard, QStringLiteral("Range dashboard"));
}

QWidget* buildCompetitionRelayRunScreen(const RoleScreens& screens)
{
    return build(screens.competitionRelayRun, QStringLiteral("Competition run"));
}

QWidget* buildChampionshipSimulationChooser(const RoleScreens& screens)
{
    return build(screens.championshipSimulationChooser, QStringLiteral("TX Academy"));
}

} // namespace tarvex::shell
