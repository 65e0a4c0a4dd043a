#pragma once

#include "platform/json.h"
#include "training/match_mode.h"
#include "training/millisecond_id_source.h"
#include "training/shot.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::training
{

// An ordered group of shots of one session.
struct Series {
    // Creation time in milliseconds, never repeated within the process.
    QString id = MillisecondIdSource::shared().next();
    QString sessionId {};
    // 0-based position in the session; stored as `seriesIndex`.
    int index = 0;
    QList<Shot> shots {};
    QList<Shot> sightingShots {};
    int totalScore = 0;
    double decimalTotalScore = 0.0;
    bool isComplete = false;
    std::optional<QDateTime> startTime {};
    std::optional<QDateTime> endTime {};
    int undoCount = 0;

    // The `series` row form.
    Json toMap() const;
    // Player files and account sync: "isComplete" recomputed against the
    // session's mode, the session's id standing in for an empty one.
    Json toTransferMap(MatchMode sessionMode, const QString& sessionIdFallback) const;

    bool operator==(const Series& other) const = default;
};

inline size_t qHash(const Series& series, size_t seed = 0)
{
    return qHash(series.id, seed);
}

} // namespace tarvex::training
