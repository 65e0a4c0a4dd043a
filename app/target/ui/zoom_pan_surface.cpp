/*
 * Funnels pinch gestures, wheel turns and left-button drags into the same start, update and end
 * steps on one PinchZoomState, then paints the subclass's content through its scale and offset.
 * Focal points are taken from the square's centre, the origin that painting also scales about.
 * Subclasses take part through the hooks, and a resize passes the new side to the state.
 */
#include "target/ui/zoom_pan_surface.h"

#include <QGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

namespace tarvex::target
{

ZoomPanSurface::ZoomPanSurface(double minScale, double maxScale, double initialScale, QWidget* parent)
    : QWidget(parent)
    , m_state(minScale, maxScale, initialScale)
{
    grabGesture(Qt::PinchGesture);
}

QRectF ZoomPanSurface::squareRect() const
{
    const double side = std::min(width(), height());
    return { (width() - side) / 2.0, (height() - side) / 2.0, side, side };
}

QPointF ZoomPanSurface::fromCentre(QPointF widgetPoint) const
{
    // In a 400 by 300 widget the square is 300 wide and centred on (200, 150), so the widget point
    // (250, 150) becomes (50, 0).
    return widgetPoint - squareRect().center();
}

void ZoomPanSurface::pinchStart(QPointF focalPoint)
{
    m_state.pinchStarted(focalPoint);
}

void ZoomPanSurface::pinchUpdate(double factor, QPointF focalPoint)
{
    // Only updates are held back here: the start and the end of a gesture still go through, so
    // onPinchEnded() runs regardless.
    if (!allowsPinchUpdates()) {
        return;
    }
    m_state.pinchUpdated(factor, focalPoint);
    onZoomStateChanged();
    update();
}

void ZoomPanSurface::pinchEnd()
{
    onPinchEnded();
}

void ZoomPanSurface::doubleTap()
{
    onDoubleTap();
    update();
}

bool ZoomPanSurface::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        return handleGesture(static_cast<QGestureEvent*>(event));
    }
    return QWidget::event(event);
}

bool ZoomPanSurface::handleGesture(QGestureEvent* event)
{
    auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!pinch) {
        return false;
    }
    const QPointF focal = fromCentre(mapFromGlobal(pinch->centerPoint()));
    switch (pinch->state()) {
    case Qt::GestureStarted:
        pinchStart(focal);
        break;
    case Qt::GestureUpdated:
        // The total factor is measured from the start of the gesture, not from the previous
        // update.
        pinchUpdate(pinch->totalScaleFactor(), focal);
        break;
    case Qt::GestureFinished:
    case Qt::GestureCanceled:
        pinchEnd();
        break;
    case Qt::NoGesture:
        break;
    }
    event->accept(pinch);
    return true;
}

void ZoomPanSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF square = squareRect();
    painter.save();
    painter.setClipRect(square);
    // The last transform acts on the content first. With side 300, scale 2 and no pan, the content
    // point (200, 150) lands 100 to the right of the square's centre.
    painter.translate(square.center() + m_state.offset());
    painter.scale(m_state.scale(), m_state.scale());
    painter.translate(-square.width() / 2.0, -square.height() / 2.0);
    paintContent(painter, square.width());
    painter.restore();
    paintDecorations(painter, square);
}

void ZoomPanSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_state.setSide(squareRect().width());
}

void ZoomPanSurface::wheelEvent(QWheelEvent* event)
{
    const QPointF focal = fromCentre(event->position());
    pinchStart(focal);
    // One notch of 120 gives a factor of about 1.2, and -120 about 0.84; a purely horizontal turn
    // gives 1.
    pinchUpdate(std::pow(1.0015, event->angleDelta().y()), focal);
    pinchEnd();
    event->accept();
}

void ZoomPanSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragMoved = false;
        pinchStart(fromCentre(event->position()));
    }
}

void ZoomPanSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragMoved = true;
        pinchUpdate(1.0, fromCentre(event->position()));
    }
}

void ZoomPanSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        // A click without movement is no gesture.
        if (m_dragMoved) {
            pinchEnd();
        }
    }
}

void ZoomPanSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here rather than to mousePressEvent(), so no
    // drag starts and the release after it ends nothing.
    m_dragging = false;
    if (event->button() == Qt::LeftButton) {
        doubleTap();
    }
}

} // namespace tarvex::target

#include "moc_zoom_pan_surface.cpp"
