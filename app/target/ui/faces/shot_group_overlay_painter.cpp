#include "target/ui/faces/shot_group_overlay_painter.h"

#include <QPainter>

#include <algorithm>

namespace tarvex::target
{

ShotGroupOverlayPainter::ShotGroupOverlayPainter(
    QList<training::Shot> shots, double zoom, training::TargetType targetType)
    : m_stats(std::move(shots))
    , m_zoom(zoom)
    , m_targetType(targetType)
{
}

double ShotGroupOverlayPainter::scaleFor(training::TargetType targetType, double viewWidth, double zoom)
{
    switch (targetType) {
    case training::TargetType::airRifle:
        return viewWidth / 96.0 * 2.0 * zoom;
    case training::TargetType::smallbore:
        return viewWidth / 300.0 * 1.8 * zoom;
    case training::TargetType::airPistol:
    case training::TargetType::custom:
        break;
    }
    return viewWidth / 204.0 * 1.25 * zoom;
}

void ShotGroupOverlayPainter::paint(QPainter& painter, QSizeF size) const
{
    const QList<training::Shot>& shots = m_stats.shots;
    if (std::none_of(shots.begin(), shots.end(), [](const training::Shot& shot) { return shot.score > 0; })) {
        return;
    }
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing);
    const double s = scaleFor(m_targetType, size.width(), m_zoom);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF4, 0x43, 0x36, 220));
    const double dot = 1.2 * s;
    painter.drawEllipse(centre + QPointF(m_stats.mpiX * s, m_stats.mpiY * s), dot, dot);

    if (m_stats.radiusMm > 0.0) {
        painter.setPen(QPen(QColor(0x4C, 0xAF, 0x50, 140), 0.4 * s));
        painter.setBrush(Qt::NoBrush);
        const double r = m_stats.radiusMm * s;
        painter.drawEllipse(centre + QPointF(m_stats.centreX * s, m_stats.centreY * s), r, r);
    }
    painter.restore();
}

bool ShotGroupOverlayPainter::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const ShotGroupOverlayPainter*>(&previous);
    return !other || other->m_stats.shots != m_stats.shots || other->m_zoom != m_zoom
        || other->m_targetType != m_targetType;
}

} // namespace tarvex::target
