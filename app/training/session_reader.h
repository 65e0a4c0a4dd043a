#pragma once

#include "storage/database.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::training
{

class SessionStore;

// The read side of the training records: sessions with their series and shots, built to survive
// old or damaged databases. Nothing here raises (except ensureSightingShotsTable) and nothing is
// cached; a failed read gives an empty list or no session, with a log line.
//
// Three shot readers differ in how a bad row spreads (see ShotRowVariant): the tolerant reads
// (getSeriesForSession and everything built on it) leave out the row, getSessionsByMatchType leaves
// out the whole session, and the strict reads leave the session without series.
class SessionReader : public QObject
{
    Q_OBJECT

public:
    explicit SessionReader(SessionStore& store, QObject* parent = nullptr);

    SessionStore& store() const { return m_store; }

    // Newest first. Any unreadable session empties the whole list.
    QCoro::Task<QList<Session>> getSessionsForPlayer(QString playerId);
    // The player's last `limit` completed sessions with their series and shots, oldest first: one
    // bounded read, whatever the length of the history. Raises when the read fails.
    QCoro::Task<QList<Session>> getRecentCompletedSessions(QString playerId, int limit);
    QCoro::Task<std::optional<Session>> getSessionById(QString sessionId);
    // Nothing when the session does not exist or cannot be read.
    QCoro::Task<std::optional<Session>> recoverSession(QString sessionId);
    QCoro::Task<std::optional<Session>> getSessionStrict(QString sessionId);
    QCoro::Task<QList<Series>> getSeriesForSessionStrict(QString sessionId);
    // Newest first, read in one exclusive transaction named "load_sessions_" + player id.
    QCoro::Task<QList<Session>> getSessionsByMatchType(QString playerId, MatchMode mode);
    // getSessionsByMatchType; when that finds nothing, the orphan-session recovery runs once and the
    // query is asked again. Never fails.
    QCoro::Task<QList<Session>> scanSessionsForRecovery(QString playerId, MatchMode mode);
    // In series order; what could be read. Never fails.
    QCoro::Task<QList<Series>> getSeriesForSession(QString sessionId);
    QCoro::Task<> ensureSightingShotsTable();

    // The same reads on a connection the caller holds.
    static QList<Series> readSeries(storage::Database& db, const QString& sessionId);
    // Raises on any unreadable row.
    static QList<Series> readSeriesStrict(storage::Database& db, const QString& sessionId);
    // Nothing when there is no such row; raises when it cannot be read.
    static std::optional<Session> readSession(storage::Database& db, const QString& sessionId);
    // The sessions that match the condition, newest first and at most limit, each read as
    // recoverSession reads one; a session that cannot be read is logged as it does and left out.
    static QList<Session> recoverSessionsWhere(
        storage::Database& db, const QString& where, const QList<Json>& args, int limit);

private:
    SessionStore& m_store;
};

} // namespace tarvex::training
