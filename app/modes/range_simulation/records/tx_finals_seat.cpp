/*
 * Prints a seat as one line, without its nation.
 */
#include "modes/range_simulation/records/tx_finals_seat.h"

namespace tarvex::simulation
{

QString TxFinalsSeat::toString() const
{
    // A single arg call fills all places at once, so a name containing "%4" stays as it is.
    return QStringLiteral("TxFinalsSeat(lane: %1, kind: %2, name: %3, startRank: %4)")
        .arg(QString::number(lane), training::toStoredName(kind), name, QString::number(startRank));
}

} // namespace tarvex::simulation
