#include "solo/screen/database_solo_flow_records.h"

#include "shell/process_state.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

#include <stdexcept>

namespace tarvex::solo
{

namespace
{

const QString kZeroReviewLog = QStringLiteral("zero_review_log");

} // namespace

DatabaseSoloFlowRecords::DatabaseSoloFlowRecords(
    training::SessionStore& sessions, training::SessionCompletedHookSource performanceRecords)
    : m_sessions(&sessions)
    , m_metadata(std::make_unique<training::SessionMetadataStore>(sessions))
    , m_performanceRecords(std::move(performanceRecords))
{
}

DatabaseSoloFlowRecords::~DatabaseSoloFlowRecords() = default;

training::SessionCompletedHookSource DatabaseSoloFlowRecords::processPerformanceRecords()
{
    return [] { return training::SessionCompletedHook(shell::afterSessionCompleted()); };
}

storage::DatabaseHelper& DatabaseSoloFlowRecords::helper() const
{
    if (!m_sessions) {
        throw std::runtime_error("the session store is gone");
    }
    return m_sessions->helper();
}

QCoro::Task<qint64> DatabaseSoloFlowRecords::insertZeroReview(Json row)
{
    storage::Database* db = co_await helper().database();
    co_return db->insert(kZeroReviewLog, row);
}

QCoro::Task<int> DatabaseSoloFlowRecords::decideZeroReview(qint64 rowId, QString decision, qint64 decisionTs)
{
    storage::Database* db = co_await helper().database();
    co_return db->update(kZeroReviewLog, Json { { "decision", decision }, { "decisionTs", decisionTs } },
        QStringLiteral("id = ? AND decision = 'PENDING'"), { rowId });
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
