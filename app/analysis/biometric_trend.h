#pragma once

#include "analysis/biometric_data_reader.h"
#include "analysis/headband_reads.h"
#include "analysis/session_analysis.h"
#include "training/event_type.h"
#include "training/session.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::analysis
{

class BiometricSources;

// The headband averages of one recording of the listed sessions.
struct BiometricTrendPoint {
    // Whole seconds since the epoch.
    qint64 sessionStart = 0;
    std::optional<double> avgFocus;
    std::optional<double> heartRateBpm;
    // None while too few beats were recorded.
    std::optional<double> hrvMs;
    std::optional<double> triggerConsistency;
};

// The measures in their chart order.
enum class BiometricTrendSeries { focus, bpm, hrv, emgConsistency };

std::optional<double> trendValue(const BiometricTrendPoint& row, BiometricTrendSeries series);
// A heart summary with a beat, else a trigger summary with a reading or a focus summary.
bool bundleHasData(const BiometricVerdictBundle& bundle);
// A row with a focus, a heart rate or a trigger consistency (a variability alone does not count);
// otherwise the bundle's own test.
bool hasBiometricContent(
    const QList<BiometricTrendPoint>& rows, const std::optional<BiometricVerdictBundle>& bundle = std::nullopt);

// The sentences of the bundle's verdicts, as the analysis report lists them; none without a bundle.
QStringList verdictTexts(const std::optional<BiometricVerdictBundle>& bundle);

// What the Match Analysis screen shows of the headband: one row per recording, and the newest
// session's verdicts with its "MMM d" date.
struct BiometricTrend {
    QList<BiometricTrendPoint> rows;
    std::optional<BiometricVerdictBundle> bundle;
    std::optional<QString> dateLabel;
};

using SessionLookup = std::function<QCoro::Task<std::optional<training::Session>>(QString sessionId)>;

// Reads the player's headband sources (the ones that find nothing without sources) one recording
// after another. Never raises: a failure is logged and gives the empty trend.
QCoro::Task<BiometricTrend> loadBiometricTrend(QList<SessionAnalysis> analyses, QString playerId,
    training::EventType event, SessionLookup readSession, std::shared_ptr<BiometricSources> sources);

// What the player analysis report carries of the headband: one row per recording of the sessions,
// the verdicts of the newest recorded session with shots, and the blinks counted over the recordings.
struct PlayerBiometrics {
    QList<BiometricTrendPoint> rows;
    std::optional<BiometricVerdictBundle> bundle;
    BlinkTotal blinks;
};

// Reads only the sessions that have a headband recording. Never raises: a failure is logged and gives
// the empty load.
QCoro::Task<PlayerBiometrics> loadPlayerBiometrics(QList<SessionAnalysis> analyses, QString playerId,
    training::EventType event, SessionLookup readSession, std::shared_ptr<BiometricSources> sources);

} // namespace tarvex::analysis
