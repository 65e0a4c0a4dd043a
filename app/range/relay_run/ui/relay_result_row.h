#pragma once

#include "platform/json.h"

class QWidget;

namespace tarvex::range::contest
{

// One row of a relay's or an event's results as the repository gave it, with its place.
struct RelayResultRowInputs {
    Json row;
    int rank = 0;
    // The combined table carries the relay number.
    bool combined = false;
    // The relay's rows carry more than one event: each name shows its event's chip.
    bool mixed = false;
    bool decimal = false;
};

// The share of the row's width the name column takes against one for each other column: a name,
// perhaps with its event's chip, is the widest thing in a row. The table's header uses it too.
inline constexpr int kNameStretch = 2;

// Rank, BIB, the name (dimmed for a DNS or DNF, struck through for a DNS, with the event's chip
// when the relay is mixed, a red DNS or DNF chip, and the club on a smaller line under it), the
// relay on the combined table, shots (muted once completed), score and X.
QWidget* buildRelayResultRow(const RelayResultRowInputs& inputs, QWidget* parent);

} // namespace tarvex::range::contest
