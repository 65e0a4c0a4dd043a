#pragma once

#include "modes/range_simulation/records/tx_finals_enums.h"
#include "training/shot.h"

#include <optional>

namespace tarvex::simulation
{

// One of a finalist's 24 shot slots; the shot is there only when it was fired.
struct TxFinalsShotRow {
    int shotNo = 1;
    TxFinalsShotRowKind kind = TxFinalsShotRowKind::fired;
    std::optional<training::Shot> shot;

    QString toString() const;
    bool operator==(const TxFinalsShotRow&) const = default;
};

} // namespace tarvex::simulation
