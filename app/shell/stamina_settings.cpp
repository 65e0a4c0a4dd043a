#include "shell/stamina_settings.h"

#include "shell/pref_json_fields.h"

namespace tarvex::shell
{

Json StaminaSettings::toJson() const
{
    Json json = Json::object();
    json["holdTime"] = holdTime;
    json["minHoldTime"] = minHoldTime;
    json["fireTime"] = fireTime;
    json["restTime"] = restTime;
    json["alertTime"] = alertTime;
    json["maxHoldTime"] = maxHoldTime;
    json["stepIncrement"] = stepIncrement;
    return json;
}

StaminaSettings StaminaSettings::fromJson(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("staminaSettings"));
    const StaminaSettings defaults;
    StaminaSettings settings;
    settings.holdTime = readNumberAsInt(json, "holdTime", defaults.holdTime);
    // Older blobs had a fixed hold only; its value was the minimum as well.
    const int storedHold = readNumberAsInt(json, "holdTime", defaults.minHoldTime);
    settings.minHoldTime = readNumberAsInt(json, "minHoldTime", storedHold);
    settings.fireTime = readNumberAsInt(json, "fireTime", defaults.fireTime);
    settings.restTime = readNumberAsInt(json, "restTime", defaults.restTime);
    settings.alertTime = readNumberAsInt(json, "alertTime", defaults.alertTime);
    settings.maxHoldTime = readNumberAsInt(json, "maxHoldTime", defaults.maxHoldTime);
    settings.stepIncrement = readNumberAsInt(json, "stepIncrement", defaults.stepIncrement);
    return settings;
}

QString StaminaSettings::toText() const
{
    return QStringLiteral("Hold: %1s, MinHold: %2s, Alert: %3s, Fire: %4s, Rest: %5s")
        .arg(holdTime)
        .arg(minHoldTime)
        .arg(alertTime)
        .arg(fireTime)
        .arg(restTime);
}

size_t qHash(const StaminaSettings& settings, size_t seed) noexcept
{
    return qHashMulti(seed, settings.holdTime, settings.minHoldTime, settings.fireTime, settings.restTime,
        settings.alertTime, settings.maxHoldTime, settings.stepIncrement);
}

} // namespace tarvex::shell
