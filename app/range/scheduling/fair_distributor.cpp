/*
 * Spreads team-mates apart across relays and rates how well a set of players is spread. Players
 * are grouped by a team key, teams are ordered largest first, and players are then taken one per
 * team in repeated passes. The rating functions count teams by district key, whichever grouping
 * was used for dealing. The shuffle collects the players on a group's open relays, orders them
 * this way, then replaces the stored assignments, deleting only after the lanes are known to
 * suffice.
 */
#include "range/scheduling/fair_distributor.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace tarvex::range::contest
{

// Each case falls back to other fields when the preferred one is missing, so a player without a
// district but with club "Club A" forms or joins the team "Club A". Keys are plain strings, so a
// district and a club with the same name count as one team.
QString fairTeamKey(const competition::CompPlayer& player, DistributeBy by)
{
    const QString unknown = QStringLiteral("Unknown");
    switch (by) {
    case DistributeBy::district:
        return player.district.value_or(player.club.value_or(player.state.value_or(unknown)));
    case DistributeBy::club:
        return player.club.value_or(player.district.value_or(unknown));
    case DistributeBy::state:
        return player.state.value_or(player.district.value_or(unknown));
    case DistributeBy::country:
        return player.country.value_or(QStringLiteral("India"));
    }
    // Reached only for a value outside the four enumerators, since each case returns.
    return unknown;
}

namespace
{

// Teams by size, largest first; equal sizes in the order their first players come in.
QList<std::pair<QString, int>> fairnessTeamCounts(const QList<competition::CompPlayer>& players)
{
    QList<std::pair<QString, int>> counts;
    // Maps a key to its index in counts. The hash itself has no order, so the list keeps the order
    // of first appearance.
    QHash<QString, qsizetype> at;
    for (const competition::CompPlayer& player : players) {
        const QString key = fairTeamKey(player, DistributeBy::district);
        const auto found = at.constFind(key);
        if (found == at.constEnd()) {
            at.insert(key, counts.size());
            counts.append({ key, 1 });
        } else {
            ++counts[*found].second;
        }
    }
    // Must be stable, or teams of equal size could swap places and the summary text would vary.
    std::stable_sort(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

} // namespace

// Only the largest team decides, which is the first entry after the sort. Team sizes 4, 1, 1 give
// fair; a single 5 gives poor; an empty list counts as 0 and gives good.
FairnessScore fairnessScore(const QList<competition::CompPlayer>& players)
{
    const QList<std::pair<QString, int>> counts = fairnessTeamCounts(players);
    const int largest = counts.isEmpty() ? 0 : counts.first().second;
    if (largest <= 2) {
        return FairnessScore::good;
    }
    return largest <= 4 ? FairnessScore::fair : FairnessScore::poor;
}

QString fairnessSummary(const QList<competition::CompPlayer>& players)
{
    if (players.isEmpty()) {
        return QStringLiteral("No players");
    }
    QStringList parts;
    // With fewer than five teams, mid returns what there is.
    for (const auto& [key, count] : fairnessTeamCounts(players).mid(0, 5)) {
        parts.append(key + QStringLiteral(": ") + QString::number(count));
    }
    return parts.join(QStringLiteral(", "));
}

QList<competition::CompPlayer> distributeFairly(const QList<competition::CompPlayer>& players, DistributeBy by)
{
    if (players.size() < 2) {
        return players;
    }
    // Teams in the order their first players come in; each keeps its players in input order.
    QHash<QString, qsizetype> teamOf;
    // Holds indices into players rather than copies, so a player is copied only once, into the
    // result.
    QList<QList<qsizetype>> teams;
    for (qsizetype i = 0; i < players.size(); ++i) {
        const QString key = fairTeamKey(players[i], by);
        const auto found = teamOf.constFind(key);
        if (found == teamOf.constEnd()) {
            teamOf.insert(key, teams.size());
            teams.append(QList<qsizetype> { i });
        } else {
            teams[*found].append(i);
        }
    }
    // The pass loop below relies on this order, because it stops at the first team that is too
    // short.
    std::stable_sort(teams.begin(), teams.end(),
        [](const QList<qsizetype>& a, const QList<qsizetype>& b) { return a.size() > b.size(); });
    QList<competition::CompPlayer> result;
    result.reserve(players.size());
    // Sorted largest first, so a pass ends at the first team that has run out.
    for (qsizetype pass = 0; result.size() < players.size(); ++pass) {
        for (const QList<qsizetype>& team : teams) {
            // With teams A of 3, B of 2 and C of 1, the passes give A1 B1 C1, then A2 B2, then A3.
            // The largest team adds a player in every pass, so the outer loop ends.
            if (pass >= team.size()) {
                break;
            }
            result.append(players[team[pass]]);
        }
    }
    return result;
}

QString shuffleRefusalText(int players)
{
    return QStringLiteral("Not enough lanes on pending relays to shuffle %1 players").arg(players);
}

// A target count of zero or less counts as unset and gives 20 lanes.
int relayLaneCount(const competition::Relay& relay)
{
    return relay.targetCount > 0 ? relay.targetCount : 20;
}

QCoro::Task<ShuffleResult> FairDistributor::shufflePlayers(DistributeBy by, QString relayGroupId)
{
    // The repository may be destroyed while this coroutine is suspended, so it is tested again
    // after the waits before its next use. Beyond this line the body no longer reads the
    // distributor's own member.
    QPointer<competition::CompetitionRepository> repository(&m_repository);
    const std::optional<competition::RelayGroup> group = co_await repository->getRelayGroup(relayGroupId);
    if (!repository || !group) {
        co_return {};
    }
    // Locked relays keep their players: only the open pending ones are dealt again.
    QList<competition::Relay> pending;
    for (const competition::Relay& relay : co_await repository->getRelaysForGroup(relayGroupId)) {
        if (relay.status == competition::RelayStatus::pending && !relay.isLocked) {
            pending.append(relay);
        }
    }
    if (!repository || pending.isEmpty()) {
        // An empty result has refusedPlayers at 0, so refused() is false and the caller can tell
        // "nothing to deal" from "too few lanes".
        co_return {};
    }
    QList<competition::Assignment> held;
    for (const competition::Relay& relay : pending) {
        held += co_await repository->getAssignmentsForRelay(relay.id);
        if (!repository) {
            co_return {};
        }
    }
    if (held.isEmpty()) {
        co_return {};
    }
    const QHash<QString, competition::CompPlayer> byId = co_await repository->getCompPlayerMap(group->competitionId);
    if (!repository) {
        co_return {};
    }
    QList<competition::CompPlayer> players;
    players.reserve(held.size());
    for (const competition::Assignment& assignment : held) {
        const auto found = byId.constFind(assignment.playerId);
        if (found != byId.constEnd()) {
            players.append(*found);
        }
    }
    // Counted with the same function that bounds the dealing loop, so passing the check below
    // means every player gets a lane. Target counts 10 and 0 make 10 + 20 = 30 lanes, and 31
    // players are refused.
    int lanes = 0;
    for (const competition::Relay& relay : pending) {
        lanes += relayLaneCount(relay);
    }
    if (lanes < players.size()) {
        const QString text = shuffleRefusalText(static_cast<int>(players.size()));
        debugPrint(QStringLiteral("[FairDistributor] ") + text);
        co_return ShuffleResult { 0, static_cast<int>(players.size()) };
    }
    const QList<competition::CompPlayer> ordered = distributeFairly(players, by);
    // All the pending relays are emptied before anything is inserted, because a player may be
    // dealt to a different relay than before.
    for (const competition::Relay& relay : pending) {
        co_await repository->deleteAssignments(relay.id);
        if (!repository) {
            co_return {};
        }
    }
    QList<competition::Assignment> dealt;
    dealt.reserve(ordered.size());
    // Runs on across relays while lane restarts at 1. With 25 players and two relays of 20, the
    // first takes lanes 1 to 20 and the second lanes 1 to 5.
    qsizetype next = 0;
    for (const competition::Relay& relay : pending) {
        for (int lane = 1; lane <= relayLaneCount(relay) && next < ordered.size(); ++lane, ++next) {
            competition::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = ordered[next].id;
            assignment.laneNumber = lane;
            assignment.bibNumber = ordered[next].bibNumber;
            dealt.append(assignment);
        }
    }
    const QList<competition::Assignment> stored = co_await repository->insertAssignments(dealt);
    // Counts the assignments the repository returned, not the ones handed to it.
    co_return ShuffleResult { static_cast<int>(stored.size()), 0 };
}

} // namespace tarvex::range::contest
