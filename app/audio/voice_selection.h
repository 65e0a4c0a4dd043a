#pragma once

#include "audio/named_logger.h"
#include "platform/json.h"
#include "shell/voice_preferences.h"

#include <QString>

#include <optional>

namespace tarvex::audio
{

// "Indian Male", "UK Female"; an unknown accent in upper case.
QString voicePreferenceLabel(const shell::VoicePreferences& voice);

// "indian", "uk" or "us", from the voice's locale and name.
QString accentOfVoice(const QString& locale, const QString& name);
// "female" or "male", from the voice's name.
QString genderOfVoice(const QString& name);

// The engine's English voices by group: an object with the keys "indian_male",
// "indian_female", "us_male", "us_female", "uk_male", "uk_female" and "other",
// in that order, each a list of the engine's own voice maps.
Json groupVoices(const Json& voices);

// The best voice for the wish, as a map with exactly "name" and "locale";
// none when every group is empty. Each step of the fallback is logged.
std::optional<Json> selectVoice(
    const Json& groups, const shell::VoicePreferences& wish, const NamedLogger& log);

// Whether voice selection may run here. Only macOS before 13 skips it; every
// other system (Linux among them) selects voices.
bool supportsVoiceSelection();
// The macOS rule on a version text: the first number followed by a full stop
// must be 13 or more; a text without such a number passes.
bool supportsVoiceSelectionFor(const QString& macOsVersion);

} // namespace tarvex::audio
