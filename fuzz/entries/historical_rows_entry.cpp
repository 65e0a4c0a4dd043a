/*
 * Runs one input through the historical competition queries and checks that their answers agree
 * with each other. The input is wrapped by packOf into the form the loader reads, and the loader
 * callback hands that same pack back for every file asked for. The load is waited for first, and
 * the queries then run on whatever state it left, whether it succeeded or not.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "modes/historical/competition_data.h"
#include "modes/historical/historical_queries.h"
#include "platform/gzip.h"
#include "shell/data_pack_reader.h"

#include <qcoro/qcorotask.h>

namespace tarvex::fuzz
{

namespace
{

// The input as the decoded text of every built-in historical file.
QByteArray packOf(QByteArrayView text)
{
    // The length of 8 is given because the header ends in zero bytes; without it the array would
    // stop after the first five bytes.
    const QByteArray header("TXC1\x01\x00\x00\x00", 8);
    // The unscramble step is used here to scramble, which relies on it being its own inverse.
    return header + shell::unscramblePackPayload(gzipCompress(text));
}

} // namespace

void historicalRows(QByteArrayView input)
{
    const QByteArray pack = packOf(input);
    // The callback holds pack by reference, so pack is declared first and outlives data.
    historical::CompetitionData data(
        historical::CompetitionDataRole::laneDisplay, [&pack](const QString&) { return pack; });
    QCoro::waitFor(data.loadCompetitionData());
    promise(!data.isLoading(), "a finished load still reports loading");
    // Exactly one of the two must hold: loaded without an error, or an error without being loaded.
    promise(data.isLoaded() != data.loadError().has_value(), "loaded and load error disagree");
    const auto opponents
        = QCoro::waitFor(data.loadShadowOpponents(QStringLiteral("APM"), QStringLiteral("Pro")));
    // Picking index 0 each time keeps a run repeatable for the same input.
    const historical::RandomIndex first = [](qsizetype) { return qsizetype(0); };
    for (const QString& group :
        { QStringLiteral("APM"), QStringLiteral("APW"), QStringLiteral("ARM"), QStringLiteral("ARW") }) {
        const auto opponentsOfFinal = historical::txFinalsOpponents(data, group, {}, first);
        // With no final named there may be fewer than seven opponents, even none; a final named by
        // its key below must give exactly seven.
        promise(opponentsOfFinal.size() <= 7, "a race against more than seven finalists");
        const auto byTier = historical::finalsCompetitionsByTier(data, group);
        for (const auto& [tier, finals] : byTier) {
            for (const historical::FinalsCompetition& final : finals) {
                promise(final.finalistCount >= 7, "a final of fewer than seven listed");
                promise(historical::txFinalsOpponents(data, group, { final.groupKey, {} }, first).size() == 7,
                    "a listed final gives other than its seven");
            }
        }
        for (const historical::HistoricalFinalist& gold : historical::goldMedalists(data, group)) {
            promise(gold.hasFullGoldData(), "a gold medalist without full data");
        }
        for (const historical::ChampSimCompetition& competition :
            historical::championshipSimCompetitions(data, group)) {
            promise(historical::championshipSimField(data, competition.id, group).size()
                    == historical::championshipSimCompetitorCount(data, competition.id, group),
                "a field and its count disagree");
        }
    }
    for (const historical::HistoricalAthleteEntry& entry : opponents) {
        promise(historical::historicalAthleteEntryFromMap(historical::historicalAthleteEntryToMap(entry))
                == entry,
            "an opponent does not read back equal");
    }
}

} // namespace tarvex::fuzz
