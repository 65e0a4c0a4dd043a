/*
 * Builds the texts of the running order: the line for a standing, the decimal form of its total
 * and English ordinals.
 */
#include "modes/range_simulation/records/tx_finals_standing.h"

#include "platform/bool_text.h"

namespace tarvex::simulation
{

// For 101.25 one decimal reads back as another value, so the loop goes on and returns at two.
QString doubleText(double value)
{
    // The fewest decimals (at least one) that still read back as the same value.
    for (int decimals = 1; decimals < 17; ++decimals) {
        const QString candidate = QString::number(value, 'f', decimals);
        if (candidate.toDouble() == value) {
            return candidate;
        }
    }
    // Values that 16 decimals cannot reproduce end here.
    return QString::number(value, 'f', 17);
}

QString TxFinalsStanding::toString() const
{
    return QStringLiteral("TxFinalsStanding(lane: %1, total: %2, rank: %3, eliminated: %4, finalRank: %5)")
        .arg(QString::number(seat.lane), doubleText(total), QString::number(rank), boolText(eliminated),
            finalRank ? QString::number(*finalRank) : QStringLiteral("null"));
}

QString ordinalSuffix(int n)
{
    const int lastTwo = n % 100;
    QString suffix = QStringLiteral("th");
    // 11, 12 and 13 keep "th" whatever their last digit: 111 leaves 11 and skips the switch, while
    // 21 enters it and gets "st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = QStringLiteral("st");
            break;
        case 2:
            suffix = QStringLiteral("nd");
            break;
        case 3:
            suffix = QStringLiteral("rd");
            break;
        default:
            break;
        }
    }
    return QString::number(n) + suffix;
}

} // namespace tarvex::simulation
