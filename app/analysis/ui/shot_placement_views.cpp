/*
 * Builds the two Shot Placement sections as widget trees. Each entry function makes a box without
 * a parent, gathers the hits of the sessions into one list and ends early with a placeholder when
 * that list is empty. Otherwise it adds titled charts from top to bottom through shared helpers
 * that append to the column they are given. The heatmap counts practice sessions too, while the
 * drift and trend charts use competition sessions only. Chart objects are captured by value in the
 * paint lambdas, so painting after the return needs no local variable.
 */
#include "analysis/ui/shot_placement_views.h"

#include "analysis/clock_position_chart.h"
#include "analysis/painters/group_circle_overlay.h"
#include "analysis/painters/mpi_drift_chart.h"
#include "analysis/painters/shot_heatmap.h"
#include "analysis/trend_line_chart.h"
#include "analysis/ui/analysis_chart_card.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_target_stack.h"
#include "platform/debug_log.h"
#include "platform/decimal_text.h"
#include "shell/ui/dark_palette.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tarvex::analysis
{

namespace
{

constexpr double kPlacementFontSize = 10.0;
const QColor kSpreadGreen(0x4C, 0xAF, 0x50);

// Drops practice sessions only; a session with any other status passes, finished or not. The order
// is kept, so trend and drift points follow the list passed in.
QList<SessionAnalysis> competitionOnly(const QList<SessionAnalysis>& sessions)
{
    QList<SessionAnalysis> kept;
    for (const SessionAnalysis& session : sessions) {
        if (session.status != AnalysisSessionStatus::practice) {
            kept.append(session);
        }
    }
    return kept;
}

// A titled square of painters on top of each other.
void addStack(QVBoxLayout* column, const QString& title, const QString& name, QList<AnalysisTargetStack::Paint> layers)
{
    addChartTitle(column, title);
    // The column must already sit on a widget: parentWidget() gives null for a loose layout, and
    // the stack would start without an owner.
    auto* stack = new AnalysisTargetStack(std::move(layers), 220, column->parentWidget());
    stack->setObjectName(name);
    column->addWidget(stack);
}

void addHeatmap(QVBoxLayout* column, const QList<QPointF>& hits, training::EventType event)
{
    // The title counts the hits that passed the filter, not the shots fired: 60 shots with 2
    // misses read "Shot Heatmap (58 shots)".
    const ShotHeatmap heatmap(hits, event, 1.0);
    addStack(column, QStringLiteral("Shot Heatmap (%1 shots)").arg(hits.size()), QStringLiteral("shotHeatmapStack"),
        { AnalysisTargetStack::targetFace(event), [heatmap](QPainter& p, QSizeF size) { heatmap.paint(p, size); } });
}

void addGroupSizeTrend(QVBoxLayout* column, const QList<SessionAnalysis>& scoring)
{
    QList<double> radii;
    QStringList labels;
    // A fixed English locale keeps the month names the same on every machine.
    const QLocale english(QLocale::English);
    // Both lists grow in the same pass, so index i is the same session in each. Two sessions on
    // one day simply repeat the label.
    for (const SessionAnalysis& session : scoring) {
        radii.append(session.meanRadius);
        labels.append(english.toString(session.startTime.date(), QStringLiteral("MMM d")));
    }
    addChartTitle(column, QStringLiteral("Mean Radius Trend"));
    const TrendLineChart chart(radii, labels, kPlacementFontSize);
    auto* card = new AnalysisChartCard(
        [chart](QPainter& p, QSizeF size) { chart.paint(p, size); }, int(radii.size()), column->parentWidget());
    card->setObjectName(QStringLiteral("groupSizeTrendCard"));
    column->addWidget(card);
}

void addClockPositions(QVBoxLayout* column, const ClockDistribution& clock)
{
    // Without any counted shot even the title is left out, so the section ends with the chart
    // before.
    if (clock.total <= 0) {
        return;
    }
    const ClockPositionChart chart(clock.counts, clock.total, kPlacementFontSize);
    addStack(column, QStringLiteral("Clock Position Distribution"), QStringLiteral("clockPositionStack"),
        { [chart](QPainter& p, QSizeF size) { chart.paint(p, size); } });
}

} // namespace

QList<QPointF> sessionHits(const SessionAnalysis& session)
{
    QList<QPointF> hits;
    for (const ShotPoint& shot : session.shots) {
        // A shot that scored but has a NaN or infinite coordinate is dropped too, so the result
        // can be shorter than the number of scoring shots.
        if (shot.score > 0 && std::isfinite(shot.x) && std::isfinite(shot.y)) {
            hits.append(QPointF(shot.x, shot.y));
        }
    }
    return hits;
}

QList<QPointF> placementShots(const QList<SessionAnalysis>& sessions)
{
    QList<QPointF> hits;
    for (const SessionAnalysis& session : sessions) {
        hits.append(sessionHits(session));
    }
    return hits;
}

QWidget* shotPlacementView(
    const QList<SessionAnalysis>& sessions, const ClockDistribution& clock, training::EventType event)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("shotPlacement"));
    const QList<QPointF> hits = placementShots(sessions);
    // The hits alone decide this: a clock distribution with a positive total is not drawn either
    // when no hit has a position.
    if (hits.isEmpty()) {
        column->addWidget(notEnoughDataView(box));
        return box;
    }
    addHeatmap(column, hits, event);
    const QList<SessionAnalysis> competition = competitionOnly(sessions);
    // Drift and trend compare sessions, so they need two. One competition session among five
    // practice ones leaves just the heatmap and the clock chart.
    if (competition.size() >= 2) {
        QList<QPointF> points;
        QStringList labels;
        for (const SessionAnalysis& session : competition) {
            points.append(QPointF(session.mpiX, session.mpiY));
            // The size is read before the append, so the labels run 1, 2, 3.
            labels.append(QString::number(labels.size() + 1));
        }
        const MpiDriftChart drift(points, labels, event, kPlacementFontSize);
        addStack(column, QStringLiteral("MPI Drift"), QStringLiteral("mpiDriftStack"),
            { AnalysisTargetStack::targetFace(event), [drift](QPainter& p, QSizeF size) { drift.paint(p, size); } });
        addGroupSizeTrend(column, competition);
    }
    addClockPositions(column, clock);
    return box;
}

