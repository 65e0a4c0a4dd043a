#pragma once

#include "biometrics/analysis/biometric_insights.h"
#include "biometrics/analysis/film_timeline.h"
#include "biometrics/analysis/focus_around_shot.h"
#include "biometrics/analysis/heart_series.h"
#include "biometrics/analysis/session_focus_summary.h"
#include "biometrics/analysis/shot_bucket_analyses.h"
#include "biometrics/band/shot_windows.h"
#include "biometrics/data/film_biometrics.h"
#include "biometrics/data/release_patterns.h"
#include "biometrics/data/signal_coverage.h"
#include "players/player.h"
#include "platform/json.h"
#include "training/series.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class BiometricDataReader;

// What the Velorin Analysis of one recording shows. Every value stays at its empty default until the
// step that fills it has run, so a load stopped by an error leaves only what was read before it.
struct VelorinAnalysisState {
    QList<Json> focusRows;
    QMap<qint64, double> focusAtShot;
    QList<RrInterval> beatIntervals;
    std::optional<double> sessionMeanHeartRate;
    QList<HeartRatePoint> heartRatePoints;
    QList<TimeValue> emgEnvelope;
    int historySessionCount = 0;
    SamplesBySeries focusBySeries;
    std::optional<SessionFocusSummary> sessionFocus;
    bool hasBlinkEvents = false;
    QList<qint64> blinkTimes;
    int blinkCount = 0;
    HeartRateSummary hrvStats;
    QList<HeartRatePoint> heartRateSamples;
    QList<BiometricInsight> heartInsights;
    ScoringKind scoreDisplay;
    QList<AnalysisShot> shots;
    std::optional<FocusDeviationAnalysis> focusConsistencyTable;
    std::optional<RecoveryAnalysis> recoveryTable;
    std::optional<HeartElevationAnalysis> heartRateElevationTable;
    std::optional<HeartbeatTimingAnalysis> releaseVsHeartbeatTable;
    std::optional<BlinkTimingAnalysis> blinkTimingTable;
    std::optional<ShotMeasureTable> everyShotRows;
    std::optional<ReleasePatterns> releasePatterns;
    QList<EmgShotWindow> triggerWindows;
    // Kept only for the 10 m events the review frames draw.
    std::optional<FilmData> filmData;
    QList<FrameSpec> filmFrames;
    QList<CurveAroundShot> focusGhosts;
    QList<CurveAroundShot> heartGhosts;
    SignalCoverage coverage;
    // The error that stopped the load, when one did.
    std::optional<QString> error;
};

struct VelorinAnalysisInput {
    QString biometricSessionId;
    // The training session, for the score display.
    QString sessionId;
    QList<training::Series> series;
    std::optional<players::Player> player;
    QPointer<storage::DatabaseHelper> helper;
    std::shared_ptr<BiometricDataReader> reader;
};

// Reads the recording step by step into `state`. It stops at the first error (printed, and kept in the
// state) and as soon as `stillShown` answers false; the caller applies the state once it ends.
QCoro::Task<> loadAnalysis(
    VelorinAnalysisInput input, std::shared_ptr<VelorinAnalysisState> state, std::function<bool()> stillShown);

// Whether the release patterns hold anything a session PDF could show.
bool hasShareableData(const ReleasePatterns& patterns);

} // namespace tarvex::biometrics
