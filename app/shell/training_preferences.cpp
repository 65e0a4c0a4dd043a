/*
 * Converts the pro-shape training record to and from JSON and gives a short text of it. The two
 * conversions share their key names by spelling alone, so a key renamed in one must be renamed in
 * the other.
 */
#include "shell/training_preferences.h"

#include "shell/pref_json_fields.h"
#include "platform/bool_text.h"

namespace tarvex::shell
{

namespace
{


} // namespace

// Writes all ten fields, those at their default included, so the result does not depend on what
// the defaults are when it is read again.
Json TrainingPreferences::toJson() const
{
    Json json = Json::object();
    json["enableTimer"] = enableTimer;
    json["enableSoundAlerts"] = enableSoundAlerts;
    json["showDecimalScores"] = showDecimalScores;
    json["autoAdvanceSeries"] = autoAdvanceSeries;
    json["shotsPerSeries"] = shotsPerSeries;
    json["enableGroupAnalysis"] = enableGroupAnalysis;
    json["showShotHistory"] = showShotHistory;
    json["enableVibration"] = enableVibration;
    json["preparationTimeSeconds"] = preparationTimeSeconds;
    json["sightingTimeSeconds"] = sightingTimeSeconds;
    return json;
}

// Has no catch, so an error from a field reader passes straight to the caller. The record is a
// local until the return, which means a failure never hands out a half-filled one.
TrainingPreferences TrainingPreferences::fromJson(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("TrainingPreferences"));
    const TrainingPreferences defaults;
    TrainingPreferences prefs;
    prefs.enableTimer = readBool(json, "enableTimer", defaults.enableTimer);
    prefs.enableSoundAlerts = readBool(json, "enableSoundAlerts", defaults.enableSoundAlerts);
    prefs.showDecimalScores = readBool(json, "showDecimalScores", defaults.showDecimalScores);
    prefs.autoAdvanceSeries = readBool(json, "autoAdvanceSeries", defaults.autoAdvanceSeries);
    prefs.shotsPerSeries = readInt(json, "shotsPerSeries", defaults.shotsPerSeries);
    prefs.enableGroupAnalysis = readBool(json, "enableGroupAnalysis", defaults.enableGroupAnalysis);
    prefs.showShotHistory = readBool(json, "showShotHistory", defaults.showShotHistory);
    prefs.enableVibration = readBool(json, "enableVibration", defaults.enableVibration);
    prefs.preparationTimeSeconds = readInt(json, "preparationTimeSeconds", defaults.preparationTimeSeconds);
    prefs.sightingTimeSeconds = readInt(json, "sightingTimeSeconds", defaults.sightingTimeSeconds);
    return prefs;
}

// Shows three of the ten fields, so two records with the same text can still differ. The texts go
// in through one arg call, which fills the markers in a single pass.
QString TrainingPreferences::toText() const
{
    return QStringLiteral("TrainingPreferences(timer: %1, sounds: %2, decimal: %3)")
        .arg(boolText(enableTimer), boolText(enableSoundAlerts), boolText(showDecimalScores));
}

} // namespace tarvex::shell
