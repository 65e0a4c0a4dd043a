#pragma once

#include "modes/field/tx_finals.h"

#include <QList>

#include <chrono>
#include <optional>

namespace tarvex::field
{

// The standings a solo TX Finals shows at one break of the final.
struct TXFinalsStandingsSnapshot {
    int seriesNumber = 1;
    bool isFirstStage = true;
    QList<TXFinalsStandingRow> standings;
    std::optional<TXFinalsEliminationRound> eliminationRound;
    bool userEliminated = false;
    // 60 s in the first stage, 30 s in the elimination stage, none once the user is out.
    std::optional<std::chrono::seconds> autoContinue;

    bool operator==(const TXFinalsStandingsSnapshot&) const = default;
};

// The snapshot of the 0-based series-end step.
TXFinalsStandingsSnapshot txFinalsSnapshot(
    int seriesEndStep, QList<TXFinalsStandingRow> standings, std::optional<TXFinalsEliminationRound> round);

} // namespace tarvex::field
