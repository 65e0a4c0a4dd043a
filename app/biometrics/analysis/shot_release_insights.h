#pragma once

#include "biometrics/band/biometric_metric.h"
#include "biometrics/band/shot_windows.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

// One shot's release habits beside its score.
struct ShotReleaseSample {
    double score = 0.0;
    std::optional<double> msSinceBlink;
    std::optional<double> cardiacPhase;
    std::optional<double> triggerSmoothness;
};

// Whether the shots released in the favoured way scored better than the others.
struct ShotReleaseInsight {
    BiometricMetric factor = BiometricMetric::blinkTiming;
    bool significant = false;
    double betterMean = 0.0;
    double otherMean = 0.0;
    QString contrast;
    QString text;
};

// Trigger smoothness, blink timing (only when enabled), cardiac phase; each only when a shot has its value.
QList<ShotReleaseInsight> buildShotReleaseInsights(
    const QList<ShotReleaseSample>& samples, bool blinkTimingEnabled, bool rifle);
// From the latest blink row at or before the shot.
std::optional<double> msSinceLastBlink(qint64 shotMs, const QList<Json>& blinkRows);
// The activated smoothness of the window nearest the shot, within 1500 ms.
std::optional<double> triggerSmoothnessAtShot(const QList<EmgShotWindow>& windows, qint64 shotMs);

} // namespace tarvex::biometrics
