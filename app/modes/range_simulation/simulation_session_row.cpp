/*
 * Builds the first database row of a simulated session and makes the ids and time text such a row
 * needs. It also finds the session that belongs to a lane, going from the lane's seat to its
 * player and from the player to the session.
 */
#include "modes/range_simulation/simulation_session_row.h"

#include "training/session.h"

#include <QDateTime>
#include <QUuid>

namespace tarvex::simulation
{

Json simulationSessionRow(const SimulationSessionRowInput& input)
{
    Json row = Json::object();
    row["id"] = input.sessionId;
    row["playerId"] = input.playerId;
    row["matchType"] = "MatchType.match";
    row["eventType"] = input.eventType;
    // The store's one word for a session still going: a run's rows are told apart by their run
    // group, never by a status word of their own.
    row["status"] = QString(training::kSessionInProgress);
    row["totalScore"] = 0;
    row["decimalTotalScore"] = 0.0;
    row["totalDecimalScore"] = 0.0;
    // The one time text also fills the three update and creation columns below, so a new row's
    // times agree exactly.
    row["startTime"] = input.timeText;
    row["duration"] = 0;
    row["currentPhase"] = "sighting";
    row["lastUpdated"] = input.timeText;
    row["createdAt"] = input.timeText;
    row["updatedAt"] = input.timeText;
    row["isSimulation"] = 1;
    row["simSourceRef"] = input.sourceRef;
    row["academy_session_group_id"] = input.groupId;
    // Without a snapshot the key is left out altogether, not written as null or empty text.
    if (input.stateJson) {
        row["academy_state_json"] = *input.stateJson;
    }
    return row;
}

QString newSimulationGroupId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString newSimulationSessionId()
{
    return QStringLiteral("sim_") + newSimulationGroupId();
}

// Local time with milliseconds and no offset, such as "2025-03-07T09:05:03.120".
QString simulationRowTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Gives an empty string when the lane has no seated player or that player has no session. A seat
// without a match does not end the search, so a later seat on the same lane can still answer.
QString sessionIdOfLane(
    const QList<RealLaneAssignment>& seats, const QList<QPair<QString, QString>>& playerSessions, int lane)
{
    for (const RealLaneAssignment& seat : seats) {
        if (seat.lane != lane || !seat.player) {
            continue;
        }
        for (const auto& [player, session] : playerSessions) {
            if (player == seat.player->id) {
                return session;
            }
        }
    }
    return {};
}

} // namespace tarvex::simulation
