#pragma once

#include "modes/mode_timers.h"
#include "target/ui/owned_zoom_surface.h"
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
}

namespace tarvex::shadow
{

// The lane's target while a shadow race runs: the shooter's shots on the face and, over them, the
// opponent's two latest shots pulsing. Pinch (or wheel), drag and double tap zoom it between 1x
// and 4x and pan it as the lane's other targets; unlike them it starts at 1x and keeps its own
// zoom, handing it to the lane at the end of each gesture.
class ShadowTargetView : public target::OwnedZoomSurface
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        training::EventType event = training::EventType::airRifle10m;
        QList<training::Shot> opponentShots;
        bool showSightingBadge = false;
        int shotNumberOffset = 0;
        // The face option handed on to the face: a cream paper instead of white.
        bool paperTint = true;
        // The lane's zoom setter.
        std::function<void(double)> onZoomChanged {};
    };

    // A whole swell and fade of the newest opponent shot takes twice this.
    static constexpr int kPulseMs = 1200;

    ShadowTargetView(Inputs inputs, modes::ModeTimerSource& timers, QWidget* parent = nullptr);
    ~ShadowTargetView() override;

    // The screen's rebuild: new shots, the zoom, pan and pulse stay.
    void setInputs(Inputs inputs);

    double pulse() const { return m_pulse; }
    const Inputs& inputs() const { return m_inputs; }

protected:
    void paintContent(QPainter& painter, double side) override;

private:
    // The lane's zoom never flows back into the view: its owner zoom stays at 1.
    static Owner ownerOf(const Inputs& inputs);
    void tick();

    Inputs m_inputs;
    std::unique_ptr<target::TargetPainter> m_face;
    std::unique_ptr<biometrics::OpponentShotMarksPainter> m_opponents;
    double m_pulse = 0.0;
    int m_pulseAt = 0;
    std::unique_ptr<modes::ModeTimer> m_pulseTimer;
};

} // namespace tarvex::shadow
