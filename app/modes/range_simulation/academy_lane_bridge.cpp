/*
 * Puts a simulated match onto the lane manager: the lineup's players take their assigned lanes,
 * and the historical field is replayed on ghost lanes numbered above them. registerGhostLanes
 * creates the lane entries and the replayer, whose shots come back through emitGhostShot into the
 * feed. The two lane lists filled there decide which lanes later get phase changes, are marked
 * disconnected or are released, so those steps have no effect before registration. Real targets
 * are dialled separately in a coroutine that works on copies and static helpers. teardown runs
 * once, from a direct call or the destructor, and gives the lanes back.
 */
#include "modes/range_simulation/academy_lane_bridge.h"

#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

constexpr const char* kBridgeTag = "AcademyLaneBridge";

// Copies the link fields of a snapshot, taken before the lane was removed, into the lane's new
// entry. The port is set on the finished state, while the other fields go through LaneChanges.
void keepTargetLink(range::LaneManager& lanes, const range::LaneState& linked)
{
    lanes.updateLane(static_cast<int>(linked.lane), [&](const range::LaneState& state) {
        range::LaneChanges changes;
        changes.targetIp = linked.targetIp;
        changes.deviceInfo = linked.deviceInfo;
        changes.connected = linked.connected;
        changes.targetIdentified = linked.targetIdentified;
        changes.motorSettings = linked.motorSettings;
        changes.rssi = linked.rssi;
        range::LaneState next = state.with(changes);
        next.targetPort = linked.targetPort;
        return next;
    });
}

// Any phase other than match is sent as "sighting".
QString phaseWord(training::MatchPhase phase)
{
    return phase == training::MatchPhase::match ? QStringLiteral("match") : QStringLiteral("sighting");
}

} // namespace

// The feed reads the discipline from m_lineup, not from the parameter, which has already been
// moved from. m_lineup must therefore stay declared before m_feed, since members are initialised
// in declaration order.
AcademyLaneBridge::AcademyLaneBridge(range::LaneManager& lanes, SimulationLineup lineup,
    range::ControllerService* controller, SimTickSource& ticks, ShotSound shotSound)
    : m_lanes(lanes)
    , m_lineup(std::move(lineup))
    , m_controller(controller)
    , m_ticks(ticks)
    , m_feed(lanes, m_lineup.event.discipline, std::move(shotSound))
{
}

AcademyLaneBridge::~AcademyLaneBridge()
{
    teardown();
}

// Ghosts start one above the highest assigned lane, and a seat without a player still counts:
// assignments on lanes 2 and 5 give 6. With no assignments the ghosts start at lane 1.
int AcademyLaneBridge::firstGhostLane(const SimulationLineup& lineup)
{
    if (lineup.lanes.isEmpty()) {
        return 1;
    }
    int highest = 0;
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        highest = std::max(highest, assignment.lane);
    }
    return highest + 1;
}

training::EventType AcademyLaneBridge::eventTypeOf(const AcademyCatalogEvent& event)
{
    // Every event that is not rifle is treated as air pistol.
    return event.isRifle() ? training::EventType::airRifle10m : training::EventType::airPistol10m;
}

range::SessionType AcademyLaneBridge::sessionTypeOf(const AcademyCatalogEvent& event)
{
    return event.isFortyShot() ? range::SessionType::match40 : range::SessionType::match60;
}

players::Player AcademyLaneBridge::ghostPlayerFor(
    const AcademyCatalogEvent& event, const HistoricalCompetitor& competitor, int lane, const QString& pin)
{
    players::Player player;
    // The lane is part of the id, so two ghosts with the same rank in one event still differ: rank
    // 3 on lane 7 ends in "_3_7".
    player.id = QStringLiteral("ghost_%1_%2_%3").arg(event.id).arg(competitor.rank).arg(lane);
    player.name = competitor.name;
    player.age = 0;
    player.isAirPistol = event.discipline == QLatin1String("AP");
    player.isMale = event.isMen();
    player.pin = pin;
    return player;
}

