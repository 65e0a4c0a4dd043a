/*
 * Turns a request for a competition page into a widget and does not return null: what the slot's
 * builder made, or the not-available page in its place. The pages that take a competition, with or
 * without an event, share one template that is told which slot to use. The two relay run functions
 * test their slots themselves and form a chain, from the wizard at one relay to the plain wizard
 * to the not-available page.
 */
#include "range/competition_ui/competition_screens.h"

#include "shell/ui/not_available_page.h"

namespace tarvex::range::contest
{

namespace
{

// The slot comes as a pointer to member, so that screens can be tested for null before the slot is
// read. Builder is deduced from it, and args must fit that signature: a competition for
// ForCompetition, a competition and an event for ForEvent.
template <typename Builder, typename... Args>
QWidget* buildCompetitionPage(const CompetitionScreens* screens, Builder CompetitionScreens::*slot,
    const QString& title, const Args&... args)
{
    // Both tests are needed in this order: reading a slot through a null screens is undefined, and
    // calling an empty std::function throws std::bad_function_call.
    if (screens && screens->*slot) {
        const Builder& builder = screens->*slot;
        if (QWidget* screen = builder(args...)) {
            return screen;
        }
    }
    // The page gets no parent here, so whoever asked for it has to take it over.
    return new shell::NotAvailablePage(title);
}

} // namespace

QWidget* buildRelaySetupScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::relaySetup, QStringLiteral("Relay setup"), competition);
}

QWidget* buildDayPlannerScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::dayPlanner, QStringLiteral("Day planner"), competition);
}

QWidget* buildRelaysScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::relays, QStringLiteral("Relays"), competition);
}

QWidget* buildShooterMovementScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(
        screens, &CompetitionScreens::shooterMovement, QStringLiteral("Shooter movement"), competition);
}

QWidget* buildMatchesScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::matches, QStringLiteral("Matches"), competition);
}

QWidget* buildMatchListScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::matchList, QStringLiteral("Match list"), competition);
}

QWidget* buildFinalsScreen(const CompetitionScreens* screens, const competition::Competition& competition)
{
    return buildCompetitionPage(screens, &CompetitionScreens::finals, QStringLiteral("Finals"), competition);
}

QWidget* buildEventLeaderboardScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::CompEvent& event)
{
    return buildCompetitionPage(
        screens, &CompetitionScreens::eventLeaderboard, QStringLiteral("Event leaderboard"), competition, event);
}

QWidget* buildEventRegistrationsScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::CompEvent& event)
{
    return buildCompetitionPage(
        screens, &CompetitionScreens::eventRegistrations, QStringLiteral("Event registrations"), competition, event);
}

QWidget* buildRelayRunScreen(const CompetitionScreens* screens)
{
    if (screens && screens->relayRun) {
        const auto& builder = screens->relayRun;
        if (QWidget* screen = builder()) {
            return screen;
        }
    }
    return new shell::NotAvailablePage(QStringLiteral("Competition run"));
}

QWidget* buildRelayRunScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay)
{
    // The slot for one relay is tried first, since it alone receives the group and the relay.
    if (screens && screens->relayRunAt) {
        const auto& builder = screens->relayRunAt;
        if (QWidget* screen = builder(competition, group, relay)) {
            return screen;
        }
    }
    // From here on the three arguments are dropped. With relayRunAt empty and relayRun set, the
    // wizard opens without a chosen relay; with both empty, the not-available page appears.
    return buildRelayRunScreen(screens);
}

} // namespace tarvex::range::contest
