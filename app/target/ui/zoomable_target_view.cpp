#include "target/ui/zoomable_target_view.h"

#include "target/ui/faces/painter_factory.h"
#include "target/ui/sighting_corner_badge.h"
#include "target/ui/zoom_badge.h"

#include <QPainter>
#include <QResizeEvent>

namespace tarvex::target
{

ZoomableTargetView::ZoomableTargetView(Inputs inputs, QWidget* parent)
    : ZoomPanSurface(1.0, 4.0, inputs.zoom, parent)
    , m_inputs(std::move(inputs))
    , m_zoomBadge(new ZoomBadge(this))
{
    setObjectName(QStringLiteral("zoomableTargetView"));
    rebuildFace();
    updateZoomBadge();
}

ZoomableTargetView::~ZoomableTargetView() = default;

void ZoomableTargetView::setInputs(Inputs inputs)
{
    const bool zoomChanged = inputs.zoom != m_inputs.zoom;
    m_inputs = std::move(inputs);
    if (zoomChanged) {
        state().adoptScale(m_inputs.zoom);
    }
    rebuildFace();
    updateZoomBadge();
    update();
}

void ZoomableTargetView::rebuildFace()
{
    m_face = targetFaceFor(m_inputs.event, m_inputs.shots, 1.0,
        { .paperTint = true, .sightingMark = false, .shotNumberOffset = m_inputs.shotNumberOffset });
}

void ZoomableTargetView::paintContent(QPainter& painter, double side)
{
    m_face->paint(painter, QSizeF(side, side));
}

void ZoomableTargetView::paintDecorations(QPainter& painter, const QRectF& square)
{
    if (m_inputs.showSightingBadge) {
        const double badge = square.width() * 0.1;
        paintSightingCornerBadge(painter, QRectF(square.right() - badge, square.top(), badge, badge));
    }
}

void ZoomableTargetView::onPinchEnded()
{
    if (m_inputs.onZoomChanged) {
        m_inputs.onZoomChanged(scale());
    }
}

void ZoomableTargetView::onDoubleTap()
{
    state().reset();
    updateZoomBadge();
    if (m_inputs.onZoomChanged) {
        m_inputs.onZoomChanged(1.0);
    }
}

void ZoomableTargetView::onZoomStateChanged()
{
    updateZoomBadge();
}

void ZoomableTargetView::resizeEvent(QResizeEvent* event)
{
    ZoomPanSurface::resizeEvent(event);
    updateZoomBadge();
}

void ZoomableTargetView::updateZoomBadge()
{
    m_zoomBadge->setVisible(scale() != 1.0);
    m_zoomBadge->setZoom(scale());
    m_zoomBadge->placeIn(squareRect());
}

} // namespace tarvex::target
