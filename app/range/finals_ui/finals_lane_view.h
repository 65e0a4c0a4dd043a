#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QSlider;

namespace tarvex::target
{
class LedBrightnessSlider;
}
class QToolButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::target
{
class TargetFaceView;
}

namespace tarvex::range::finals_ui
{

enum class LaneViewMode { allShots, currentSeries, sighters, shootOff };

// What the lane view is opened with; it never changes while the view is up.
struct FinalsLaneViewInputs {
    finals::FinalsLaneState finalist;
    training::EventType eventType = training::EventType::airPistol10m;
    bool isPreShooting = false;
    bool windowRunning = false;
    QList<training::Shot> sightingShots;
    QList<finals::FinalsLaneShot> shownShots;
    int hiddenEarlier = 0;
    bool offline = false;
    bool autoZoom = true;
    // Each tool is offered only when its action is set.
    std::function<bool(int lane, const Json& command)> sendToLane;
    std::function<void(QWidget* context)> motorAction;
    // The number of shots the Black Box gave back.
    std::function<QCoro::Task<int>()> syncAction;
    QList<Json> laneShootOffRows;
};

// The shots a mode draws and the number the first of them carries minus one.
QList<training::Shot> laneViewShots(const FinalsLaneViewInputs& inputs, LaneViewMode mode);
int laneViewNumberOffset(const FinalsLaneViewInputs& inputs, LaneViewMode mode);
// The match card the series strip marks, or none.
std::optional<int> laneViewCurrentSeries(const FinalsLaneViewInputs& inputs);

// One finalist's lane during a final: the face with a chosen set of shots, the series strip and the
// target tools of that lane. It draws what it was opened with and changes nothing in the final.
class FinalsLaneView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 560;
    static constexpr int kMaxHeight = 720;

    explicit FinalsLaneView(FinalsLaneViewInputs inputs, QWidget* parent = nullptr);
    ~FinalsLaneView() override;

    static shell::ModalOverlay* open(QWidget* context, FinalsLaneViewInputs inputs);

    LaneViewMode mode() const { return m_mode; }
    void setMode(LaneViewMode mode);
    bool zoomSwitch() const { return m_autoZoom; }
    double faceZoom() const { return m_zoom; }
    const FinalsLaneViewInputs& inputs() const { return m_inputs; }
    const target::TargetFaceView* face() const { return m_face; }

    QSize sizeHint() const override;

private:
    void refreshFace();
    void refreshZoomButton();
    void buildTools(QLayout* column);
    static QCoro::Task<> runSync(QPointer<FinalsLaneView> view, std::function<QCoro::Task<int>()> sync, int lane);

    FinalsLaneViewInputs m_inputs;
    LaneViewMode m_mode = LaneViewMode::allShots;
    bool m_autoZoom = true;
    double m_zoom = 1.0;
    QToolButton* m_zoomButton = nullptr;
    QLabel* m_badge = nullptr;
    target::TargetFaceView* m_face = nullptr;
    QList<QAbstractButton*> m_modeButtons;
    target::LedBrightnessSlider* m_led = nullptr;
};

} // namespace tarvex::range::finals_ui
