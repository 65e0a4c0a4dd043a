/*
 * Starts one shooter, event and session type on many lanes at once. quickStartLanes picks the
 * lanes, then startLanesFromQuickStartAll runs the two steps it is handed: assign for every lane,
 * then start for every lane. controllerQuickStartSteps supplies steps that work through the
 * controller and do nothing once it is destroyed.
 */
#include "range/lanes/quick_start_all.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"

#include <QPointer>

#include <QCoroTask>

#include <vector>

namespace tarvex::range
{

QList<int> quickStartLanes(const LaneManager& lanes, const QSet<int>& selected)
{
    QList<int> result;
    for (const LaneState& lane : lanes.allLanes()) {
        const int number = int(lane.lane);
        if (!lane.connected || !lane.targetIp || lane.targetIp->isEmpty()) {
            continue;
        }
        // An empty selection means no filter; a selection can only narrow the list, never bring in
        // a lane skipped above.
        if (!selected.isEmpty() && !selected.contains(number)) {
            continue;
        }
        result.append(number);
    }
    return result;
}

training::MatchPhase quickStartPhase(SessionType type)
{
    return type == SessionType::unlimited ? training::MatchPhase::match : training::MatchPhase::sighting;
}

QString quickStartNotice(int laneCount, const QuickStartChoice& choice)
{
    return QStringLiteral("Started %1: %2 / %3")
        .arg(laneCount == 1 ? QStringLiteral("1 lane") : QStringLiteral("%1 lanes").arg(laneCount))
        .arg(training::eventShortName(choice.event), sessionTypeLabel(choice.sessionType));
}

namespace
{

// A free function rather than a coroutine lambda: its parameters are copied into the coroutine
// frame, so they outlive the closure that made the call.
QCoro::Task<bool> startThroughController(
    QPointer<ControllerService> controller, int lane, training::MatchPhase phase)
{
    if (!controller) {
        co_return false;
    }
    co_return co_await controller->laneCommands().startLaneWithAck(lane, phase);
}

} // namespace

QuickStartLaneSteps controllerQuickStartSteps(ControllerService& controller)
{
    QPointer<ControllerService> service(&controller);
    return { [service](int lane, const QuickStartChoice& choice) {
                if (!service) {
                    return;
                }
                service->lanes().configureLane(
                    lane, choice.player, choice.event, choice.sessionType, RuleSet::issf, true);
                service->laneCommands().sendSessionConfig(lane);
            },
        [service](
            int lane, training::MatchPhase phase) { return startThroughController(service, lane, phase); } };
}

QCoro::Task<int> startLanesFromQuickStartAll(
    QList<int> lanes, QuickStartChoice choice, QuickStartLaneSteps steps)
{
    if (lanes.isEmpty()) {
        co_return 0;
    }
    if (steps.assign) {
        for (int lane : lanes) {
            steps.assign(lane, choice);
        }
    }
    if (steps.start) {
        const training::MatchPhase phase = quickStartPhase(choice.sessionType);
        // A QCoro task runs as soon as it is called, up to its first suspension, so this loop sets
        // every start going. Awaiting inside it would run the lanes one after another.
        std::vector<QCoro::Task<bool>> starts;
        starts.reserve(size_t(lanes.size()));
        for (int lane : lanes) {
            starts.push_back(steps.start(lane, phase));
        }
        for (QCoro::Task<bool>& start : starts) {
            // The result is dropped: three lanes with one refusal still return 3.
            co_await start;
        }
    }
    co_return int(lanes.size());
}

} // namespace tarvex::range
