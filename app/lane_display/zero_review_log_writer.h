#pragma once

#include "training/zero_review_log.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::lane_display
{

// The shooter's answer about a held 0.0 shot, in this order.
enum class ZeroShotDecision { acceptZero, reshoot };

// The practising player's paper settings.
struct PaperSettingsSnapshot {
    // The first of the two paper-advance modes.
    bool paperModeV1 = false;
    qint64 paperTimeMs = 0;
    qint64 stepTime = 0;
    qint64 stepCount = 0;
};

// One held 0.0 of a tablet's own review.
struct SoloZeroReviewRow {
    int lane = 0;
    int shotNumber = 0;
    bool isSighting = false;
    double x = 0.0;
    double y = 0.0;
    training::SensorTimings sensors;
    std::optional<PaperSettingsSnapshot> paper;
    std::optional<QString> playerName;
    std::optional<QString> sessionId;
    QString eventType;
};

// The lane display's rows of zero_review_log (mode "solo"), written through the one writer of the table.
class ZeroReviewLogWriter
{
public:
    explicit ZeroReviewLogWriter(training::ZeroReviewLog& log);

    // The PENDING row's id. Raises on failure.
    QCoro::Task<qint64> logPending(SoloZeroReviewRow row);
    // Raises when the row is no longer PENDING.
    QCoro::Task<> recordDecision(qint64 rowId, ZeroShotDecision decision);

private:
    QPointer<training::ZeroReviewLog> m_log;
};

} // namespace tarvex::lane_display
