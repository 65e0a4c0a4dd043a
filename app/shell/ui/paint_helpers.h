#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace tarvex::shell
{

// The colour with another alpha, kept within 0..255.
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

// A ratio held within 0..1, for animation phases.
inline double unit(double ratio)
{
    return std::clamp(ratio, 0.0, 1.0);
}

// A word on a rounded badge of its own (a phase, a tier, a count), in the painter's font: the badge
// filled without an outline, the word centred in ink. The painter keeps that pen and brush.
inline void paintWordBadge(QPainter& painter, const QRectF& badge, double radius, const QColor& fill,
    const QColor& ink, const QString& word)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(badge, radius, radius);
    painter.setPen(ink);
    painter.drawText(badge, Qt::AlignCenter, word);
}

} // namespace tarvex::shell
