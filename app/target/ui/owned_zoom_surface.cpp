#include "target/ui/owned_zoom_surface.h"

#include "target/ui/sighting_corner_badge.h"
#include "target/ui/zoom_badge.h"

#include <QResizeEvent>

namespace tarvex::target
{

OwnedZoomSurface::OwnedZoomSurface(Owner owner, QWidget* parent)
    : ZoomPanSurface(1.0, 4.0, owner.zoom, parent)
    , m_owner(std::move(owner))
    , m_zoomBadge(new ZoomBadge(this))
{
    updateZoomBadge();
}

void OwnedZoomSurface::setOwner(Owner owner)
{
    const bool zoomChanged = owner.zoom != m_owner.zoom;
    const bool badgeChanged = owner.showSightingBadge != m_owner.showSightingBadge;
    m_owner = std::move(owner);
    if (zoomChanged) {
        state().adoptScale(m_owner.zoom);
        updateZoomBadge();
    }
    if (zoomChanged || badgeChanged) {
        update();
    }
}

void OwnedZoomSurface::paintDecorations(QPainter& painter, const QRectF& square)
{
    if (m_owner.showSightingBadge) {
        const double badge = square.width() * 0.1;
        paintSightingCornerBadge(painter, QRectF(square.right() - badge, square.top(), badge, badge));
    }
}

void OwnedZoomSurface::onPinchEnded()
{
    if (m_owner.onZoomChanged) {
        m_owner.onZoomChanged(scale());
    }
}

void OwnedZoomSurface::onDoubleTap()
{
    state().reset();
    updateZoomBadge();
    if (m_owner.onZoomChanged) {
        m_owner.onZoomChanged(1.0);
    }
}

void OwnedZoomSurface::onZoomStateChanged()
{
    updateZoomBadge();
}

void OwnedZoomSurface::resizeEvent(QResizeEvent* event)
{
    ZoomPanSurface::resizeEvent(event);
    updateZoomBadge();
}

void OwnedZoomSurface::updateZoomBadge()
{
    m_zoomBadge->setVisible(scale() != 1.0);
    m_zoomBadge->setZoom(scale());
    m_zoomBadge->placeIn(squareRect());
}

} // namespace tarvex::target

#include "moc_owned_zoom_surface.cpp"
