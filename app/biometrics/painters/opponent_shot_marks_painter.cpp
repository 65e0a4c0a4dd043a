/*
 * Lays the opponent's shots over a target face: paint takes centre and scale from the shared
 * target geometry for this event and size, then hands them with the shots and the pulse to the
 * shared face drawing. An empty list draws nothing.
 */
#include "biometrics/painters/opponent_shot_marks_painter.h"

#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/face_geometry.h"

namespace tarvex::biometrics
{

OpponentShotMarksPainter::OpponentShotMarksPainter(
    training::EventType event, QList<training::Shot> shots, double pulse)
    : m_event(event)
    , m_shots(std::move(shots))
    , m_pulse(pulse)
{
}

void OpponentShotMarksPainter::paint(QPainter& painter, QSizeF size) const
{
    if (m_shots.isEmpty()) {
        return;
    }
    // Worked out anew on each paint, so a changed size moves the marks without any state kept
    // here.
    const target::TargetCanvasScale geometry = target::targetCanvasScale(m_event, size);
    target::face_drawing::drawOpponentMarks(painter, m_shots, geometry.centre, geometry.scale, m_pulse);
}

bool OpponentShotMarksPainter::shouldRepaint(const OpponentShotMarksPainter& previous) const
{
    // The list counts as the same object while it shares its data with the previous one.
    return m_event != previous.m_event || m_pulse != previous.m_pulse
        || m_shots.constData() != previous.m_shots.constData() || m_shots.size() != previous.m_shots.size();
}

} // namespace tarvex::biometrics
