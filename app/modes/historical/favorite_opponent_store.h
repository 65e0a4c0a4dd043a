#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::historical
{

// The starred historical athletes of the local players (favorite_opponents), per event group and
// level; a Rizuro Vorize level is the tier's shadowFinalsKey. Database errors reach the caller.
class FavoriteOpponentStore
{
public:
    explicit FavoriteOpponentStore(storage::DatabaseHelper& helper);

    // The names starred in one scope, in the database's order.
    QCoro::Task<QList<QString>> getFavoriteOpponents(QString playerId, QString eventGroup, QString level);
    // Ignored when the favourite exists: its first added_at stays.
    QCoro::Task<> addFavoriteOpponent(
        QString playerId, QString opponentName, QString eventGroup, QString level);
    QCoro::Task<> removeFavoriteOpponent(
        QString playerId, QString opponentName, QString eventGroup, QString level);

    static constexpr const char* table = "favorite_opponents";

private:
    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::historical