QString AcademyLaneBridge::lanesInUseMessage(const QList<int>& busy)
{
    QStringList numbers;
    for (int lane : busy) {
        numbers.append(QString::number(lane));
    }
    // One busy lane reads "Lane 4 has a running session — end it before…", two read "Lanes 4, 6
    // have a running session — end them before…".
    return QStringLiteral("Lane%1 %2 %3 a running session — end %4 before starting the match.")
        .arg(busy.size() == 1 ? QString() : QStringLiteral("s"), numbers.join(QStringLiteral(", ")),
            busy.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"),
            busy.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

// Works out the lanes that registerGhostLanes would take, using the same numbering, so the two
// must change together. Players on lanes 1 and 2 with a field of three check lanes 1 to 5. A seat
// without a player is skipped because it is not registered either.
QList<int> AcademyLaneBridge::lanesInUse(const range::LaneManager& lanes, const SimulationLineup& lineup)
{
    QList<int> needed;
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        if (assignment.player) {
            needed.append(assignment.lane);
        }
    }
    const int first = firstGhostLane(lineup);
    for (qsizetype index = 0; index < lineup.field.size(); ++index) {
        needed.append(first + static_cast<int>(index));
    }
    return runningSessionLanes(lanes, needed);
}

QList<int> AcademyLaneBridge::runningSessionLanes(const range::LaneManager& lanes, const QList<int>& needed)
{
    QList<int> busy;
    for (int lane : needed) {
        const range::LaneState* state = lanes.lanePointer(lane);
        // A lane the manager does not know counts as free, and a lane listed twice is reported
        // once.
        if (state != nullptr && state->isSessionActive && !busy.contains(lane)) {
            busy.append(lane);
        }
    }
    std::sort(busy.begin(), busy.end());
    return busy;
}

void AcademyLaneBridge::registerGhostLanes()
{
    // Setup happens once; a second run would remove and recreate lanes that are already in play.
    if (m_setUpDone) {
        return;
    }
    const AcademyCatalogEvent& event = m_lineup.event;
    const training::EventType type = eventTypeOf(event);
    const range::SessionType session = sessionTypeOf(event);
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        // The fresh entry takes over the lane's target link: a seat that is not dialled again (a resumed
        // run's lane) still reaches its target and still takes its shots.
        std::optional<range::LaneState> linked;
        if (const range::LaneState* old = m_lanes.lanePointer(assignment.lane);
            old != nullptr && old->targetIp && !old->targetIp->isEmpty()) {
            // The state is copied by value because the entry behind the pointer is removed just
            // below.
            linked = *old;
        }
        if (m_lanes.hasLane(assignment.lane)) {
            m_lanes.removeLane(assignment.lane);
        }
        // Only a lane that was really registered joins m_realLanes, so phase changes and release
        // leave the others alone.
        if (m_lanes.registerVirtualLane(assignment.lane, type, session, *assignment.player, event.decimalScoring)) {
            if (linked) {
                keepTargetLink(m_lanes, *linked);
            }
            m_realLanes.append(assignment.lane);
        }
    }
    std::vector<GhostCursor> cursors;
    int lane = firstGhostLane(m_lineup);
    for (const HistoricalCompetitor& competitor : m_lineup.field) {
        if (m_lanes.hasLane(lane)) {
            m_lanes.removeLane(lane);
        }
        // The first refusal ends the loop. Ghosts registered before it stay and are replayed, and
        // setup still counts as done.
        if (!m_lanes.registerVirtualLane(
                lane, type, session, ghostPlayerFor(event, competitor, lane, m_ghostPin), event.decimalScoring)) {
            debugLog(kBridgeTag,
                QStringLiteral("Could not register virtual lane %1 for %2; aborting setup.").arg(lane).arg(competitor.name));
            break;
        }
        m_ghostLanes.append(lane);
        cursors.push_back(GhostCursor { lane, competitor, 0 });
        ++lane;
    }
    // The callback captures this bridge, so teardown replaces it with an empty one.
    if (m_controller) {
        // A ghost lane never takes a target's shot: it would be credited to the historical shooter.
        m_controller->shotIntake().setLaneRefusal([this](int lane) { return !m_stopped && m_ghostLanes.contains(lane); });
    }
    m_replayer = std::make_unique<GhostReplayer>(
        std::move(cursors), [this](const GhostCursor& cursor, const CompetitorShot& shot) { emitGhostShot(cursor, shot); },
        m_ticks);
    m_setUpDone = true;
}

