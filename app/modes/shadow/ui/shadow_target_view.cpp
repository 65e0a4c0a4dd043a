#include "modes/shadow/ui/shadow_target_view.h"

#include "biometrics/painters/opponent_shot_marks_painter.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/sighting_corner_badge.h"
#include "target/ui/zoom_badge.h"

#include <chrono>

namespace tarvex::shadow
{

namespace
{

constexpr int kPulseTickMs = 40;
constexpr double kChipMargin = 8.0;

std::unique_ptr<target::TargetPainter> shadowFaceFor(const ShadowTargetView::Inputs& inputs)
{
    return target::targetFaceFor(inputs.event, inputs.shots, 1.0,
        { .paperTint = true, .sightingMark = false, .shotNumberOffset = inputs.shotNumberOffset });
}

} // namespace

ShadowTargetView::ShadowTargetView(Inputs inputs, modes::ModeTimerSource& timers, QWidget* parent)
    : target::ZoomPanSurface(1.0, 4.0, 1.0, parent)
    , m_inputs(std::move(inputs))
    , m_face(shadowFaceFor(m_inputs))
    , m_opponents(
          std::make_unique<biometrics::OpponentShotMarksPainter>(m_inputs.event, m_inputs.opponentShots, 0.0))
    , m_chip(new target::ZoomBadge(this))
{
    setObjectName(QStringLiteral("solo_shadow_target"));
    m_chip->setObjectName(QStringLiteral("solo_shadow_zoom_chip"));
    m_chip->hide();
    m_pulseTimer = timers.every(std::chrono::milliseconds(kPulseTickMs), [this] { tick(); });
}

ShadowTargetView::~ShadowTargetView() = default;

void ShadowTargetView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    auto face = shadowFaceFor(m_inputs);
    auto opponents = std::make_unique<biometrics::OpponentShotMarksPainter>(
        m_inputs.event, m_inputs.opponentShots, m_pulse);
    const bool changed = face->differsFrom(*m_face) || opponents->shouldRepaint(*m_opponents);
    m_face = std::move(face);
    m_opponents = std::move(opponents);
    if (changed) {
        update();
    }
}

void ShadowTargetView::tick()
{
    m_pulseAt = (m_pulseAt + kPulseTickMs) % (2 * kPulseMs);
    m_pulse = m_pulseAt <= kPulseMs ? double(m_pulseAt) / kPulseMs : 2.0 - double(m_pulseAt) / kPulseMs;
    if (m_inputs.opponentShots.isEmpty()) {
        return;
    }
    m_opponents = std::make_unique<biometrics::OpponentShotMarksPainter>(
        m_inputs.event, m_inputs.opponentShots, m_pulse);
    update();
}

void ShadowTargetView::paintContent(QPainter& painter, double side)
{
    m_face->paint(painter, QSizeF(side, side));
    m_opponents->paint(painter, QSizeF(side, side));
}

void ShadowTargetView::paintDecorations(QPainter& painter, const QRectF& square)
{
    if (m_inputs.showSightingBadge) {
        const double badge = square.width() / 10.0;
        target::paintSightingCornerBadge(painter, QRectF(square.left(), square.top(), badge, badge));
    }
}

void ShadowTargetView::onPinchEnded()
{
    if (m_inputs.onZoomChanged) {
        m_inputs.onZoomChanged(scale());
    }
}

void ShadowTargetView::onDoubleTap()
{
    state().reset();
    placeChip();
    if (m_inputs.onZoomChanged) {
        m_inputs.onZoomChanged(1.0);
    }
}

void ShadowTargetView::onZoomStateChanged()
{
    placeChip();
}

void ShadowTargetView::resizeEvent(QResizeEvent* event)
{
    target::ZoomPanSurface::resizeEvent(event);
    placeChip();
}

void ShadowTargetView::placeChip()
{
    m_chip->setVisible(scale() != 1.0);
    m_chip->setZoom(scale());
    m_chip->adjustSize();
    const QRectF square = squareRect();
    m_chip->move(qRound(square.right() - kChipMargin - m_chip->width()),
        qRound(square.bottom() - kChipMargin - m_chip->height()));
}

} // namespace tarvex::shadow
