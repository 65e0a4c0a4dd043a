/*
 * Sorts a session's scored, countable shots by clock hour and derives from the counts the densest
 * run of three hours, the shares of the fixed zones and how evenly the shots are spread.
 */
#include "analysis/coaching/direction_analysis.h"

#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/session_shot_pattern.h"

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

DirectionAnalysis buildDirectionAnalysis(const QList<training::Shot>& shots, bool isRightHanded)
{
    QList<training::Shot> scored;
    for (const training::Shot& shot : shots) {
        if (shot.score > 0 && countsForCoaching(shot)) {
            scored.append(shot);
        }
    }
    const QMap<int, int> counts = clockHourCounts(scored);
    const qsizetype n = scored.size();
    // With no shots the divisor is 1, so the shares come out as 0.
    const double d = n >= 1 ? static_cast<double>(n) : 1.0;

    DirectionAnalysis result;
    result.isRightHanded = isRightHanded;
    int bestStart = 1;
    int bestSum = 0;
    for (int start = 1; start <= 12; ++start) {
        // The hours wrap past 12: a start of 11 covers 11, 12 and 1. Ties keep the earliest start.
        const int sum = countInHours(counts, { start, start % 12 + 1, (start + 1) % 12 + 1 });
        if (sum > bestSum) {
            bestSum = sum;
            bestStart = start;
        }
    }
    result.dominantZone = { bestStart, bestStart % 12 + 1, (bestStart + 1) % 12 + 1 };
    result.dominantShare = bestSum / d;
    result.triggerZoneShare = countInHours(counts, handednessZone(isRightHanded)) / d;
    result.lowZoneShare = countInHours(counts, lowZone()) / d;
    result.highZoneShare = countInHours(counts, highZone()) / d;
    if (n > 0) {
        double deviation = 0.0;
        for (int hour = 1; hour <= 12; ++hour) {
            // Sums the distance of each hour from an even twelfth. Equal counts give 100; all
            // shots on one hour give about 8.3, not 0.
            deviation += std::abs(counts.value(hour) - static_cast<double>(n) / 12.0);
        }
        result.uniformityPct = std::clamp((1.0 - deviation / (2.0 * static_cast<double>(n))) * 100.0, 0.0, 100.0);
    }
    return result;
}

} // namespace tarvex::analysis
