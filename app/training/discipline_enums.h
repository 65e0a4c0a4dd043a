#pragma once

#include "training/stored_names.h"

// Enumerations whose values belong to the analysis screens, the 3-position
// rifle logic and the 25 m courses; their stored names are fixed here so every
// user reads and writes the same text. Without a documented default an
// unknown name reads as the first value.
namespace tarvex::training
{

enum class MatchTypeFilter { all, match40, match60, finals, txAcademy, catchMe, practice };

template <> struct StoredNames<MatchTypeFilter> {
    static constexpr std::string_view prefix { "MatchTypeFilter" };
    static constexpr std::array<std::string_view, 7> names { "all", "match40", "match60", "finals",
        "txAcademy", "catchMe", "practice" };
    static constexpr MatchTypeFilter fallback = MatchTypeFilter::all;
};

enum class TimeFilter { days7, days30, allTime, custom };

template <> struct StoredNames<TimeFilter> {
    static constexpr std::string_view prefix { "TimeFilter" };
    static constexpr std::array<std::string_view, 4> names { "days7", "days30", "allTime", "custom" };
    static constexpr TimeFilter fallback = TimeFilter::days7;
};

enum class SessionCategory { practice, completed, unfinished };

template <> struct StoredNames<SessionCategory> {
    static constexpr std::string_view prefix { "SessionCategory" };
    static constexpr std::array<std::string_view, 3> names { "practice", "completed", "unfinished" };
    static constexpr SessionCategory fallback = SessionCategory::practice;
};

enum class RiflePosition { kneeling, prone, standing };

template <> struct StoredNames<RiflePosition> {
    static constexpr std::string_view prefix { "RiflePosition" };
    static constexpr std::array<std::string_view, 3> names { "kneeling", "prone", "standing" };
    static constexpr RiflePosition fallback = RiflePosition::kneeling;
};

// The word a position is shown and logged by ("Kneeling").
inline QString riflePositionWord(RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return QStringLiteral("Kneeling");
    case RiflePosition::prone:
        return QStringLiteral("Prone");
    case RiflePosition::standing:
        break;
    }
    return QStringLiteral("Standing");
}

enum class Finals3PPhase {
    kneelingSighting,
    kneelingProneMatch,
    standingSeries,
    standingElimination,
    completed
};

template <> struct StoredNames<Finals3PPhase> {
    static constexpr std::string_view prefix { "Finals3PPhase" };
    static constexpr std::array<std::string_view, 5> names { "kneelingSighting", "kneelingProneMatch",
        "standingSeries", "standingElimination", "completed" };
    static constexpr Finals3PPhase fallback = Finals3PPhase::kneelingSighting;
};

enum class Position3PPhase { sighting, match };

template <> struct StoredNames<Position3PPhase> {
    static constexpr std::string_view prefix { "Position3PPhase" };
    static constexpr std::array<std::string_view, 2> names { "sighting", "match" };
    static constexpr Position3PPhase fallback = Position3PPhase::sighting;
};

// Where the shooter stands inside the kneeling and prone block.
enum class KPBlockPosition { kneelingMatch, proneSighting, proneMatch, standingSighting };

template <> struct StoredNames<KPBlockPosition> {
    static constexpr std::string_view prefix { "KPBlockPosition" };
    static constexpr std::array<std::string_view, 4> names { "kneelingMatch", "proneSighting", "proneMatch",
        "standingSighting" };
    static constexpr KPBlockPosition fallback = KPBlockPosition::kneelingMatch;
};

// The 25 m course a solo session runs; rapidFire is what the timing presets set.
enum class MatchMode25m { practice, match30, match60, rapidFire };

template <> struct StoredNames<MatchMode25m> {
    static constexpr std::string_view prefix { "MatchMode25m" };
    static constexpr std::array<std::string_view, 4> names { "practice", "match30", "match60", "rapidFire" };
    static constexpr MatchMode25m fallback = MatchMode25m::practice;
};

} // namespace tarvex::training
