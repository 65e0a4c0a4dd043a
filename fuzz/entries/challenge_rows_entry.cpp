#include "fuzz_entries.h"
#include "input_text.h"
#include "row_round_trip.h"

#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"

namespace tarvex::fuzz
{

// A stored row of the DI Vedevu and VO Rerurav ladders and runs, and a published lane outcome: the
// readers refuse or read, and what they write reads back the same; an outcome of any shape reads.
void challengeRows(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    const Json row = parseJson(*text);
    if (row.is_discarded()) {
        return;
    }
    rowReadsBack(
        row, "TXTrainerSession::fromMap", [](const Json& r) { return modes::TXTrainerSession::fromMap(r); },
        [](const modes::TXTrainerSession& run) { return run.toMap(); });
    rowReadsBack(
        row, "TXTrainerProgress::fromMap", [](const Json& r) { return modes::TXTrainerProgress::fromMap(r); },
        [](const modes::TXTrainerProgress& progress) { return progress.toMap(); });
    rowReadsBack(
        row, "TXSpreadProgress::fromMap", [](const Json& r) { return modes::TXSpreadProgress::fromMap(r); },
        [](const modes::TXSpreadProgress& progress) { return progress.toMap(); });
    (void)modes::SoloTxSpreadOutcome::fromJson(row).toJson();
    (void)modes::SoloTxTrainerOutcome::fromJson(row).toJson();
}

} // namespace tarvex::fuzz
