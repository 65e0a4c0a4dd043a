/*
 * Turns places, totals and ranks from finished results into display words, percentages and an
 * accent. The finals texts share medalWord and differ in what they put in its place when there is
 * no medal. Nothing here keeps state.
 */
#include "modes/field/field_result_texts.h"

#include "competition/finals/field_ranking.h"
#include "competition/finals/finals_engine_state.h"

namespace tarvex::field
{

namespace
{

std::optional<QString> medalWord(int place)
{
    switch (place) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

QString txFinalsMedalText(int place)
{
    return medalWord(place).value_or(QString::number(place) + QStringLiteral("th"));
}

QString txFinalsPlacementLabel(int place)
{
    return medalWord(place).value_or(QString::number(place) + QStringLiteral("th Place"));
}

QString txFinalsStatusText(const TXFinalsStandingRow& row)
{
    // Elimination is checked before the rank, so a shooter who is out in third place shows the
    // round and not BRONZE.
    if (row.isEliminated) {
        return row.eliminatedInRound ? QStringLiteral("Elim Rd") + QString::number(*row.eliminatedInRound)
                                     : QString();
    }
    return medalWord(row.rank).value_or(QString());
}

QString rankMeTotalText(const RankMeResult& result)
{
    return finals::fieldTotalText(result.userTotal, result.userInnerTens, result.isIntegerScoring);
}

double rankMeBeatenPercent(const RankMeResult& result)
{
    if (result.fieldSize < 2) {
        return 100.0;
    }
    // Both sides are compared as whole tenths, so rounding noise in the doubles cannot split equal
    // totals. A tie does not count as beaten.
    const qint64 user = finals::scoreTenths(result.userTotal);
    int beaten = 0;
    for (const RankMeEntry& entry : result.leaderboard) {
        beaten += !entry.isUser && finals::scoreTenths(entry.totalNumeric) < user ? 1 : 0;
    }
    // The shooter is left out of the divisor: 30 beaten in a field of 41 gives 30 / 40 × 100 = 75.
    return static_cast<double>(beaten) / (result.fieldSize - 1) * 100.0;
}

RankMeAccent rankMeAccent(const RankMeResult& result)
{
    // Rank 4 of 41 is about 9.8 and gives amber, rank 5 about 12.2 and green, rank 21 about 51.2
    // and blue. An empty field counts as 100, hence blue.
    const double percentile
        = result.fieldSize > 0 ? static_cast<double>(result.userRank) / result.fieldSize * 100.0 : 100.0;
    if (percentile <= 10.0) {
        return RankMeAccent::amber;
    }
    return percentile <= 50.0 ? RankMeAccent::green : RankMeAccent::blue;
}

} // namespace tarvex::field
