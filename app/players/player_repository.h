#pragma once

#include "players/player.h"
#include "players/player_event.h"
#include "storage/database_helper.h"
#include "training/session_player_access.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::players
{

// The one way the rest of the program reads and changes players (`players`, `player_events`,
// `account_player_link`). Every operation catches its own failures, logs them and answers nothing,
// false or an empty list; insertPlayerRow and linkAccountPlayer raise instead. Every change and
// every full reload publishes the fresh list through changed().
class PlayerRepository : public QObject, public training::SessionPlayerAccess
{
    Q_OBJECT

public:
    explicit PlayerRepository(storage::DatabaseHelper& helper, QObject* parent = nullptr);

    // The list of the last successful getRecentPlayers(); empty before the first.
    const QList<Player>& players() const { return m_players; }

    QCoro::Task<std::optional<Player>> getPlayerById(QString id);
    QCoro::Task<std::optional<Player>> getPlayerWithEvents(QString id);
    // Newest activity first; unreadable rows are left out.
    QCoro::Task<QList<Player>> getAllPlayers();
    // Newest activity first, with their events; publishes the list. One unreadable row empties it.
    QCoro::Task<QList<Player>> getRecentPlayers();
    // At most 5, active in the last 7 days.
    QCoro::Task<QList<Player>> getRecentlyActivePlayers();
    // Players who shoot at 10, 25 or 50 m.
    QCoro::Task<QList<Player>> getPlayersForRange(int metres);
    QCoro::Task<bool> playerExists(QString id);
    QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId);

    // The player as given, or nothing on failure.
    QCoro::Task<std::optional<Player>> createPlayer(Player player);
    // Writes a new row with zero totals (a row with the same id is updated in place, so what refers
    // to that player stays) and its event rows; answers the id. Raises on failure.
    QCoro::Task<QString> insertPlayerRow(Player player);
    // Rewrites every stored column from the record; false when no row has its id.
    QCoro::Task<bool> updatePlayer(Player player);
    QCoro::Task<bool> deletePlayer(QString id);
    // Links the account to the player, replacing its earlier link. Raises on failure.
    QCoro::Task<> linkAccountPlayer(QString uid, QString playerId);

    QCoro::Task<std::optional<int>> addCompletedSession(QString playerId) override;

Q_SIGNALS:
    void changed();

private:
    storage::DatabaseHelper& m_helper;
    QList<Player> m_players;
};

} // namespace tarvex::players
