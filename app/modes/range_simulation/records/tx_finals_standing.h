#pragma once

#include "modes/range_simulation/records/tx_finals_seat.h"

#include <optional>

namespace tarvex::simulation
{

// A seat's place in the running order; the final rank is absent while the seat is still in.
struct TxFinalsStanding {
    TxFinalsSeat seat;
    double total = 0.0;
    int rank = 0;
    bool eliminated = false;
    std::optional<int> finalRank;

    // "TxFinalsStanding(lane: 3, total: 101.2, rank: 5, eliminated: false, finalRank: null)".
    QString toString() const;
    bool operator==(const TxFinalsStanding&) const = default;
};

// A double as the logs write it: the shortest form that reads back, always with a decimal point
// ("0.0", "101.25").
QString doubleText(double value);
// "1st", "2nd", "3rd", "4th", "11th", "21st", "111th".
QString ordinalSuffix(int n);

} // namespace tarvex::simulation
