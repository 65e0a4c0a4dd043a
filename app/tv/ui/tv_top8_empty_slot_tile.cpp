/*
 * Paints a placeholder card whose outline and text fade in and out together. One endless animation
 * drives both: each new value asks for a repaint, and paintEvent reads the opacities, which come
 * from breath(). The animation starts at the first show and pauses while the tile is hidden, so a
 * hidden tile asks for no repaints.
 */
#include "tv/ui/tv_top8_empty_slot_tile.h"

#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

TvEmptySlotTile::TvEmptySlotTile(int breathMs, QWidget* parent)
    : QWidget(parent)
    , m_curve(QEasingCurve::BezierSpline)
{
    setObjectName(QStringLiteral("tv_empty_slot"));
    m_curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_breath.setStartValue(0.0);
    m_breath.setEndValue(2.0);
    // The run covers both directions, so breathMs is the time of one: 1800 gives a full cycle of
    // 3600 ms.
    m_breath.setDuration(breathMs * 2);
    m_breath.setLoopCount(-1);
    connect(&m_breath, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

double TvEmptySlotTile::breath() const
{
    const QVariant value = m_breath.currentValue();
    const double t = value.isValid() ? value.toDouble() : 0.0;
    // Folds the second half back: 0.5 and 1.5 both give 0.5. The easing is applied after the fold,
    // so the way down mirrors the way up.
    const double leg = t <= 1.0 ? t : 2.0 - t;
    return m_curve.valueForProgress(std::clamp(leg, 0.0, 1.0));
}

void TvEmptySlotTile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_breath.state() == QAbstractAnimation::Paused) {
        // Resuming carries on from the value at which hiding stopped it, so the fade does not
        // jump.
        m_breath.resume();
    } else if (m_breath.state() == QAbstractAnimation::Stopped) {
        m_breath.start();
    }
}

void TvEmptySlotTile::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_breath.pause();
}

void TvEmptySlotTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(box, 12, 12);
    p.fillPath(card, tvFaded(tv_colours::surface, 0.5));
    p.setPen(QPen(tvFaded(Qt::white, 0.06), 1));
    p.drawPath(card);

    // The figure scales with the shorter side: a tile of 200 by 150 has a unit of 30, so the
    // shoulders are 42 by 24 and the head has a radius of 10.5.
    const double unit = std::min(width(), height()) / 5.0;
    const QPointF centre(width() / 2.0, height() / 2.0 - unit * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(tvFaded(Qt::white, outlineOpacity()));
    // A person: head and shoulders.
    p.drawEllipse(QPointF(centre.x(), centre.y() - unit * 0.45), unit * 0.35, unit * 0.35);
    QPainterPath shoulders;
    shoulders.addRoundedRect(
        QRectF(centre.x() - unit * 0.7, centre.y(), unit * 1.4, unit * 0.8), unit * 0.4, unit * 0.4);
    p.drawPath(shoulders);
    p.setFont(tvTextFont(std::max(8.0, unit * 0.45), QFont::DemiBold));
    p.setPen(tvFaded(Qt::white, textOpacity()));
    p.drawText(QRectF(0, centre.y() + unit * 1.0, width(), unit * 0.8), Qt::AlignCenter, text());
}

} // namespace tarvex::tv