// Applies to manually linked seats that this bridge registered and whose entry has no target
// address. It must run after registration, because m_realLanes is empty until then.
void AcademyLaneBridge::markUnlinkedLanesDisconnected()
{
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        const range::LaneState* state = m_lanes.lanePointer(assignment.lane);
        if (!assignment.player || !assignment.isManual() || !m_realLanes.contains(assignment.lane)
            || state == nullptr || (state->targetIp && !state->targetIp->isEmpty())) {
            continue;
        }
        m_lanes.setLaneConnected(assignment.lane, false);
        debugLog(kBridgeTag,
            QStringLiteral(
                "No target linked on lane %1; it stays disconnected until a target links under that number")
                .arg(assignment.lane));
    }
}

QCoro::Task<> AcademyLaneBridge::connectRealLane()
{
    co_await connectRealAssignments(m_lanes, m_controller.data(), m_lineup.lanes,
        { eventTypeOf(m_lineup.event), sessionTypeOf(m_lineup.event), m_lineup.event.decimalScoring, kBridgeTag,
            QStringLiteral("\u2192") });
}

// Dials the targets one after another, each attempt finishing before the next starts. A failure is
// logged and the loop goes on, so one silent target does not keep the others from connecting.
QCoro::Task<> AcademyLaneBridge::connectRealAssignments(range::LaneManager& laneManager,
    range::ControllerService* service, QList<RealLaneAssignment> assignments, RealLaneConnection how)
{
    // Everything is copied: the bridge may be gone when a connection returns.
    QPointer<range::ControllerService> controller = service;
    range::LaneManager* lanes = &laneManager;
    for (const RealLaneAssignment& assignment : assignments) {
        if (!assignment.player || assignment.isManual() || controller.isNull()) {
            continue;
        }
        const QString address = assignment.target.ip;
        try {
            const bool linked = co_await controller->links().registerTargetSocket(assignment.target, assignment.lane);
            // The controller can be destroyed while the coroutine is suspended, so it is checked
            // again before it is used.
            if (controller.isNull()) {
                co_return;
            }
            if (!linked) {
                // Thrown to reach the catch below, so a refused link and a failing call are logged
                // in the same way.
                throw std::runtime_error("target did not answer");
            }
            const players::Player player = *assignment.player;
            // The lane names its target by the link's key, so commands find the socket.
            const QString ip = assignment.target.key();
            lanes->updateLane(assignment.lane, [&](const range::LaneState& state) {
                range::LaneChanges changes;
                changes.shooter = std::make_shared<const players::Player>(player);
                changes.eventType = how.eventType;
                changes.sessionType = how.sessionType;
                changes.useDecimal = how.decimal;
                changes.connected = true;
                changes.isSessionActive = true;
                changes.targetIp = ip;
                // A start time already set is kept. Otherwise the current milliseconds are scaled
                // to microseconds: 1,500 ms becomes 1,500,000.
                changes.sessionStartedAt = state.sessionStartedAt.value_or(QDateTime::currentMSecsSinceEpoch() * 1000);
                return state.with(changes);
            });
            // Sent after the update because the command finds its target through the address just
            // stored on the lane.
            controller->laneCommands().sendSessionConfig(assignment.lane);
            debugLog(how.logTag, QStringLiteral("Connected %1 %2 lane %3").arg(address, how.arrow).arg(assignment.lane));
        } catch (const std::exception& error) {
            debugLog(how.logTag, QStringLiteral("connect failed for %1: %2").arg(address, QString::fromUtf8(error.what())));
        }
    }
}

