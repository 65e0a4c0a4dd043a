#pragma once

#include "platform/json.h"
#include "solo/screen/performance_record_input.h"
#include "training/zero_review_log.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::solo
{

// What the shot and completion flows of the solo screen write: the zero-score review audit rows,
// the completion of the session and the player's performance records.
class SoloFlowRecords
{
public:
    // A 0.0 of the session still waiting for its decision: the screen went away while the
    // shooter was asked. Its position is as the record keeps it.
    struct HeldZero {
        qint64 rowId = 0;
        double x = 0.0;
        double y = 0.0;
    };

    virtual ~SoloFlowRecords() = default;

    // The session's zeros still PENDING, oldest first; none without a store that keeps them.
    // Raises on failure.
    virtual QCoro::Task<QList<HeldZero>> heldZeroReviews(QString sessionId)
    {
        (void)sessionId;
        co_return {};
    }

    // A new PENDING zero_review_log row; its id. Raises on failure.
    virtual QCoro::Task<qint64> insertZeroReview(training::ZeroReviewEntry entry) = 0;
    // Sets the decision of a row still PENDING; the number of rows changed. Raises on failure.
    virtual QCoro::Task<int> decideZeroReview(qint64 rowId, training::ZeroReviewAction action) = 0;
    // Marks the session complete with the totals of its stored shots and counts it for the
    // player; only a match with a player goes on into the performance records.
    virtual QCoro::Task<> completeTrainingSession(QString sessionId, QString playerId, double score, bool withPlayer) = 0;
    // The player's performance records after the completed match; nothing when none are set up.
    virtual QCoro::Task<> updatePerformanceRecords(PerformanceRecordInput input) = 0;
    // Starts reading the player's records for the event, without waiting; nothing by default.
    virtual void loadPerformanceRecords(const QString& playerId, const QString& eventName)
    {
        (void)playerId;
        (void)eventName;
    }
};

} // namespace tarvex::solo
