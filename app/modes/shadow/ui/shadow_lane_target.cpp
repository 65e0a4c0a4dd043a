/*
 * Selects the opponent's shots that lie over the shooter's own on the lane's target. The install
 * functions register a factory for a mode; the factory casts the adapter to its race class and
 * returns a view with an update function. Each update copies the lane's inputs and asks the race
 * again for its shots, so none are cached here. The choice itself depends on the display state and
 * the shot lists alone.
 */
#include "modes/shadow/ui/shadow_lane_target.h"

#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_target_views.h"
#include "modes/shadow/solo_shadow_finals.h"
#include "modes/shadow/solo_shadow_match.h"
#include "modes/shadow/ui/shadow_target_view.h"

#include <QPointer>

#include <functional>

namespace tarvex::shadow
{

namespace
{

// True throughout the sighting phase, even before a shot. During the match it also takes the
// option and at least one sighting shot. The opponent's shots are then held back, so they do not
// mix with sighters.
bool showsSightingShots(const lane_display::DisplayState& state)
{
    return state.phase == training::MatchPhase::sighting
        || (state.phase == training::MatchPhase::match && state.options.showSightingShots
            && !state.sightingShots.isEmpty());
}

// What the race puts over the shooter's shots, from the lane's state of the rebuild.
using OpponentShotsOf = std::function<QList<training::Shot>(const lane_display::DisplayState&)>;

ShadowTargetView::Inputs shadowViewInputs(
    const lane_display::ModeTargetInputs& in, const OpponentShotsOf& opponents)
{
    ShadowTargetView::Inputs inputs;
    inputs.shots = in.face.shots;
    inputs.event = in.face.event;
    inputs.showSightingBadge = in.face.showSightingBadge;
    inputs.shotNumberOffset = in.face.shotNumberOffset;
    inputs.paperTint = in.face.paperTint;
    inputs.onZoomChanged = in.face.onZoomChanged;
    // Without a state there is no series to choose by, and the opponent's list stays empty.
    if (in.state != nullptr) {
        inputs.opponentShots = opponents(*in.state);
    }
    return inputs;
}

lane_display::ModeTargetView shadowTargetViewWith(
    modes::ModeTimerSource& timers, QWidget* parent, OpponentShotsOf opponents)
{
    // The guard covers an update that arrives after the view was deleted, for example with its
    // parent.
    QPointer<ShadowTargetView> view(new ShadowTargetView({}, timers, parent));
    // The mount drops the view before the race leaves the lane, so the race outlives every update.
    return { view.data(), [view, opponents = std::move(opponents)](const lane_display::ModeTargetInputs& in) {
                if (view) {
                    view->setInputs(shadowViewInputs(in, opponents));
                }
            } };
}

lane_display::ModeTargetView shadowFinalsTargetView(
    modes::ModeTimerSource& timers, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* race = dynamic_cast<SoloShadowFinals*>(&adapter);
    // An adapter of another class gets an empty view instead of a wrong cast.
    if (race == nullptr) {
        return {};
    }
    // The race is asked at each update, so newly revealed shots appear with the next one.
    return shadowTargetViewWith(timers, parent, [race](const lane_display::DisplayState& state) {
        return shadowFinalsOpponentShots(state, race->race().opponentStageShots());
    });
}

lane_display::ModeTargetView shadowMatchTargetView(
    modes::ModeTimerSource& timers, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* race = dynamic_cast<SoloShadowMatch*>(&adapter);
    if (race == nullptr) {
        return {};
    }
    return shadowTargetViewWith(timers, parent, [race](const lane_display::DisplayState& state) {
        return shadowMatchOpponentShots(state, race->opponentSeriesShots());
    });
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
    // Integer division pairs the series: 3 and 4 give stage 2, 5 and 6 give 3, and 15 and 16 give
    // 8, the value later series get too.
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
    // A session frozen in its live view keeps the current stage; other endings join all stages in
    // order.
    if (state.phase == training::MatchPhase::complete
        && state.endStage != lane_display::EndStage::frozenLive) {
        QList<training::Shot> all;
        for (const QList<training::Shot>& stage : opponentStageShots) {
            all += stage;
        }
        return all;
    }
    const int stage = shadowFinalsStageOfSeries(state.displaySeriesCount());
    // A stage with nothing revealed yet lies beyond the list and shows no shots.
    return stage < opponentStageShots.size() ? opponentStageShots[stage] : QList<training::Shot> {};
}

QList<training::Shot> shadowMatchOpponentShots(
    const lane_display::DisplayState& state, const QList<QList<training::Shot>>& opponentSeriesShots)
{
    if (showsSightingShots(state)) {
        return {};
    }
    // Series count from 1 and the list from 0: series 3 reads entry 2. The end of the session
    // makes no difference here.
    const int series = state.displaySeriesCount() - 1;
    return series < opponentSeriesShots.size() ? opponentSeriesShots[series] : QList<training::Shot> {};
}

// The factory keeps a reference to the timers, so they must outlive its registration.
void installShadowLaneTargetView(lane_display::LaneModeViews& views, modes::ModeTimerSource& timers)
{
    views.setTargetView(QStringLiteral("shadowFinals"),
        [&timers](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) { return shadowFinalsTargetView(timers, adapter, parent); });
}

void installShadowMatchLaneTargetView(lane_display::LaneModeViews& views, modes::ModeTimerSource& timers)
{
    views.setTargetView(QStringLiteral("shadowMatch"),
        [&timers](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) { return shadowMatchTargetView(timers, adapter, parent); });
}

} // namespace tarvex::shadow
