/*
 * Words a coach's headline for a set of sessions: they are reduced to trend points, the trend
 * rules run over these, and one resulting insight supplies the text. coachSummary is the entry,
 * which checks the preconditions and derives best and average from the points before passing them
 * on. A stage with too little to work on ends the run with none. Nothing is kept between calls,
 * and the service is consulted just for whether its baselines are loaded.
 */
#include "analysis/coach_summary.h"

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/cross_session_trends.h"
#include "analysis/coaching/mentorix_service.h"
#include "players/player_labels.h"

#include <algorithm>
#include <exception>

namespace tarvex::analysis
{

QList<TrendPoint> buildTrendPoints(const QList<SessionAnalysis>& sessions)
{
    QList<TrendPoint> points;
    for (const SessionAnalysis& session : sessions) {
        if (session.status == AnalysisSessionStatus::practice) {
            continue;
        }
        TrendPoint point;
        point.score = session.totalDecimalScore;
        point.groupSizeMm = session.groupSize;
        point.mpiX = session.mpiX;
        point.mpiY = session.mpiY;
        point.meanRadiusMm = session.meanRadius;
        // Only a positive average is copied; otherwise the point's meanIntervalSec keeps its
        // default.
        if (session.avgInterval > 0) {
            point.meanIntervalSec = session.avgInterval;
        }
        for (const SeriesAnalysis& series : session.series) {
            if (!series.sightingOnly) {
                point.seriesScores.append(series.decimalTotal);
            }
        }
        points.append(point);
    }
    return points;
}

std::optional<CoachingSections> pickCoachInsight(const CoachingInput& input)
{
    // The result points into input.trends and is valid as long as that list is unchanged. The
    // first match wins, so the order of the list decides which insight is shown.
    const auto pick = [&input](bool positive) -> const TrendInsight* {
        const auto found = std::find_if(input.trends.cbegin(), input.trends.cend(),
            [positive](const TrendInsight& insight) { return insight.positive == positive; });
        return found == input.trends.cend() ? nullptr : &*found;
    };
    CoachingSections sections;
    // One improving trend is enough to hide the declining ones, even when it comes later in the
    // list.
    if (const TrendInsight* good = pick(true)) {
        sections.headline = good->title;
        sections.summary = good->text + QStringLiteral(" Keep up the great work.");
    } else if (const TrendInsight* bad = pick(false)) {
        sections.headline = QStringLiteral("Area for Improvement");
        sections.summary = bad->text
            + QStringLiteral(
                " Every elite shooter has gone through phases like this. Focus on process, not outcome.");
    } else {
        return std::nullopt;
    }
    sections.performance = sections.summary;
    return sections;
}

std::optional<InstantAnalysis> buildCoachHeadline(const MentorixService& /*coach*/, double averageScore,
    double bestScore, const players::Player& player, const QList<TrendPoint>& points)
{
    if (points.size() < 3) {
        return std::nullopt;
    }
    const QList<TrendInsight> trends = crossSessionTrends(points);
    if (trends.isEmpty()) {
        return std::nullopt;
    }
    CoachingInput input;
    input.playerName = player.name;
    // The selected event wins over the player's own event, and the pistol flag decides when
    // neither is set.
    input.eventLabel
        = players::eventTypeDisplayName(player.selectedEventType.value_or(player.eventType.value_or(
            player.isAirPistol ? training::EventType::airPistol10m : training::EventType::airRifle10m)));
    input.rightHanded = player.isRightHanded;
    input.trends = trends;
    input.previousBest = bestScore;
    input.averageScore = averageScore;
    const std::optional<CoachingSections> sections = pickCoachInsight(input);
    if (!sections) {
        return std::nullopt;
    }
    InstantAnalysis analysis;
    analysis.headline = sections->headline;
    analysis.summary = sections->summary;
    analysis.actionItems = sections->actionItems;
    analysis.input = input;
    analysis.source = QStringLiteral("template");
    analysis.sections = sections;
    return analysis;
}

std::optional<InstantAnalysis> coachSummary(
    const MentorixService* coach, const players::Player& player, const QList<SessionAnalysis>& sessions)
{
    // Practice sessions count here but yield no trend point: two competition and two practice
    // sessions pass this test, yet their 2 points fall short of the 3 that buildCoachHeadline
    // needs.
    if (sessions.size() <= 1 || coach == nullptr) {
        return std::nullopt;
    }
    try {
        const QList<TrendPoint> points = buildTrendPoints(sessions);
        if (!coach->baselines().isLoaded()) {
            return std::nullopt;
        }
        double best = 0.0;
        double sum = 0.0;
        for (const TrendPoint& point : points) {
            // Scores of 610, 620 and 615 give a best of 620 and an average of 615.
            best = std::max(best, point.score);
            sum += point.score;
        }
        const double average = points.isEmpty() ? 0.0 : sum / static_cast<double>(points.size());
        return buildCoachHeadline(*coach, average, best, player, points);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarvex::analysis
