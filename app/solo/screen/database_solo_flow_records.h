#pragma once

#include "solo/screen/solo_flow_records.h"
#include "training/session_completed_hook.h"

#include <QPointer>

#include <memory>

namespace tarvex::training
{
class SessionMetadataStore;
class SessionStore;
} // namespace tarvex::training

namespace tarvex::solo
{

// The flow records on the application database. The performance-record update runs the hook the
// source gives at that moment (by default the process-wide slot); the session completion itself
// never runs it, so a session is counted once.
class DatabaseSoloFlowRecords : public SoloFlowRecords
{
public:
    explicit DatabaseSoloFlowRecords(
        training::SessionStore& sessions, training::SessionCompletedHookSource performanceRecords = {});
    ~DatabaseSoloFlowRecords() override;

    // The process-wide performance-record slot of the shell.
    static training::SessionCompletedHookSource processPerformanceRecords();

    QCoro::Task<qint64> insertZeroReview(training::ZeroReviewEntry entry) override;
    QCoro::Task<int> decideZeroReview(qint64 rowId, training::ZeroReviewAction action) override;
    QCoro::Task<QList<HeldZero>> heldZeroReviews(QString sessionId) override;
    QCoro::Task<> completeTrainingSession(QString sessionId, QString playerId, double score) override;
    QCoro::Task<> updatePerformanceRecords(QString sessionId, QString playerId) override;

private:
    QPointer<training::SessionStore> m_sessions;
    std::unique_ptr<training::SessionMetadataStore> m_metadata;
    std::unique_ptr<training::ZeroReviewLog> m_zeroReviews;
    training::SessionCompletedHookSource m_performanceRecords;
};

} // namespace tarvex::solo
