/*
 * Reads, writes, compares and describes the training record that the solo screen and the Academy
 * edit. Reading starts from a default record and overwrites it key by key, handing the nested
 * rhythm, stamina and tour objects to their own readers. Equality and hash cover the same fields
 * and must be changed together.
 */
#include "shell/training_app_training_preferences.h"

#include "platform/debug_log.h"
#include "shell/pref_json_fields.h"

namespace tarvex::shell
{

namespace
{

// Does the reading for fromJson and lets errors out as exceptions, so fromJson stays the one place
// that logs them and falls back.
TrainingAppTrainingPreferences readTrainingPreferences(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("TrainingAppTrainingPreferences"));
    const TrainingAppTrainingPreferences defaults;
    TrainingAppTrainingPreferences prefs;
    prefs.followThroughDuration
        = readNumberAsInt(json, "followThroughDuration", defaults.followThroughDuration);
    // An absent or null object leaves the nested defaults standing, so null is not passed on to
    // the nested reader. The stamina settings below follow the same rule.
    if (const auto it = json.find("rhythmSettings"); it != json.end() && !it->is_null()) {
        prefs.rhythmSettings = RhythmSettings::fromJson(*it);
    }
    if (const auto it = json.find("staminaSettings"); it != json.end() && !it->is_null()) {
        prefs.staminaSettings = StaminaSettings::fromJson(*it);
    }
    prefs.savedPresets = readTextList(json, "savedPresets");
    prefs.focusAlertEnabled = isTrue(json, "focusAlertEnabled");
    prefs.focusAlertThreshold = readReal(json, "focusAlertThreshold", defaults.focusAlertThreshold);
    // A value that is not a string is skipped and the mode stays voice, the same result an unknown
    // name gives.
    if (const auto it = json.find("focusAlertMode"); it != json.end() && it->is_string()) {
        prefs.focusAlertMode = focusAlertModeFromStoredName(QString::fromStdString(it->get<std::string>()));
    }
    prefs.focusAlertCooldownMs = readNumberAsInt(json, "focusAlertCooldownMs", defaults.focusAlertCooldownMs);
    if (const auto it = json.find("academyTour"); it != json.end()) {
        prefs.academyTour = AcademyTourState::fromJson(*it);
    }
    return prefs;
}

} // namespace

Json TrainingAppTrainingPreferences::toJson() const
{
    // Made as an array from the start, so an empty preset list is written as [] and not as null.
    Json presets = Json::array();
    for (const QString& preset : savedPresets) {
        presets.push_back(preset);
    }
    Json json = Json::object();
    json["followThroughDuration"] = followThroughDuration;
    json["rhythmSettings"] = rhythmSettings.toJson();
    json["staminaSettings"] = staminaSettings.toJson();
    json["savedPresets"] = std::move(presets);
    json["focusAlertEnabled"] = focusAlertEnabled;
    json["focusAlertThreshold"] = focusAlertThreshold;
    json["focusAlertMode"] = toStoredName(focusAlertMode);
    json["focusAlertCooldownMs"] = focusAlertCooldownMs;
    json["academyTour"] = academyTour.toJson();
    return json;
}

TrainingAppTrainingPreferences TrainingAppTrainingPreferences::fromJson(const Json& json)
{
    // The record is built inside the helper, so an error at a late key discards the keys already
    // read: the caller gets full defaults, not a mixture.
    try {
        return readTrainingPreferences(json);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Error parsing TrainingAppTrainingPreferences: ")
            + QString::fromUtf8(error.what()));
    }
    return {};
}

// Gives only the drill settings; with the defaults the first part reads "Follow 3s".
QString TrainingAppTrainingPreferences::toText() const
{
    const QStringList parts {
        QStringLiteral("Follow %1s").arg(followThroughDuration),
        QStringLiteral("Rhythm %1s/%2s").arg(rhythmSettings.restTime).arg(rhythmSettings.fireTime),
        QStringLiteral("Stamina %1s").arg(staminaSettings.holdTime),
    };
    return QStringLiteral("TrainingAppTrainingPreferences(Configured: ") + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

bool TrainingAppTrainingPreferences::operator==(const TrainingAppTrainingPreferences& other) const
{
    return followThroughDuration == other.followThroughDuration && rhythmSettings == other.rhythmSettings
        && staminaSettings == other.staminaSettings && focusAlertEnabled == other.focusAlertEnabled
        && focusAlertThreshold == other.focusAlertThreshold && focusAlertMode == other.focusAlertMode
        && focusAlertCooldownMs == other.focusAlertCooldownMs && academyTour == other.academyTour;
}

// Takes the fields operator== compares and leaves savedPresets out as it does. Hashing the presets
// would give two equal records different hashes and break lookups in hash containers.
size_t qHash(const TrainingAppTrainingPreferences& prefs, size_t seed) noexcept
{
    return qHashMulti(seed, prefs.followThroughDuration, prefs.rhythmSettings, prefs.staminaSettings,
        prefs.focusAlertEnabled, prefs.focusAlertThreshold, static_cast<int>(prefs.focusAlertMode),
        prefs.focusAlertCooldownMs, prefs.academyTour);
}

// Compares with a fresh default record, so a changed default in the header is followed here.
// Altered focus alert settings, presets or tour state do not count: a record with only the
// cooldown changed gives false.
bool trainingPreferencesCustomised(const TrainingAppTrainingPreferences& prefs)
{
    const TrainingAppTrainingPreferences defaults;
    return prefs.followThroughDuration != defaults.followThroughDuration
        || prefs.rhythmSettings != defaults.rhythmSettings
        || prefs.staminaSettings != defaults.staminaSettings;
}

} // namespace tarvex::shell
