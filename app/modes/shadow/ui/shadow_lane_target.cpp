#include "modes/shadow/ui/shadow_lane_target.h"

#include "lane_display/ui/mode_target_views.h"
#include "modes/shadow/solo_shadow_finals.h"
#include "modes/shadow/ui/shadow_target_view.h"

#include <QPointer>

namespace tarvex::shadow
{

namespace
{

modes::ModeTimerSource* shadowTargetTimers = nullptr;

bool showsSightingShots(const lane_display::DisplayState& state)
{
    return state.phase == training::MatchPhase::sighting
        || (state.phase == training::MatchPhase::match && state.options.showSightingShots
            && !state.sightingShots.isEmpty());
}

ShadowTargetView::Inputs shadowViewInputs(const lane_display::ModeTargetInputs& in, SoloShadowFinals* race)
{
    ShadowTargetView::Inputs inputs;
    inputs.shots = in.face.shots;
    inputs.event = in.face.event;
    inputs.showSightingBadge = in.face.showSightingBadge;
    inputs.shotNumberOffset = in.face.shotNumberOffset;
    inputs.onZoomChanged = in.face.onZoomChanged;
    if (race != nullptr && in.state != nullptr) {
        inputs.opponentShots = shadowFinalsOpponentShots(*in.state, race->race().opponentStageShots());
    }
    return inputs;
}

lane_display::ModeTargetView shadowFinalsTargetView(
    lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* race = dynamic_cast<SoloShadowFinals*>(&adapter);
    if (race == nullptr) {
        return {};
    }
    QPointer<ShadowTargetView> view(new ShadowTargetView(
        {}, shadowTargetTimers != nullptr ? *shadowTargetTimers : modes::loopTimerSource(), parent));
    // The mount drops the view before the race leaves the lane, so the race outlives every update.
    return { view.data(), [view, race](const lane_display::ModeTargetInputs& in) {
                if (view) {
                    view->setInputs(shadowViewInputs(in, race));
                }
            } };
}

} // namespace

int shadowFinalsStageOfSeries(int seriesNumber)
{
    if (seriesNumber <= 1) {
        return 0;
    }
    if (seriesNumber == 2) {
        return 1;
    }
    if (seriesNumber <= 16) {
        return (seriesNumber - 3) / 2 + 2;
    }
    return 8;
}

QList<training::Shot> shadowFinalsOpponentShots(
    const lane_display::DisplayState& state, const QList<QList<training::Shot>>& opponentStageShots)
{
    if (showsSightingShots(state)) {
        return {};
    }
    if (state.phase == training::MatchPhase::complete
        && state.endStage != lane_display::EndStage::frozenLive) {
        QList<training::Shot> all;
        for (const QList<training::Shot>& stage : opponentStageShots) {
            all += stage;
        }
        return all;
    }
    const int stage = shadowFinalsStageOfSeries(state.displaySeriesCount());
    return stage < opponentStageShots.size() ? opponentStageShots[stage] : QList<training::Shot> {};
}

void installShadowLaneTargetView(modes::ModeTimerSource& timers)
{
    shadowTargetTimers = &timers;
    lane_display::setModeTargetViewFactory(QStringLiteral("shadowFinals"), &shadowFinalsTargetView);
}

void uninstallShadowLaneTargetView()
{
    shadowTargetTimers = nullptr;
    lane_display::setModeTargetViewFactory(QStringLiteral("shadowFinals"), {});
}

} // namespace tarvex::shadow
