/*
 * Draws the target face in a centred square with the calibration layer on top and turns presses
 * into millimetre positions. Painting and the conversions share the square's origin, its side and
 * the zoom from the last setOverlay, so a tap maps to the spot seen under it.
 */
#include "target/calibration/ui/calibration_face_view.h"

#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/painter_factory.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarvex::target::calibration
{

CalibrationFaceView::CalibrationFaceView(training::EventType eventType, bool paperTint, QWidget* parent)
    : QWidget(parent)
    , m_eventType(eventType)
    , m_paperTint(paperTint)
{
    setObjectName(QStringLiteral("calibrationFace"));
    setMinimumSize(160, 160);
    m_inputs.eventType = eventType;
}

void CalibrationFaceView::setOverlay(CalibrationOverlayPainter::Inputs inputs)
{
    inputs.eventType = m_eventType;
    auto next = std::make_unique<CalibrationOverlayPainter>(inputs);
    // Compared before the old painter is replaced; the first overlay counts as a change.
    const bool changed = !m_overlay || next->differsFrom(*m_overlay);
    m_inputs = std::move(inputs);
    m_overlay = std::move(next);
    if (changed) {
        update();
    }
}

double CalibrationFaceView::side() const
{
    // At least 1, so the scale is not worked out from an empty square.
    return std::max(1, std::min(width(), height()));
}

QPointF CalibrationFaceView::squareOrigin() const
{
    return { (width() - side()) / 2.0, (height() - side()) / 2.0 };
}

double CalibrationFaceView::pixelsPerMm() const
{
    return faceScale(m_eventType, side(), clampFaceZoom(m_inputs.zoom));
}

QPointF CalibrationFaceView::millimetresAt(QPointF pixel) const
{
    // In a 500 x 400 widget the square starts at 50, 0. At 2 pixels per millimetre, pixel 270, 200
    // is 10, 0.
    const double s = side();
    const QPointF inSquare = pixel - squareOrigin();
    const double c = pixelsPerMm();
    return { (inSquare.x() - s / 2.0) / c, (inSquare.y() - s / 2.0) / c };
}

QPointF CalibrationFaceView::pixelsAt(double x, double y) const
{
    const double s = side();
    const double c = pixelsPerMm();
    return squareOrigin() + QPointF(s / 2.0 + x * c, s / 2.0 + y * c);
}

void CalibrationFaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double s = side();
    painter.translate(squareOrigin());
    painter.setClipRect(QRectF(0, 0, s, s));
    OverlayFaceOptions options;
    options.paperTint = m_paperTint;
    buildTargetPainter(m_eventType, {}, m_inputs.zoom, options)->paint(painter, QSizeF(s, s));
    if (m_overlay) {
        m_overlay->paint(painter, QSizeF(s, s));
    }
}

void CalibrationFaceView::mousePressEvent(QMouseEvent* event)
{
    if (m_tapMarks && event->button() == Qt::LeftButton) {
        // The wizard's slot rebuilds its page and discards this view during the signal; the
        // deferred deletion keeps it alive for the base call below.
        Q_EMIT tapped(millimetresAt(event->position()));
    }
    QWidget::mousePressEvent(event);
}

} // namespace tarvex::target::calibration

#include "moc_calibration_face_view.cpp"
