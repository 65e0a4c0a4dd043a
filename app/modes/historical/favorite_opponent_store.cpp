/*
 * Reads, adds and removes rows of one table through the database that the helper hands over. Each
 * method waits for that database first, then runs one statement with the player, event group and
 * level of the scope. The event group is kept in the event_type column and the level in
 * difficulty_level. No names are held in memory, so each read goes to the table.
 */
#include "modes/historical/favorite_opponent_store.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/time_text.h"

namespace tarvex::historical
{

FavoriteOpponentStore::FavoriteOpponentStore(storage::DatabaseHelper& helper)
    : m_helper(helper)
{
}

QCoro::Task<QList<QString>> FavoriteOpponentStore::getFavoriteOpponents(
    QString playerId, QString eventGroup, QString level)
{
    storage::Database* db = co_await m_helper.database();
    const QList<Json> rows
        = db->rawQuery(QStringLiteral("SELECT opponent_name FROM favorite_opponents "
                                      "WHERE player_id = ? AND event_type = ? AND difficulty_level = ?"),
            { Json(playerId), Json(eventGroup), Json(level) });
    QList<QString> names;
    names.reserve(rows.size());
    for (const Json& row : rows) {
        // A null or non-text name makes get throw, so the whole read fails rather than skipping
        // the row.
        names.append(QString::fromStdString(row.at("opponent_name").get<std::string>()));
    }
    co_return names;
}

QCoro::Task<> FavoriteOpponentStore::addFavoriteOpponent(
    QString playerId, QString opponentName, QString eventGroup, QString level)
{
    storage::Database* db = co_await m_helper.database();
    Json row = Json::object();
    row["player_id"] = playerId;
    row["opponent_name"] = opponentName;
    row["event_type"] = eventGroup;
    row["difficulty_level"] = level;
    row["added_at"] = storage::localIsoNow();
    db->insert(QString::fromLatin1(table), row, storage::ConflictAction::Ignore);
}

QCoro::Task<> FavoriteOpponentStore::removeFavoriteOpponent(
    QString playerId, QString opponentName, QString eventGroup, QString level)
{
    storage::Database* db = co_await m_helper.database();
    // The values follow the order of the question marks; swapping two would match other rows.
    db->remove(QString::fromLatin1(table),
        QStringLiteral("player_id = ? AND opponent_name = ? AND event_type = ? AND difficulty_level = ?"),
        { Json(playerId), Json(opponentName), Json(eventGroup), Json(level) });
}

} // namespace tarvex::historical
