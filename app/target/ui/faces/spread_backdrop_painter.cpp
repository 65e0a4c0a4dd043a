#include "target/ui/faces/spread_backdrop_painter.h"

#include "target/ui/faces/face_drawing.h"

#include <QPainter>

namespace tarvex::target
{

namespace
{

const QColor kSpreadOtherShot { 0x6B, 0x72, 0x80 };

} // namespace

TargetFace spreadFace(training::EventType event)
{
    return event == training::EventType::airRifle10m ? TargetFace::airRifle10m : TargetFace::airPistol10m;
}

double spreadScale(training::EventType event, double viewWidth, double zoom)
{
    return faceGeometry(spreadFace(event)).scale(viewWidth, clampFaceZoom(zoom));
}

SpreadBackdropPainter::SpreadBackdropPainter(
    training::EventType event, QList<training::Shot> shots, double zoom, int shotNumberOffset, bool paperTint)
    : m_event(event)
    , m_shots(std::move(shots))
    , m_zoom(zoom)
    , m_shotNumberOffset(shotNumberOffset)
    , m_paperTint(paperTint)
{
}

void SpreadBackdropPainter::paint(QPainter& painter, QSizeF size) const
{
    using namespace face_drawing;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double s = spreadScale(m_event, size.width(), m_zoom);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    fillBackground(painter, size, m_paperTint);
    drawBlack(painter, faceGeometry(spreadFace(m_event)), centre, s);
    drawShots(painter, m_shots, centre, s, { 4.5, kSpreadOtherShot, std::nullopt, m_shotNumberOffset });
    painter.restore();
}

bool SpreadBackdropPainter::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const SpreadBackdropPainter*>(&previous);
    // Every input counts, the shots by content, so a new input always repaints.
    return !other || other->m_event != m_event || other->m_shots != m_shots || other->m_zoom != m_zoom
        || other->m_shotNumberOffset != m_shotNumberOffset || other->m_paperTint != m_paperTint;
}

} // namespace tarvex::target
