#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace tarvex::finals
{

// A shooter's total as the field tables show it: "572-14x" with integer scoring, "598.3-21x" otherwise.
QString fieldTotalText(double total, int innerTens, bool integerScoring);

// Sorts a field by total (in whole tenths, so the same scores fired in another order never rank apart
// by a double's last bit), then by inner tens, and gives competition ranks: rows level in both share
// a rank and the next row takes its position (1, 2, 2, 4). Level rows keep their given order.
template <typename Row, typename TotalOf, typename InnerTensOf, typename SetRank>
void rankField(QList<Row>& rows, TotalOf totalOf, InnerTensOf innerTensOf, SetRank setRank)
{
    const auto above = [&](const Row& left, const Row& right) {
        const qint64 leftTenths = scoreTenths(totalOf(left));
        const qint64 rightTenths = scoreTenths(totalOf(right));
        return leftTenths != rightTenths ? leftTenths > rightTenths : innerTensOf(left) > innerTensOf(right);
    };
    std::stable_sort(rows.begin(), rows.end(), above);
    int rank = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == 0 || above(rows.at(i - 1), rows.at(i))) {
            rank = static_cast<int>(i + 1);
        }
        setRank(rows[i], rank);
    }
}

} // namespace tarvex::finals
