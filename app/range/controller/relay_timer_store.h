#pragma once

#include "range/controller/competition_context.h"
#include "training/session_enums.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

class LaneManager;

// One lane's timer as the running relay last saved it (relay_timer_state).
struct RelayTimerRow {
    int laneNumber = 0;
    QString relayId;
    training::MatchPhase phase = training::MatchPhase::match;
    qint64 phaseElapsedMs = 0;
    bool isPaused = false;
    std::optional<qint64> matchStartMs;
    std::optional<qint64> sighterStartMs;
    qint64 savedAt = 0;

    Json toMap() const;
    // A phase text that names no phase reads as match.
    static RelayTimerRow fromMap(const Json& map);
};

// The per-lane timer snapshot of the running relay, so that a controller that
// stopped mid-relay puts every lane's clock back where it was, with the time it
// was down counted as running time.
class RelayTimerStore : public QObject
{
    Q_OBJECT

public:
    // clockMs: epoch milliseconds of saves and restores; the wall clock when empty.
    RelayTimerStore(LaneManager& lanes, const CompetitionContext& competition,
        storage::DatabaseHelper* database, std::function<qint64()> clockMs = {}, QObject* parent = nullptr);

    // One row per relay lane with an active session; errors are logged and end the save.
    QCoro::Task<> saveRelayTimers();
    // Every row of the active relay onto its lane; errors are logged and end the restore. The rows
    // as restored: phaseElapsedMs includes the time the controller was down for a running lane.
    QCoro::Task<QList<RelayTimerRow>> restoreRelayTimers();
    // The rows of one relay; the others stay.
    QCoro::Task<> deleteRelayRows(QString relayId);
    QCoro::Task<QList<RelayTimerRow>> rowsForRelay(QString relayId);

private:
    bool relayActive() const;
    qint64 nowMs() const;

    LaneManager& m_lanes;
    const CompetitionContext& m_competition;
    QPointer<storage::DatabaseHelper> m_database;
    std::function<qint64()> m_clockMs;
};

} // namespace tarvex::range
