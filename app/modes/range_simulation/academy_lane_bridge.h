#pragma once

#include "modes/range_simulation/ghost_replayer.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "range/controller/controller_enums.h"
#include "range/controller/virtual_lane_feed.h"
#include "training/event_type.h"
#include "training/session_enums.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::simulation
{

// Puts a simulation on the range's lanes: the real shooters on their lanes and one ghost lane per
// historical competitor from the first free number on, replayed through the range's shot road so
// that the grid, the scoreboard, the lane displays and the TVs treat ghosts like any lane.
class AcademyLaneBridge
{
public:
    using ShotSound = range::VirtualLaneFeed::ShotSound;

    AcademyLaneBridge(range::LaneManager& lanes, SimulationLineup lineup, range::ControllerService* controller,
        SimTickSource& ticks, ShotSound shotSound = {});
    ~AcademyLaneBridge();
    // Told the lane of every ghost shot once the lane holds it.
    void setGhostShotShown(std::function<void(int lane)> shown) { m_ghostShotShown = std::move(shown); }

    // 1 without real assignments, else the highest real lane number plus 1.
    static int firstGhostLane(const SimulationLineup& lineup);
    static training::EventType eventTypeOf(const AcademyCatalogEvent& event);
    static range::SessionType sessionTypeOf(const AcademyCatalogEvent& event);
    // The ghost's player record; its PIN is the range's default shooter PIN setting.
    static players::Player ghostPlayerFor(
        const AcademyCatalogEvent& event, const HistoricalCompetitor& competitor, int lane, const QString& pin);

    // The numbers the run would take whose lane runs a session now (nothing is changed).
    QList<int> lanesInUse() const { return lanesInUse(m_lanes, m_lineup); }
    static QList<int> lanesInUse(const range::LaneManager& lanes, const SimulationLineup& lineup);
    // Of the needed numbers, those whose lane runs a session now, ascending.
    static QList<int> runningSessionLanes(const range::LaneManager& lanes, const QList<int>& needed);
    // Ghost lanes go; a real lane whose target link is still up stays as an idle lane of that target.
    static void releaseLanes(range::LaneManager& lanes, range::ControllerService* controller,
        const QList<int>& ghostLanes, const QList<int>& realLanes);
    // Why a start or resume is refused, naming the busy lanes.
    static QString lanesInUseMessage(const QList<int>& busy);
    void setGhostPin(QString pin) { m_ghostPin = std::move(pin); }

    void registerGhostLanes();
    // A seated lane without a target of its own and without a link on its number reads disconnected,
    // so the operator sees it has no target; a target linked under that number later takes it.
    void markUnlinkedLanesDisconnected();
    // Each real seat with a shooter and a target address: linked to its lane, configured, and its
    // session configuration sent; a failure is logged and the next lane goes on.
    QCoro::Task<> connectRealLane();
    // How real lanes are linked: the lane's event, session type and scoring, and the log's wording.
    struct RealLaneConnection {
        training::EventType eventType = training::EventType::airPistol10m;
        range::SessionType sessionType = range::SessionType::match60;
        bool decimal = false;
        const char* logTag = "AcademyLaneBridge";
        QString arrow;
    };
    static QCoro::Task<> connectRealAssignments(range::LaneManager& lanes, range::ControllerService* controller,
        QList<RealLaneAssignment> assignments, RealLaneConnection how);
    void startGhostReplay();
    void setRealLanesPhase(training::MatchPhase phase);
    static void setLanesPhase(range::LaneManager& lanes, range::ControllerService* controller,
        const QList<int>& realLanes, training::MatchPhase phase);
    void pauseReplay();
    void resumeReplay();
    void stopReplay();
    // Removes the ghost and manual lanes; a real lane whose target link is up stays as an idle lane of
    // that target. A shot due after this is dropped.
    void teardown();

    bool isGhostLane(int lane) const { return m_ghostLanes.contains(lane); }
    int ghostsOnSeries() const { return m_replayer ? m_replayer->ghostsOnSeries() : 0; }
    const QList<int>& ghostLanes() const { return m_ghostLanes; }
    const QList<int>& realLanes() const { return m_realLanes; }
    GhostReplayer* replayer() const { return m_replayer.get(); }
    const SimulationLineup& lineup() const { return m_lineup; }
    bool isStopped() const { return m_stopped; }

private:
    void emitGhostShot(const GhostCursor& cursor, const CompetitorShot& shot);
    static bool targetLinkUp(range::ControllerService* controller, int lane);

    range::LaneManager& m_lanes;
    SimulationLineup m_lineup;
    std::function<void(int lane)> m_ghostShotShown;
    QPointer<range::ControllerService> m_controller;
    SimTickSource& m_ticks;
    range::VirtualLaneFeed m_feed;
    QString m_ghostPin;
    std::unique_ptr<GhostReplayer> m_replayer;
    QList<int> m_ghostLanes;
    QList<int> m_realLanes;
    bool m_setUpDone = false;
    bool m_stopped = false;
};

} // namespace tarvex::simulation
