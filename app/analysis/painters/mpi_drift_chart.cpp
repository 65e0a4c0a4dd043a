/*
 * Draws the path of the mean point of impact from session to session as joined, labelled markers
 * that grow more opaque towards the newest. Three methods derive opacities from a point's place in
 * the list alone, and paint pairs them with the points by index. Points must therefore arrive
 * oldest first.
 */
#include "analysis/painters/mpi_drift_chart.h"

#include "analysis/painters/target_plane_scale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

const QColor kDriftBlue(0x21, 0x96, 0xF3);
constexpr double kMarkerRadius = 8.0;

} // namespace

MpiDriftChart::MpiDriftChart(QList<QPointF> points, QStringList labels, training::EventType event, double fontSize)
    : m_points(std::move(points))
    , m_labels(std::move(labels))
    , m_event(event)
    , m_fontSize(fontSize)
{
}

QList<int> MpiDriftChart::segmentAlphas() const
{
    QList<int> result;
    const auto n = m_points.size();
    for (qsizetype k = 0; k + 1 < n; ++k) {
        // There is one segment fewer than points, and the loop does not run for a single point, so
        // n - 1 is never 0 here. Three points give 77 and 141.
        result.append(static_cast<int>(std::lround(double(k) / double(n - 1) * 128.0 + 77.0)));
    }
    return result;
}

QList<int> MpiDriftChart::fillAlphas() const
{
    QList<int> result;
    const auto n = m_points.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A lone point counts as the newest and is fully opaque; the special case also avoids
        // dividing 0 by 0. Three points give 77, 166 and 255.
        const double t = n == 1 ? 1.0 : double(k) / double(n - 1);
        result.append(std::clamp(static_cast<int>(std::lround(t * 178.0 + 77.0)), 0, 255));
    }
    return result;
}

QList<int> MpiDriftChart::ringAlphas() const
{
    QList<int> result;
    for (int fill : fillAlphas()) {
        // The ring is 51 stronger than its fill and stops at 255: fills of 77, 166 and 255 get
        // rings of 128, 217 and 255.
        result.append(fill >= 204 ? 255 : fill + 51);
    }
    return result;
}

void MpiDriftChart::paint(QPainter& painter, QSizeF size) const
{
    if (m_points.isEmpty()) {
        return;
    }
    const double s = pixelsPerMm(m_event, size.width(), 1.0);
    QList<QPointF> box;
    for (const QPointF& point : m_points) {
        box.append(targetPlanePoint(point, size, s));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<int> segments = segmentAlphas();
    // Segments go first so that the markers lie over their ends. With one segment fewer than
    // points, box[k + 1] stays in range.
    for (qsizetype k = 0; k < segments.size(); ++k) {
        QColor colour = kDriftBlue;
        colour.setAlpha(segments[k]);
        painter.setPen(QPen(colour, 1.5));
        painter.drawLine(box[k], box[k + 1]);
    }
    const QList<int> fills = fillAlphas();
    const QList<int> rings = ringAlphas();
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    for (qsizetype k = 0; k < box.size(); ++k) {
        QColor fill = kDriftBlue;
        fill.setAlpha(fills[k]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(box[k], kMarkerRadius, kMarkerRadius);
        QColor ring = kDriftBlue;
        ring.setAlpha(rings[k]);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box[k], kMarkerRadius, kMarkerRadius);
        // A point beyond the end of the label list shows its position, counted from 1.
        const QString label = k < m_labels.size() ? m_labels[k] : QString::number(k + 1);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const double width = metrics.horizontalAdvance(label);
        // drawText places the baseline, not the top, so the ascent is added after moving up half
        // the text height to centre the label.
        painter.drawText(
            QPointF(box[k].x() - width / 2.0, box[k].y() - metrics.height() / 2.0 + metrics.ascent()), label);
    }
    painter.restore();
}

bool MpiDriftChart::shouldRepaint(const MpiDriftChart& previous) const
{
    return previous.m_event != m_event || previous.m_fontSize != m_fontSize || previous.m_points != m_points
        || previous.m_labels != m_labels;
}

} // namespace tarvex::analysis
