/*
 * Prints a slot's number and kind; rows with equal text can still differ in their shot.
 */
#include "modes/range_simulation/records/tx_finals_shot_row.h"

namespace tarvex::simulation
{

QString TxFinalsShotRow::toString() const
{
    return QStringLiteral("TxFinalsShotRow(shotNo: %1, kind: %2)")
        .arg(QString::number(shotNo), training::toStoredName(kind));
}

} // namespace tarvex::simulation