QWidget* matchShotPlacementView(
    const QList<SessionAnalysis>& sessions, const ClockDistribution& clock, training::EventType event)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("shotPlacement"));
    const QList<QPointF> hits = placementShots(sessions);
    if (hits.isEmpty()) {
        column->addWidget(analysisText(QStringLiteral("No shot data to analyze"), QStringLiteral("shotPlacementEmpty"),
            shell::darkPalette.mutedText, 10, false, box));
        return box;
    }
    addHeatmap(column, hits, event);
    if (hits.size() >= 2) {
        // An exception here is logged and costs only this block; the trend and clock charts below
        // still follow. The circle is computed before addStack, so a failure in it leaves no title
        // without a picture.
        try {
            const GroupCircle circle = shotGroupCircle(hits, kSpreadGreen);
            const GroupCircleOverlay overlay({ circle }, event, 1.0);
            addStack(column, QStringLiteral("Shot Spread"), QStringLiteral("shotSpreadStack"),
                { AnalysisTargetStack::targetFace(event),
                    [overlay](QPainter& p, QSizeF size) { overlay.paint(p, size); } });
            // The figure shown is the diameter: a radius of 12.3 reads "Group size: 24.6mm".
            column->addWidget(analysisText(
                QStringLiteral("Group size: %1mm").arg(fixedDecimalText(2 * circle.radius, 1)),
                QStringLiteral("shotSpreadText"), shell::darkPalette.text, 10, false, box));
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("Shot spread computation error: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    // Filtered only now, because the heatmap and the circle above take practice hits as well.
    const QList<SessionAnalysis> scoring = competitionOnly(sessions);
    if (scoring.size() >= 2) {
        addGroupSizeTrend(column, scoring);
    }
    addClockPositions(column, clock);
    return box;
}

} // namespace tarvex::analysis
