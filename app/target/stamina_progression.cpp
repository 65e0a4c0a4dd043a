/*
 * Steps the hold time of a stamina mode from cycle to cycle and builds the target's settings
 * object from it. A step leaves its input alone, so the caller must keep the returned progression.
 */
#include "target/stamina_progression.h"

namespace tarvex::target
{

StaminaProgression StaminaProgression::start(const StaminaProgressionConfig& config)
{
    return StaminaProgression { config, config.minHold, true, 0 };
}

StaminaProgression nextStaminaCycle(const StaminaProgression& progression)
{
    const StaminaProgressionConfig& config = progression.config;
    StaminaProgression next = progression;
    const int up = progression.holdTime + config.holdStep;
    const int down = progression.holdTime - config.holdStep;
    if (!config.pyramid) {
        // With holds from 5 to 10 and a step of 3 this runs 5, 8, 5: 11 exceeds the maximum and
        // wraps, while a sum equal to the maximum is still held.
        next.holdTime = up > config.maxHold ? config.minHold : up;
    } else if (progression.ascending) {
        // The same numbers give 5, 8, 10, 7, 5, 8 here: a step that reaches or passes a limit is
        // clamped to it and reverses the direction.
        if (up < config.maxHold) {
            next.holdTime = up;
        } else {
            next.holdTime = config.maxHold;
            next.ascending = false;
        }
    } else if (down > config.minHold) {
        next.holdTime = down;
    } else {
        next.holdTime = config.minHold;
        next.ascending = true;
    }
    next.cycle = progression.cycle + 1;
    return next;
}

Json staminaSettingsCommand(const StaminaProgression& progression)
{
    Json command = Json::object();
    command["STAMINA_HOLD_TIME"] = progression.holdTime;
    command["TABATA_WARN_ON"] = progression.config.alertTime;
    command["TABATA_WARN_OFF"] = 0;
    command["TABATA_ON"] = progression.config.fireTime;
    command["TABATA_REST"] = progression.config.restTime;
    command["STAMINA_ENABLE"] = 1;
    return command;
}

} // namespace tarvex::target
