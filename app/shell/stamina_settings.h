#pragma once

#include "platform/json.h"

#include <QHashFunctions>
#include <QString>

namespace tarvex::shell
{

// The stamina drill: a hold that grows by stepIncrement from minHoldTime up to
// maxHoldTime, with fire, rest and alert phases, all in seconds.
struct StaminaSettings {
    int holdTime = 12;
    int minHoldTime = 5;
    int fireTime = 5;
    int restTime = 25;
    int alertTime = 1;
    int maxHoldTime = 20;
    int stepIncrement = 1;

    Json toJson() const;
    // Absent or null keys take their defaults; a missing minHoldTime follows the
    // stored holdTime. A value that is not a number throws PrefFieldError.
    static StaminaSettings fromJson(const Json& json);

    QString toText() const;

    bool operator==(const StaminaSettings&) const = default;
};

size_t qHash(const StaminaSettings& settings, size_t seed = 0) noexcept;

} // namespace tarvex::shell
