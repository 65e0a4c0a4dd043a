#pragma once

#include <QPointF>

namespace tarvex::target
{

// Pinch-to-zoom and pan of a square view: the zoom stays within its bounds
// and the pan never shows past the content's edge.
class PinchZoomState
{
public:
    PinchZoomState(double minScale, double maxScale, double initialScale = 1.0);

    double scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    double side() const { return m_side; }

    void setSide(double side);
    // The owner's zoom; exactly 1.0 also recentres.
    void adoptScale(double scale);

    void pinchStarted(QPointF focalPoint);
    // factor is relative to the pinch's start; exactly 1.0 is a drag.
    void pinchUpdated(double factor, QPointF focalPoint);
    void reset();

private:
    void clampOffset();

    double m_minScale;
    double m_maxScale;
    double m_scale;
    double m_scaleAtStart = 1.0;
    QPointF m_offset;
    QPointF m_lastFocalPoint;
    double m_side = 300.0;
};

} // namespace tarvex::target
