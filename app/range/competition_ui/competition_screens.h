#pragma once

#include "competition/competition_records.h"

#include <QWidget>

#include <functional>

namespace tarvex::range::contest
{

// Builders of the competition pages that other modules provide. A module puts its builder in
// when it starts; the hub and the other competition screens build through the functions below,
// which open the shell's "<Name> is not available yet." page while a slot is empty (or its
// builder returns null).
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

// The one process-wide set of slots.
CompetitionScreens& competitionScreens();

QWidget* buildRelaySetupScreen(const competition::Competition& competition);
QWidget* buildDayPlannerScreen(const competition::Competition& competition);
QWidget* buildRelaysScreen(const competition::Competition& competition);
QWidget* buildShooterMovementScreen(const competition::Competition& competition);
QWidget* buildMatchesScreen(const competition::Competition& competition);
QWidget* buildMatchListScreen(const competition::Competition& competition);
QWidget* buildFinalsScreen(const competition::Competition& competition);
QWidget* buildEventLeaderboardScreen(const competition::Competition& competition, const competition::CompEvent& event);
QWidget* buildEventRegistrationsScreen(const competition::Competition& competition, const competition::CompEvent& event);
QWidget* buildRelayRunScreen();
QWidget* buildRelayRunScreen(const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay);

} // namespace tarvex::range::contest
