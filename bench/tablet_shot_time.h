#pragma once

#include "platform/json.h"

#include <QtGlobal>

#include <optional>

namespace tarvex::bench
{

// The time that names a shot in a message a tablet receives: the controller and both bare relays
// send `lane_shot`, which carries it as `shot.timestamp`; a target's own line carries it as `ts`.
// None for a message with neither.
inline std::optional<qint64> tabletShotTime(const Json& message)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    if (message.contains("ts")) {
        return message.value("ts", qint64(0));
    }
    const auto shot = message.find("shot");
    if (shot == message.end() || !shot->is_object()) {
        return std::nullopt;
    }
    return shot->value("timestamp", qint64(0));
}

} // namespace tarvex::bench
