/*
 * Draws the shooter's target with the opponent's shots pulsing over it. The inputs are turned into
 * two painters, which are rebuilt when new inputs arrive; a timer rebuilds the opponent's painter
 * for each new pulse value.
 */
#include "modes/shadow/ui/shadow_target_view.h"

#include "biometrics/painters/opponent_shot_marks_painter.h"
#include "target/ui/faces/painter_factory.h"

#include <chrono>

namespace tarvex::shadow
{

namespace
{

constexpr int kPulseTickMs = 40;

std::unique_ptr<target::TargetPainter> shadowFaceFor(const ShadowTargetView::Inputs& inputs)
{
    return target::targetFaceFor(inputs.event, inputs.shots, 1.0,
        { .paperTint = inputs.paperTint,
            .sightingMark = false,
            .shotNumberOffset = inputs.shotNumberOffset });
}

} // namespace

// The base reads inputs before they are moved into m_inputs; the painters are built from m_inputs,
// as the parameter is empty by then.
ShadowTargetView::ShadowTargetView(Inputs inputs, modes::ModeTimerSource& timers, QWidget* parent)
    : target::OwnedZoomSurface(ownerOf(inputs), parent)
    , m_inputs(std::move(inputs))
    , m_face(shadowFaceFor(m_inputs))
    , m_opponents(
          std::make_unique<biometrics::OpponentShotMarksPainter>(m_inputs.event, m_inputs.opponentShots, 0.0))
{
    setObjectName(QStringLiteral("solo_shadow_target"));
    m_pulseTimer = timers.every(std::chrono::milliseconds(kPulseTickMs), [this] { tick(); });
}

// Defined here because the painter types are incomplete in the header.
ShadowTargetView::~ShadowTargetView() = default;

ShadowTargetView::Owner ShadowTargetView::ownerOf(const Inputs& inputs)
{
    return { 1.0, inputs.showSightingBadge, inputs.onZoomChanged };
}

void ShadowTargetView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    auto face = shadowFaceFor(m_inputs);
    // Built with the current pulse, so new shots do not make the animation jump.
    auto opponents = std::make_unique<biometrics::OpponentShotMarksPainter>(
        m_inputs.event, m_inputs.opponentShots, m_pulse);
    // Compared before the old painters are replaced, so equal inputs cause no repaint.
    const bool changed = face->differsFrom(*m_face) || opponents->shouldRepaint(*m_opponents);
    m_face = std::move(face);
    m_opponents = std::move(opponents);
    setOwner(ownerOf(m_inputs));
    if (changed) {
        update();
    }
}

void ShadowTargetView::tick()
{
    m_pulseAt = (m_pulseAt + kPulseTickMs) % (2 * kPulseMs);
    // Rises from 0 to 1 and falls back: 600 ms gives 0.5, 1200 gives 1 and 1800 gives 0.5. The
    // clock runs on even without opponent shots.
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

} // namespace tarvex::shadow

#include "moc_shadow_target_view.cpp"
