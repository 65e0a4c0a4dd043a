#include "players/account_sync_mapper.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_transfer_service.h"
#include "training/session_reader.h"

#include <QDateTime>

namespace tarvex::players
{

AccountSyncMapper::AccountSyncMapper(PlayerRepository& players, storage::DatabaseHelper& helper)
    : m_players(players)
    , m_helper(helper)
{
}

QCoro::Task<AccountBundle> AccountSyncMapper::buildAccountBundle(QString playerId)
{
    AccountBundle bundle;
    const std::optional<Player> player = co_await m_players.getPlayerWithEvents(playerId);
    if (!player) {
        co_return bundle;
    }
    QList<Json> maps;
    try {
        storage::Database* db = co_await m_helper.database();
        for (const training::Session& session : training::SessionReader::recoverSessionsWhere(
                 *db, QStringLiteral("playerId = ?"), { playerId }, -1)) {
            maps.append(session.toTransferMap());
        }
    } catch (const std::exception& e) {
        debugLog("AccountSyncMapper", QStringLiteral("Error reading sessions: ") + errorText(e));
    }
    const Json file
        = buildPlayerTransferMap(*player, maps, std::nullopt, {}, QDateTime::currentDateTimeUtc());
    if (const Json* profile = jsonMember(file, "player")) {
        bundle.player = *profile;
        bundle.player.erase("pin");
    }
    for (const Json& session : file["sessions"]) {
        if (!session.is_object()) {
            continue;
        }
        Json copy = session;
        copy["localId"] = session.contains("id") && session["id"].is_string() ? session["id"] : Json("");
        copy["appSource"] = "competition";
        bundle.sessions.append(std::move(copy));
    }
    co_return bundle;
}

} // namespace tarvex::players
