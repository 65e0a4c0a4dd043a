#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "modes/range_simulation/sim_tick_source.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarvex::storage
{
class DatabaseHelper;
}
namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::simulation
{

class SimulationClock;

// One training-session row per real shooter of a run, tied together by the run's group id, each
// holding the run's snapshot: refreshed every 30 s and at every exit, so a run cut by a crash can
// be listed and resumed.
class AcademyPersistenceService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSnapshotPeriodMs = 30000;
    // A real lane's match totals (integer, decimal) as its shots gave them; none for an unknown lane.
    using LaneTotals = std::function<std::optional<std::pair<int, double>>(int lane)>;

    AcademyPersistenceService(SimulationLineup lineup, std::optional<SimResumeContext> resume,
        SimulationClock& clock, storage::DatabaseHelper& database, training::SessionRepository& sessions,
        SimTickSource& ticks, QObject* parent = nullptr);
    ~AcademyPersistenceService() override;

    Json buildSimStateJson(const std::optional<QString>& status = std::nullopt) const;
    QCoro::Task<> startPersistence();
    // Rows updated; 0 unless started and not disposed.
    QCoro::Task<int> snapshotSimState(std::optional<QString> status = std::nullopt);
    // The last snapshot with the status; the shooters' sessions complete with their lanes' totals.
    QCoro::Task<> finishPersistence(QString status);
    void setLaneTotals(LaneTotals totals) { m_laneTotals = std::move(totals); }
    // No snapshot lands after this; the lanes' sessions are let go.
    void dispose();
    // The stored shots of the lanes' rows go, their totals back to 0, in one transaction, so a
    // resume or a review does not bring back what the operator cleared. Rows cleared.
    QCoro::Task<int> clearStoredShots(QList<int> lanes);
    // The row of the lane's shooter; empty when the lane has none.
    QString sessionIdForLane(int lane) const;

    const QString& groupId() const { return m_groupId; }
    const QList<QPair<QString, QString>>& playerSessions() const { return m_playerSessions; }
    const QList<int>& registeredLanes() const { return m_registeredLanes; }
    bool isStarted() const { return m_started; }
    bool isDisposed() const { return m_disposed; }

private:
    QCoro::Task<bool> refreshSimRow(QString sessionId, QString stateText);
    void completeLaneSessions();

    SimulationLineup m_lineup;
    std::optional<SimResumeContext> m_resume;
    SimulationClock& m_clock;
    QPointer<storage::DatabaseHelper> m_database;
    QPointer<training::SessionRepository> m_sessions;
    std::unique_ptr<SimTimer> m_timer;
    LaneTotals m_laneTotals;
    QString m_groupId;
    QList<QPair<QString, QString>> m_playerSessions;
    QList<int> m_registeredLanes;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace tarvex::simulation
