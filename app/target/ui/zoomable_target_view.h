#pragma once

#include "target/ui/owned_zoom_surface.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::target
{

class TargetPainter;

// A square target of the lane display and the TV's lane view: pinch between
// 1x and 4x, pan while zoomed, double tap to reset. The zoom may belong to an
// owner, which hears of every pinch end and reset.
class ZoomableTargetView : public OwnedZoomSurface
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
        // The face's paper in cream rather than white, as the lane and TV faces draw it.
        bool paperTint = true;
        std::function<void(double)> onZoomChanged {};
    };

    explicit ZoomableTargetView(Inputs inputs, QWidget* parent = nullptr);
    ~ZoomableTargetView() override;

    // The owner's rebuild: a zoom other than the one it gave last time is adopted.
    void setInputs(Inputs inputs);

protected:
    void paintContent(QPainter& painter, double side) override;
    bool allowsPinchUpdates() const override { return m_inputs.interactive; }

private:
    void rebuildFace();

    Inputs m_inputs;
    std::unique_ptr<TargetPainter> m_face;
};

} // namespace tarvex::target
