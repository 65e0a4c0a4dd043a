#pragma once

#include "modes/mode_timers.h"
#include "target/ui/zoom_pan_surface.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::biometrics
{
class OpponentShotMarksPainter;
}

namespace tarvex::target
{
class TargetPainter;
class ZoomBadge;
} // namespace tarvex::target

namespace tarvex::shadow
{

// The lane's target while a shadow race runs: the shooter's shots on the face and, over them, the
// opponent's two latest shots pulsing. Pinch (or wheel), drag and double tap zoom it between 1x
// and 4x and pan it; the zoom stays the view's own and is handed to the lane at the end of each
// gesture.
class ShadowTargetView : public target::ZoomPanSurface
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        training::EventType event = training::EventType::airRifle10m;
        QList<training::Shot> opponentShots;
        bool showSightingBadge = false;
        int shotNumberOffset = 0;
        // The lane's zoom setter.
        std::function<void(double)> onZoomChanged {};
    };

    // A whole swell and fade of the newest opponent shot takes twice this.
    static constexpr int kPulseMs = 1200;

    ShadowTargetView(Inputs inputs, modes::ModeTimerSource& timers, QWidget* parent = nullptr);
    ~ShadowTargetView() override;

    // The screen's rebuild: new shots, the zoom, pan and pulse stay.
    void setInputs(Inputs inputs);

    double scale() const { return zoomState().scale(); }
    QPointF offset() const { return zoomState().offset(); }
    double pulse() const { return m_pulse; }
    const Inputs& inputs() const { return m_inputs; }
    target::ZoomBadge* zoomChip() const { return m_chip; }

protected:
    void paintContent(QPainter& painter, double side) override;
    void paintDecorations(QPainter& painter, const QRectF& square) override;
    void onPinchEnded() override;
    void onDoubleTap() override;
    void onZoomStateChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick();
    void placeChip();

    Inputs m_inputs;
    std::unique_ptr<target::TargetPainter> m_face;
    std::unique_ptr<biometrics::OpponentShotMarksPainter> m_opponents;
    target::ZoomBadge* m_chip;
    double m_pulse = 0.0;
    int m_pulseAt = 0;
    std::unique_ptr<modes::ModeTimer> m_pulseTimer;
};

} // namespace tarvex::shadow
