/*
 * Defines the inputs and results of the analyses that relate sensor data to shot scores. Shots go
 * in with a number, a time and scores; results come back as score buckets plus maps keyed by shot
 * number. Those maps are what the table builder joins into rows, so shot numbers must be unique
 * within a session. Optional results stay empty where nothing could be measured.
 */
#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

struct ShotScores {
    double integerScore = 0.0;
    double decimalScore = 0.0;

    bool operator==(const ShotScores&) const = default;
};

// A match shot as the analyses see it; `score` is picked by the session's scoring kind.
struct AnalysisShot {
    int shotNumber = 0;
    // Must be on the same clock as the timestamps of the sensor rows, as the two are compared
    // directly.
    qint64 timeMs = 0;
    double score = 0.0;
    ShotScores scores;
};

// The defaults equal what scoringKindFor gives without event and mode.
struct ScoringKind {
    bool usesDecimalScores = true;
    bool isPistol = false;

    bool operator==(const ScoringKind&) const = default;
};

struct LowShot {
    int shotNumber = 0;
    ShotScores scores;

    bool operator==(const LowShot&) const = default;
};

// One bin of an analysis. Where shotScores and shotNumbers are both filled, equal indexes mean the
// same shot; blink bins leave them empty and use lowShots.
struct MeasureBucket {
    QString label;
    int shotCount = 0;
    std::optional<double> meanScore;
    std::optional<double> meanDecimalScore;
    // Filled by the recovery analysis only.
    std::optional<double> meanAlpha;
    QList<ShotScores> shotScores;
    QList<int> shotNumbers;
    QList<LowShot> lowShots;
    // 1 to 4 shots: the screen greys the bin.
    bool fewShots = false;
};

struct BlinkTimingAnalysis {
    int shotCount = 0;
    int analysedCount = 0;
    std::optional<double> lowQuartileScore;
    bool fromBlinkLog = false;
    QList<MeasureBucket> buckets;
    // In milliseconds; shots without a usable gap have no entry.
    QMap<int, double> gapByShot;
};

struct HeartbeatTimingAnalysis {
    int shotCount = 0;
    QList<int> duringBeatShots;
    QList<int> betweenBeatsShots;
    // Together with the two lists above it holds each shot once, so the three sizes add up to
    // shotCount.
    QList<int> unclassifiedShots;
    std::optional<double> meanScoreDuring;
    std::optional<double> meanScoreBetween;
    std::optional<double> meanDecimalDuring;
    std::optional<double> meanDecimalBetween;
    QList<ShotScores> scoresDuring;
    QList<ShotScores> scoresBetween;
    QMap<int, double> msSinceBeatByShot;
};

struct HeartElevationAnalysis {
    int shotCount = 0;
    int analysedCount = 0;
    // The 10th percentile of the rates at the shots, not a resting pulse; empty when no shot had
    // enough beats.
    std::optional<double> baselineBpm;
    QList<MeasureBucket> buckets;
    QMap<int, double> elevationByShot;
};

struct RecoveryAnalysis {
    // Can exceed analysedCount plus breaksSkipped: the last shot, very short pauses and pauses
    // with thin data are in neither.
    int shotCount = 0;
    int analysedCount = 0;
    int breaksSkipped = 0;
    QList<MeasureBucket> buckets;
    QMap<int, double> restSecondsByShot;
    // Has the same keys as restSecondsByShot, since both are written together.
    QMap<int, double> restAlphaByShot;
};

struct FocusDeviationAnalysis {
    std::optional<double> medianFocus;
    int shotCount = 0;
    int analysedCount = 0;
    QList<MeasureBucket> buckets;
    // Signed: positive means more focus than the median.
    QMap<int, double> deviationByShot;
};

// "n/a" when the analysis ran without a value for the shot, "-" when it did not run.
struct MeasureCell {
    // The default notRun lets a fresh cell stand for an analysis that did not run.
    enum class State { notRun, unreadable, text };
    State state = State::notRun;
    QString text;

    bool operator==(const MeasureCell&) const = default;
};

struct ShotMeasureRow {
    int shotNumber = 0;
    ShotScores scores;
    MeasureCell blink;
    MeasureCell rest;
    MeasureCell restAlpha;
    MeasureCell focusDeviation;
    MeasureCell heartElevation;
    MeasureCell msSinceBeat;
};

using ShotMeasureTable = QList<ShotMeasureRow>;

struct NumberedScores {
    int shotNumber = 0;
    ShotScores scores;
};

// Blink times and rows may come in any order, as they are sorted on a copy.
BlinkTimingAnalysis analyseBlinkTiming(const QList<qint64>& blinkTimes, bool fromBlinkLog,
    const QList<Json>& focusRows, const QList<AnalysisShot>& shots);
HeartbeatTimingAnalysis analyseHeartbeatTiming(const QList<Json>& rrRows, const QList<AnalysisShot>& shots);
HeartElevationAnalysis analyseHeartElevation(const QList<Json>& rrRows, const QList<AnalysisShot>& shots);
RecoveryAnalysis analyseRecovery(const QList<Json>& focusRows, const QList<AnalysisShot>& shots);
FocusDeviationAnalysis analyseFocusDeviation(const QList<Json>& focusRows, const QList<AnalysisShot>& shots);
// An empty optional marks an analysis that did not run and leaves its cells in notRun.
ShotMeasureTable buildShotMeasureTable(const std::optional<BlinkTimingAnalysis>& blink,
    const std::optional<HeartbeatTimingAnalysis>& heartbeat, const std::optional<FocusDeviationAnalysis>& focus,
    const std::optional<HeartElevationAnalysis>& elevation, const std::optional<RecoveryAnalysis>& recovery,
    const QList<NumberedScores>& shots);
ScoringKind scoringKindFor(std::optional<training::EventType> event, std::optional<training::MatchMode> mode);

// Interpolated quantiles and the mean-of-the-middle median; each needs a non-empty list.
double lowerQuartile(const QList<double>& values);
double tenthPercentile(const QList<double>& values);
double medianOf(const QList<double>& values);

} // namespace tarvex::biometrics
