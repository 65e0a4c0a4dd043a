/*
 * Turns a ChampSimResult into the ranked table a page shows. buildChampSimRows puts the shooter
 * among the field and ranks them together, champSimTable reads the shooter's place and the cut
 * line off those ranks, and champSimGapText takes its sign from that table. The result's own rank
 * and madeFinalsCut are not used, because they compare totals without inner tens.
 */
#include "modes/field/champ_sim_rows.h"

#include "competition/finals/field_ranking.h"
#include "modes/field/rank_me.h"
#include "platform/decimal_text.h"

namespace tarvex::field
{

QString champSimTotalText(const ChampSimResult& result)
{
    return finals::fieldTotalText(result.userTotal, result.userInnerTens, result.isIntegerScoring);
}

QList<ChampSimRow> buildChampSimRows(const ChampSimResult& result)
{
    QList<ChampSimRow> rows;
    rows.reserve(result.field.size() + 1);
    for (const historical::HistoricalAthleteEntry& entry : result.field) {
        rows.append(ChampSimRow { entry.name, entry.nation, entry.totalNumeric, entry.innerTens, entry.total,
            entry.series, false, 0 });
    }
    // The 0 is a placeholder rank, overwritten through the last callback given to rankField.
    rows.append(ChampSimRow { result.userName, result.userNation, result.userTotal, result.userInnerTens,
        champSimTotalText(result), result.userSeries, true, 0 });
    finals::rankField(
        rows, [](const ChampSimRow& row) { return row.total; },
        [](const ChampSimRow& row) { return row.innerTens; },
        [](ChampSimRow& row, int rank) { row.rank = rank; });
    return rows;
}

ChampSimTable champSimTable(const ChampSimResult& result)
{
    ChampSimTable table;
    table.rows = buildChampSimRows(result);
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const ChampSimRow& row = table.rows.at(i);
        if (row.isUser && table.userRank == 0) {
            table.userRank = row.rank;
        }
        // The test is on rank, not index: with ranks 1 to 7, 8, 8, 10 the cut falls at index 9 and
        // both eighths stay in.
        if (row.rank > kChampSimFinalsSize && !table.cutPosition) {
            table.cutPosition = i;
        }
    }
    table.qualified = table.userRank >= 1 && table.userRank <= kChampSimFinalsSize;
    return table;
}

QString champSimGapText(const ChampSimResult& result, const ChampSimTable& table)
{
    const QString gap = fixedDecimalText(result.gapToFinals, result.isIntegerScoring ? 0 : 1);
    // A gap of 1.2 reads "+1.2" for a qualified shooter; text that already has a minus sign gets
    // no plus.
    return table.qualified && !gap.startsWith(QLatin1Char('-')) ? QLatin1Char('+') + gap : gap;
}

} // namespace tarvex::field
