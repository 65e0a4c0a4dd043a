#pragma once

#include "players/player.h"
#include "players/player_event.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <optional>

// The validated writes of a player: the row update other screens save a player through, the
// profile completion columns and the insert of one event row.
namespace tarvex::players
{

// The values a profile save may write; only those given are touched.
struct PlayerProfileValues {
    std::optional<QString> mobile {};
    std::optional<QString> email {};
    std::optional<QString> club {};
    std::optional<QString> coachName {};
    std::optional<QString> state {};
    std::optional<QString> country {};
    std::optional<QDate> dob {};
    std::optional<bool> isMale {};
    std::optional<bool> isRightHanded {};
    std::optional<int> profileVersion {};
};

// The columns of a profile save: texts trimmed (empty as null), `dob` with `age`, and `lastActive`
// whenever any column was built.
Json profileUpdateColumns(
    const PlayerProfileValues& values, const QDateTime& now = QDateTime::currentDateTime());

// Checks the name and age and writes the player's row (date of birth, contact, club, location,
// profile version and undo columns untouched) and its event rows on the caller's transaction.
// Raises DatabaseException: "Player name cannot be empty", "Age must be between 8 and 100",
// "No player found with ID: " + id.
void updatePlayerValidated(storage::Database& tx, const Player& player);
// The same in one transaction of its own; a failure rolls it back and reaches the caller.
QCoro::Task<> inDatabaseTransaction(storage::DatabaseHelper& helper, Player player);

// Writes only the values given; nothing without any. Raises on failure.
QCoro::Task<> updatePlayerProfile(
    storage::DatabaseHelper& helper, QString playerId, PlayerProfileValues values);
// Inserts the row unless the player has the event already. Never raises.
QCoro::Task<> insertPlayerEvent(storage::DatabaseHelper& helper, PlayerEvent event);
// The same on the caller's connection; false when a row existed. Raises on failure.
bool insertPlayerEventRow(storage::Database& db, const PlayerEvent& event);

} // namespace tarvex::players
