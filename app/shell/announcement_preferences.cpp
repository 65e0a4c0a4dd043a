/*
 * Converts the announcement settings to JSON and back, and gives a short text form of them. toJson
 * writes every field, while fromJson accepts gaps, so the key names in the two must stay the same:
 * a misspelt one would read as its default without an error.
 */
#include "shell/announcement_preferences.h"

#include "shell/pref_json_fields.h"
#include "platform/bool_text.h"

namespace tarvex::shell
{

namespace
{


} // namespace

Json AnnouncementPreferences::toJson() const
{
    Json json = Json::object();
    json["enabled"] = enabled;
    json["announceScore"] = announceScore;
    json["announceInnerTen"] = announceInnerTen;
    json["announceSeriesComplete"] = announceSeriesComplete;
    json["announceMatchPhase"] = announceMatchPhase;
    json["announceTimeWarnings"] = announceTimeWarnings;
    json["volume"] = volume;
    json["voiceType"] = voiceType;
    json["speechRate"] = speechRate;
    return json;
}

AnnouncementPreferences AnnouncementPreferences::fromJson(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("AnnouncementPreferences"));
    // The fallbacks come from a default-constructed record, which leaves the member initialisers
    // in the header as the one place where defaults are set.
    const AnnouncementPreferences defaults;
    AnnouncementPreferences prefs;
    // An exception from one of these readers abandons the local record, so the caller never gets a
    // half-filled one.
    prefs.enabled = readBool(json, "enabled", defaults.enabled);
    prefs.announceScore = readBool(json, "announceScore", defaults.announceScore);
    prefs.announceInnerTen = readBool(json, "announceInnerTen", defaults.announceInnerTen);
    prefs.announceSeriesComplete = readBool(json, "announceSeriesComplete", defaults.announceSeriesComplete);
    prefs.announceMatchPhase = readBool(json, "announceMatchPhase", defaults.announceMatchPhase);
    prefs.announceTimeWarnings = readBool(json, "announceTimeWarnings", defaults.announceTimeWarnings);
    prefs.volume = readReal(json, "volume", defaults.volume);
    prefs.voiceType = readText(json, "voiceType", defaults.voiceType);
    prefs.speechRate = readReal(json, "speechRate", defaults.speechRate);
    return prefs;
}

// Shows three of the switches, not the whole record.
QString AnnouncementPreferences::toText() const
{
    return QStringLiteral("AnnouncementPreferences(enabled: %1, score: %2, inner10: %3)")
        .arg(boolText(enabled), boolText(announceScore), boolText(announceInnerTen));
}

} // namespace tarvex::shell