// Registration comes first because it creates the replayer used on the next line; if it was done
// earlier, the call changes nothing.
void AcademyLaneBridge::startGhostReplay()
{
    registerGhostLanes();
    m_replayer->start();
}

void AcademyLaneBridge::setRealLanesPhase(training::MatchPhase phase)
{
    setLanesPhase(m_lanes, m_controller.data(), m_realLanes, phase);
}

void AcademyLaneBridge::setLanesPhase(range::LaneManager& lanes, range::ControllerService* controller,
    const QList<int>& realLanes, training::MatchPhase phase)
{
    for (int lane : realLanes) {
        // The lane's own phase changes even without a controller; only the relay message depends
        // on one.
        lanes.changeLanePhase(lane, phase);
        if (controller) {
            controller->laneCommands().sendRelayMessage(lane, range::buildPhaseChangeMessage(lane, phaseWord(phase)));
        }
    }
}

void AcademyLaneBridge::pauseReplay()
{
    if (m_replayer) {
        m_replayer->pause();
    }
}

void AcademyLaneBridge::resumeReplay()
{
    if (m_replayer) {
        m_replayer->resume();
    }
}

void AcademyLaneBridge::stopReplay()
{
    if (m_replayer) {
        m_replayer->stop();
    }
}

// A lane is linked when any of the controller's target keys maps to it. Without a controller the
// answer is false, so releaseLanes then removes the real lanes outright.
bool AcademyLaneBridge::targetLinkUp(range::ControllerService* controller, int lane)
{
    if (!controller) {
        return false;
    }
    const range::TargetLinks& links = controller->links();
    const QStringList keys = links.targetKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return links.laneForIp(key) == lane; });
}

void AcademyLaneBridge::teardown()
{
    if (m_stopped) {
        return;
    }
    // Set before anything is released, so emitGhostShot drops late shots and the lane refusal
    // stops applying. The timer is then cancelled before the lanes go, so no replayed shot arrives
    // for a removed lane.
    m_stopped = true;
    m_feed.dispose();
    if (m_controller) {
        m_controller->shotIntake().setLaneRefusal({});
    }
    if (m_replayer) {
        m_replayer->cancelTimer();
    }
    releaseLanes(m_lanes, m_controller.data(), m_ghostLanes, m_realLanes);
    m_ghostLanes.clear();
    m_realLanes.clear();
}

// Ghost lanes are removed. A real lane whose target is still linked only has its configuration
// cleared, so its entry stays; without a link it is removed too.
void AcademyLaneBridge::releaseLanes(range::LaneManager& lanes, range::ControllerService* controller,
    const QList<int>& ghostLanes, const QList<int>& realLanes)
{
    for (int lane : ghostLanes) {
        lanes.removeLane(lane);
    }
    for (int lane : realLanes) {
        if (targetLinkUp(controller, lane)) {
            lanes.clearLaneConfig(lane);
        } else {
            lanes.removeLane(lane);
        }
    }
}

void AcademyLaneBridge::emitGhostShot(const GhostCursor& cursor, const CompetitorShot& shot)
{
    if (m_stopped) {
        return;
    }
    m_feed.ghostShotHandler(cursor.lane, range::GhostShot { shot.n, shot.s, shot.i, shot.x, shot.y });
    // m_stopped is tested again because the bridge may have been torn down while the shot was
    // being handled.
    if (m_ghostShotShown && !m_stopped) {
        m_ghostShotShown(cursor.lane);
    }
}

} // namespace tarvex::simulation
