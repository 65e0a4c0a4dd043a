#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

enum class DistributeBy { district, club, state, country };

// The team a player counts for when team-mates are spread apart.
QString fairTeamKey(const competition::CompPlayer& player, DistributeBy by);

// The same players, team-mates as far apart as the team sizes allow: the first of every team
// (largest team first), then the second of every team, and so on. No randomness.
QList<competition::CompPlayer> distributeFairly(
    const QList<competition::CompPlayer>& players, DistributeBy by = DistributeBy::district);

enum class FairnessScore { good, fair, poor };

// How well a relay's team-mates are spread, teams always by district (else club, else state):
// good while no team has more than two players, fair with three or four, poor from five.
FairnessScore fairnessScore(const QList<competition::CompPlayer>& players);
// "D1: 3, Club A: 1": the largest teams first, at most five; "No players" for none.
QString fairnessSummary(const QList<competition::CompPlayer>& players);

struct ShuffleResult {
    // Players given a lane.
    int dealt = 0;
    // Players to deal when the pending relays had too few lanes (nothing was changed then).
    int refusedPlayers = 0;

    bool refused() const { return refusedPlayers > 0; }
};

// "Not enough lanes on pending relays to shuffle <n> players".
QString shuffleRefusalText(int players);

// Lanes a relay seats: its target count, 20 when it has none.
int relayLaneCount(const competition::Relay& relay);

class FairDistributor
{
public:
    explicit FairDistributor(competition::CompetitionRepository& repository)
        : m_repository(repository)
    {
    }

    // Deals the players of the group's pending, unlocked relays again in fair order.
    QCoro::Task<ShuffleResult> shufflePlayers(DistributeBy by, QString relayGroupId);

private:
    competition::CompetitionRepository& m_repository;
};

} // namespace tarvex::range::contest
