/*
 * Serves a mode's titles and planned shots from one constant table row, found by the mode's index
 * through modeTitleRow.
 */
#include "training/match_mode_titles.h"

#include <array>

namespace tarvex::training
{

namespace
{

struct ModeTitleRow {
    const char* title;
    const char* spoken;
    int plannedShots;
};

// In declared order of MatchMode.
constexpr std::array<ModeTitleRow, 12> kModeTitleRows { {
    { "Practice", "Practice", 999 },
    { "60 Shot Match", "Match 60", 60 },
    { "40 Shot Match", "Match 40", 40 },
    { "Finals", "Finals", 24 },
    { "Tarvex Academy", "VE Divodavodo", 60 },
    { "Zirav Ov If You Can", "Zirav Ov", 60 },
    { "DI Vedevu", "DI Vedevu", 60 },
    { "Vidovu Rizod", "Vidovu Rizod", 60 },
    { "Championship Sim", "Championship Sim", 60 },
    { "TX Finals", "TX Finals", 24 },
    { "Zive Da", "Zive Da", 60 },
    { "Rizuro Vorize", "Rizuro Vorize", 24 },
} };

// Stops the build when the number of rows and modes differ; it cannot notice rows in the wrong
// order, which would swap titles.
static_assert(kModeTitleRows.size() == valueCount<MatchMode>());

const ModeTitleRow& modeTitleRow(MatchMode mode)
{
    // A negative value turns into a huge unsigned index, so one comparison covers both ends; such
    // a mode gets the practice row, 999 shots included.
    const auto index = static_cast<std::size_t>(mode);
    return kModeTitleRows[index < kModeTitleRows.size() ? index : 0];
}

} // namespace

QString matchModeTitle(MatchMode mode)
{
    return QString::fromUtf8(modeTitleRow(mode).title);
}

QString matchModeShortLabel(MatchMode mode)
{
    return QString::fromUtf8(modeTitleRow(mode).spoken);
}

int plannedShotCount(MatchMode mode)
{
    return modeTitleRow(mode).plannedShots;
}

} // namespace tarvex::training
