#pragma once

#include <QMetaType>

#include "training/stored_names.h"

namespace tarvex::training
{

// Session modes. Other subsystems compare indexes and index ranges, so the
// order is fixed: new values go at the end.
enum class MatchMode {
    practice,
    match60,
    match40,
    finals,
    txAcademy,
    catchMe,
    txSpread,
    shadowMatch,
    championshipSim,
    txFinalsComp,
    rankMe,
    shadowFinals,
};

template <> struct StoredNames<MatchMode> {
    static constexpr std::string_view prefix { "MatchMode" };
    static constexpr std::array<std::string_view, 12> names {
        "practice",
        "match60",
        "match40",
        "finals",
        "txAcademy",
        "catchMe",
        "txSpread",
        "shadowMatch",
        "championshipSim",
        "txFinalsComp",
        "rankMe",
        "shadowFinals",
    };
    static constexpr MatchMode fallback = MatchMode::practice;
};

// finals, txFinalsComp and shadowFinals.
bool isFinalsMode(MatchMode mode);

// By bare value name ("rankMe"); anything else, the stored form included, is match60.
MatchMode matchModeFromName(QStringView name);

} // namespace tarvex::training

Q_DECLARE_METATYPE(tarvex::training::MatchMode)
Q_DECLARE_METATYPE(std::optional<tarvex::training::MatchMode>)
