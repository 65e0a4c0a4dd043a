#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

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

// One session row per real shooter of a range final, tied together by the final's run id, without a
// snapshot; the lanes are registered so their shots reach the rows through the range's shot road.
class TxFinalsPersistenceService : public QObject
{
    Q_OBJECT

public:
    TxFinalsPersistenceService(AcademyCatalogEvent event, QList<RealLaneAssignment> seats,
        storage::DatabaseHelper& database, training::SessionRepository& sessions, QObject* parent = nullptr);
    ~TxFinalsPersistenceService() override;

    // Runs once, never after disposal.
    QCoro::Task<> startTxFinalsPersistence();
    // The lanes' registries are let go.
    void dispose();
    // The rows closed with `status` (RangeFinalRows::close), so that a final that is left, completed
    // or cut short in its start leaves none in progress. Once only; the ids are taken at the call,
    // so it may come right before disposal and the work goes on after the service is gone.
    QCoro::Task<> closeRows(QString status);
    QString sessionIdForLane(int lane) const;
    // The lane's last stored match shot removed (a reshoot) or given the jury's score with its
    // position kept; false when the lane has no row or no stored shot.
    QCoro::Task<bool> voidLastStoredShot(int lane);
    QCoro::Task<bool> correctLastStoredShot(int lane, double score);

    const QString& groupId() const { return m_groupId; }
    const QList<QPair<QString, QString>>& playerSessions() const { return m_playerSessions; }
    const QList<int>& registeredLanes() const { return m_registeredLanes; }
    bool isStarted() const { return m_started; }
    bool isDisposed() const { return m_disposed; }

private:
    QCoro::Task<bool> changeLastStoredShot(int lane, QString sql, QList<Json> leading);
    static QCoro::Task<> closeRowsOf(QPointer<storage::DatabaseHelper> database, QStringList sessionIds, QString status);

    AcademyCatalogEvent m_event;
    QList<RealLaneAssignment> m_seats;
    QPointer<storage::DatabaseHelper> m_database;
    QPointer<training::SessionRepository> m_sessions;
    QString m_groupId;
    QList<QPair<QString, QString>> m_playerSessions;
    QList<int> m_registeredLanes;
    bool m_started = false;
    bool m_disposed = false;
    bool m_rowsClosed = false;
};

} // namespace tarvex::simulation
