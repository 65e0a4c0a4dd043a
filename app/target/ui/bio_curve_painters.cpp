/*
 * Draws lists of values as antialiased polylines stretched over the given size, the first value at
 * the left edge and the last at the right. Both painters share drawCurve, which turns values into
 * heights through curveLevel; the biometric one adds a dashed level line when it has a marker.
 * shouldRepaint compares a painter with the one before it, to tell whether drawing again is
 * worthwhile.
 */
#include "target/ui/bio_curve_painters.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace tarvex::target
{

namespace
{

// Y grows downwards, so the maximum lands at 0 and zero at the full height: 75 of 100 on a height
// of 40 gives (1 - 0.75) * 40 = 10. Values out of range are clamped to the edges. A maximum of 0
// or less becomes 100, which also keeps the division from being by zero.
double curveLevel(double value, double maximum, double height)
{
    const double top = maximum > 0 ? maximum : 100.0;
    return (1.0 - std::clamp(value, 0.0, top) / top) * height;
}

void drawCurve(
    QPainter& painter, const QList<double>& values, double maximum, QSizeF size, const QColor& colour)
{
    // One point makes no line, and the step below divides by size - 1: 5 values over a width of 80
    // lie 20 apart.
    if (values.size() < 2) {
        return;
    }
    QPolygonF line;
    line.reserve(values.size());
    const double step = size.width() / static_cast<double>(values.size() - 1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        line.append(QPointF(step * static_cast<double>(i), curveLevel(values.at(i), maximum, size.height())));
    }
    QPen pen(colour, 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    // The save and restore pair keeps this pen, brush and render hint out of what the caller
    // paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

QColor curveAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace

FocusSparklinePainter::FocusSparklinePainter(QList<double> values)
    : m_values(std::move(values))
{
}

void FocusSparklinePainter::paint(QPainter& painter, QSizeF size) const
{
    drawCurve(painter, m_values, 100.0, size, curveAlpha(QColor(0x18, 0xFF, 0xFF), 0.8));
}

bool FocusSparklinePainter::shouldRepaint(const FocusSparklinePainter& previous) const
{
    if (m_values.size() != previous.m_values.size()) {
        return true;
    }
    // Both lists are empty here, and last() needs at least one element.
    if (m_values.isEmpty()) {
        return false;
    }
    return m_values.last() != previous.m_values.last();
}

BioCurvePainter::BioCurvePainter(
    QList<double> values, QColor colour, double maximum, std::optional<double> marker)
    : m_values(std::move(values))
    , m_colour(std::move(colour))
    , m_maximum(maximum)
    , m_marker(marker)
{
}

void BioCurvePainter::paint(QPainter& painter, QSizeF size) const
{
    drawCurve(painter, m_values, m_maximum, size, curveAlpha(m_colour, 0.9));
    if (!m_marker) {
        return;
    }
    QPen dashes(curveAlpha(Qt::white, 0.45), 1.0);
    // Dash lengths count in pen widths, so at width 1 this is 4 on and 3 off.
    dashes.setDashPattern({ 4.0, 3.0 });
    const double y = (1.0 - std::clamp(*m_marker, 0.0, 100.0) / 100.0) * size.height();
    painter.save();
    painter.setPen(dashes);
    painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    painter.restore();
}

bool BioCurvePainter::shouldRepaint(const BioCurvePainter& previous) const
{
    return m_values != previous.m_values || m_marker != previous.m_marker || m_colour != previous.m_colour;
}

} // namespace tarvex::target
