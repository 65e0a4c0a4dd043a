/*
 * Turns a held 0.0 shot, and later the answer to it, into writes on a zero-review log owned
 * elsewhere. The id that logPending returns is the only link between the two steps, so the caller
 * has to keep it and pass it to recordDecision.
 */
#include "lane_display/zero_review_log_writer.h"

#include <stdexcept>

namespace tarvex::lane_display
{

ZeroReviewLogWriter::ZeroReviewLogWriter(training::ZeroReviewLog& log)
    : m_log(&log)
{
}

QCoro::Task<qint64> ZeroReviewLogWriter::logPending(SoloZeroReviewRow row)
{
    // The QPointer turns null once the log object is destroyed; the throw reaches the caller when
    // it awaits the task.
    if (!m_log) {
        throw std::runtime_error("the zero-review log is gone");
    }
    training::ZeroReviewEntry entry;
    entry.mode = QStringLiteral("solo");
    entry.lane = row.lane;
    entry.shotNumber = row.shotNumber;
    entry.isSighting = row.isSighting;
    entry.x = row.x;
    entry.y = row.y;
    entry.sensors = row.sensors;
    entry.playerName = row.playerName;
    entry.sessionId = row.sessionId;
    entry.eventType = row.eventType;
    // Without a paper snapshot the four paper fields keep the entry's own defaults.
    if (row.paper) {
        entry.paperMode = row.paper->paperModeV1 ? QStringLiteral("V1") : QStringLiteral("V2");
        entry.paperTimeMs = row.paper->paperTimeMs;
        entry.stepTime = row.paper->stepTime;
        entry.stepCount = row.paper->stepCount;
    }
    co_return co_await m_log->insertPendingReview(std::move(entry));
}

QCoro::Task<> ZeroReviewLogWriter::recordDecision(qint64 rowId, ZeroShotDecision decision)
{
    if (!m_log) {
        throw std::runtime_error("the zero-review log is gone");
    }
    co_await m_log->recordReviewDecision(rowId,
        decision == ZeroShotDecision::acceptZero ? training::ZeroReviewAction::acceptZero
                                                 : training::ZeroReviewAction::deleteReshoot);
}

} // namespace tarvex::lane_display
