#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"
#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::simulation
{

// What one real shooter's session row of a simulation run or range final holds.
struct SimulationSessionRowInput {
    QString sessionId;
    QString playerId;
    QString eventType;
    QString timeText;
    QString sourceRef;
    QString groupId;
    // Absent for a range final's row: its snapshot column stays NULL.
    std::optional<QString> stateJson;
};

// The row as inserted into the sessions table, in its column order.
Json simulationSessionRow(const SimulationSessionRowInput& input);

// "sim_" and a new random UUID.
QString newSimulationSessionId();
QString newSimulationGroupId();
// Local time, ISO-8601 without a zone, as the rows store it.
QString simulationRowTimeText();

// The row of the shooter seated on the lane; empty when the lane has none.
QString sessionIdOfLane(
    const QList<RealLaneAssignment>& seats, const QList<QPair<QString, QString>>& playerSessions, int lane);

} // namespace tarvex::simulation
