#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::target
{

// The keys the dispatch looks for, as bits of one mask.
constexpr unsigned kReplyOta = 1u << 0; // any of the firmware-update keys
constexpr unsigned kReplyTraining = 1u << 1; // any of the rhythm and stamina event keys
constexpr unsigned kReplyType = 1u << 2;
constexpr unsigned kReplyName = 1u << 3;
constexpr unsigned kReplyEcho = 1u << 4;
constexpr unsigned kReplyVersion = 1u << 5;
constexpr unsigned kReplyStatus = 1u << 6;
constexpr unsigned kReplyX = 1u << 7;
constexpr unsigned kReplyY = 1u << 8;
constexpr unsigned kReplyShot = 1u << 9;
constexpr unsigned kReplyState = 1u << 10;
constexpr unsigned kReplyCourseS = 1u << 11;
constexpr unsigned kReplyCourseX = 1u << 12;
constexpr unsigned kReplyCourseY = 1u << 13;
constexpr unsigned kReplyLowerName = 1u << 14;
constexpr unsigned kReplyTime = 1u << 15;

// The mask of a reply's keys, found in one pass over its members (0 for a non-object).
unsigned replyKeys(const Json& reply);

// The recognisers on a mask of keys.
bool hasOtaKeys(unsigned keys);
bool hasTrainingEventKeys(unsigned keys);
bool has25mKeys(unsigned keys);
bool hasEchoKeys(unsigned keys);
// Both x and y: a shot report of the current form.
bool hasShotReportKeys(unsigned keys);

// Recognisers of the reply kinds a target sends; each takes a reply object.

// Any of OTA_READY, OTA_ACK, OTA_COMPLETE, OTA_ERROR, OTA_RESUMABLE, OTA_ABORTED.
bool isOtaResponse(const Json& reply);
// Any of the rhythm and stamina event keys.
bool isTrainingEvent(const Json& reply);
// STATE; or S, X and Y; or shot, name and time.
bool is25mMessage(const Json& reply);
// ECHO; or both NAME and VERSION.
bool isEchoReply(const Json& reply);

// Relayed lane message types the link acknowledges.
bool isAcknowledgedRelayType(const QString& type);
// Relayed lane message types that end the dispatch ("SHOT" included).
bool isFinalRelayType(const QString& type);

// The line that acknowledges a relayed lane message: ">" and compact JSON.
QString displayAckLine(const Json& reply, qint64 timestampMs);

} // namespace tarvex::target
