#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// A lane's whole present state in one message, sent to a tablet in place of a replay its journal can
// no longer give. The controller writes it here and the tablet reads it here: its link takes the
// journal number and session, its lane is rebuilt from the rest. A part of another form than its own
// is passed over.
namespace tarvex::display_protocol
{

// Controller → tablet. The parts are the controller's own maps, written in this order.
struct LaneSnapshot {
    int lane = 0;
    qint64 seq = 0;
    QString sessionId;
    Json sessionConfig = nullptr;
    Json shots = Json::array();
    Json sightingShots = Json::array();
    Json phase = nullptr;
    Json timerState = nullptr;
    Json activeReview = nullptr;
    Json finalsStandings = nullptr;
    Json biometrics = nullptr;
    // Written only when it holds a row: a lane without shoot-offs sends no such key at all.
    Json finalsShootoffs = Json::array();
};
Json laneSnapshotToJson(const LaneSnapshot& snapshot);

// What the tablet's link keeps: the journal number it now holds (0 when missing) and the controller's
// session, none when not named. A number that is not whole, or a session that is not text, throws.
struct LaneSnapshotStamp {
    qint64 seq = 0;
    std::optional<QString> sessionId;
};
LaneSnapshotStamp laneSnapshotStampFromJson(const Json& message);

// What the tablet's lane is rebuilt from, each part only where it has its own form.
struct LaneSnapshotParts {
    std::optional<Json> sessionConfig;
    std::optional<QString> phase;
    std::optional<Json> shots;
    std::optional<Json> sightingShots;
    std::optional<Json> timerState;
    // The review held, as the lane_review_hold message that began it: the snapshot's lane, the
    // review's "shotNum" and "isSighting" as they came.
    std::optional<Json> reviewHold;
    // The standings, as a lane_finals_standings message: the snapshot's lane, then the table's keys.
    std::optional<Json> finalsStandings;
    // The shoot-off list as it came, when it is a list; its rows are read by laneSnapshotShootOffRows.
    std::optional<Json> finalsShootoffs;
};
LaneSnapshotParts laneSnapshotPartsFromJson(const Json& message);

// The shoot-off rows a lane takes: "afterShot" and "round" made whole, "score", "x" and "y" as decimals,
// each where the row has it; an element that is not a map is passed over. A value of another kind
// throws std::invalid_argument naming it.
QList<Json> laneSnapshotShootOffRows(const Json& list);

} // namespace tarvex::display_protocol
