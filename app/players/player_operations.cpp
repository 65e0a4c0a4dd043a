/*
 * Chains repository calls into single operations, awaiting each call before the next starts. No
 * transaction is opened around a chain here, and errors pass to the caller and end it at that
 * step.
 */
#include "players/player_operations.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace tarvex::players
{

QCoro::Task<bool> deleteProfileWithSessions(
    PlayerRepository& players, training::SessionRepository& sessions, QString playerId)
{
    // The player goes last, so an error while deleting a session leaves the profile in place and
    // the operation can be repeated.
    for (const training::Session& session : co_await sessions.getSessionsForPlayer(playerId)) {
        co_await sessions.deleteSession(session.id);
    }
    co_return co_await players.deletePlayer(playerId);
}

QCoro::Task<> linkAccountToProfile(const AccountLinkWriter& writer, QString uid, QString playerId)
{
    if (writer) {
        co_await writer(std::move(uid), std::move(playerId));
    }
}

QCoro::Task<QString> createManagedProfile(PlayerRepository& players, QString name)
{
    Player player;
    player.name = name;
    player.age = 18;
    player.isAirPistol = true;
    player.isMale = true;
    // The upper bound is exclusive, and starting at 1000 avoids a leading zero that
    // QString::number would drop, so the text has four digits.
    player.pin = QString::number(QRandomGenerator::system()->bounded(1000, 10000));
    const std::optional<Player> created = co_await players.createPlayer(player);
    if (!created) {
        throw std::logic_error(
            (QStringLiteral("Failed to create managed profile \"") + name + QLatin1Char('"')).toStdString());
    }
    co_return created->id;
}

QCoro::Task<int> applyClubToProfiles(PlayerRepository& players, QString clubName, QStringList playerIds)
{
    int saved = 0;
    for (const QString& id : playerIds) {
        std::optional<Player> player = co_await players.getPlayerWithEvents(id);
        // Unknown ids and players already in the club are not counted: three ids, one unknown and
        // one already a member, give 1.
        if (!player || player->club == clubName) {
            continue;
        }
        player->club = clubName;
        co_await players.updatePlayer(*player);
        ++saved;
    }
    co_return saved;
}

} // namespace tarvex::players
