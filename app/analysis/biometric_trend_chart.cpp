/*
 * Scales one measure of the trend rows into a box and draws it as a line with dots over a grid.
 * Painting takes its geometry from points(), and an empty result there means that nothing is
 * drawn, not even the grid. The same trendValue() feeds the drawing and the repaint test, so a
 * change in a row's other measures causes no repaint.
 */
#include "analysis/biometric_trend_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

const QColor kTrendGreen(0x4C, 0xAF, 0x50);

} // namespace

BiometricTrendChart::BiometricTrendChart(QList<BiometricTrendPoint> rows, BiometricTrendSeries series)
    : m_rows(std::move(rows))
    , m_series(series)
{
}

bool BiometricTrendChart::shouldRepaint(const BiometricTrendChart& previous) const
{
    if (m_series != previous.m_series || m_rows.size() != previous.m_rows.size()) {
        return true;
    }
    for (qsizetype j = 0; j < m_rows.size(); ++j) {
        if (trendValue(m_rows[j], m_series) != trendValue(previous.m_rows[j], previous.m_series)) {
            return true;
        }
    }
    return false;
}

QList<QPointF> BiometricTrendChart::points(QSizeF size) const
{
    QList<double> values;
    QList<int> indices;
    for (qsizetype j = 0; j < m_rows.size(); ++j) {
        if (const std::optional<double> value = trendValue(m_rows[j], m_series);
            value && std::isfinite(*value)) {
            values.append(*value);
            // The row's own index is kept, so a row without the measure still takes up its place
            // in x.
            indices.append(int(j));
        }
    }
    // Two values also mean at least two rows, so the step below never divides by zero.
    if (values.size() < 2) {
        return {};
    }
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    double range = *high - *low;
    // Equal values would divide by zero; with a range of 1 they lie flat on the bottom edge.
    if (range == 0 || std::abs(range) < 1e-9) {
        range = 1;
    }
    QList<QPointF> result;
    const double step = size.width() / double(m_rows.size() - 1);
    for (qsizetype k = 0; k < values.size(); ++k) {
        // y grows downwards, so the lowest value sits at the bottom. With values 60, 70 and 80 in
        // a box 100 high, 70 gives 100 - 0.5 * 100 = 50.
        result.append(QPointF(indices[k] * step, size.height() - (values[k] - *low) / range * size.height()));
    }
    return result;
}

void BiometricTrendChart::paintTrendChart(QPainter& painter, QSizeF size) const
{
    const QList<QPointF> line = points(size);
    if (line.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 34), 1.0));
    for (int k = 0; k <= 4; ++k) {
        const double y = k * size.height() / 4.0;
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
    painter.setPen(QPen(kTrendGreen, 2.0));
    painter.drawPolyline(line.constData(), int(line.size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrendGreen);
    for (const QPointF& point : line) {
        painter.drawEllipse(point, 3.0, 3.0);
    }
    painter.restore();
}

} // namespace tarvex::analysis
