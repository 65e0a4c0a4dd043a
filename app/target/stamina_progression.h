#pragma once

#include "platform/json.h"

namespace tarvex::target
{

// The Progressive and Pyramid stamina modes; all times in seconds.
struct StaminaProgressionConfig {
    int minHold = 0;
    int maxHold = 0;
    int holdStep = 0;
    bool pyramid = false;
    int alertTime = 0;
    int restTime = 0;
    int fireTime = 0;

    bool operator==(const StaminaProgressionConfig&) const = default;
};

// Where a running stamina mode stands; it moves on once per rhythm cycle the target reports.
struct StaminaProgression {
    StaminaProgressionConfig config;
    int holdTime = 0;
    bool ascending = true;
    int cycle = 0;

    // The minimum hold, ascending, no cycle done.
    static StaminaProgression start(const StaminaProgressionConfig& config);

    bool operator==(const StaminaProgression&) const = default;
};

StaminaProgression nextStaminaCycle(const StaminaProgression& progression);
// The settings object that gives the target the progression's hold time.
Json staminaSettingsCommand(const StaminaProgression& progression);

} // namespace tarvex::target
