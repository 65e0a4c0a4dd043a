#pragma once

#include "modes/range_simulation/records/tx_finals_seat.h"

namespace tarvex::simulation
{

// One seat going out of a range final: rounds 1 to 6 are the eliminations, 7 the medal shoot-off.
struct TxFinalsEliminationResult {
    TxFinalsSeat seat;
    int finalRank = 0;
    int round = 0;
    TxFinalsElimKind kind = TxFinalsElimKind::scheduledGhost;
    bool wasTieBrokenForReal = false;

    QString toString() const;
    bool operator==(const TxFinalsEliminationResult&) const = default;
};

} // namespace tarvex::simulation
