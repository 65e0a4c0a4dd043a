#pragma once

#include "analysis/coaching/trend_point.h"
#include "analysis/session_analysis.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session.h"

#include <QList>
#include <QMap>

namespace tarvex::analysis
{

// The match report's counts over the match shots of its series; sighting shots never count.
struct ReportShotCounts {
    // Integer score to count, misses (0) included.
    QMap<int, int> scoreCounts {};
    // Clock hour 1 to 12 to count; a shot without a readable position has no hour.
    QMap<int, int> clockCounts {};
    int innerTens = 0;
};

ReportShotCounts countReportShots(const QList<training::Series>& series);

// The report's pages: the mode's cap of two series a page, at least one such page, and three more.
int reportPageCount(training::MatchMode matchType, int seriesCount);

// A stored session as one point of the cross-session trends: its mean point over all match shots,
// its group over the hits only, and the mean of its shot intervals of 3 to 120 seconds.
TrendPoint trendPointFromSession(const training::Session& session);
// An analysed session as one point; only analyses of kMinTrendAnalysisShots shots or more are used.
TrendPoint trendPointFromAnalysis(const SessionAnalysis& analysis);
inline constexpr int kMinTrendAnalysisShots = 40;
inline constexpr int kTrendPointLimit = 10;

// The last kTrendPointLimit analyses of at least kMinTrendAnalysisShots shots, oldest first, as points.
QList<TrendPoint> trendPointsFromAnalyses(QList<SessionAnalysis> analyses);

} // namespace tarvex::analysis
