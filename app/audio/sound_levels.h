/*
 * Defines the sound levels a user can choose, the preference keys they are stored under and the
 * names that stand for them in storage. The volumeOf overloads turn a level into a playback
 * factor.
 */
#pragma once

#include "training/stored_names.h"

#include <QString>

namespace tarvex::audio
{

// The order matters: volumeOf works on the enumerator's number, so low (1) gives 0.5 and full (2)
// gives 1.0.
enum class ShotFxLevel { off, low, full };
enum class CrowdFxLevel { off, low, full };
enum class AcademyAudioLevel { off, low, full };

// 0, 0.5 and 1.0.
double volumeOf(ShotFxLevel level);
double volumeOf(CrowdFxLevel level);

// Saved levels are found again by these strings; a changed key would leave the old setting unread.
inline constexpr const char* shotFxLevelKey = "shot_fx.level";
inline constexpr const char* crowdFxLevelKey = "crowd_fx.level";
inline constexpr const char* academyAudioLevelKey = "solo_academy.audio_level";

// Whether the process runs inside the test harness, where no sound is played (never in a build
// without tests).
bool runningUnderTestHarness();

} // namespace tarvex::audio

namespace tarvex::training
{

template <> struct StoredNames<audio::ShotFxLevel> {
    static constexpr std::string_view prefix { "ShotFxLevel" };
    static constexpr std::array<std::string_view, 3> names { "off", "low", "full" };
    static constexpr audio::ShotFxLevel fallback = audio::ShotFxLevel::low;
};

template <> struct StoredNames<audio::CrowdFxLevel> {
    static constexpr std::string_view prefix { "CrowdFxLevel" };
    static constexpr std::array<std::string_view, 3> names { "off", "low", "full" };
    static constexpr audio::CrowdFxLevel fallback = audio::CrowdFxLevel::low;
};

// Falls back to off, unlike the two above, which fall back to low.
template <> struct StoredNames<audio::AcademyAudioLevel> {
    static constexpr std::string_view prefix { "AcademyAudioLevel" };
    static constexpr std::array<std::string_view, 3> names { "off", "low", "full" };
    static constexpr audio::AcademyAudioLevel fallback = audio::AcademyAudioLevel::off;
};

} // namespace tarvex::training
