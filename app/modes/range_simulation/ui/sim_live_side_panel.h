#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tarvex::range
{
class ControllerDisplayLink;
class ControllerService;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::simulation
{

class SimTargetTools;
class SimTickSource;

struct SimLiveSidePanelInputs {
    range::LaneManager* lanes = nullptr;
    QPointer<range::ControllerService> controller;
    range::ControllerDisplayLink* displayLink = nullptr;
    SimTargetTools* tools = nullptr;
    SimTickSource* ticks = nullptr;
    std::function<void()> closeLane;
    std::function<void()> closeDisplays;
};

// The side of the wide live screen beside the lane grid: one lane's details, the controller's TVs
// or its lane displays. It holds one of them at a time and builds it when the choice changes.
class SimLiveSidePanel : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { none, lane, tv, displays };

    explicit SimLiveSidePanel(SimLiveSidePanelInputs inputs, QWidget* parent = nullptr);

    // A lane's panel (ghost or real), the TV panel, the displays panel, or nothing.
    void showKind(Kind kind, int lane = 0, bool ghost = false);
    Kind kind() const { return m_kind; }
    QWidget* content() const { return m_content; }

private:
    SimLiveSidePanelInputs m_inputs;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    Kind m_kind = Kind::none;
    int m_lane = 0;
};

} // namespace tarvex::simulation
