/*
 * Plain value structs that carry one session's figures into the text builder and its texts out
 * again. CoachingInput gathers the measurements, buildCoachingSections turns them into
 * CoachingSections, and InstantAnalysis keeps texts and findings beside the input they belong to.
 * An unset optional marks an absent figure, and the text builder checks for it before using the
 * value.
 */
#pragma once

#include "analysis/coaching/coach_finding.h"
#include "analysis/coaching/direction_analysis.h"
#include "analysis/coaching/halves_comparison.h"
#include "analysis/coaching/trend_point.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::analysis
{

// The analysis records of one session travel together in the coaching input, so they share this
// header.

struct Flyer {
    int shotNumber = 0;
    int seriesNumber = 0;
    double decimalScore = 0.0;
    std::optional<int> clockHour {};
    std::optional<double> recoveryAverage {};
    bool lastOfMatch = false;
    bool lastOfSeries = false;
};

// The endurance text tests collapsed before progressiveDecline, so when both are set only the
// collapse is worded. Series numbers count from 1, so 1 is subtracted to index seriesScores.
struct SeriesCollapse {
    int worstSeriesNumber = 0;
    double worstScore = 0.0;
    double bestScore = 0.0;
    bool worstIsFinal = false;
    bool collapsed = false;
    double gap = 0.0;
    bool paceAccelerated = false;
    bool progressiveDecline = false;
};

struct BreakRecovery {
    int seriesNumber = 0;
    int pauseSeconds = 0;
    double beforeAverage = 0.0;
    double afterAverage = 0.0;
    int beforeCount = 0;
    int afterCount = 0;
};

// The numbers and classes of one session's analysis, which the texts and reports read.
struct CoachingInput {
    QString playerName {};
    QString eventLabel {};
    bool rightHanded = true;
    double score = 0.0;
    std::optional<double> decimalTotal {};
    std::optional<double> groupSizeMm {};
    std::optional<double> meanRadiusMm {};
    std::optional<int> medianIntervalSeconds {};
    QList<double> seriesScores {};
    std::optional<QList<double>> blockMeanIntervals {};
    std::optional<DirectionAnalysis> direction {};
    // Percentages keyed by clock hour, unlike the zone shares in direction, which are fractions of
    // 1.
    std::optional<QMap<int, double>> clockBaseline {};
    std::optional<int> scorePercentile {};
    std::optional<int> groupSizePercentile {};
    std::optional<int> meanRadiusPercentile {};
    std::optional<double> groupToRadiusRatio {};
    std::optional<QString> tierKey {};
    std::optional<QString> nextTierKey {};
    std::optional<double> gapPerShot {};
    std::optional<double> expectedGroupSizeMm {};
    // Order matters: the technique text and the summary present the first entry as the main
    // finding.
    QList<CoachFinding> findings {};
    QList<BreakRecovery> breakRecoveries {};
    QList<TrendInsight> trends {};
    // Zero stands for no earlier best, which keeps a first session from being announced as a
    // record.
    double previousBest = 0.0;
    double averageScore = 0.0;
    // Keyed by series number; the endurance text names the key with the highest value as the peak.
    std::optional<QMap<int, double>> seriesFatigueBaseline {};
    std::optional<HalvesComparison> halves {};
    std::optional<double> fatigueDropPerShot {};
    std::optional<double> globalMedianIntervalSeconds {};
    std::optional<QString> rhythm {};
    QList<Flyer> flyers {};
    std::optional<SeriesCollapse> seriesCollapse {};
};

struct CoachingSections {
    QString headline {};
    std::optional<QString> performance {};
    std::optional<QString> directional {};
    std::optional<QString> technique {};
    std::optional<QString> endurance {};
    std::optional<QString> rhythm {};
    std::optional<QString> breakRecovery {};
    std::optional<QString> vsBaseline {};
    std::optional<QString> sessionTrends {};
    QStringList actionItems {};
    QString summary {};
};

struct InstantAnalysis {
    QString headline {};
    QString summary {};
    QStringList actionItems {};
    QList<CoachFinding> findings {};
    CoachingInput input {};
    QString source = QStringLiteral("template");
    std::optional<CoachingSections> sections {};
};

} // namespace tarvex::analysis
