/*
 * Publishes finals to the live results database by way of the competition sync. Live updates enter
 * through pushLive, which allows one writeLive loop per final and parks the newest later state in
 * m_waiting until that loop picks it up. m_inFlight marks the finals that have a running loop, and
 * its entry must go when the loop ends, or later states would wait for good. pushFinalCreated and
 * backfillFinals write whole final nodes built by the shared payload builder, and exceptions end
 * in the log instead of reaching the caller.
 */
#include "competition/publishing/finals_cloud_sync.h"

#include "competition/publishing/competition_cloud_sync.h"
#include "competition/finals/finals_live_payload.h"
#include "competition/finals/finals_repository.h"
#include "platform/debug_log.h"

#include <QDateTime>
#include <QPointer>

namespace tarvex::competition
{

namespace
{

void finalsSyncLog(const QString& text)
{
    debugPrint(QStringLiteral("[FinalsSync] ") + text);
}

finals::LivePayloadCompetition payloadCompetition(const Competition& competition)
{
    return finals::LivePayloadCompetition { competition.name, competition.useDecimalScoringForAR };
}

} // namespace

// nowMs may be left empty, in which case the system clock is used. The sync and the repository are
// held by reference and must outlive this service.
FirebaseFinalsSyncService::FirebaseFinalsSyncService(CompetitionCloudSync& sync,
    finals::FinalsRepository& repository, std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_sync(sync)
    , m_repository(repository)
    , m_nowMs(std::move(nowMs))
{
}

qint64 FirebaseFinalsSyncService::now() const
{
    return m_nowMs ? m_nowMs() : QDateTime::currentMSecsSinceEpoch();
}

// Final f3 of competition c1 gives /competitions/c1/finals/f3. writeLive appends its three child
// names to this, while the other writers use it as the whole node.
QString FirebaseFinalsSyncService::finalPath(const QString& competitionId, const QString& finalId)
{
    return QStringLiteral("/competitions/") + competitionId + QStringLiteral("/finals/") + finalId;
}

// Returns without waiting for the network. If A is being written when B and then C arrive, C
// overwrites B in m_waiting, so the database gets A and then C. The two containers have no lock,
// so calls belong on this object's thread.
void FirebaseFinalsSyncService::pushLive(QString competitionId, QString finalId, Json live, QString status)
{
    if (competitionId == QLatin1String(finals::kPracticeFinalsCompetitionId)) {
        return;
    }
    LiveState state { std::move(competitionId), std::move(live), std::move(status) };
    if (m_inFlight.contains(finalId)) {
        // The running push sends the newest waiting state when it ends.
        m_waiting.insert(finalId, std::move(state));
        return;
    }
    // Marked before the call because a QCoro task starts running at once. Were writeLive to finish
    // without suspending, it would remove the id before it had been added, and the final would
    // stay marked as busy.
    m_inFlight.insert(finalId);
    writeLive(std::move(finalId), std::move(state));
}

QCoro::Task<void> FirebaseFinalsSyncService::writeLive(QString finalId, LiveState state)
{
    QPointer<FirebaseFinalsSyncService> self(this);
    // Each turn writes one state, and the loop ends when no newer one is waiting.
    for (;;) {
        // The try is inside the loop so that an exception neither drops a waiting state nor leaves
        // the final marked. It does skip the remaining writes of the state at hand.
        try {
            const QString path = finalPath(state.competitionId, finalId);
            const QString livePath = path + QStringLiteral("/live");
            const QString statusPath = path + QStringLiteral("/status");
            const QString timePath = path + QStringLiteral("/updatedAt");
            // Moving the board out is fine here, since state is filled anew before another turn
            // begins.
            Json live = std::move(state.live);
            co_await m_sync.syncPut(livePath, std::move(live));
            if (!self) {
                co_return;
            }
            Json status(state.status);
            co_await m_sync.syncPut(statusPath, std::move(status));
            if (!self) {
                co_return;
            }
            // The time goes last, so a new updatedAt appears after the attempts to write the board
            // and status it belongs to.
            Json at(now());
            co_await m_sync.syncPut(timePath, std::move(at));
            if (!self) {
                co_return;
            }
        } catch (const std::exception& e) {
            if (!self) {
                co_return;
            }
            finalsSyncLog(
                QStringLiteral("pushLive failed for %1: %2").arg(finalId, QString::fromUtf8(e.what())));
        }
        // Nothing suspends between this lookup and the end of the loop, so on one thread no
        // pushLive can slip a state in after the lookup and before the mark is removed.
        const auto waiting = m_waiting.find(finalId);
        if (waiting == m_waiting.end()) {
            break;
        }
        // The value is moved out first, because erase invalidates the iterator.
        state = std::move(*waiting);
        m_waiting.erase(waiting);
    }
    m_inFlight.remove(finalId);
}

// Writes the complete final node in one go, replacing whatever lies beneath its path. An exception
// is logged and swallowed, so the caller cannot tell from the task whether the write succeeded.
QCoro::Task<void> FirebaseFinalsSyncService::pushFinalCreated(
    Competition competition, finals::Final final, QList<finals::FinalsEntry> entries)
{
    QPointer<FirebaseFinalsSyncService> self(this);
    try {
        const QString path = finalPath(competition.id, final.id);
        Json payload = finals::buildFinalsLivePayload(payloadCompetition(competition), final, entries, now());
        co_await m_sync.syncPut(path, std::move(payload));
    } catch (const std::exception& e) {
        if (self) {
            finalsSyncLog(QStringLiteral("pushFinalCreated failed for %1: %2")
                              .arg(final.id, QString::fromUtf8(e.what())));
        }
    }
}

// Handles the finals one after another. If the service goes away in between, the count reached so
// far is returned; if the list cannot be read, the answer is 0.
QCoro::Task<int> FirebaseFinalsSyncService::backfillFinals(Competition competition)
{
    QPointer<FirebaseFinalsSyncService> self(this);
    QList<finals::Final> all;
    try {
        all = co_await m_repository.getFinalsForCompetition(competition.id);
    } catch (const std::exception& e) {
        if (self) {
            finalsSyncLog(QStringLiteral("backfillFinals failed: ") + QString::fromUtf8(e.what()));
        }
        co_return 0;
    }
    if (!self) {
        co_return 0;
    }
    // Read once, so all finals of one run carry the same time.
    const qint64 at = now();
    int written = 0;
    for (const finals::Final& final : all) {
        // A final that throws is logged and not counted, and the next one still gets its turn.
        try {
            const QList<finals::FinalsEntry> entries = co_await m_repository.getFinalsEntries(final.id);
            if (!self) {
                co_return written;
            }
            const QList<finals::FinalsShot> shootOffs = co_await m_repository.getShootOffShots(final.id);
            if (!self) {
                co_return written;
            }
            const QString path = finalPath(competition.id, final.id);
            Json payload = finals::buildFinalsLivePayload(
                payloadCompetition(competition), final, entries, at, shootOffs);
            const bool stored = co_await m_sync.syncPut(path, std::move(payload));
            if (!self) {
                co_return written;
            }
            // A refused write is counted by the competition sync, not as a final written.
            if (stored) {
                // A false answer is logged only while the sync is configured; without a
                // configuration nothing was there to refuse the write, and a line for each final
                // would say nothing.
                ++written;
            } else if (m_sync.isSyncConfigured()) {
                finalsSyncLog(
                    QStringLiteral("backfill final %1 failed: the write was refused").arg(final.id));
            }
        } catch (const std::exception& e) {
            if (!self) {
                co_return written;
            }
            finalsSyncLog(
                QStringLiteral("backfill final %1 failed: %2").arg(final.id, QString::fromUtf8(e.what())));
        }
    }
    finalsSyncLog(QStringLiteral("backfillFinals: %1 final(s) for %2").arg(written).arg(competition.name));
    co_return written;
}

// Uses no state of the service. An empty result from the board builder is passed on as it is.
std::optional<Json> FirebaseFinalsSyncService::snapshotToLive(const finals::Final& final,
    const QString& competitionName, const QHash<int, QList<Json>>& shootOffsByLane) const
{
    return finals::liveBoardFromSnapshot(final, competitionName, shootOffsByLane);
}

} // namespace tarvex::competition

#include "moc_finals_cloud_sync.cpp"
