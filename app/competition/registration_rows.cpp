/*
 * Matches an event's registered players to the lanes they hold in the competition's relays.
 * Players are read first, then groups, relays and assignments in nested awaited reads that fill a
 * map from player id to relay and lane. One row is then built per player and the rows are sorted.
 * The repository is held by reference across every await, so it must outlive the returned task.
 */
#include "competition/registration_rows.h"

#include "competition/competition_repository.h"
#include "training/stored_names.h"

#include <QHash>

#include <algorithm>

namespace tarvex::competition
{

// Competition and event come by value, so the coroutine frame keeps its own copies while it is
// suspended.
QCoro::Task<QList<RegistrationRow>> getRegistrationRows(competition::CompetitionRepository& repository,
    competition::Competition competition, competition::CompEvent event)
{
    const QString eventId = event.id;
    const QString competitionId = competition.id;
    const QString typeName = training::valueName(event.eventType);
    const QList<competition::CompPlayer> players = co_await repository.getRegisteredPlayersForEvent(eventId);
    const QList<competition::RelayGroup> groups = co_await repository.getRelayGroups(competitionId);
    // Keyed by player id; the pair holds the relay number, then the lane.
    QHash<QString, std::pair<int, int>> places;
    for (const competition::RelayGroup& group : groups) {
        const QString groupId = group.id;
        const QList<competition::Relay> relays = co_await repository.getRelaysForGroup(groupId);
        for (const competition::Relay& relay : relays) {
            const QString relayId = relay.id;
            const QList<competition::Assignment> assignments
                = co_await repository.getAssignmentsForRelay(relayId);
            for (const competition::Assignment& assignment : assignments) {
                // An assignment's own event type overrides its group's. The group stores its type
                // as text, so both sides are compared as names.
                const QString effective
                    = assignment.eventType ? training::valueName(*assignment.eventType) : group.eventType;
                // The first match wins: a player with two lanes for this event keeps the one met
                // first in the repository's order.
                if (effective == typeName && !places.contains(assignment.playerId)) {
                    places.insert(assignment.playerId, { relay.relayNumber, assignment.laneNumber });
                }
            }
        }
    }
    QList<RegistrationRow> rows;
    for (const competition::CompPlayer& player : players) {
        // A player without a lane still gets a row, with both numbers unset.
        RegistrationRow row { player, std::nullopt, std::nullopt };
        if (places.contains(player.id)) {
            row.relayNumber = places.value(player.id).first;
            row.laneNumber = places.value(player.id).second;
        }
        rows.append(row);
    }
    // Places of 2/5, 1/7 and none come out as 1/7, 2/5, none. Rows equal in relay, lane and name
    // keep the repository's order.
    std::stable_sort(rows.begin(), rows.end(), [](const RegistrationRow& a, const RegistrationRow& b) {
        const int ra = a.relayNumber.value_or(9999);
        const int rb = b.relayNumber.value_or(9999);
        if (ra != rb) {
            return ra < rb;
        }
        const int la = a.laneNumber.value_or(9999);
        const int lb = b.laneNumber.value_or(9999);
        if (la != lb) {
            return la < lb;
        }
        return a.player.name < b.player.name;
    });
    co_return rows;
}

} // namespace tarvex::competition
