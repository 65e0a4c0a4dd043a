/*
 * Joins a total, with one decimal or none, and the count of inner tens into one text.
 */
#include "competition/finals/field_ranking.h"

#include "platform/decimal_text.h"

namespace tarvex::finals
{

QString fieldTotalText(double total, int innerTens, bool integerScoring)
{
    return fixedDecimalText(total, integerScoring ? 0 : 1) + QLatin1Char('-') + QString::number(innerTens)
        + QLatin1Char('x');
}

} // namespace tarvex::finals
