/*
 * Keeps the records of one player and event in memory and in step with the table. loadForPlayer
 * fills them, letting callers wait on a load already running; updateAfterSession waits for running
 * loads, changes the mode's record and COMMON in memory and then writes both. The current player
 * and event say whose records are held, and when they are unset nothing is loaded. The service may
 * be destroyed while one of its coroutines is suspended, so they check a QPointer to it before
 * using members again.
 */
#include "analysis/records/rag_service.h"

#include "analysis/records/rag_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/one_shot_gate.h"

#include <QPointer>
#include <QStringList>

namespace tarvex::analysis
{

// Shared between the service and its waiters, so the gate outlives both m_pendingLoad and the
// service while someone still waits on it.
struct RagService::PendingLoad {
    OneShotGate done;
};

namespace
{

void serviceLine(const QString& text)
{
    debugPrint(QStringLiteral("[RagService] ") + text);
}

QString orNone(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("null");
}

} // namespace

RagService::RagService(RagRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
{
}

RagService::~RagService()
{
    // Waiters on a load cut short go on and find the service gone.
    if (m_pendingLoad) {
        m_pendingLoad->done.open();
    }
}

QCoro::Task<> RagService::loadForPlayer(QString playerId, QString eventType)
{
    QPointer<RagService> self(this);
    serviceLine(QStringLiteral("loadForPlayer called: player=%1 event=%2 current=%3/%4")
                    .arg(playerId, eventType, orNone(m_currentPlayerId), orNone(m_currentEvent)));
    const auto isCurrent = [&] { return m_currentPlayerId == playerId && m_currentEvent == eventType; };
    // A match alone is not enough: runLoad sets the player and event before its rows arrive, so a
    // pending load means the records may still be incomplete.
    if (isCurrent() && !m_pendingLoad) {
        serviceLine(QStringLiteral("Already loaded - returning early. RAGs count: %1").arg(m_records.size()));
        co_return;
    }
    // A waiter for the same player and event returns with the finished load. One for another
    // player or event, or one whose load failed, goes on to start its own.
    if (const std::shared_ptr<PendingLoad> pending = m_pendingLoad) {
        co_await pending->done.wait();
        if (!self) {
            co_return;
        }
        if (isCurrent() && !m_pendingLoad) {
            co_return;
        }
    }
    const auto load = std::make_shared<PendingLoad>();
    m_pendingLoad = load;
    try {
        co_await runLoad(playerId, eventType);
    } catch (...) {
        if (self) {
            if (m_pendingLoad == load) {
                m_pendingLoad.reset();
            }
            // A failed load leaves no player, so updates skip and the next load reads again.
            m_records.clear();
            m_currentPlayerId.reset();
            m_currentEvent.reset();
        }
        load->done.open();
        throw;
    }
    // The comparison lets a load clear only its own entry; if a newer load has replaced it, that
    // one stays pending.
    if (self && m_pendingLoad == load) {
        m_pendingLoad.reset();
    }
    // Opened last, because a resumed waiter must find m_pendingLoad already cleared. The gate is
    // reached through the local pointer, which works with the service gone too.
    load->done.open();
}

QCoro::Task<> RagService::runLoad(QString playerId, QString eventType)
{
    QPointer<RagService> self(this);
    // Records and key change together before the first suspension, so the previous player's
    // records never show under the new key.
    m_records.clear();
    m_currentPlayerId = playerId;
    m_currentEvent = eventType;
    try {
        co_await m_repository->deletePlaceholderRows();
    } catch (const std::exception&) {
        // Placeholder rows only take room; the load goes on without their removal.
    }
    if (!self) {
        co_return;
    }
    const QList<Json> rows = co_await m_repository->queryRagRows(playerId, eventType);
    if (!self) {
        co_return;
    }
    for (const Json& row : rows) {
        QStringList bad;
        PlayerPerformanceRag record = ragFromMap(row, &bad);
        if (!bad.isEmpty()) {
            serviceLine(QStringLiteral("Unreadable %1 in RAG row mode=%2  -  read as defaults")
                            .arg(bad.join(QStringLiteral(", ")), record.matchMode));
        }
        // Copied before the move, since the moved-from record could no longer be relied on for its
        // mode.
        const QString mode = record.matchMode;
        putRag(m_records, mode, std::move(record));
    }
    serviceLine(QStringLiteral("Loaded %1 RAG(s) for player=%2 event=%3").arg(m_records.size()).arg(playerId, eventType));
}

// Hands out a copy, which stays valid when a later load or update changes the list.
std::optional<PlayerPerformanceRag> RagService::recordFor(const QString& modeName) const
{
    const PlayerPerformanceRag* record = findRag(m_records, modeName);
    return record ? std::optional<PlayerPerformanceRag>(*record) : std::nullopt;
}

// Needs the current player and event to be set, as both are dereferenced for a new record. It only
// computes: the caller puts the result into m_records.
PlayerPerformanceRag RagService::updated(
    const QString& mode, const RagSessionSummary& summary, bool& countedAlready) const
{
    const PlayerPerformanceRag* stored = findRag(m_records, mode);
    const PlayerPerformanceRag base = stored ? *stored : emptyRag(*m_currentPlayerId, *m_currentEvent, mode);
    countedAlready = std::any_of(base.recentSessions.begin(), base.recentSessions.end(),
        [&summary](const RagSessionSummary& entry) { return entry.sessionId == summary.sessionId; });
    return countedAlready ? fillShotLevelFields(base, summary) : applySessionToRag(base, summary);
}

QCoro::Task<> RagService::updateAfterSession(QString modeName, RagSessionSummary summary)
{
    QPointer<RagService> self(this);
    // A loop, because another load may have started by the time this waiter resumes.
    while (const std::shared_ptr<PendingLoad> pending = m_pendingLoad) {
        co_await pending->done.wait();
        if (!self) {
            co_return;
        }
    }
    if (!m_currentPlayerId || !m_currentEvent) {
        serviceLine(QStringLiteral("updateAfterSession called before loadForPlayer  -  skipping"));
        co_return;
    }
    // Both records change in memory before the first write, so a second update never loses this one.
    bool modeCounted = false;
    PlayerPerformanceRag modeRecord = updated(modeName, summary, modeCounted);
    putRag(m_records, modeName, modeRecord);
    const QString common = QString::fromLatin1(kCommonMode);
    bool commonCounted = false;
    PlayerPerformanceRag commonRecord = updated(common, summary, commonCounted);
    if (modeName != common) {
        // The insights see the mode's new record, stored just above, but still the old COMMON,
        // which is replaced only afterwards.
        commonRecord.modeStats = computeRagInsights(m_records);
    }
    putRag(m_records, common, commonRecord);
    if (modeCounted || commonCounted) {
        serviceLine(QStringLiteral("Session %1 already counted for mode=%2  -  only its missing figures filled in")
                        .arg(summary.sessionId, modeName));
    }

    // Both writes use the local copies, so a load or invalidate() during the suspension does not
    // change what is stored.
    co_await m_repository->upsertRagRow(ragToMap(modeRecord));
    serviceLine(QStringLiteral("Updated RAG mode=%1 score=%2 nextTarget=%3")
                    .arg(modeName, QString::number(summary.totalScore))
                    .arg(modeRecord.expectedTarget.nextScore));
    if (!self || modeName == common) {
        co_return;
    }
    co_await m_repository->upsertRagRow(ragToMap(commonRecord));
    serviceLine(QStringLiteral("Updated COMMON RAG  -  %1 cross-mode keys").arg(commonRecord.modeStats.size()));
}

void RagService::invalidate()
{
    // Clearing the key matters as much as clearing the records: with it set, loadForPlayer would
    // return early with an empty list.
    m_records.clear();
    m_currentPlayerId.reset();
    m_currentEvent.reset();
}

} // namespace tarvex::analysis

#include "moc_rag_service.cpp"
