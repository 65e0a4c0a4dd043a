#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "players/player.h"
#include "training/event_type.h"

#include <QList>

#include <optional>

namespace tarvex::analysis
{

class BaselineRepository;

// The coach's analysis of one finished session: numbers and classes, ranked findings and texts.
// Shots that do not count for coaching (not finite, recovery placeholders) are left out first.
InstantAnalysis buildInstantAnalysis(const BaselineRepository& baselines, const players::Player& player,
    const QList<training::Shot>& shots, const QList<training::Series>& series,
    const std::optional<QList<TrendPoint>>& trendPoints, double bestScore, double averageScore, double decimalTotal,
    double integerTotal);

// The event the coach analyses a player in: the current event, else the main one, else the legacy flag's.
training::EventType coachingEvent(const players::Player& player);
QString coachingEventLabel(training::EventType event);

// Mean whole-second interval per block of ten shots (5 < d < 180 kept); blocks without one are left out.
QList<double> blockMeanIntervals(const QList<training::Shot>& shots);
QList<Flyer> flyersOf(const QList<training::Shot>& shots);
std::optional<SeriesCollapse> seriesCollapseOf(const QList<double>& seriesScores, const std::optional<QList<double>>& blocks);
QList<BreakRecovery> breakRecoveriesOf(const QList<ShotInterval>& intervals, const QList<training::Series>& series);
// Series index (from 0) is the strict minimum and below mean - 1.5 x 1.4826 x mad.
bool isRobustLowSeries(const QList<double>& seriesScores, qsizetype index);

std::optional<CoachFinding> outlierShotsFinding(const QList<training::Shot>& valid, double mad,
    const std::optional<DirectionAnalysis>& direction, const QList<training::Series>& series);
std::optional<CoachFinding> postPeakCollapseFinding(const QList<ShotInterval>& intervals,
    const QList<training::Series>& series, double mad, std::optional<int> medianInterval);

QString spreadPercentileText(int percentile);
std::optional<QString> globalFatigueText(const std::optional<QMap<int, double>>& fatigue);

} // namespace tarvex::analysis
