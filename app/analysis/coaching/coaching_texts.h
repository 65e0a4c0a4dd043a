#pragma once

#include "analysis/coaching/coaching_input.h"

#include <QString>

namespace tarvex::analysis
{

CoachingSections buildCoachingSections(const CoachingInput& input);

// 0 decimals for a whole number, else 1.
QString formatSessionScore(double score);
// world_class -> World Class.
QString tierDisplayName(const QString& key);
QString scorePercentileText(int percentile);
QString findingSummaryLine(const CoachFinding& finding);

// The texts of the two session-level findings, from their data.
QString postPeakCollapseDetail(const Json& data);
QString postPeakCollapseRecommendation();
// The outlier finding's numbers: k outliers of n valid shots below t, the others' mean g, the points
// lost, the projected and the actual total, and the zone of the outliers.
struct OutlierFacts {
    int k = 0;
    int n = 0;
    double threshold = 0.0;
    double otherMean = 0.0;
    double pointsLost = 0.0;
    double projected = 0.0;
    double actual = 0.0;
    QList<int> zone {};
    int zoneCount = 0;
    // Set when a direction analysis exists: whether the zone shares no hour with its dominant zone.
    std::optional<bool> zoneDistinct {};
    QList<int> dominantZone {};
};
QString outlierShotsDetail(const OutlierFacts& facts);
QString outlierShotsRecommendation(int outliers, double pointsLost);

} // namespace tarvex::analysis
