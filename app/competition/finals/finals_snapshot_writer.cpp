/*
 * Turns each step into one queued database write: an ended final updates its in-memory record and
 * queues its status along with the snapshot's removal, while any other stage queues the text to
 * resume from.
 */
#include "competition/finals/finals_snapshot_writer.h"

#include "competition/finals/finals_countdown.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "competition/finals/finals_write_queue.h"

#include <QDateTime>

namespace tarvex::finals
{

void FinalsSnapshotWriter::save(Final& final, const FinalsEngineState& state,
    const FinalsCountdown& countdown, Waits waits, qint64 nowMs, FinalsWriteQueue& writes)
{
    const QString finalId = final.id;
    if (state.stage == FinalsStage::complete || state.stage == FinalsStage::aborted) {
        // A final ended by END FINAL or abort would otherwise stay "running" with no state to resume.
        std::optional<FinalsStatus> status;
        // A status is set only when the record does not carry it yet, so saving an ended final
        // again leaves its completion time alone and just repeats the snapshot's removal.
        if (state.stage == FinalsStage::aborted && final.status != FinalsStatus::aborted) {
            status = FinalsStatus::aborted;
        } else if (state.stage == FinalsStage::complete && final.status != FinalsStatus::complete) {
            status = FinalsStatus::complete;
        }
        std::optional<QDateTime> completedAt;
        // Only completion stamps the time and locks the record; an abort changes the status alone.
        if (status == FinalsStatus::complete) {
            completedAt = QDateTime::fromMSecsSinceEpoch(nowMs);
            final.completedAt = completedAt;
            final.isLocked = true;
        }
        if (status) {
            final.status = *status;
        }
        writes.queue([finalId, status, completedAt](storage::Database& db) {
            if (status) {
                FinalsRepository::updateStatusIn(db, finalId, *status, std::nullopt, completedAt);
            }
            FinalsRepository::clearSnapshotIn(db, finalId);
        });
        return;
    }
    // A countdown at 12 is stored as 12; at 0 or below, the value from saved() is stored instead.
    FinalsSessionSnapshot snapshot { state,
        countdown.remaining() >= 1 ? std::optional<int>(countdown.remaining()) : countdown.saved(),
        countdown.label(), waits.expiryDecision, waits.confirm };
    // The text is built before queuing, so the write carries this step's values even if the state
    // moves on.
    writes.queue([finalId, text = sessionSnapshotText(snapshot)](
                     storage::Database& db) { FinalsRepository::saveSnapshotIn(db, finalId, text); });
}

} // namespace tarvex::finals
