#pragma once

#include "modes/historical/favorite_opponent_set.h"
#include "modes/historical/favorite_opponent_store.h"
#include "modes/historical/historical_queries.h"

#include <QCoroTask>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tarvex::historical
{

// What the two lobbies that race one historical athlete need beside the data: where the
// favourites live, the draws, and the two reads a test holds back to finish them out of order.
struct OpponentLobbyInputs {
    // None keeps no favourites: the sets stay empty and a star changes nothing.
    std::shared_ptr<FavoriteOpponentStore> favorites;
    RandomIndex random = unseededRandomIndex();
    // The shadow list of a group and level; the data's own file read when unset.
    std::function<QCoro::Task<QList<HistoricalAthleteEntry>>(QString group, QString level)> shadowOpponents;
    // The favourite names of a scope; the store's read when unset.
    std::function<QCoro::Task<QList<QString>>(QString playerId, QString group, QString level)> favoriteNames;
};

// A record's map form as the preset's options carry it.
QVariantMap lobbyOptionMap(const Json& map);

// The names starred in a scope, through the inputs' read or their store; empty without either.
// A failed read reaches the caller.
QCoro::Task<QSet<QString>> readLobbyFavorites(OpponentLobbyInputs inputs, FavoriteScope scope);
// Stores or deletes the favourite; false when there is no store or the write failed.
QCoro::Task<bool> writeLobbyFavorite(
    std::shared_ptr<FavoriteOpponentStore> store, FavoriteScope scope, QString name, bool add);

} // namespace tarvex::historical
