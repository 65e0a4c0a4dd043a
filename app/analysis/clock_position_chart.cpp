/*
 * Paints how hits spread round a clock face from the counts, total and font size given at
 * construction. The polygon measures each hour against the busiest one, while the bold labels
 * measure it against the total. Rings go down first, then the polygon with its dots, then spokes
 * and hour numbers. The painter's state is saved before the first change and restored at the end,
 * so the caller's pen, brush and font survive.
 */
#include "analysis/clock_position_chart.h"

#include "shell/readable_ink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::analysis
{

namespace
{

const QColor kClockSteelBlue(0x46, 0x82, 0xB4);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

ClockPositionChart::ClockPositionChart(QMap<int, int> counts, int total, double fontSize)
    : m_counts(std::move(counts))
    , m_total(total)
    , m_fontSize(fontSize)
{
}

bool ClockPositionChart::shouldRepaint(const ClockPositionChart& previous) const
{
    return m_counts != previous.m_counts || m_total != previous.m_total || m_fontSize != previous.m_fontSize;
}

void ClockPositionChart::paint(QPainter& painter, QSizeF size) const
{
    if (m_total == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The 28 units held back leave room for the hour numbers, centred 14 beyond the outer ring.
    const double radius = std::min(size.width(), size.height()) / 2 - 28;
    int maxCount = 0;
    for (int count : m_counts) {
        maxCount = std::max(maxCount, count);
    }
    // At least 1, so all-zero counts put the polygon at the centre instead of dividing by zero.
    maxCount = std::clamp(maxCount, 1, 999999);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 50), 0.8));
    for (int ring = 1; ring <= 4; ++ring) {
        painter.drawEllipse(centre, radius * ring / 4, radius * ring / 4);
    }
    // Screen y grows downwards: hour 12 gives −90° and points up, hour 3 gives −360° and points
    // right.
    const auto direction = [](int hour) {
        const double theta = ((hour - 12) * 30.0 - 90.0) * std::numbers::pi / 180.0;
        return QPointF(std::cos(theta), std::sin(theta));
    };
    QPolygonF polygon;
    for (int hour = 1; hour <= 12; ++hour) {
        // With a busiest hour of 8, an hour of 2 lands on the first ring; an hour missing from the
        // map counts as 0.
        polygon << centre + direction(hour) * (double(m_counts.value(hour, 0)) / maxCount * radius);
    }
    painter.setPen(QPen(withAlpha(kClockSteelBlue, 180), 1.5));
    painter.setBrush(withAlpha(kClockSteelBlue, 50));
    painter.drawPolygon(polygon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kClockSteelBlue);
    for (const QPointF& vertex : std::as_const(polygon)) {
        painter.drawEllipse(vertex, 3.0, 3.0);
    }
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    for (int hour = 1; hour <= 12; ++hour) {
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 35), 0.8));
        painter.drawLine(centre, centre + direction(hour) * radius);
        // 1 hit of 8 is 12.5 % and bold, 1 of 9 is 11.1 % and not.
        const bool strong = double(m_counts.value(hour, 0)) / m_total * 100.0 >= 12.0;
        font.setWeight(strong ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        // The chart stands on white, where the quiet hours' light grey read at 2.5 : 1: they take the
        // least darkened grey that reads, still lighter than the busy hours' words.
        painter.setPen(
            strong ? QColor(0x37, 0x41, 0x51) : shell::readableInkOn(QColor(0x9C, 0xA3, 0xAF), Qt::white));
        const QString text = QString::number(hour);
        const QFontMetricsF metrics(font);
        const QPointF at = centre + direction(hour) * (radius + 14);
        // drawText takes the baseline, so half the height is subtracted and the ascent added to
        // centre the number vertically.
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() - metrics.height() / 2 + metrics.ascent()),
            text);
    }
    painter.restore();
}

} // namespace tarvex::analysis
