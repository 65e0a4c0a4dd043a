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

namespace tarvex::analysis
{
class RagService;
} // namespace tarvex::analysis

namespace tarvex::shell
{
struct ProcessHooks;
} // namespace tarvex::shell

namespace tarvex::solo
{

// The flow records on the application database. Completing a session starts the post-session hook
// the source gives at that moment (in the application, the process hooks'); the match's own update goes
// straight to the performance records with the shot-level figures only the screen has. The records
// count a session that reaches them both ways once.
class DatabaseSoloFlowRecords : public SoloFlowRecords
{
public:
    explicit DatabaseSoloFlowRecords(training::SessionStore& sessions,
        training::SessionCompletedHookSource performanceRecords = {},
        std::shared_ptr<analysis::RagService> records = {});
    ~DatabaseSoloFlowRecords() override;

    // The performance-record update of the hooks, read when a session completes; none without hooks.
    static training::SessionCompletedHookSource processPerformanceRecords(
        std::shared_ptr<const shell::ProcessHooks> hooks);

    QCoro::Task<qint64> insertZeroReview(training::ZeroReviewEntry entry) override;
    QCoro::Task<int> decideZeroReview(qint64 rowId, training::ZeroReviewAction action) override;
    QCoro::Task<QList<HeldZero>> heldZeroReviews(QString sessionId) override;
    QCoro::Task<> completeTrainingSession(
        QString sessionId, QString playerId, double score, bool withPlayer) override;
    QCoro::Task<> updatePerformanceRecords(PerformanceRecordInput input) override;
    void loadPerformanceRecords(const QString& playerId, const QString& eventName) override;

private:
    QPointer<training::SessionStore> m_sessions;
    training::SessionCompletedHookSource m_performanceRecords;
    std::unique_ptr<training::SessionMetadataStore> m_metadata;
    // Completes sessions shot without a player, which the performance records do not take.
    std::unique_ptr<training::SessionMetadataStore> m_practiceMetadata;
    std::unique_ptr<training::ZeroReviewLog> m_zeroReviews;
    std::shared_ptr<analysis::RagService> m_records;
};

} // namespace tarvex::solo
