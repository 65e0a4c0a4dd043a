#pragma once

#include "target/ui/zoom_pan_surface.h"

#include <functional>

namespace tarvex::target
{

class ZoomBadge;

// A target square whose zoom may belong to an owner: it starts at the
// owner's zoom, adopts a new one only when the owner's value changes, and
// reports every pinch end and double-tap reset back. Between 1x and 4x, with
// the zoom badge and, when asked, the sighting corner badge.
class OwnedZoomSurface : public ZoomPanSurface
{
    Q_OBJECT

public:
    double scale() const { return zoomState().scale(); }
    QPointF offset() const { return zoomState().offset(); }

protected:
    struct Owner {
        double zoom = 1.0;
        bool showSightingBadge = false;
        std::function<void(double)> onZoomChanged {};
    };

    explicit OwnedZoomSurface(Owner owner, QWidget* parent = nullptr);

    // The owner's rebuild; repaints only when the adopted zoom or the badge changed.
    void setOwner(Owner owner);

    void paintDecorations(QPainter& painter, const QRectF& square) override;
    void onPinchEnded() override;
    void onDoubleTap() override;
    void onZoomStateChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateZoomBadge();

    Owner m_owner;
    ZoomBadge* m_zoomBadge;
};

} // namespace tarvex::target
