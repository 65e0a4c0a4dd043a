/*
 * Prints one elimination as a line of text, with the seat shown by its lane alone.
 */
#include "modes/range_simulation/records/tx_finals_elimination_result.h"

#include "platform/bool_text.h"

namespace tarvex::simulation
{

QString TxFinalsEliminationResult::toString() const
{
    // The texts fill %1 to %5 by position, so their order must follow the labels.
    return QStringLiteral(
        "TxFinalsEliminationResult(lane: %1, finalRank: %2, round: %3, kind: %4, wasTieBrokenForReal: %5)")
        .arg(QString::number(seat.lane), QString::number(finalRank), QString::number(round),
            training::toStoredName(kind), boolText(wasTieBrokenForReal));
}

} // namespace tarvex::simulation
