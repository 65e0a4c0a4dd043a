#include "solo/screen/database_solo_flow_records.h"

#include "shell/process_state.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

namespace tarvex::solo
{

DatabaseSoloFlowRecords::DatabaseSoloFlowRecords(
    training::SessionStore& sessions, training::SessionCompletedHookSource performanceRecords)
    : m_sessions(&sessions)
    , m_metadata(std::make_unique<training::SessionMetadataStore>(sessions))
    , m_zeroReviews(std::make_unique<training::ZeroReviewLog>(&sessions.helper()))
    , m_performanceRecords(std::move(performanceRecords))
{
}

DatabaseSoloFlowRecords::~DatabaseSoloFlowRecords() = default;

training::SessionCompletedHookSource DatabaseSoloFlowRecords::processPerformanceRecords()
{
    return [] { return training::SessionCompletedHook(shell::afterSessionCompleted()); };
}

QCoro::Task<qint64> DatabaseSoloFlowRecords::insertZeroReview(training::ZeroReviewEntry entry)
{
    co_return co_await m_zeroReviews->insertPendingReview(std::move(entry));
}

QCoro::Task<int> DatabaseSoloFlowRecords::decideZeroReview(qint64 rowId, training::ZeroReviewAction action)
{
    co_return co_await m_zeroReviews->decidePendingReview(rowId, action);
}

QCoro::Task<QList<SoloFlowRecords::HeldZero>> DatabaseSoloFlowRecords::heldZeroReviews(QString sessionId)
{
    const QList<Json> rows = co_await m_zeroReviews->listReviewsForSession(std::move(sessionId));
    QList<HeldZero> held;
    // The log lists the newest first; the shooter is asked in the order the shots came.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const Json& row = *it;
        if (!row.contains("decision") || row["decision"] != "PENDING" || !row.contains("id")) {
            continue;
        }
        HeldZero zero;
        zero.rowId = row["id"].get<qint64>();
        zero.x = row.contains("x") && row["x"].is_number() ? row["x"].get<double>() : 0.0;
        zero.y = row.contains("y") && row["y"].is_number() ? row["y"].get<double>() : 0.0;
        held.append(zero);
    }
    co_return held;
}

QCoro::Task<> DatabaseSoloFlowRecords::completeTrainingSession(
    QString sessionId, QString playerId, double score)
{
    co_await m_metadata->completeTrainingSession(std::move(sessionId), std::move(playerId), score);
}

QCoro::Task<> DatabaseSoloFlowRecords::updatePerformanceRecords(QString sessionId, QString playerId)
{
    const training::SessionCompletedHook hook
        = m_performanceRecords ? m_performanceRecords() : training::SessionCompletedHook {};
    if (hook) {
        co_await hook(sessionId, playerId);
    }
}

} // namespace tarvex::solo
