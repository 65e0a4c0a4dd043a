#pragma once

#include "target/ui/zoom_pan_surface.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::target
{

class TargetPainter;
class ZoomBadge;

// A square target of the lane display and the TV's lane view: pinch between
// 1x and 4x, pan while zoomed, double tap to reset. The zoom may belong to an
// owner, which hears of every pinch end and reset.
class ZoomableTargetView : public ZoomPanSurface
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        training::EventType event = training::EventType::airRifle10m;
        double zoom = 1.0;
        bool interactive = true;
        bool showSightingBadge = false;
        int shotNumberOffset = 0;
        std::function<void(double)> onZoomChanged {};
    };

    explicit ZoomableTargetView(Inputs inputs, QWidget* parent = nullptr);
    ~ZoomableTargetView() override;

    // The owner's rebuild: a zoom other than the one it gave last time is adopted.
    void setInputs(Inputs inputs);

    double scale() const { return zoomState().scale(); }
    QPointF offset() const { return zoomState().offset(); }

protected:
    void paintContent(QPainter& painter, double side) override;
    void paintDecorations(QPainter& painter, const QRectF& square) override;
    bool allowsPinchUpdates() const override { return m_inputs.interactive; }
    void onPinchEnded() override;
    void onDoubleTap() override;
    void onZoomStateChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildFace();
    void updateZoomBadge();

    Inputs m_inputs;
    std::unique_ptr<TargetPainter> m_face;
    ZoomBadge* m_zoomBadge;
};

} // namespace tarvex::target
