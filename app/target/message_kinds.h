#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::target
{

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
