#pragma once

#include "training/stored_names.h"

#include <QString>

namespace tarvex::audio
{

// What the speech engine last reported.
enum class TtsState { playing, stopped };

} // namespace tarvex::audio

namespace tarvex::training
{

template <> struct StoredNames<audio::TtsState> {
    static constexpr std::string_view prefix { "TtsState" };
    static constexpr std::array<std::string_view, 2> names { "playing", "stopped" };
    static constexpr audio::TtsState fallback = audio::TtsState::stopped;
};

} // namespace tarvex::training
