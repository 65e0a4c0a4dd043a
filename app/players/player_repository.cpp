#include "players/player_repository.h"

#include "platform/debug_log.h"
#include "players/player_event_table.h"
#include "players/player_pin.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "training/record_values.h"
#include "platform/error_text.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <algorithm>

namespace tarvex::players
{

namespace
{

using storage::Database;

constexpr char kPlayerRepositoryTag[] = "PlayerRepository";
const QString kPlayers = QStringLiteral("players");
const QString kById = QStringLiteral("id = ?");
const QString kByActivity = QStringLiteral("lastActive DESC");

void requireAlive(const QPointer<PlayerRepository>& self)
{
    if (!self) {
        throw std::runtime_error("player repository went away");
    }
}

QList<Player> attachEvents(Database& db, QList<Player> players)
{
    if (players.isEmpty()) {
        return players;
    }
    QStringList marks;
    QList<Json> ids;
    for (const Player& player : players) {
        marks.append(QStringLiteral("?"));
        ids.append(player.id);
    }
    QHash<QString, QList<PlayerEvent>> byPlayer;
    for (const Json& row : db.query(QStringLiteral("player_events"),
             QStringLiteral("playerId IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), ids,
             QLatin1String(kPlayerEventOrder))) {
        const PlayerEvent event = PlayerEvent::fromMap(row);
        byPlayer[event.playerId].append(event);
    }
    for (Player& player : players) {
        const auto it = byPlayer.constFind(player.id);
        if (it != byPlayer.cend()) {
            player.events = *it;
        }
    }
    return players;
}

} // namespace

PlayerRepository::PlayerRepository(storage::DatabaseHelper& helper, QObject* parent)
    : QObject(parent)
    , m_helper(helper)
{
}

QCoro::Task<std::optional<Player>> PlayerRepository::getPlayerById(QString id)
{
    try {
        Database* db = co_await m_helper.database();
        const QList<Json> rows = db->query(kPlayers, kById, { id });
        if (rows.isEmpty()) {
            co_return std::nullopt;
        }
        co_return Player::fromMap(rows.first());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting player by ID: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Player>> PlayerRepository::getPlayerWithEvents(QString id)
{
    try {
        Database* db = co_await m_helper.database();
        const QList<Json> rows = db->query(kPlayers, kById, { id }, {}, 1);
        if (rows.isEmpty()) {
            co_return std::nullopt;
        }
        Player player = Player::fromMap(rows.first());
        QList<PlayerEvent> events = co_await getPlayerEvents(id);
        if (!events.isEmpty()) {
            player.events = std::move(events);
        }
        co_return player;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error getting player ") + id + QStringLiteral(": ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<QList<Player>> PlayerRepository::getAllPlayers()
{
    try {
        debugPrint(QStringLiteral("\n=== Fetching all players ==="));
        Database* db = co_await m_helper.database();
        debugPrint(QStringLiteral("Players table schema:"));
        for (const Json& column : db->rawQuery(QStringLiteral("PRAGMA table_info(players)"))) {
            debugPrint(QStringLiteral("- ") + jsonString(column, "name") + QStringLiteral(" (")
                + jsonString(column, "type") + QLatin1Char(')'));
        }
        const QList<Json> rows = db->query(kPlayers, {}, {}, kByActivity);
        debugPrint(QStringLiteral("Raw player data (%1 records):").arg(rows.size()));
        for (const Json& row : rows) {
            debugPrint(jsonText(maskedPin(row)));
        }
        QList<Player> players;
        for (const Json& row : rows) {
            try {
                debugPrint(QStringLiteral("Attempting to parse player: ")
                    + training::textOf(training::member(row, "name")));
                players.append(Player::fromMap(row));
            } catch (const std::exception& e) {
                debugPrint(QStringLiteral("Error parsing player data: ") + errorText(e));
                debugPrint(QStringLiteral("Problematic data: ") + jsonText(maskedPin(row)));
            }
        }
        debugPrint(QStringLiteral("Successfully parsed %1 players").arg(players.size()));
        debugPrint(QStringLiteral("=== End of player fetch ===\n"));
        co_return players;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting players: ") + errorText(e));
        co_return QList<Player> {};
    }
}

QCoro::Task<QList<Player>> PlayerRepository::getRecentPlayers()
{
    QPointer<PlayerRepository> self(this);
    try {
        Database* db = co_await m_helper.database();
        requireAlive(self);
        QList<Player> players;
        for (const Json& row : db->query(kPlayers, {}, {}, kByActivity)) {
            players.append(Player::fromMap(row));
        }
        try {
            players = attachEvents(*db, players);
        } catch (const std::exception& e) {
            debugLog(kPlayerRepositoryTag, QStringLiteral("Error attaching player events: ") + errorText(e));
        }
        m_players = players;
        emit changed();
        co_return players;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error loading players: ") + errorText(e));
        co_return QList<Player> {};
    }
}

QCoro::Task<QList<Player>> PlayerRepository::getRecentlyActivePlayers()
{
    try {
        Database* db = co_await m_helper.database();
        const QString since = training::isoText(QDateTime::currentDateTime().addDays(-7));
        QList<Player> players;
        for (const Json& row :
            db->query(kPlayers, QStringLiteral("lastActive > ?"), { since }, kByActivity, 5)) {
            players.append(Player::fromMap(row));
        }
        co_return players;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error getting recent players: ") + errorText(e));
        co_return QList<Player> {};
    }
}

QCoro::Task<QList<Player>> PlayerRepository::getPlayersForRange(int metres)
{
    try {
        QList<Player> players;
        for (const Player& player : co_await getRecentPlayers()) {
            if (playsAtDistance(player, metres)) {
                players.append(player);
            }
        }
        std::stable_sort(players.begin(), players.end(),
            [](const Player& a, const Player& b) { return a.lastActive > b.lastActive; });
        debugLog(kPlayerRepositoryTag, QStringLiteral("Found %1 players for distance %2").arg(players.size()).arg(metres));
        co_return players;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error getting players by distance: ") + errorText(e));
        co_return QList<Player> {};
    }
}

QCoro::Task<bool> PlayerRepository::playerExists(QString id)
{
    try {
        Database* db = co_await m_helper.database();
        const Json count
            = db->queryValue(QStringLiteral("SELECT COUNT(*) as count FROM players WHERE id = ?"), { id });
        co_return training::toInteger(count) > 0;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error verifying player exists: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<QList<PlayerEvent>> PlayerRepository::getPlayerEvents(QString playerId)
{
    try {
        Database* db = co_await m_helper.database();
        co_return readPlayerEvents(*db, playerId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting player events: ") + errorText(e));
        co_return QList<PlayerEvent> {};
    }
}

QCoro::Task<QString> PlayerRepository::insertPlayerRow(Player player)
{
    try {
        Database* db = co_await m_helper.database();
        const QString now = training::isoText(QDateTime::currentDateTime());
        const QList<training::EventType> events = storedEventTypes(player);
        const Json map = player.toMap();

        Json row = Json::object();
        for (const char* key : { "id", "name", "age", "isAirPistol", "eventType" }) {
            row[key] = map[key];
        }
        row["additionalEventTypes"] = additionalEventsText(player, events);
        for (const char* key : { "gender", "photoPath", "avatarId" }) {
            row[key] = map[key];
        }
        row["createdAt"] = now;
        row["updatedAt"] = now;
        row["lastActive"] = now;
        row["totalSessions"] = 0;
        row["bestScore"] = 0.0;
        row["averageScore"] = 0.0;
        row["totalTrainingTime"] = 0;
        for (const char* key :
            { "trainingPreferences", "announcementPreferences", "hardwarePreferences", "coachName",
                "isRightHanded", "dob", "mobile", "email", "club", "district", "state", "country" }) {
            row[key] = map[key];
        }
        row["pin"] = playerPinStorageForm(player.pin);

        debugPrint(QStringLiteral("Inserting player with data:"));
        const Json masked = maskedPin(row);
        for (const auto& [key, value] : masked.items()) {
            debugPrint(QStringLiteral("  ") + QString::fromStdString(key) + QStringLiteral(": ")
                + training::textOf(value));
        }
        // An update in place for an existing id: a replacing insert would delete the row first and
        // take the player's sessions and event rows with it through the cascades.
        db->upsert(kPlayers, row, { QStringLiteral("id") });
        syncPlayerEvents(*db, player.id, events, player.eventType);
        debugPrint(QStringLiteral("Player inserted successfully with ID: ") + player.id);
        co_return player.id;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting player: ") + errorText(e));
        throw;
    }
}

QCoro::Task<std::optional<Player>> PlayerRepository::createPlayer(Player player)
{
    QPointer<PlayerRepository> self(this);
    try {
        co_await insertPlayerRow(player);
        requireAlive(self);
        co_await getRecentPlayers();
        debugLog(kPlayerRepositoryTag, QStringLiteral("Created player: ") + player.name);
        co_return player;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error creating player: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> PlayerRepository::updatePlayer(Player player)
{
    QPointer<PlayerRepository> self(this);
    try {
        Database* db = co_await m_helper.database();
        requireAlive(self);
        const QList<training::EventType> events = storedEventTypes(player);
        Json row = player.toMap();
        row["additionalEventTypes"] = additionalEventsText(player, events);
        row["pin"] = playerPinStorageForm(player.pin);
        if (db->update(kPlayers, row, kById, { player.id }) == 0) {
            co_return false;
        }
        syncPlayerEvents(*db, player.id, events, player.eventType);
        co_await getRecentPlayers();
        debugLog(kPlayerRepositoryTag, QStringLiteral("Updated player: ") + player.name);
        co_return true;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error updating player: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> PlayerRepository::deletePlayer(QString id)
{
    QPointer<PlayerRepository> self(this);
    try {
        Database* db = co_await m_helper.database();
        requireAlive(self);
        if (db->remove(kPlayers, kById, { id }) == 0) {
            co_return false;
        }
        co_await getRecentPlayers();
        debugLog(kPlayerRepositoryTag, QStringLiteral("Deleted player: ") + id);
        co_return true;
    } catch (const std::exception& e) {
        debugLog(kPlayerRepositoryTag, QStringLiteral("Error deleting player: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<> PlayerRepository::linkAccountPlayer(QString uid, QString playerId)
{
    Database* db = co_await m_helper.database();
    // Replacing on purpose: the account's link starts over, its sync time empty.
    db->insert(QStringLiteral("account_player_link"), Json { { "uid", uid }, { "player_id", playerId } },
        storage::ConflictAction::Replace);
}

QCoro::Task<std::optional<int>> PlayerRepository::addCompletedSession(QString playerId)
{
    QPointer<PlayerRepository> self(this);
    std::optional<Player> player = co_await getPlayerWithEvents(playerId);
    requireAlive(self);
    if (!player) {
        co_return std::nullopt;
    }
    player->totalSessions += 1;
    if (!co_await updatePlayer(*player)) {
        throw storage::DatabaseException(
            QStringLiteral("The player's session count could not be stored"), playerId);
    }
    co_return player->totalSessions;
}

} // namespace tarvex::players

#include "moc_player_repository.cpp"
