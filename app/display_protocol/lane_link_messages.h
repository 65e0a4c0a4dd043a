#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// The messages that hold a lane tablet's link to the controller: its hello and the controller's
// answer, the checks that keep the tablet's journal in step, the controller's orders to move or leave,
// a refusal, and the keep-alive. Each is written and read here only, so both ends spell it alike;
// each reader reads as its receiving end always has (the tablet leniently, the controller strictly).
namespace tarvex::display_protocol
{

// Tablet → controller: the first message of a lane tablet's connection.
struct LaneHello {
    qint64 lane = -1;
    std::optional<QString> tabletId;
    QString clientVersion;
    qint64 resumeFromSeq = 0;
};
Json laneHelloToJson(const LaneHello& hello);
// A lane or sequence that is not an integer, or an id that is not text, throws.
LaneHello laneHelloFromJson(const Json& message);

// Controller → tablet: the lane taken, the controller's session and how far its journal has gone.
struct LaneRoleAssigned {
    qint64 lane = 0;
    QString sessionId;
    qint64 currentSeq = 0;
};
Json laneRoleAssignedToJson(const LaneRoleAssigned& assigned);
LaneRoleAssigned laneRoleAssignedFromJson(const Json& message);

// Controller → tablet: how far the lane's journal has gone, for the tablet to say whether it holds all.
struct LaneSyncCheck {
    qint64 lane = 0;
    qint64 currentSeq = 0;
};
Json laneSyncCheckToJson(const LaneSyncCheck& check);
LaneSyncCheck laneSyncCheckFromJson(const Json& message);

// Tablet → controller: it holds the lane's journal up to seq (none when the tablet did not say it as an
// integer).
struct LaneSyncAck {
    qint64 lane = 0;
    std::optional<qint64> seq;
};
Json laneSyncAckToJson(const LaneSyncAck& ack);
LaneSyncAck laneSyncAckFromJson(const Json& message);

// Tablet → controller: send again what the lane's journal holds after fromSeq.
struct LaneResumeRequest {
    qint64 fromSeq = 0;
};
Json laneResumeRequestToJson(const LaneResumeRequest& request);
LaneResumeRequest laneResumeRequestFromJson(const Json& message);

// Tablet → controller: check my lane now.
struct LaneSyncRequestSelf {
    qint64 lane = 0;
};
Json laneSyncRequestSelfToJson(const LaneSyncRequestSelf& request);
LaneSyncRequestSelf laneSyncRequestSelfFromJson(const Json& message);

// Controller → tablet: a shot to draw at once, showing that the lane's display answers.
struct LaneTestShot {
    int lane = 0;
    double x = 0.0;
    double y = 0.0;
    int score = 10;
    double decimalScore = 10.9;
    // How long the tablet shows it.
    int ttlMs = 5000;
};
Json laneTestShotToJson(const LaneTestShot& shot);
// Read leniently: a missing or mistyped value takes the test shot's usual one, the lane the tablet's own.
LaneTestShot laneTestShotFromJson(const Json& message, int ownLane);

// Tablet → controller: the range's test shot was drawn.
struct LaneTestAck {
    qint64 lane = 0;
    qint64 renderedAtMs = -1;
};
Json laneTestAckToJson(const LaneTestAck& ack);
LaneTestAck laneTestAckFromJson(const Json& message);

// Controller → tablet: take this lane now.
struct LaneReassign {
    int newLane = 0;
};
Json laneReassignToJson(const LaneReassign& reassign);
// Without a lane the tablet keeps currentLane.
LaneReassign laneReassignFromJson(const Json& message, int currentLane);

// Controller → tablet: leave, and why.
struct LaneKick {
    QString reason;
};
Json laneKickToJson(const LaneKick& kick);
LaneKick laneKickFromJson(const Json& message);

// Controller → a link it refuses: a code, with the lane it named where that is the fault.
struct LinkRefusal {
    std::optional<QString> code;
    std::optional<qint64> lane;
};
Json linkRefusalToJson(const LinkRefusal& refusal);
LinkRefusal linkRefusalFromJson(const Json& message);

// Either end: the keep-alive and its answer, which carry nothing but their type.
Json linkPingToJson();
Json linkPongToJson();

} // namespace tarvex::display_protocol
