#pragma once

#include "modes/range_simulation/records/tx_finals_enums.h"

#include <QString>

namespace tarvex::simulation
{

// One of the eight seats of a range final. Real seats start 8, 7, 6 in lineup order; a ghost keeps
// its finalist's historical rank.
struct TxFinalsSeat {
    int lane = 0;
    SeatKind kind = SeatKind::real;
    QString name;
    QString nation;
    int startRank = 0;

    bool isReal() const { return kind == SeatKind::real; }
    // "TxFinalsSeat(lane: 3, kind: SeatKind.real, name: Ann, startRank: 8)".
    QString toString() const;
    bool operator==(const TxFinalsSeat&) const = default;
};

} // namespace tarvex::simulation
