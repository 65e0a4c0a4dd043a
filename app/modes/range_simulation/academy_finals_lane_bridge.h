#pragma once

#include "modes/range_simulation/finals_ghost_replayer.h"
#include "modes/range_simulation/records/tx_finals_lineup.h"
#include "modes/range_simulation/tx_finals_standings.h"
#include "range/controller/lane_manager.h"
#include "range/controller/virtual_lane_feed.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

namespace tarvex::range
{
class ControllerService;
}

namespace tarvex::simulation
{

// Seats a range final on the range's lanes: the real shooters on their lanes (start ranks 8, 7, 6)
// and the best historical finalists as ghost lanes after the highest real lane. Real shots reach the
// standings through the lane manager's shot tap, chained after the tap that was there before.
class AcademyFinalsLaneBridge
{
public:
    using ShotSound = range::VirtualLaneFeed::ShotSound;
    // A shot counted in the standings (real or ghost).
    using ShotCallback = std::function<void(int lane)>;

    AcademyFinalsLaneBridge(range::LaneManager& lanes, TxFinalsLineup lineup, TxFinalsStandings& standings,
        range::ControllerService* controller, ShotCallback onShot = {}, ShotSound shotSound = {});
    ~AcademyFinalsLaneBridge();

    // The historical finalists that keep their seats: the best 8 − R by rank.
    static HistoricalField finalsGhostsFor(const TxFinalsLineup& lineup);
    static QString finalsGhostLaneId(const AcademyCatalogEvent& event, int rank, int lane);
    // The lanes the final would take whose lane runs a session now (nothing is changed).
    static QList<int> lanesInUse(const range::LaneManager& lanes, const TxFinalsLineup& lineup);
    void setGhostPin(QString pin) { m_ghostPin = std::move(pin); }
    // Why a real lane's match shot does not count, or nothing when it counts: such a shot is stored
    // marked as not counted and never reaches the lane or the standings.
    using CountReason = std::function<std::optional<QString>(int lane)>;
    void setCountReason(CountReason reason) { m_countReason = std::move(reason); }

    // Once; throws std::runtime_error with the reason when a lane cannot be seated (the lanes seated
    // so far are released again).
    void seatFinalists();
    // Each real seat with a player and a target address linked to its lane as a decimal final; a
    // failure is logged and the next lane goes on.
    QCoro::Task<> connectFinalsRealLanes();
    // Every real lane's phase on the lane manager and over its target's relay.
    void setRealLanesPhase(training::MatchPhase phase);
    // Hands a ghost's window shot to its lane, then to the standings.
    void emitGhostShot(const FinalsGhostLane& ghost, const CompetitorShot& shot);
    // Releases the lanes and puts the previous shot tap back while the installed one is still ours.
    void teardown();

    std::vector<FinalsGhostLane> ghostLaneField() const;
    const QList<int>& realLanes() const { return m_realLanes; }
    const QList<int>& ghostLanes() const { return m_ghostLanes; }
    bool isSeated() const { return m_seated; }
    bool isStopped() const { return m_stopped; }
    const TxFinalsLineup& lineup() const { return m_lineup; }

private:
    struct ShotTap;
    void finalsShotHook(int lane, const training::Shot& shot, bool isSighting);

    range::LaneManager& m_lanes;
    TxFinalsLineup m_lineup;
    TxFinalsStandings& m_standings;
    QPointer<range::ControllerService> m_controller;
    ShotCallback m_onShot;
    CountReason m_countReason;
    range::VirtualLaneFeed m_feed;
    QString m_ghostPin;
    range::LaneManager::ShotCallback m_previousHook;
    std::shared_ptr<AcademyFinalsLaneBridge*> m_token;
    QList<int> m_realLanes;
    QList<int> m_ghostLanes;
    HistoricalField m_ghosts;
    bool m_seated = false;
    bool m_stopped = false;
};

} // namespace tarvex::simulation
