#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/coaching/trend_point.h"
#include "analysis/session_analysis.h"
#include "players/player.h"

#include <QList>

#include <optional>

namespace tarvex::analysis
{

class MentorixService;

// One trend point per competition session, in list order.
QList<TrendPoint> buildTrendPoints(const QList<SessionAnalysis>& sessions);
// The cross-session headline over at least 3 points; none when no trend rule fires.
std::optional<InstantAnalysis> buildCoachHeadline(const MentorixService& coach, double averageScore, double bestScore,
    const players::Player& player, const QList<TrendPoint>& points);
// The first improving trend, else the first declining one; none without a trend.
std::optional<CoachingSections> pickCoachInsight(const CoachingInput& input);
// What the Coach section shows for the displayed sessions: none with at most one session, while the
// coach has no baselines, or on any failure.
std::optional<InstantAnalysis> coachSummary(
    const MentorixService* coach, const players::Player& player, const QList<SessionAnalysis>& sessions);

} // namespace tarvex::analysis
