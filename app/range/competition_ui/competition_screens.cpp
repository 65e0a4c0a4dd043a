#include "range/competition_ui/competition_screens.h"

#include "shell/ui/not_available_page.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range::contest
{

namespace
{

template <typename Builder, typename... Args>
QWidget* buildCompetitionPage(const Builder& builder, const QString& title, const Args&... args)
{
    if (builder) {
        if (QWidget* screen = builder(args...)) {
            return screen;
        }
    }
    return new shell::NotAvailablePage(title);
}

} // namespace

CompetitionScreens& competitionScreens()
{
    static CompetitionScreens screens;
    return screens;
}

QWidget* buildRelaySetupScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().relaySetup, QStringLiteral("Relay setup"), competition);
}

QWidget* buildDayPlannerScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().dayPlanner, QStringLiteral("Day planner"), competition);
}

QWidget* buildRelaysScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().relays, QStringLiteral("Relays"), competition);
}

QWidget* buildShooterMovementScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(
        competitionScreens().shooterMovement, QStringLiteral("Shooter movement"), competition);
}

QWidget* buildMatchesScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().matches, QStringLiteral("Matches"), competition);
}

QWidget* buildMatchListScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().matchList, QStringLiteral("Match list"), competition);
}

QWidget* buildFinalsScreen(const competition::Competition& competition)
{
    return buildCompetitionPage(competitionScreens().finals, QStringLiteral("Finals"), competition);
}

QWidget* buildEventLeaderboardScreen(const competition::Competition& competition, const competition::CompEvent& event)
{
    return buildCompetitionPage(
        competitionScreens().eventLeaderboard, QStringLiteral("Event leaderboard"), competition, event);
}

QWidget* buildEventRegistrationsScreen(const competition::Competition& competition, const competition::CompEvent& event)
{
    return buildCompetitionPage(
        competitionScreens().eventRegistrations, QStringLiteral("Event registrations"), competition, event);
}

QWidget* buildRelayRunScreen()
{
    if (const auto& builder = competitionScreens().relayRun) {
        if (QWidget* screen = builder()) {
            return screen;
        }
    }
    return shell::buildCompetitionRelayRunScreen();
}

QWidget* buildRelayRunScreen(const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay)
{
    if (const auto& builder = competitionScreens().relayRunAt) {
        if (QWidget* screen = builder(competition, group, relay)) {
            return screen;
        }
    }
    return buildRelayRunScreen();
}

} // namespace tarvex::range::contest
