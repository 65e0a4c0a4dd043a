/*
 * Turns a rapid-fire series into what a five-row display needs: one shot per target, a colour per
 * target and per score, and a time text. The functions keep no state, so a caller can use them in
 * any order.
 */
#include "solo/views/rapid_fire_rows.h"

#include <algorithm>

namespace tarvex::solo
{

std::array<std::optional<training::Shot>, 5> rapidFireRowShots(const QList<training::Shot>& shots)
{
    QList<training::Shot> sorted = shots;
    // The sort has to be stable: two shots at target 3 keep their list order, so the search below
    // picks the earlier one. A shot without a number sorts as 0 and matches no n from 1 to 5.
    std::stable_sort(sorted.begin(), sorted.end(), [](const training::Shot& a, const training::Shot& b) {
        return a.targetNumber.value_or(0) < b.targetNumber.value_or(0);
    });
    std::array<std::optional<training::Shot>, 5> rows;
    for (int n = 1; n <= 5; ++n) {
        const auto found = std::find_if(sorted.cbegin(), sorted.cend(),
            [n](const training::Shot& shot) { return shot.targetNumber == n; });
        if (found != sorted.cend()) {
            rows[static_cast<std::size_t>(n - 1)] = *found;
        }
    }
    return rows;
}

QColor rapidFireTargetColour(int target)
{
    switch (target) {
    case 1:
        return QColor(0xF4, 0x43, 0x36);
    case 2:
        return QColor(0x21, 0x96, 0xF3);
    case 3:
        return QColor(0x4C, 0xAF, 0x50);
    case 4:
        return QColor(0xFF, 0x98, 0x00);
    default:
        return QColor(0x9C, 0x27, 0xB0);
    }
}

QColor rapidFireScoreColour(double v, bool hitMissScoring)
{
    const QColor grey(0x9E, 0x9E, 0x9E);
    const QColor green(0x4C, 0xAF, 0x50);
    const QColor red(0xF4, 0x43, 0x36);
    // Zero is tested before the scoring mode, so a zero score is grey in the finals too; there 9.7
    // gives green and 9.6 red.
    if (v == 0.0) {
        return grey;
    }
    if (hitMissScoring) {
        return v >= 9.7 ? green : red;
    }
    if (v >= 10.0) {
        return green;
    }
    if (v >= 9.0) {
        return QColor(0x8B, 0xC3, 0x4A);
    }
    if (v >= 8.0) {
        return QColor(0xFF, 0xEB, 0x3B);
    }
    if (v >= 7.0) {
        return QColor(0xFF, 0x98, 0x00);
    }
    return red;
}

QString rapidFireTimeText(const std::optional<double>& shotTime)
{
    return shotTime ? QString::number(*shotTime, 'f', 2) + QLatin1Char('s') : QString();
}

} // namespace tarvex::solo
