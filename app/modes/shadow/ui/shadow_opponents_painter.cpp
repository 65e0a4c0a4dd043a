/*
 * Draws the opponent's recent shots as an overlay, working out the canvas scale anew from the
 * event and size on each paint so the marks follow the face when it is resized.
 */
#include "modes/shadow/ui/shadow_opponents_painter.h"

#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/face_geometry.h"

namespace tarvex::shadow
{

ShadowOpponentsPainter::ShadowOpponentsPainter(
    training::EventType event, QList<training::Shot> shots, double pulse)
    : m_event(event)
    , m_shots(std::move(shots))
    , m_pulse(pulse)
{
}

void ShadowOpponentsPainter::paint(QPainter& painter, QSizeF size) const
{
    if (m_shots.isEmpty()) {
        return;
    }
    const target::TargetCanvasScale canvas = target::targetCanvasScale(m_event, size);
    target::face_drawing::drawOpponentMarks(painter, m_shots, canvas.centre, canvas.scale, m_pulse);
}

// A painter of another type counts as different. The pulse is compared exactly, so each animation
// step asks for a repaint even when the shots are unchanged.
bool ShadowOpponentsPainter::differsFrom(const target::TargetPainter& previous) const
{
    const auto* before = dynamic_cast<const ShadowOpponentsPainter*>(&previous);
    return before == nullptr || before->m_event != m_event || before->m_pulse != m_pulse
        || before->m_shots.size() != m_shots.size() || before->m_shots != m_shots;
}

} // namespace tarvex::shadow
