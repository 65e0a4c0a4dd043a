/*
 * Turns the finals output hooks into the callbacks the session service publishes through. A lane
 * message can fan out to two sends, one for the lane itself and one relay copy, and each is
 * skipped when its hook is not set. The locator overload looks the hooks up and leaves the wiring
 * to the other one.
 */
#include "modes/range_simulation/tx_finals_range_outputs.h"

#include "competition/finals/finals_output_hooks.h"
#include "display_protocol/lane_finals_messages.h"
#include "range/controller/controller_service.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"

namespace tarvex::simulation
{

namespace
{

// Wraps a lookup for one lane as a call that asks for all real lanes at the moment it runs. Lanes
// without data are left out of the map. A hook that is not set gives an empty function, not one
// that returns an empty map.
std::function<QHash<int, Json>()> bioByLane(
    std::function<std::optional<Json>(int lane)> of, const QList<int>& realLanes)
{
    if (!of) {
        return {};
    }
    return [of = std::move(of), realLanes] {
        QHash<int, Json> maps;
        for (int lane : realLanes) {
            if (const std::optional<Json> map = of(lane)) {
                maps.insert(lane, *map);
            }
        }
        return maps;
    };
}

} // namespace

AcademyFinalsSessionService::Outputs rangeFinalsOutputs(
    const finals::FinalsOutputHooks& hooks, const QList<int>& realLanes)
{
    AcademyFinalsSessionService::Outputs outputs;
    outputs.tvState = hooks.broadcastFinalsData;
    // Captures the hooks by value, since the callback outlives this call and the reference may
    // not.
    outputs.laneStandings = [hooks](int lane, const Json& payload) {
        if (hooks.buildLaneFinalsStandings) {
            hooks.buildLaneFinalsStandings(lane, payload);
        }
        if (hooks.relayToLane) {
            hooks.relayToLane(lane, QStringLiteral("FINALS_STANDINGS"), payload);
        }
    };
    outputs.laneTimer = [hooks](int lane, int remaining, const QString& label, bool relay) {
        if (hooks.toLaneDisplays) {
            hooks.toLaneDisplays(lane, display_protocol::laneFinalsTimerToJson({ lane, remaining, label }));
        }
        if (relay && hooks.relayToLane) {
            hooks.relayToLane(lane, QStringLiteral("FINALS_TIMER"),
                Json { { "remaining", remaining }, { "label", label.toStdString() } });
        }
    };
    outputs.liveBio = bioByLane(hooks.bioOfLane, realLanes);
    outputs.shotBio = bioByLane(hooks.bioShotOfLane, realLanes);
    return outputs;
}

AcademyFinalsSessionService::Outputs rangeFinalsOutputs(
    shell::ServiceLocator& locator, const QList<int>& realLanes)
{
    if (!locator.isRegistered<range::ControllerService>()) {
        return {};
    }
    const std::shared_ptr<finals::FinalsOutputHooks> hooks
        = shell::registeredOrNull<finals::FinalsOutputHooks>(locator);
    // Unregistered hooks give the same empty outputs as a missing controller.
    return hooks ? rangeFinalsOutputs(*hooks, realLanes) : AcademyFinalsSessionService::Outputs {};
}

} // namespace tarvex::simulation
