#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// The training features a target offers. A flag the target does not send
// counts as offered.
struct DeviceCapabilities {
    bool followThrough = true;
    bool tabata = true;
    bool stamina = true;
    bool rapid = true;
    // Only from a numeric MODEL; a MODEL sent as text gives none here.
    std::optional<qint64> modelNumber;
    std::optional<QString> modelName;

    static DeviceCapabilities fromEcho(const Json& reply);

    bool operator==(const DeviceCapabilities&) const = default;
};

} // namespace tarvex::target
