#pragma once

#include "target/ui/pinch_zoom_state.h"

#include <QWidget>

class QGestureEvent;

namespace tarvex::target
{

// A square surface whose content can be pinched (touch, or the mouse wheel),
// dragged while zoomed, and double-tapped. The square is the largest that
// fits, centred; the content is scaled about its centre, moved by the pan and
// clipped to the square.
class ZoomPanSurface : public QWidget
{
    Q_OBJECT

public:
    ZoomPanSurface(double minScale, double maxScale, double initialScale, QWidget* parent = nullptr);

    const PinchZoomState& zoomState() const { return m_state; }
    QRectF squareRect() const;

    // The gesture steps; the input events arrive here, and tests call them directly.
    void pinchStart(QPointF focalPoint);
    void pinchUpdate(double factor, QPointF focalPoint);
    void pinchEnd();
    void doubleTap();

protected:
    PinchZoomState& state() { return m_state; }

    // Drawn on a square of the given side, before the zoom and pan.
    virtual void paintContent(QPainter& painter, double side) = 0;
    // Drawn over the square, not zoomed.
    virtual void paintDecorations(QPainter&, const QRectF&) { }
    virtual bool allowsPinchUpdates() const { return true; }
    virtual void onPinchEnded() { }
    virtual void onDoubleTap() { }
    // After the scale or pan changed.
    virtual void onZoomStateChanged() { }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool handleGesture(QGestureEvent* event);
    QPointF fromCentre(QPointF widgetPoint) const;

    PinchZoomState m_state;
    bool m_dragging = false;
    bool m_dragMoved = false;
};

} // namespace tarvex::target
