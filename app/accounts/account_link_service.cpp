/*
 * Stores in the local database which player an account is tied to, when that tie was last synced,
 * and which sessions were imported from the cloud. Every database access goes through helper(),
 * which turns a vanished helper into an exception before anything is touched. The import list
 * lives in its own table, created on demand.
 */
#include "accounts/account_link_service.h"

#include "storage/database_exception.h"
#include "storage/database_helper.h"

#include <QDateTime>

namespace tarvex::accounts
{

AccountLinkService::AccountLinkService(storage::DatabaseHelper& helper)
    : m_helper(&helper)
{
}

storage::DatabaseHelper& AccountLinkService::helper() const
{
    // Tested on every call, because the QPointer clears itself whenever the helper is destroyed,
    // which can happen between two calls.
    if (m_helper.isNull()) {
        throw storage::DatabaseException(QStringLiteral("the database is closed"));
    }
    return *m_helper;
}

QCoro::Task<> AccountLinkService::linkAccountPlayer(QString uid, QString playerId)
{
    storage::Database* db = co_await helper().database();
    // Linking again starts the sync history over: getLastSyncedAt gives no value until
    // markAccountLinkSynced has run.
    db->execute(QStringLiteral("INSERT OR REPLACE INTO account_player_link (uid, player_id, last_synced_at) "
                               "VALUES (?, ?, NULL)"),
        { Json(uid), Json(playerId) });
}

QCoro::Task<std::optional<QString>> AccountLinkService::getLinkedPlayerId(QString uid)
{
    storage::Database* db = co_await helper().database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT player_id FROM account_player_link WHERE uid = ? LIMIT 1"), { Json(uid) });
    if (rows.isEmpty() || !rows.front()["player_id"].is_string()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(rows.front()["player_id"].get<std::string>());
}

QCoro::Task<std::optional<qint64>> AccountLinkService::getLastSyncedAt(QString uid)
{
    storage::Database* db = co_await helper().database();
    const QList<Json> rows
        = db->rawQuery(QStringLiteral("SELECT last_synced_at FROM account_player_link WHERE uid = ? LIMIT 1"),
            { Json(uid) });
    // A link that was never synced holds NULL, which is not an integer, so it yields no value and
    // cannot be mistaken for time 0.
    if (rows.isEmpty() || !rows.front()["last_synced_at"].is_number_integer()) {
        co_return std::nullopt;
    }
    co_return rows.front()["last_synced_at"].get<qint64>();
}

QCoro::Task<> AccountLinkService::markAccountLinkSynced(QString uid)
{
    storage::Database* db = co_await helper().database();
    // The time is in milliseconds since the epoch. An UPDATE for a uid without a link changes no
    // row, so this cannot create a tie.
    db->execute(QStringLiteral("UPDATE account_player_link SET last_synced_at = ? WHERE uid = ?"),
        { Json(QDateTime::currentMSecsSinceEpoch()), Json(uid) });
}

QCoro::Task<> AccountLinkService::unlinkAccount(QString uid)
{
    storage::Database* db = co_await helper().database();
    // Only the tie goes. The imported session ids stay, so they are still known if the same
    // account is linked again.
    db->execute(QStringLiteral("DELETE FROM account_player_link WHERE uid = ?"), { Json(uid) });
}

namespace
{

// Called ahead of each use, so reading may come before any writing on a fresh database. The paired
// primary key is what lets INSERT OR IGNORE drop an id already recorded for the account.
void ensureImportedTable(storage::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS account_imported_sessions (uid TEXT NOT NULL, "
                              "session_id TEXT NOT NULL, PRIMARY KEY (uid, session_id))"));
}

} // namespace

QCoro::Task<> AccountLinkService::rememberImportedSessions(QString uid, QStringList sessionIds)
{
    // Returns before the database is asked for, so an empty list succeeds even after the helper is
    // gone.
    if (sessionIds.isEmpty()) {
        co_return;
    }
    storage::Database* db = co_await helper().database();
    ensureImportedTable(*db);
    // One transaction spans the list, which spares SQLite a separate commit for each id.
    db->transaction([&](storage::Database&) {
        for (const QString& id : std::as_const(sessionIds)) {
            db->execute(
                QStringLiteral(
                    "INSERT OR IGNORE INTO account_imported_sessions (uid, session_id) VALUES (?, ?)"),
                { Json(uid), Json(id) });
        }
    });
}

QCoro::Task<QSet<QString>> AccountLinkService::importedSessionIds(QString uid)
{
    storage::Database* db = co_await helper().database();
    ensureImportedTable(*db);
    QSet<QString> ids;
    for (const Json& row :
        db->rawQuery(QStringLiteral("SELECT session_id FROM account_imported_sessions WHERE uid = ?"),
            { Json(uid) })) {
        ids.insert(jsonString(row, "session_id"));
    }
    co_return ids;
}

} // namespace tarvex::accounts
