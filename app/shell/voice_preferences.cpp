/*
 * Converts the voice settings to and from JSON, and gives them a text form and a hash. Reading
 * falls back to the defaults when the JSON cannot be used.
 */
#include "shell/voice_preferences.h"

#include "platform/debug_log.h"
#include "shell/pref_json_fields.h"

namespace tarvex::shell
{

Json VoicePreferences::toJson() const
{
    Json json = Json::object();
    json["gender"] = gender;
    json["accent"] = accent;
    return json;
}

VoicePreferences VoicePreferences::fromJson(const Json& json)
{
    using namespace prefjson;
    try {
        requireObject(json, QStringLiteral("VoicePreferences"));
        // The defaults come from the member initialisers, so a changed default there applies here
        // too.
        const VoicePreferences defaults;
        VoicePreferences voice;
        voice.gender = readText(json, "gender", defaults.gender);
        voice.accent = readText(json, "accent", defaults.accent);
        return voice;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Error parsing VoicePreferences: ") + QString::fromUtf8(error.what()));
    }
    // Reached after an exception: a gender already read is dropped, and both fields are defaults.
    return {};
}

QString VoicePreferences::toText() const
{
    return QStringLiteral("VoicePreferences(gender: %1, accent: %2)").arg(gender, accent);
}

size_t qHash(const VoicePreferences& voice, size_t seed) noexcept
{
    // Hashes the same two fields that equality compares, so equal voices hash alike.
    return qHashMulti(seed, voice.gender, voice.accent);
}

} // namespace tarvex::shell
