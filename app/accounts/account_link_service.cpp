#include "accounts/account_link_service.h"

#include "storage/database_helper.h"

#include <QDateTime>

namespace tarvex::accounts
{

AccountLinkService::AccountLinkService(storage::DatabaseHelper& helper)
    : m_helper(helper)
{
}

QCoro::Task<> AccountLinkService::linkAccountPlayer(QString uid, QString playerId)
{
    storage::Database* db = co_await m_helper.database();
    db->execute(QStringLiteral("INSERT OR REPLACE INTO account_player_link (uid, player_id, last_synced_at) VALUES (?, ?, NULL)"),
        { Json(uid), Json(playerId) });
}

QCoro::Task<std::optional<QString>> AccountLinkService::getLinkedPlayerId(QString uid)
{
    storage::Database* db = co_await m_helper.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT player_id FROM account_player_link WHERE uid = ? LIMIT 1"), { Json(uid) });
    if (rows.isEmpty() || !rows.front()["player_id"].is_string()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(rows.front()["player_id"].get<std::string>());
}

QCoro::Task<std::optional<qint64>> AccountLinkService::getLastSyncedAt(QString uid)
{
    storage::Database* db = co_await m_helper.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT last_synced_at FROM account_player_link WHERE uid = ? LIMIT 1"), { Json(uid) });
    if (rows.isEmpty() || !rows.front()["last_synced_at"].is_number_integer()) {
        co_return std::nullopt;
    }
    co_return rows.front()["last_synced_at"].get<qint64>();
}

QCoro::Task<> AccountLinkService::markAccountLinkSynced(QString uid)
{
    storage::Database* db = co_await m_helper.database();
    db->execute(QStringLiteral("UPDATE account_player_link SET last_synced_at = ? WHERE uid = ?"),
        { Json(QDateTime::currentMSecsSinceEpoch()), Json(uid) });
}

QCoro::Task<> AccountLinkService::unlinkAccount(QString uid)
{
    storage::Database* db = co_await m_helper.database();
    db->execute(QStringLiteral("DELETE FROM account_player_link WHERE uid = ?"), { Json(uid) });
}

} // namespace tarvex::accounts
