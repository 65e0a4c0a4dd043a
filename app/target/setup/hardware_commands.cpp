/*
 * Builds the JSON commands for a target's lamp, paper feed, network mode and training aids, and
 * checks stamina settings before use. Starting an aid takes one object with several keys, while
 * stopping it takes a list of one-key objects, each setting its key to zero. Nothing is sent from
 * here; the caller sends the results, keeping the order of a list.
 */
#include "target/setup/hardware_commands.h"

#include "target/stamina_progression.h"

namespace tarvex::target
{

// Values above 100 also become 99, while those below 100, negative ones included, pass unchanged.
int ledCommandValue(int level)
{
    return level >= 100 ? 99 : level;
}

Json ledBrightnessCommand(int value)
{
    return oneKeyCommand("LED_BRIGHT", value);
}

Json dcMotorPaperCommand(int paperTime)
{
    return oneKeyCommand("PAPER_TIME", paperTime);
}

Json stepperPaperCommand(int stepTime, int stepCount)
{
    Json command = Json::object();
    command["PAPER_TIME"] = 0;
    command["STEP_TIME"] = stepTime;
    command["STEP_COUNT"] = stepCount;
    return command;
}

Json oneKeyCommand(const char* key, int value)
{
    Json command = Json::object();
    command[key] = value;
    return command;
}

namespace
{

QList<Json> zeroCommands(std::initializer_list<const char*> keys)
{
    QList<Json> commands;
    for (const char* key : keys) {
        commands.append(oneKeyCommand(key, 0));
    }
    return commands;
}

} // namespace

QList<Json> allTrainingModesOffCommands()
{
    return zeroCommands({ "TABATA_ENABLE", "TABATA_WARN_ON", "TABATA_WARN_OFF", "TABATA_ON", "TABATA_REST",
        "STAMINA_ENABLE", "STAMINA_HOLD_TIME", "FOLLOW_THROUGH" });
}

Json followThroughCommand(int seconds)
{
    return oneKeyCommand("FOLLOW_THROUGH", seconds);
}

Json wiredOnlyCommand(bool on)
{
    Json command = Json::object();
    command["ETH_EXCLUSIVE"] = on;
    return command;
}

// The arguments come as alert, rest, fire, but fire is written before rest, and the compiler can't
// catch a swap of two ints. For (1, 20, 12), TABATA_ON is 12 and TABATA_REST is 20.
Json rhythmStartCommand(int alert, int rest, int fire)
{
    Json command = Json::object();
    command["TABATA_WARN_ON"] = alert;
    command["TABATA_WARN_OFF"] = alert;
    command["TABATA_ON"] = fire;
    command["TABATA_REST"] = rest;
    command["TABATA_ENABLE"] = 1;
    return command;
}

// Fills a progression with the four values, leaves its other fields at their defaults and lets
// staminaSettingsCommand choose the keys.
Json staminaStartCommand(int hold, int alert, int rest, int fire)
{
    StaminaProgression progression;
    progression.holdTime = hold;
    progression.config.alertTime = alert;
    progression.config.restTime = rest;
    progression.config.fireTime = fire;
    return staminaSettingsCommand(progression);
}

QList<Json> rhythmStopCommands()
{
    return zeroCommands({ "TABATA_ENABLE", "TABATA_WARN_ON", "TABATA_WARN_OFF", "TABATA_ON", "TABATA_REST" });
}

// Stamina training also uses the TABATA timing keys, so they are cleared too, but TABATA_ENABLE is
// not among them.
QList<Json> staminaStopCommands()
{
    return zeroCommands({ "STAMINA_ENABLE", "STAMINA_HOLD_TIME", "TABATA_WARN_ON", "TABATA_WARN_OFF",
        "TABATA_ON", "TABATA_REST" });
}

std::optional<QString> validateStaminaRange(int minHold, int maxHold, int step, int fire, int rest)
{
    if (minHold < 1) {
        return QStringLiteral("Min hold must be greater than 0");
    }
    if (maxHold < 1) {
        return QStringLiteral("Max hold must be greater than 0");
    }
    if (step < 1) {
        return QStringLiteral("Step must be greater than 0");
    }
    if (fire < 1) {
        return QStringLiteral("Fire time must be greater than 0");
    }
    if (rest < 1) {
        return QStringLiteral("Rest time must be greater than 0");
    }
    if (minHold >= maxHold) {
        return QStringLiteral("Min hold (%1) must be less than Max hold (%2)").arg(minHold).arg(maxHold);
    }
    // Both holds are at least 1 here, so the subtraction can't overflow. Holds of 10 and 30 leave
    // a range of 20: a step of 20 passes and 25 is refused.
    if (maxHold - minHold < step) {
        return QStringLiteral("Step (%1) must be <= range (%2)").arg(step).arg(maxHold - minHold);
    }
    return std::nullopt;
}

} // namespace tarvex::target
