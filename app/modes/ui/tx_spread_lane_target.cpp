#include "modes/ui/tx_spread_lane_target.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_target_views.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "target/ui/spread_target_view.h"

#include <QPointer>

namespace tarvex::modes
{

namespace
{

// Until the run has started there is no group of its own and no threshold: the view rings all
// match shots.
target::SpreadTargetView::Inputs spreadViewInputs(const lane_display::ModeTargetInputs& in, SoloTxSpread& run)
{
    target::SpreadTargetView::Inputs inputs;
    inputs.shots = in.face.shots;
    inputs.event = in.face.event;
    inputs.zoom = in.face.zoom;
    inputs.showSightingBadge = in.face.showSightingBadge;
    inputs.shotNumberOffset = in.face.shotNumberOffset;
    inputs.onZoomChanged = in.face.onZoomChanged;
    const QList<training::Shot>& group = run.service().allShots();
    if (run.ready() && !group.isEmpty()) {
        inputs.groupShots = group;
    } else if (in.state != nullptr) {
        inputs.groupShots = in.state->matchShots;
    }
    if (run.ready()) {
        inputs.threshold = run.service().spreadThresholdFor();
    }
    return inputs;
}

lane_display::ModeTargetView spreadTargetView(
    lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* run = dynamic_cast<SoloTxSpread*>(&adapter);
    if (run == nullptr) {
        return {};
    }
    // Set up at the lane's zoom, then it follows the lane's zoom as the face view does.
    target::SpreadTargetView::Inputs initial;
    initial.zoom = service.state().options.zoom;
    QPointer<target::SpreadTargetView> view(new target::SpreadTargetView(std::move(initial), parent));
    view->setObjectName(QStringLiteral("laneSpreadTargetView"));
    // The mount drops the view before the run leaves the lane, so the run outlives every update.
    return { view.data(), [view, run](const lane_display::ModeTargetInputs& in) {
                if (view) {
                    view->setInputs(spreadViewInputs(in, *run));
                }
            } };
}

} // namespace

void installTxSpreadLaneTargetView(lane_display::LaneModeViews& views)
{
    views.setTargetView(QStringLiteral("txSpread"), &spreadTargetView);
}

} // namespace tarvex::modes
