/*
 * Pairs four enumerations with a StoredNames entry that holds the type's prefix, its names as text
 * and the value to fall back on. The names stand in enumerator order, so a new enumerator needs
 * its name at the same position and a larger array size. Text such as "MatchPhase.preparation" in
 * the stored session rows has this form: prefix, dot, name.
 */
#pragma once

#include <QMetaType>

#include "training/stored_names.h"

// The small enumerations a session and its shots carry.
namespace tarvex::training
{

enum class MatchPhase { preparation, sighting, match, complete };

template <> struct StoredNames<MatchPhase> {
    static constexpr std::string_view prefix { "MatchPhase" };
    static constexpr std::array<std::string_view, 4> names { "preparation", "sighting", "match", "complete" };
    static constexpr MatchPhase fallback = MatchPhase::preparation;
};

enum class TargetType { airPistol, airRifle, smallbore, custom };

template <> struct StoredNames<TargetType> {
    static constexpr std::string_view prefix { "TargetType" };
    static constexpr std::array<std::string_view, 4> names { "airPistol", "airRifle", "smallbore", "custom" };
    static constexpr TargetType fallback = TargetType::airPistol;
};

enum class ShotType { sighting, match };

template <> struct StoredNames<ShotType> {
    static constexpr std::string_view prefix { "ShotType" };
    static constexpr std::array<std::string_view, 2> names { "sighting", "match" };
    static constexpr ShotType fallback = ShotType::match;
};

// countUp: the clock shows elapsed time; countDown: the match time left.
enum class TimerMode { countUp, countDown };

template <> struct StoredNames<TimerMode> {
    static constexpr std::string_view prefix { "TimerMode" };
    static constexpr std::array<std::string_view, 2> names { "countUp", "countDown" };
    static constexpr TimerMode fallback = TimerMode::countDown;
};

} // namespace tarvex::training

// The macro specialises a Qt template, so it must stand outside the namespace and give the full
// type name.
Q_DECLARE_METATYPE(tarvex::training::TargetType)
