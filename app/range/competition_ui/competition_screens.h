#pragma once

#include "competition/competition_records.h"

#include <QWidget>

#include <functional>

namespace tarvex::range::contest
{

// Builders of the competition pages that other modules provide. The application owns one and
// hands it to each module's registration, which puts its builders in; the competition screens
// get it with their services and build through the functions below, which open the shell's
// "<Name> is not available yet." page while a slot is empty, its builder returns null or no
// register was handed over at all.
struct CompetitionScreens {
    using ForCompetition = std::function<QWidget*(const competition::Competition& competition)>;
    using ForEvent = std::function<QWidget*(const competition::Competition& competition, const competition::CompEvent& event)>;
    using Plain = std::function<QWidget*()>;
    using ForRelay = std::function<QWidget*(
        const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay)>;

    // The relay groups of a competition and their relays ("Relay setup").
    ForCompetition relaySetup;
    // The Quick Schedule planner ("Day planner").
    ForCompetition dayPlanner;
    // The relay list the hub's GO LIVE button opens ("Relays").
    ForCompetition relays;
    // Moving, swapping and withdrawing shooters ("Shooter movement").
    ForCompetition shooterMovement;
    // All match numbers with their PDFs ("Matches").
    ForCompetition matches;
    // The results of the events ("Match list").
    ForCompetition matchList;
    // The ISSF finals of a competition ("Finals").
    ForCompetition finals;
    // The ranking of one event ("Event leaderboard").
    ForEvent eventLeaderboard;
    // The players registered to one event ("Event registrations").
    ForEvent eventRegistrations;
    // The relay run wizard, opened without arguments; empty: the shell's competition run page.
    Plain relayRun;
    // The relay run wizard opened at one relay of a group; empty: the wizard without arguments.
    ForRelay relayRunAt;
};

QWidget* buildRelaySetupScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildDayPlannerScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildRelaysScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildShooterMovementScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildMatchesScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildMatchListScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildFinalsScreen(const CompetitionScreens* screens, const competition::Competition& competition);
QWidget* buildEventLeaderboardScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::CompEvent& event);
QWidget* buildEventRegistrationsScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::CompEvent& event);
QWidget* buildRelayRunScreen(const CompetitionScreens* screens);
QWidget* buildRelayRunScreen(const CompetitionScreens* screens, const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay);

} // namespace tarvex::range::contest
