#include "shell/ui/role_screens.h"

#include "shell/ui/not_available_page.h"

namespace tarvex::shell
{

namespace
{

QWidget* build(const RoleScreens::Builder& builder, const QString& title)
{
    if (builder) {
        if (QWidget* screen = builder()) {
            return screen;
        }
    }
    return new NotAvailablePage(title);
}

} // namespace

RoleScreens& roleScreens()
{
    static RoleScreens screens;
    return screens;
}

QWidget* buildLaneDisplaySetupScreen()
{
    return build(roleScreens().laneDisplaySetup, QStringLiteral("Lane display"));
}

QWidget* buildTvDisplayScreen()
{
    return build(roleScreens().tvDisplay, QStringLiteral("TV display"));
}

QWidget* buildControllerSetupScreen()
{
    return build(roleScreens().controllerSetup, QStringLiteral("Range controller"));
}

QWidget* buildPlayersHubScreen()
{
    return build(roleScreens().playersHub, QStringLiteral("Athlete space"));
}

QWidget* buildCompetitionListScreen()
{
    return build(roleScreens().competitionList, QStringLiteral("Competitions"));
}

QWidget* buildAccountHubScreen()
{
    return build(roleScreens().accountHub, QStringLiteral("Management"));
}

QWidget* buildRangeDashboard()
{
    return build(roleScreens().rangeDashboard, QStringLiteral("Range dashboard"));
}

QWidget* buildCompetitionRelayRunScreen()
{
    return build(roleScreens().competitionRelayRun, QStringLiteral("Competition run"));
}

QWidget* buildChampionshipSimulationChooser()
{
    return build(roleScreens().championshipSimulationChooser, QStringLiteral("TX Academy"));
}

} // namespace tarvex::shell
