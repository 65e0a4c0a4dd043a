#include "display_protocol/lane_snapshot_message.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/message_types.h"

#include <stdexcept>

namespace tarvex::display_protocol
{

namespace
{

using lane_link_fields::member;
using lane_link_fields::valueOr;

std::optional<Json> ofForm(const Json& message, const char* key, bool (Json::*form)() const noexcept)
{
    const Json* value = member(message, key);
    return value != nullptr && (value->*form)() ? std::optional<Json>(*value) : std::nullopt;
}

} // namespace

Json laneSnapshotToJson(const LaneSnapshot& snapshot)
{
    Json message = Json::object();
    message["type"] = kLaneSnapshot;
    message["lane"] = snapshot.lane;
    message["seq"] = snapshot.seq;
    message["session_id"] = snapshot.sessionId;
    message["session_config"] = snapshot.sessionConfig;
    message["shots"] = snapshot.shots;
    message["sighting_shots"] = snapshot.sightingShots;
    message["phase"] = snapshot.phase;
    message["timer_state"] = snapshot.timerState;
    message["active_review"] = snapshot.activeReview;
    message["finals_standings"] = snapshot.finalsStandings;
    message["biometrics"] = snapshot.biometrics;
    if (snapshot.finalsShootoffs.is_array() && !snapshot.finalsShootoffs.empty()) {
        message["finals_shootoffs"] = snapshot.finalsShootoffs;
    }
    return message;
}

LaneSnapshotStamp laneSnapshotStampFromJson(const Json& message)
{
    return LaneSnapshotStamp { lane_link_fields::whole(message, "seq", 0),
        lane_link_fields::text(message, "session_id") };
}

LaneSnapshotParts laneSnapshotPartsFromJson(const Json& message)
{
    LaneSnapshotParts parts;
    parts.sessionConfig = ofForm(message, "session_config", &Json::is_object);
    if (const Json* phase = member(message, "phase"); phase != nullptr && phase->is_string()) {
        parts.phase = QString::fromStdString(phase->get<std::string>());
    }
    parts.shots = ofForm(message, "shots", &Json::is_array);
    parts.sightingShots = ofForm(message, "sighting_shots", &Json::is_array);
    parts.timerState = ofForm(message, "timer_state", &Json::is_object);
    const Json lane = valueOr(message, "lane");
    if (const Json* review = member(message, "active_review"); review != nullptr && review->is_object()) {
        parts.reviewHold = Json { { "type", kLaneReviewHold }, { "lane", lane },
            { "shotNum", valueOr(*review, "shotNum") }, { "isSighting", valueOr(*review, "isSighting") } };
    }
    if (const Json* standings = member(message, "finals_standings");
        standings != nullptr && standings->is_object()) {
        Json held { { "type", kLaneFinalsStandings }, { "lane", lane } };
        for (auto it = standings->begin(); it != standings->end(); ++it) {
            held[it.key()] = it.value();
        }
        parts.finalsStandings = std::move(held);
    }
    parts.finalsShootoffs = ofForm(message, "finals_shootoffs", &Json::is_array);
    return parts;
}

QList<Json> laneSnapshotShootOffRows(const Json& list)
{
    QList<Json> rows;
    if (!list.is_array()) {
        return rows;
    }
    for (const Json& element : list) {
        if (!element.is_object()) {
            continue;
        }
        Json row = Json::object();
        for (const char* key : { "afterShot", "round" }) {
            if (const Json* value = member(element, key)) {
                row[key] = lane_link_fields::truncated(*value, key);
            }
        }
        for (const char* key : { "score", "x", "y" }) {
            if (const Json* value = member(element, key)) {
                if (!value->is_number()) {
                    throw std::invalid_argument(std::string(key) + " is not a number");
                }
                row[key] = value->get<double>();
            }
        }
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace tarvex::display_protocol
