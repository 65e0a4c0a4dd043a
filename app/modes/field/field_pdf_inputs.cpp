/*
 * Copies finished field results into the plain records that the result documents print, and works
 * out no score of its own. The championship record takes its rows from champSimTable, while the
 * finals and tier records keep the order and ranks already stored in the result. Both finals
 * overloads go through one row copier, so equal standings print alike for either result type.
 */
#include "modes/field/field_pdf_inputs.h"

#include "modes/field/champ_sim_rows.h"

namespace tarvex::field
{

namespace
{

// Values are matched by position, so their order must follow the fields of TxFinalsPdfRow. The
// round of elimination is not carried over, only the flag.
QList<mode_records::TxFinalsPdfRow> txFinalsPdfRows(const QList<TXFinalsStandingRow>& standings)
{
    QList<mode_records::TxFinalsPdfRow> rows;
    for (const TXFinalsStandingRow& row : standings) {
        rows.append({ row.name, row.nation, row.total, row.rank, row.isUser, row.isEliminated, row.shots });
    }
    return rows;
}

} // namespace

mode_records::ChampSimPdfRecord champSimPdfRecord(const ChampSimResult& result)
{
    mode_records::ChampSimPdfRecord record { result.competitionName, result.competitionCity, result.eventName,
        result.isIntegerScoring, {} };
    for (const ChampSimRow& row : champSimTable(result).rows) {
        record.rows.append({ row.name, row.nation, row.totalText, row.series, row.rank, row.isUser });
    }
    return record;
}

mode_records::TxFinalsPdfRecord txFinalsPdfRecord(const TXFinalsResult& result)
{
    return { result.eventType, result.competitionName, result.competitionCity,
        txFinalsPdfRows(result.standings) };
}

mode_records::TxFinalsPdfRecord txFinalsPdfRecord(const SoloTxFinalsResult& result)
{
    return { result.eventType, result.competitionName, result.competitionCity,
        txFinalsPdfRows(result.standings) };
}

mode_records::RankMePdfRecord rankMePdfRecord(const RankMeResult& result)
{
    // The empty braces hold the leaderboard's place ahead of the scoring flag; the loop fills it
    // in board order.
    mode_records::RankMePdfRecord record { result.difficultyLevel, result.eventName, result.userRank,
        result.fieldSize, {}, result.isIntegerScoring };
    for (const RankMeEntry& entry : result.leaderboard) {
        record.leaderboard.append(
            { entry.displayRank, entry.name, entry.nation, entry.series, entry.totalDisplay, entry.isUser });
    }
    return record;
}

} // namespace tarvex::field
