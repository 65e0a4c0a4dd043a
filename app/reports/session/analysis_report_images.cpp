/*
 * Paints PNG pictures of a target face with the shots or group circles of one or more sessions
 * over it. The three specific renderers turn points or sessions into overlay painters and pass
 * them to renderTargetImage, which draws the face first and the overlays on top. Face and overlays
 * must be given the same event and zoom, or the marks no longer sit where the shots hit. An empty
 * optional means there is no picture to show.
 */
#include "reports/session/analysis_report_images.h"

#include "analysis/chart_images.h"
#include "training/enclosing_circle.h"
#include "analysis/painters/group_circle_overlay.h"
#include "analysis/painters/shot_overlay_chart.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::reports::session
{

namespace
{

const QColor kHeatmapDot { 0xE5, 0x39, 0x35 };
const QColor kGroupGreen { 0x4C, 0xAF, 0x50 };

} // namespace

// The double modulo keeps the index within 0 to 5 for negative positions too, where C++ leaves a
// negative remainder: -1 gives (-1 + 6) % 6 = 5, and 7 gives 1.
QColor sessionPdfColour(int position)
{
    static const QColor palette[] = { QColor(0x25, 0x63, 0xEB), QColor(0x16, 0xA3, 0x4A), QColor(0xEA, 0x58, 0x0C),
        QColor(0x93, 0x33, 0xEA), QColor(0xDB, 0x27, 0x77), QColor(0x08, 0x91, 0xB2) };
    return palette[((position % 6) + 6) % 6];
}

QList<QPointF> scoredPoints(const analysis::SessionAnalysis& session)
{
    QList<QPointF> points;
    for (const analysis::ShotPoint& shot : session.shots) {
        // Coordinates that are NaN or infinite are dropped as well, since one of them would spoil
        // the enclosing circle and the zoom computed from these points.
        if (shot.score > 0 && std::isfinite(shot.x) && std::isfinite(shot.y)) {
            points.append(QPointF(shot.x, shot.y));
        }
    }
    return points;
}

std::optional<QByteArray> renderTargetImage(training::EventType event, double zoom,
    const QList<std::function<void(QPainter&, QSizeF)>>& overlays)
{
    const auto face = target::targetFaceFor(event, {}, zoom);
    if (!face) {
        return std::nullopt;
    }
    return analysis::renderChartImage(
        [&](QPainter& painter, QSizeF size) {
            face->paint(painter, size);
            for (const auto& overlay : overlays) {
                // Pen, brush or transform changes made by one overlay must not leak into the next,
                // so each runs between its own save and restore.
                painter.save();
                overlay(painter, size);
                painter.restore();
            }
        },
        kTargetImageSide, kTargetImageSide);
}

std::optional<QByteArray> renderShotHeatmapImage(const QList<QPointF>& points, training::EventType event, double zoom)
{
    if (points.isEmpty()) {
        return std::nullopt;
    }
    const analysis::ShotOverlayChart dots({ analysis::OverlayShotSet { QString(), kHeatmapDot, points } }, event, zoom);
    // The circle comes second in the overlay list below, so its outline stays visible above dense
    // dots.
    const analysis::GroupCircleOverlay circle({ analysis::shotGroupCircle(points, kGroupGreen) }, event, zoom);
    return renderTargetImage(event, zoom,
        { [&dots](QPainter& p, QSizeF size) { dots.paint(p, size); },
            [&circle](QPainter& p, QSizeF size) { circle.paint(p, size); } });
}

std::optional<QByteArray> renderSessionOverlayImage(
    const QList<analysis::SessionAnalysis>& sessions, training::EventType event, double zoom)
{
    QList<analysis::OverlayShotSet> sets;
    bool any = false;
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        analysis::OverlayShotSet set { sessions[i].startTime.toString(QStringLiteral("MMM d")),
            sessionPdfColour(static_cast<int>(i)), scoredPoints(sessions[i]) };
        any = any || !set.shots.isEmpty();
        // A session without scored shots still adds its empty set, and the colour follows the list
        // position i.
        sets.append(std::move(set));
    }
    if (!any) {
        return std::nullopt;
    }
    const analysis::ShotOverlayChart chart(sets, event, zoom);
    return renderTargetImage(event, zoom, { [&chart](QPainter& p, QSizeF size) { chart.paint(p, size); } });
}

std::optional<QByteArray> renderGroupCirclesImage(
    const QList<analysis::SessionAnalysis>& sessions, training::EventType event, double zoom)
{
    QList<analysis::GroupCircle> circles;
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const QList<QPointF> points = scoredPoints(sessions[i]);
        if (points.size() >= 2) {
            // The colour uses i and not circles.size(): with 5, 1 and 4 scored shots, the two
            // circles get palette entries 0 and 2, matching the overlay picture.
            circles.append(analysis::shotGroupCircle(points, sessionPdfColour(static_cast<int>(i))));
        }
    }
    if (circles.isEmpty()) {
        return std::nullopt;
    }
    const analysis::GroupCircleOverlay overlay(circles, event, zoom);
    return renderTargetImage(event, zoom, { [&overlay](QPainter& p, QSizeF size) { overlay.paint(p, size); } });
}

double magnifiedZoomFactor(const QList<QPointF>& points, training::EventType event)
{
    QList<training::Shot> shots;
    shots.reserve(points.size());
    for (const QPointF& point : points) {
        training::Shot shot;
        shot.x = point.x();
        shot.y = point.y();
        // Points carry no score, so all get the same positive one and count as hits.
        shot.score = 10;
        shots.append(shot);
    }
    return target::autoZoomFor(shots, event, 4.0);
}

} // namespace tarvex::reports::session
