/*
 * Packs one break's standings and elimination into a value for display.
 */
#include "modes/field/tx_finals_snapshot.h"

namespace tarvex::field
{

TXFinalsStandingsSnapshot txFinalsSnapshot(
    int seriesEndStep, QList<TXFinalsStandingRow> standings, std::optional<TXFinalsEliminationRound> round)
{
    TXFinalsStandingsSnapshot snapshot;
    snapshot.seriesNumber = seriesEndStep + 1;
    // Steps 0 and 1 are the first stage; step 2, series 3, starts the eliminations.
    snapshot.isFirstStage = seriesEndStep < 2;
    snapshot.standings = std::move(standings);
    // Must read round before the move below.
    snapshot.userEliminated = round && round->isUser;
    snapshot.eliminationRound = std::move(round);
    if (!snapshot.userEliminated) {
        snapshot.autoContinue = std::chrono::seconds(snapshot.isFirstStage ? 60 : 30);
    }
    return snapshot;
}

} // namespace tarvex::field
