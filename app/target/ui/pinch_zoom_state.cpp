#include "target/ui/pinch_zoom_state.h"

#include <algorithm>

namespace tarvex::target
{

PinchZoomState::PinchZoomState(double minScale, double maxScale, double initialScale)
    : m_minScale(minScale)
    , m_maxScale(maxScale)
    , m_scale(initialScale)
{
}

void PinchZoomState::setSide(double side)
{
    m_side = side;
    clampOffset();
}

void PinchZoomState::adoptScale(double scale)
{
    m_scale = scale;
    if (scale == 1.0) {
        m_offset = {};
    }
}

void PinchZoomState::pinchStarted(QPointF focalPoint)
{
    m_scaleAtStart = m_scale;
    m_lastFocalPoint = focalPoint;
}

void PinchZoomState::pinchUpdated(double factor, QPointF focalPoint)
{
    const double newScale = std::clamp(m_scaleAtStart * factor, m_minScale, m_maxScale);
    if (factor != 1.0) {
        // Keeps the content under the fingers in place.
        m_offset = focalPoint - (focalPoint - m_offset) * (newScale / m_scale);
    } else {
        m_offset += focalPoint - m_lastFocalPoint;
    }
    m_lastFocalPoint = focalPoint;
    m_scale = newScale;
    clampOffset();
}

void PinchZoomState::reset()
{
    m_scale = 1.0;
    m_offset = {};
}

void PinchZoomState::clampOffset()
{
    if (m_scale <= 1.0) {
        m_offset = {};
        return;
    }
    const double limit = m_side / 2.0 * (1.0 - 1.0 / m_scale);
    m_offset = { std::clamp(m_offset.x(), -limit, limit), std::clamp(m_offset.y(), -limit, limit) };
}

} // namespace tarvex::target
