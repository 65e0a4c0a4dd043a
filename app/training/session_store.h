#pragma once

#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/retry_wait.h"
#include "training/session.h"
#include "training/session_rows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <type_traits>

namespace tarvex::training
{

// The write side of the training records on the shared database: named transactions, the one
// critical session save every stored session goes through, and the database-level delete. One per
// database helper, living as long as it.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    explicit SessionStore(storage::DatabaseHelper& helper, QObject* parent = nullptr);

    storage::DatabaseHelper& helper() const { return m_helper; }

    // Replaces the pauses between save attempts (tests).
    void setRetryWait(RetryWait wait);

    // Runs action(database) in one exclusive transaction, listed in activeTransactions() under
    // name + "-" + start milliseconds while it runs. The action is synchronous, so nothing else
    // touches the connection in between. Its result is passed on; its error after the rollback.
    template <typename Action>
    QCoro::Task<std::invoke_result_t<Action&, storage::Database&>> runTransaction(
        QString name, Action action);

    QStringList activeTransactions() const { return m_activeTransactions; }

    // Writes the session row, all its series and all its shots in one exclusive transaction,
    // replacing whatever series and shots the session had. Three attempts with pauses of 100 and
    // 400 ms; after the third failure the session schema is repaired and DatabaseException
    // "CRITICAL: Failed to save session after 3 attempts" is raised, with the last error as details.
    //
    // A session saved again (the solo screen saves after every shot) has only what changed since its
    // last save written: new shots, the series rows that changed, the session row. The rows left are
    // those a full rewrite leaves, shot row ids aside; anything else that wrote to the series and
    // shot tables in between, and a failed attempt, make the next save a full rewrite.
    QCoro::Task<> saveSessionCritical(Session session);
    // Off: every save rewrites all series and shots (the reference the tests compare with).
    void setWritesOnlyChanges(bool on);

    // Deletes the session; its series, shots, metadata and notes go by the cascades. Raises on failure.
    QCoro::Task<> deleteSession(QString sessionId);

    // The player's best and average from the completed sessions, on the given connection (which may
    // be inside a transaction). Errors pass to the caller.
    static void recomputePlayerBestAndAverage(storage::Database& db, const QString& playerId);
    QCoro::Task<> recomputePlayerBestAndAverage(QString playerId);

    // Creates `sighting_shots` when the database has none. Errors pass to the caller.
    static void ensureSightingShotsTable(storage::Database& db);

private:
    QString beginTransaction(const QString& name);
    void endTransaction(const QString& id, const QString* error);

    QCoro::Task<bool> playerExists(QString playerId);
    // What the last successful save of a session wrote, and the state of the tables right after it.
    struct SavedRows {
        QString sessionId;
        SessionRows rows;
        std::uint64_t tableChanges = 0;
        std::int64_t dataVersion = 0;
    };

    SessionRows writeSession(storage::Database& db, const Session& session, const SavedRows* previous);
    SessionRows saveSeriesAndShotsRobust(
        storage::Database& db, const Session& session, const SavedRows* previous);
    // The saved rows of the session when nothing has touched its tables since.
    const SavedRows* unchangedSince(storage::Database& db, const QString& sessionId) const;
    void rememberSaved(storage::Database& db, const QString& sessionId, SessionRows rows);
    void forgetSaved(const QString& sessionId);

    storage::DatabaseHelper& m_helper;
    RetryWait m_wait;
    QStringList m_activeTransactions;
    bool m_writesOnlyChanges = true;
    // The most recently saved sessions, newest first; a few, since one screen saves at a time.
    std::vector<SavedRows> m_saved;
};

template <typename Action>
QCoro::Task<std::invoke_result_t<Action&, storage::Database&>> SessionStore::runTransaction(
    QString name, Action action)
{
    using Result = std::invoke_result_t<Action&, storage::Database&>;
    QPointer<SessionStore> self(this);
    storage::Database* db = co_await m_helper.database();
    if (!self) {
        throw std::runtime_error("session store went away");
    }
    const QString id = beginTransaction(name);
    try {
        if constexpr (std::is_void_v<Result>) {
            db->transaction(
                [&action](storage::Database& tx) { action(tx); }, storage::TransactionBehavior::Exclusive);
            endTransaction(id, nullptr);
            co_return;
        } else {
            Result result = db->transaction([&action](storage::Database& tx) { return action(tx); },
                storage::TransactionBehavior::Exclusive);
            endTransaction(id, nullptr);
            co_return result;
        }
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        endTransaction(id, &error);
        throw;
    }
}

} // namespace tarvex::training
