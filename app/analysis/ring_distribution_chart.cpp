/*
 * Paints a horizontal bar chart of shots per ring, with a fixed row for each value from 10 down to
 * 0. The constructor stores the counts and paint() derives everything else from them and the given
 * size. Bar lengths are relative to the fullest ring, whereas the percentages are relative to the
 * total passed in, which is not checked against the counts.
 */
#include "analysis/ring_distribution_chart.h"

#include "platform/decimal_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

QColor ringColour(int ring)
{
    if (ring == 10) {
        return QColor(0xFF, 0xD7, 0x00);
    }
    if (ring == 9) {
        return QColor(0xC0, 0xC0, 0xC0);
    }
    if (ring == 8) {
        return QColor(0xCD, 0x7F, 0x32);
    }
    if (ring <= 0) {
        return QColor(0xF4, 0x43, 0x36);
    }
    // Rings 7 to 1 fade from orange to the red of a miss: ring 7 gives t = 0, pure orange, and
    // ring 1 gives about 0.86.
    const double t = 1.0 - ring / 7.0;
    const QColor from(0xFF, 0x98, 0x00);
    const QColor to(0xF4, 0x43, 0x36);
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t);
}

} // namespace

RingDistributionChart::RingDistributionChart(QMap<int, int> counts, int innerTens, int total, double fontSize)
    : m_counts(std::move(counts))
    , m_innerTens(innerTens)
    , m_total(total)
    , m_fontSize(fontSize)
{
}

void RingDistributionChart::paint(QPainter& painter, QSizeF size) const
{
    // Leaves before save(), so the painter's state stays balanced, and keeps the percentage below
    // from dividing by zero.
    if (m_total == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    int maxCount = 0;
    for (int count : m_counts) {
        maxCount = std::max(maxCount, count);
    }
    const double rowHeight = size.height() / 11;
    QFont font = painter.font();
    // Qt needs a pixel size above zero, so a tiny font size is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    for (int j = 0; j <= 10; ++j) {
        const int ring = 10 - j;
        const double centre = j * rowHeight + rowHeight / 2;
        const int count = m_counts.value(ring, 0);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        const QFontMetricsF bold(font);
        const QString label = QString::number(ring);
        painter.setPen(QColor(0x37, 0x41, 0x51));
        // The label ends at x = 26, just left of the bars. drawText() takes the baseline, hence
        // the ascent added to the top of the centred line.
        painter.drawText(QPointF(26 - bold.horizontalAdvance(label), centre - bold.height() / 2 + bold.ascent()), label);
        const double barHeight = 0.75 * rowHeight;
        const auto bar = [&](int value, const QColor& colour) {
            // The 110 pixels held back leave room for the label and the count text. At a width of
            // 310, a count of 5 against a maximum of 20 is 5 / 20 * 200 = 50 pixels long.
            const QRectF box(30, centre - barHeight / 2, double(value) / maxCount * (size.width() - 110), barHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRoundedRect(box, barHeight / 2, barHeight / 2);
        };
        if (count > 0 && maxCount > 0) {
            bar(count, ringColour(ring));
            if (ring == 10 && m_innerTens > 0) {
                bar(m_innerTens, QColor(0xFF, 0xD7, 0x00, 100));
            }
        }
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        const QFontMetricsF plain(font);
        const QString text = count < 1 ? QStringLiteral("0 (0.0%)")
                                       : QStringLiteral("%1 (%2%)").arg(count).arg(
                                             fixedDecimalText(double(count) / m_total * 100.0, 1));
        painter.setPen(QColor(0x6B, 0x72, 0x80));
        painter.drawText(QPointF(size.width() - 74, centre - plain.height() / 2 + plain.ascent()), text);
    }
    painter.restore();
}

} // namespace tarvex::analysis
