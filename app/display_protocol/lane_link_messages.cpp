/*
 * Writes and reads the messages that open, check, redirect and end a lane tablet's link. How
 * strict a reader is depends on the helper it uses: whole, text and lane take a null as missing
 * and throw on a wrong kind, integer throws on a null too, and the local integerOr and textOr fall
 * back without refusing. Nothing here catches, so a caller must expect exceptions from the readers
 * that use the throwing helpers. No reader checks "type"; the caller has to choose the right one
 * by it.
 */
#include "display_protocol/lane_link_messages.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/message_types.h"

namespace tarvex::display_protocol
{

namespace
{

// A field its reader only passes on: an integer, else the fallback; never a refusal of the message.
qint64 integerOr(const Json& message, const char* key, qint64 fallback)
{
    const auto found = message.find(key);
    // A number written as 3.0 is held as a float, so it gives the fallback here, where whole()
    // would give 3.
    return found != message.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

// Unlike the helper of the same name in lane_link_fields, which throws on a value that is not
// text, this one gives an empty text.
QString textOr(const Json& message, const char* key)
{
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                        : QString();
}

} // namespace

Json laneHelloToJson(const LaneHello& hello)
{
    Json message = Json::object();
    message["type"] = kHello;
    // laneHelloFromJson does not read the role, so a caller that must tell kinds of link apart has
    // to look at it in the message.
    message["role"] = "laneDisplay";
    message["lane"] = hello.lane;
    // A missing id is left out and not written as null, because laneHelloFromJson throws on a null
    // id.
    if (hello.tabletId) {
        message["tablet_id"] = *hello.tabletId;
    }
    message["client_version"] = hello.clientVersion;
    message["resume_from_seq"] = hello.resumeFromSeq;
    return message;
}

LaneHello laneHelloFromJson(const Json& message)
{
    LaneHello hello;
    // The -1 shows that no lane was named. The range is not tested here, so a negative or very
    // large lane reaches the caller.
    hello.lane = lane_link_fields::integer(message, "lane", -1);
    hello.resumeFromSeq = lane_link_fields::integer(message, "resume_from_seq", 0);
    const auto id = message.find("tablet_id");
    if (id != message.end()) {
        if (!id->is_string()) {
            throw std::runtime_error("tablet_id is not text");
        }
        hello.tabletId = QString::fromStdString(id->get<std::string>());
    }
    hello.clientVersion = textOr(message, "client_version");
    return hello;
}

Json laneRoleAssignedToJson(const LaneRoleAssigned& assigned)
{
    return Json { { "type", kRoleAssigned }, { "lane", assigned.lane }, { "session_id", assigned.sessionId },
        { "current_seq", assigned.currentSeq } };
}

LaneRoleAssigned laneRoleAssignedFromJson(const Json& message)
{
    // The struct is filled by position, so these values must follow the order of its members;
    // swapping the two numbers would still compile. A "current_seq" of 12.0 gives 12, one of 12.5
    // throws.
    return LaneRoleAssigned { lane_link_fields::whole(message, "lane", 0),
        lane_link_fields::text(message, "session_id").value_or(QString()),
        lane_link_fields::whole(message, "current_seq", 0) };
}

Json laneSyncCheckToJson(const LaneSyncCheck& check)
{
    return Json { { "type", kSyncCheck }, { "lane", check.lane }, { "current_seq", check.currentSeq } };
}

LaneSyncCheck laneSyncCheckFromJson(const Json& message)
{
    return LaneSyncCheck { lane_link_fields::whole(message, "lane", 0),
        lane_link_fields::whole(message, "current_seq", 0) };
}

Json laneSyncAckToJson(const LaneSyncAck& ack)
{
    Json message { { "type", kSyncAck }, { "lane", ack.lane } };
    // Written as null when there is none, which the reader takes back as none. Both arms are
    // wrapped in Json because the conditional needs one common type.
    message["seq"] = ack.seq ? Json(*ack.seq) : Json(nullptr);
    return message;
}

LaneSyncAck laneSyncAckFromJson(const Json& message)
{
    const auto seq = message.find("seq");
    // A seq of 41.0 or "41" gives none instead of 0, so the caller does not mistake it for a
    // position the tablet stated.
    return LaneSyncAck { integerOr(message, "lane", 0),
        seq != message.end() && seq->is_number_integer() ? std::optional<qint64>(seq->get<qint64>())
                                                         : std::nullopt };
}

Json laneResumeRequestToJson(const LaneResumeRequest& request)
{
    return Json { { "type", kResumeRequest }, { "from_seq", request.fromSeq } };
}

LaneResumeRequest laneResumeRequestFromJson(const Json& message)
{
    // Without "from_seq" the request counts from 0; a null or a fraction throws.
    return LaneResumeRequest { lane_link_fields::integer(message, "from_seq", 0) };
}

Json laneSyncRequestSelfToJson(const LaneSyncRequestSelf& request)
{
    return Json { { "type", kSyncRequestSelf }, { "lane", request.lane } };
}

LaneSyncRequestSelf laneSyncRequestSelfFromJson(const Json& message)
{
    return LaneSyncRequestSelf { integerOr(message, "lane", 0) };
}

Json laneTestShotToJson(const LaneTestShot& shot)
{
    Json message = Json::object();
    message["type"] = kTestShot;
    message["lane"] = shot.lane;
    message["x"] = shot.x;
    message["y"] = shot.y;
    message["score"] = shot.score;
    message["decimalScore"] = shot.decimalScore;
    // A constant with no field in LaneTestShot, so laneTestShotFromJson does not give it back.
    message["isTestShot"] = true;
    message["ttl_ms"] = shot.ttlMs;
    return message;
}

LaneTestShot laneTestShotFromJson(const Json& message, int ownLane)
{
    LaneTestShot shot;
    shot.lane = static_cast<int>(jsonInt(message, "lane", ownLane));
    shot.x = jsonDouble(message, "x", 0.0);
    shot.y = jsonDouble(message, "y", 0.0);
    shot.score = static_cast<int>(jsonInt(message, "score", 10));
    // These fallbacks stand apart from the struct's defaults: a missing "decimalScore" reads as
    // 10.0, while a fresh LaneTestShot holds 10.9.
    shot.decimalScore = jsonDouble(message, "decimalScore", 10.0);
    shot.ttlMs = static_cast<int>(jsonInt(message, "ttl_ms", 5000));
    return shot;
}

Json laneTestAckToJson(const LaneTestAck& ack)
{
    return Json { { "type", kTestAck }, { "lane", ack.lane }, { "rendered_at_ms", ack.renderedAtMs } };
}

LaneTestAck laneTestAckFromJson(const Json& message)
{
    // The two fields differ in strictness: a mistyped lane becomes 0, but a time that is present
    // and not an integer throws. A missing time gives -1.
    return LaneTestAck { integerOr(message, "lane", 0),
        lane_link_fields::integer(message, "rendered_at_ms", -1) };
}

Json laneReassignToJson(const LaneReassign& reassign)
{
    return Json { { "type", kReassignLane }, { "new_lane", reassign.newLane } };
}

LaneReassign laneReassignFromJson(const Json& message, int currentLane)
{
    // The range test covers the fallback too, so currentLane must itself lie within 0 to 1000000,
    // or a message without a lane throws.
    return LaneReassign { lane_link_fields::lane(message, "new_lane", currentLane) };
}

Json laneKickToJson(const LaneKick& kick)
{
    return Json { { "type", kKick }, { "reason", kick.reason } };
}

LaneKick laneKickFromJson(const Json& message)
{
    // The default stands in for a missing or null reason only; an empty text is kept, and a number
    // throws.
    return LaneKick { lane_link_fields::text(message, "reason").value_or(QStringLiteral("kicked")) };
}

Json linkRefusalToJson(const LinkRefusal& refusal)
{
    Json message { { "type", kError } };
    if (refusal.code) {
        message["code"] = *refusal.code;
    }
    if (refusal.lane) {
        message["lane"] = *refusal.lane;
    }
    return message;
}

LinkRefusal linkRefusalFromJson(const Json& message)
{
    const auto lane = message.find("lane");
    // A lane of the wrong kind reads as none and lets the code through, whereas a code that is not
    // text throws.
    return LinkRefusal { lane_link_fields::text(message, "code"),
        lane != message.end() && lane->is_number_integer() ? std::optional<qint64>(lane->get<qint64>())
                                                           : std::nullopt };
}

Json linkPingToJson()
{
    // The inner braces are the key and value pair, the outer ones the object. With a single pair
    // of braces this would be an array of two texts.
    return Json { { "type", kPing } };
}

Json linkPongToJson()
{
    return Json { { "type", kPong } };
}

} // namespace tarvex::display_protocol
