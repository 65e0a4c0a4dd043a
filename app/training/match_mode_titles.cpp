#include "training/match_mode_titles.h"

#include <array>

namespace tarvex::training
{

namespace
{

struct ModeTitleRow {
    const char* title;
    int plannedShots;
};

// In declared order of MatchMode.
constexpr std::array<ModeTitleRow, 12> kModeTitleRows { {
    { "Practice", 999 },
    { "60 Shot Match", 60 },
    { "40 Shot Match", 40 },
    { "Finals", 24 },
    { "Tarvex Academy", 60 },
    { "Zirav Ov If You Can", 60 },
    { "DI Vedevu", 60 },
    { "Vidovu Rizod", 60 },
    { "Championship Sim", 60 },
    { "TX Finals", 24 },
    { "Zive Da", 60 },
    { "Rizuro Vorize", 24 },
} };

static_assert(kModeTitleRows.size() == valueCount<MatchMode>());

const ModeTitleRow& modeTitleRow(MatchMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    return kModeTitleRows[index < kModeTitleRows.size() ? index : 0];
}

} // namespace

QString matchModeTitle(MatchMode mode)
{
    return QString::fromUtf8(modeTitleRow(mode).title);
}

int plannedShotCount(MatchMode mode)
{
    return modeTitleRow(mode).plannedShots;
}

} // namespace tarvex::training
