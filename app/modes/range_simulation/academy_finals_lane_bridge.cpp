/*
 * Fills the eight seats of a final with virtual lanes, real shooters first and historical ghosts
 * after them, and carries their match shots into the standings. Real shots come in through a tap
 * on the lane manager, ghost shots through emitGhostShot, and both end in the same callback. While
 * seated, the bridge also holds a lane refusal and a count rule on the controller's shot intake.
 * Everything it installs refers to the bridge through a weak token, and teardown takes it out
 * again once.
 */
#include "modes/range_simulation/academy_finals_lane_bridge.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::simulation
{

// The tap the bridge installs; its token tells at teardown whether the installed tap is still ours.
struct AcademyFinalsLaneBridge::ShotTap {
    // The bridge holds the lasting share of this token, so after its destruction lock() gives null
    // and a tap still in place does nothing.
    std::weak_ptr<AcademyFinalsLaneBridge*> token;

    void operator()(int lane, const training::Shot& shot, bool isSighting) const
    {
        if (const std::shared_ptr<AcademyFinalsLaneBridge*> bridge = token.lock()) {
            (*bridge)->finalsShotHook(lane, shot, isSighting);
        }
    }
};

// The lineup parameter is moved from, so the feed takes its discipline from m_lineup, which is
// declared before it and therefore initialised first. Lanes and standings are held by reference
// and have to outlive the bridge.
AcademyFinalsLaneBridge::AcademyFinalsLaneBridge(range::LaneManager& lanes, TxFinalsLineup lineup,
    TxFinalsStandings& standings, range::ControllerService* controller, ShotCallback onShot,
    ShotSound shotSound)
    : m_lanes(lanes)
    , m_lineup(std::move(lineup))
    , m_standings(standings)
    , m_controller(controller)
    , m_onShot(std::move(onShot))
    , m_feed(lanes, m_lineup.event.discipline, std::move(shotSound))
    , m_token(std::make_shared<AcademyFinalsLaneBridge*>(this))
{
}

AcademyFinalsLaneBridge::~AcademyFinalsLaneBridge()
{
    teardown();
}

HistoricalField AcademyFinalsLaneBridge::finalsGhostsFor(const TxFinalsLineup& lineup)
{
    HistoricalField field = lineup.field;
    // A stable sort keeps finalists of equal rank in the order of the field, so repeated calls
    // choose the same ghosts. lanesInUse and seatFinalists both depend on that.
    std::stable_sort(field.begin(), field.end(),
        [](const HistoricalCompetitor& a, const HistoricalCompetitor& b) { return a.rank < b.rank; });
    // Two real lanes leave 8 - 2 = 6 ghosts. The lower bound matters with nine real lanes: 8 - 9 =
    // -1, which mid() would take as the whole field.
    const qsizetype keep = std::max<qsizetype>(0, 8 - lineup.realLanes.size());
    return field.mid(0, keep);
}

QString AcademyFinalsLaneBridge::finalsGhostLaneId(const AcademyCatalogEvent& event, int rank, int lane)
{
    // Event E1, rank 3 on lane 5 gives txfinals_ghost_E1_3_5.
    return QStringLiteral("txfinals_ghost_%1_%2_%3").arg(event.id).arg(rank).arg(lane);
}

namespace
{

// Ghosts sit in one block above the highest real lane, and gaps below are not filled: real lanes 2
// and 5 give 6, and no real lanes give 1.
int firstFinalsGhostLane(const TxFinalsLineup& lineup)
{
    int highest = 0;
    for (const RealLaneAssignment& assignment : lineup.realLanes) {
        highest = std::max(highest, assignment.lane);
    }
    return highest + 1;
}

} // namespace

QList<int> AcademyFinalsLaneBridge::lanesInUse(const range::LaneManager& lanes, const TxFinalsLineup& lineup)
{
    // Works out the same lane numbers as seatFinalists. With real lanes 2 and 5 and at least six
    // finalists, that is 2, 5 and 6 to 11.
    QList<int> needed;
    for (const RealLaneAssignment& assignment : lineup.realLanes) {
        needed.append(assignment.lane);
    }
    const int first = firstFinalsGhostLane(lineup);
    for (qsizetype j = 0; j < finalsGhostsFor(lineup).size(); ++j) {
        needed.append(first + static_cast<int>(j));
    }
    return AcademyLaneBridge::runningSessionLanes(lanes, needed);
}

// Registers the real lanes, then the ghosts, and installs the tap and the intake rules only when
// all eight seats stand. A failure leaves m_seated false, so seating can be tried again.
void AcademyFinalsLaneBridge::seatFinalists()
{
    if (m_seated || m_stopped) {
        return;
    }
    const AcademyCatalogEvent& event = m_lineup.event;
    const training::EventType type = AcademyLaneBridge::eventTypeOf(event);
    QList<TxFinalsSeat> seats;
    // Always throws, so the code after a call to it runs only when the check passed.
    const auto fail = [this](const QString& text) {
        AcademyLaneBridge::releaseLanes(m_lanes, m_controller.data(), m_ghostLanes, m_realLanes);
        m_ghostLanes.clear();
        m_realLanes.clear();
        throw std::runtime_error(text.toStdString());
    };
    int startRank = 8;
    for (const RealLaneAssignment& assignment : m_lineup.realLanes) {
        if (!assignment.player) {
            fail(QStringLiteral("TX Finals real lane %1 has no player assigned; cannot seat 8.")
                     .arg(assignment.lane));
        }
        // A second seat on a number already seated would silently replace the first shooter.
        const bool duplicate = m_realLanes.contains(assignment.lane);
        // A lane already on this number is removed together with what it was running; lanesInUse
        // tells beforehand which numbers have a session.
        if (!duplicate && m_lanes.hasLane(assignment.lane)) {
            m_lanes.removeLane(assignment.lane);
        }
        if (duplicate
            || !m_lanes.registerVirtualLane(
                assignment.lane, type, range::SessionType::finals, *assignment.player, true)) {
            fail(QStringLiteral("TX Finals could not register real lane %1 (invalid or already registered); "
                                "cannot seat 8.")
                     .arg(assignment.lane));
        }
        m_realLanes.append(assignment.lane);
        seats.append({ assignment.lane, SeatKind::real, assignment.player->name, QString(), startRank-- });
    }
    // m_ghosts and m_ghostLanes are filled in the same order, and ghostLaneField pairs them by
    // index.
    m_ghosts = finalsGhostsFor(m_lineup);
    int lane = firstFinalsGhostLane(m_lineup);
    for (const HistoricalCompetitor& competitor : m_ghosts) {
        if (m_lanes.hasLane(lane)) {
            m_lanes.removeLane(lane);
        }
        players::Player ghost = AcademyLaneBridge::ghostPlayerFor(event, competitor, lane, m_ghostPin);
        // Replaces the id that ghostPlayerFor gave with the final's own, which carries event, rank
        // and lane.
        ghost.id = finalsGhostLaneId(event, competitor.rank, lane);
        if (!m_lanes.registerVirtualLane(lane, type, range::SessionType::finals, ghost, true)) {
            fail(QStringLiteral(
                "TX Finals could not register ghost lane %1 for %2 (invalid or already registered); "
                "cannot seat 8.")
                     .arg(lane)
                     .arg(competitor.name));
        }
        m_ghostLanes.append(lane);
        seats.append({ lane, SeatKind::ghost, competitor.name, competitor.nation, competitor.rank });
        ++lane;
    }
    // Catches a short field as well as too many real lanes: two real shooters and five finalists
    // make 7 seats, nine real shooters make 9.
    if (seats.size() != 8) {
        fail(QStringLiteral("TX Finals bridge built %1 seats, expected 8").arg(seats.size()));
    }
    // Reached only with eight seats, so a failed seating leaves the standings as they were.
    m_standings.reset(seats);
    if (m_controller) {
        // A target's shot on a ghost lane's number would be credited to the historical finalist.
        m_controller->shotIntake().setLaneRefusal(
            [token = std::weak_ptr<AcademyFinalsLaneBridge*>(m_token)](int refused) {
                const std::shared_ptr<AcademyFinalsLaneBridge*> bridge = token.lock();
                return bridge && !(*bridge)->m_stopped && (*bridge)->m_ghostLanes.contains(refused);
            });
        // An empty answer means the shot counts. Sighting shots, lanes the final does not own and
        // a stopped bridge all get that answer, so the rule affects only match shots on the
        // final's real lanes.
        m_controller->shotIntake().setCountRule(
            [token = std::weak_ptr<AcademyFinalsLaneBridge*>(m_token)](
                int lane, const training::Shot&, bool isSighting) -> std::optional<QString> {
                const std::shared_ptr<AcademyFinalsLaneBridge*> bridge = token.lock();
                if (!bridge || isSighting) {
                    return std::nullopt;
                }
                const AcademyFinalsLaneBridge& self = **bridge;
                if (self.m_stopped || !self.m_realLanes.contains(lane) || !self.m_countReason) {
                    return std::nullopt;
                }
                return self.m_countReason(lane);
            });
    }
    // The earlier tap is saved before it is replaced, since finalsShotHook calls it and teardown
    // puts it back. The tap is a named type so that teardown can recognise it inside the
    // std::function.
    m_previousHook = m_lanes.onShot();
    m_lanes.setOnShot(ShotTap { m_token });
    m_seated = true;
}

QCoro::Task<> AcademyFinalsLaneBridge::connectFinalsRealLanes()
{
    if (m_stopped || !m_controller) {
        co_return;
    }
    co_await AcademyLaneBridge::connectRealAssignments(m_lanes, m_controller.data(), m_lineup.realLanes,
        { AcademyLaneBridge::eventTypeOf(m_lineup.event), range::SessionType::finals, true,
            "AcademyFinalsLaneBridge", QStringLiteral("->") });
}

void AcademyFinalsLaneBridge::setRealLanesPhase(training::MatchPhase phase)
{
    AcademyLaneBridge::setLanesPhase(m_lanes, m_controller.data(), m_realLanes, phase);
}

void AcademyFinalsLaneBridge::finalsShotHook(int lane, const training::Shot& shot, bool isSighting)
{
    // The earlier listener comes first and gets every shot, including sighting shots, shots on
    // other lanes and shots after the final has stopped.
    if (m_previousHook) {
        m_previousHook(lane, shot, isSighting);
    }
    // Ghost shots are counted in emitGhostShot, so the real-lane test also keeps one that comes
    // through the tap from being added twice.
    if (m_stopped || isSighting || !m_realLanes.contains(lane)) {
        return;
    }
    m_standings.addFinalsShot(lane, shot.decimalScore);
    if (m_onShot) {
        m_onShot(lane);
    }
}

void AcademyFinalsLaneBridge::emitGhostShot(const FinalsGhostLane& ghost, const CompetitorShot& shot)
{
    if (m_stopped || !m_ghostLanes.contains(ghost.lane)) {
        return;
    }
    // The lane gets the shot before the standings do, and the callback comes last, so whoever it
    // wakes finds both up to date.
    m_feed.ghostShotHandler(ghost.lane, range::GhostShot { shot.n, shot.s, shot.i, shot.x, shot.y });
    m_standings.addFinalsShot(ghost.lane, shot.s);
    if (m_onShot) {
        m_onShot(ghost.lane);
    }
}

std::vector<FinalsGhostLane> AcademyFinalsLaneBridge::ghostLaneField() const
{
    std::vector<FinalsGhostLane> ghosts;
    for (qsizetype j = 0; j < m_ghostLanes.size() && j < m_ghosts.size(); ++j) {
        ghosts.push_back({ m_ghostLanes.at(j), m_ghosts.at(j) });
    }
    return ghosts;
}

void AcademyFinalsLaneBridge::teardown()
{
    if (m_stopped) {
        return;
    }
    // Set before anything is released, so a shot or a second teardown arriving during the steps
    // below is turned away.
    m_stopped = true;
    m_feed.dispose();
    if (m_seated) {
        const range::LaneManager::ShotCallback& installed = m_lanes.onShot();
        // target() gives null when the installed function is of another type, and comparing tokens
        // tells another bridge's tap from this one. In both cases the newer hook stays in place.
        const ShotTap* tap = installed.target<ShotTap>();
        if (tap && tap->token.lock() == m_token) {
            m_lanes.setOnShot(m_previousHook);
        }
        if (m_controller) {
            m_controller->shotIntake().setLaneRefusal({});
            m_controller->shotIntake().setCountRule({});
        }
    }
    AcademyLaneBridge::releaseLanes(m_lanes, m_controller.data(), m_ghostLanes, m_realLanes);
    m_ghostLanes.clear();
    m_realLanes.clear();
    m_previousHook = {};
}

} // namespace tarvex::simulation
