#pragma once

#include "lane_display/ui/shooting_bodies.h"
#include "target/ui/zoomable_target_view.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarvex::lane_display
{

class DisplayStateService;
class LaneModeAdapter;
class LaneModeViews;

// What the shooting screen hands a mode's own target view on every rebuild: the lane's state and
// what the plain face would have drawn (shots, event, zoom, sighting flag, numbering, zoom setter).
struct ModeTargetInputs {
    const DisplayState* state = nullptr;
    target::ZoomableTargetView::Inputs face;
};

// A mode's own target view in place of the plain face: made once while its mode stays on the lane,
// so that its zoom, pan and animation live across rebuilds, and given the inputs of each rebuild.
struct ModeTargetView {
    QWidget* widget = nullptr;
    std::function<void(const ModeTargetInputs&)> update;
};
// Made by the factory of its mode's kind in the lane's `LaneModeViews`.
using ModeTargetViewFactory
    = std::function<ModeTargetView(DisplayStateService& service, LaneModeAdapter& adapter, QWidget* parent)>;

// The target of a shooting body: the lane's plain face, or the view of the lane's current mode
// when that mode's kind has one. The mode's view is dropped as soon as its mode leaves the lane,
// so it never reads a gone mode.
class ModeTargetMount : public QObject
{
    Q_OBJECT

public:
    ModeTargetMount(QWidget* host, LaneTargetView* face);
    ~ModeTargetMount() override;

    void setInputs(const BodyInputs& inputs, target::ZoomableTargetView::Inputs face);
    void setGeometry(const QRect& rect);
    QWidget* modeView() const { return m_view.widget; }

private:
    void follow(DisplayStateService* service, const LaneModeViews* views);
    void drop();

    QWidget* m_host;
    LaneTargetView* m_face;
    LaneModeAdapter* m_adapter = nullptr;
    // The address alone may name the next mode, made where the one that left was.
    std::weak_ptr<const void> m_life;
    QPointer<DisplayStateService> m_followed;
    QMetaObject::Connection m_leaving;
    ModeTargetView m_view;
    QPointer<QWidget> m_held;
    QRect m_rect;
};

} // namespace tarvex::lane_display
