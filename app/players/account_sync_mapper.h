#pragma once

#include "platform/json.h"
#include "players/player_repository.h"
#include "storage/database_helper.h"

#include <QList>

#include <QCoroTask>

namespace tarvex::players
{

// What one account push carries: the profile without its PIN and the session maps.
struct AccountBundle {
    Json player = Json::object();
    QList<Json> sessions;
};

// Turns local records into the maps the account sync sends. Here only its local read, which the
// transfer export uses for its session list.
class AccountSyncMapper
{
public:
    AccountSyncMapper(PlayerRepository& players, storage::DatabaseHelper& helper);

    // Empty for an unknown player. A session that cannot be read is left out with its log line.
    QCoro::Task<AccountBundle> buildAccountBundle(QString playerId);

private:
    PlayerRepository& m_players;
    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::players
