#include "shell/rhythm_settings.h"

#include "shell/pref_json_fields.h"

namespace tarvex::shell
{

Json RhythmSettings::toJson() const
{
    Json json = Json::object();
    json["restTime"] = restTime;
    json["alertTime"] = alertTime;
    json["fireTime"] = fireTime;
    return json;
}

RhythmSettings RhythmSettings::fromJson(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("rhythmSettings"));
    const RhythmSettings defaults;
    RhythmSettings settings;
    settings.restTime = readNumberAsInt(json, "restTime", defaults.restTime);
    settings.alertTime = readNumberAsInt(json, "alertTime", defaults.alertTime);
    settings.fireTime = readNumberAsInt(json, "fireTime", defaults.fireTime);
    return settings;
}

QString RhythmSettings::toText() const
{
    return QStringLiteral("Rest: %1s, Alert: %2s, Fire: %3s").arg(restTime).arg(alertTime).arg(fireTime);
}

size_t qHash(const RhythmSettings& settings, size_t seed) noexcept
{
    return qHashMulti(seed, settings.restTime, settings.alertTime, settings.fireTime);
}

} // namespace tarvex::shell
