/*
 * Turns a record's JSON into the options map a lobby hands on, and reads and writes the favourite
 * names of one player, event group and level. A read prefers the inputs' function over the store
 * and lets its exception out; a write catches a standard exception, logs it and answers false.
 */
#include "modes/ui/historical/lobbies/opponent_lobby_inputs.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarvex::historical
{

QVariantMap lobbyOptionMap(const Json& map)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(map.dump())).object().toVariantMap();
}

QCoro::Task<QSet<QString>> readLobbyFavorites(OpponentLobbyInputs inputs, FavoriteScope scope)
{
    QList<QString> names;
    if (inputs.favoriteNames) {
        names = co_await inputs.favoriteNames(scope.playerId, scope.eventGroup, scope.level);
    } else if (inputs.favorites) {
        names = co_await inputs.favorites->getFavoriteOpponents(scope.playerId, scope.eventGroup, scope.level);
    }
    co_return QSet<QString>(names.cbegin(), names.cend());
}

// The shared pointer is taken by value, so the coroutine's frame keeps the store alive until the
// write ends.
QCoro::Task<bool> writeLobbyFavorite(
    std::shared_ptr<FavoriteOpponentStore> store, FavoriteScope scope, QString name, bool add)
{
    if (!store) {
        co_return false;
    }
    try {
        if (add) {
            co_await store->addFavoriteOpponent(scope.playerId, name, scope.eventGroup, scope.level);
        } else {
            co_await store->removeFavoriteOpponent(scope.playerId, name, scope.eventGroup, scope.level);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[AcademyLobby] favourite write failed: ") + errorText(error));
        co_return false;
    }
    co_return true;
}

} // namespace tarvex::historical
