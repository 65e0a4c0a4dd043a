#pragma once

#include "training/stored_names.h"

#include <QString>

namespace tarvex::audio
{

// What the break audio of a match plays.
enum class MatchAudioMode { music, drums, off };

// "Music", "Drums", "Match audio off".
QString matchAudioModeLabel(MatchAudioMode mode);

} // namespace tarvex::audio

namespace tarvex::training
{

template <> struct StoredNames<audio::MatchAudioMode> {
    static constexpr std::string_view prefix { "MatchAudioMode" };
    static constexpr std::array<std::string_view, 3> names { "music", "drums", "off" };
    static constexpr audio::MatchAudioMode fallback = audio::MatchAudioMode::music;
};

} // namespace tarvex::training
