#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"
#include "platform/json.h"

#include <QList>
#include <QMap>
#include <QPair>

#include <optional>

namespace tarvex::simulation
{

// "completed" or "abandoned" once ended, else "paused", else "running" once started, else
// "pre-start".
QString deriveOperatorStatus(bool matchEnded, bool reachedNaturalEnd, bool paused, bool started);

// A saved run taken up again: its group id and the player-to-session map of its snapshot.
struct SimResumeContext {
    QString groupId;
    QList<QPair<QString, QString>> playerSessions;
};

// The snapshot's object; an empty, unreadable or non-object text reads as an empty object.
Json readSimStateJson(const QString& text);
// The entries of one of the snapshot's maps as text pairs (numbers read back as text).
QList<QPair<QString, QString>> simStatePairs(const Json& state, const char* key);

// The snapshot's "real_lane_targets": lane number as text → the target's "ip", "port" and "name".
// Lanes typed in by hand are not written; an entry without a usable address or lane is skipped.
Json simStateLaneTargetsJson(const QList<RealLaneAssignment>& lanes);
QMap<int, target::DiscoveredDevice> simStateLaneTargets(const Json& state);

// One row of a saved match.
struct SavedMatchPlayerRow {
    QString sessionId;
    QString playerId;
    std::optional<players::Player> player;
    double score = 0.0;
    // "totalScore": the whole-number total an integer event is scored by.
    double integerScore = 0.0;
    std::optional<QString> startTime;
    std::optional<QString> updatedAt;
    QString status;
    bool isDecimal = false;
};

// The score is "decimalTotalScore" when above 0, else "totalScore" (absent counts as 0).
SavedMatchPlayerRow savedMatchPlayerRow(const Json& row, const QMap<QString, players::Player>& playersById);

} // namespace tarvex::simulation
