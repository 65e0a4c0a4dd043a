#pragma once

#include "biometrics/analysis/heart_series.h"
#include "biometrics/analysis/shot_release_insights.h"
#include "biometrics/band/trigger_activation.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoroTask>

#include <optional>

namespace tarvex::biometrics
{

class BiometricDataReader;

// A shot of the session for the release patterns: its time and decimal score.
struct ReleaseShot {
    qint64 timeMs = 0;
    double score = 0.0;
};

// What the headband says of a session's releases, for the analysis screens and their PDFs.
struct ReleasePatterns {
    std::optional<Json> focusSummary;
    // Absent without beat rows.
    std::optional<HeartRateSummary> heartStatistics;
    // Absent when no trigger window parses.
    std::optional<TriggerSummary> triggerSummary;
    QList<ShotReleaseInsight> insights;
};

QCoro::Task<ReleasePatterns> loadReleasePatterns(
    BiometricDataReader& reader, bool rifle, QString sessionId, QList<ReleaseShot> shots);

} // namespace tarvex::biometrics
