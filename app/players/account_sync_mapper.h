#pragma once

#include "platform/json.h"
#include "players/player_repository.h"
#include "storage/database_helper.h"
#include "training/session.h"

#include <QList>

#include <QCoroTask>

namespace tarvex::players
{

// What one account push carries: the profile without its PIN and the session maps.
struct AccountBundle {
    Json player = Json::object();
    QList<Json> sessions;
};

// A session map's key in the cloud: its localId, else its id, as text; empty for neither.
QString accountSessionKey(const Json& map);

// Turns local records into the maps the account sync sends, and cloud maps back into local
// sessions. The transfer export uses its local read for its session list.
class AccountSyncMapper
{
public:
    AccountSyncMapper(PlayerRepository& players, storage::DatabaseHelper& helper);

    // Empty for an unknown player. A session that cannot be read is left out with its log line.
    QCoro::Task<AccountBundle> buildAccountBundle(QString playerId);

    // The session record's map with its event, decimal total and series (shots and sighting shots).
    static Json sessionToCloudMap(const training::Session& session);
    // Stores the remote sessions this machine lacks (by localId, else id) with their totals and
    // no shots; ids already local are left out. The number stored; importedIds, when given,
    // receives their ids.
    QCoro::Task<int> importRemoteSessions(QString playerId, QList<Json> remoteMaps, QStringList* importedIds = nullptr);
    // A completed 60-shot session with one empty series "<id>-0" from a remote map.
    static training::Session sessionFromCloud(const QString& playerId, const QString& sessionId, const Json& map);
    // Removes the player from this machine; raises on failure.
    QCoro::Task<> deleteLocalPlayer(QString playerId);

private:
    PlayerRepository& m_players;
    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::players
