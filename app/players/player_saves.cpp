#include "players/player_saves.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_event_table.h"
#include "players/player_form_rules.h"
#include "players/player_pin.h"
#include "storage/database_exception.h"
#include "training/record_values.h"

namespace tarvex::players
{

namespace
{

constexpr char kPlayerSavesTag[] = "PlayerSaves";

Json trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed);
}

} // namespace

Json profileUpdateColumns(const PlayerProfileValues& values, const QDateTime& now)
{
    Json columns = Json::object();
    const std::pair<const char*, const std::optional<QString>*> texts[] = {
        { "mobile", &values.mobile },
        { "email", &values.email },
        { "club", &values.club },
        { "coachName", &values.coachName },
        { "state", &values.state },
        { "country", &values.country },
    };
    for (const auto& [column, value] : texts) {
        if (*value) {
            columns[column] = trimmedOrNull(**value);
        }
    }
    if (values.dob && values.dob->isValid()) {
        columns["dob"] = training::isoText(QDateTime(*values.dob, QTime(0, 0)));
        columns["age"] = ageFromDateOfBirth(values.dob, now.date());
    }
    if (values.isMale) {
        columns["gender"] = *values.isMale ? "male" : "female";
    }
    if (values.isRightHanded) {
        columns["isRightHanded"] = *values.isRightHanded ? 1 : 0;
    }
    if (values.profileVersion) {
        columns["profileVersion"] = *values.profileVersion;
    }
    if (!columns.empty()) {
        columns["lastActive"] = training::isoText(now);
    }
    return columns;
}

void updatePlayerValidated(storage::Database& tx, const Player& player)
{
    try {
        if (player.name.isEmpty()) {
            throw storage::DatabaseException(QStringLiteral("Player name cannot be empty"));
        }
        if (player.age < 8 || player.age > 100) {
            throw storage::DatabaseException(QStringLiteral("Age must be between 8 and 100"));
        }
        const QList<training::EventType> events = storedEventTypes(player);
        const Json map = player.toMap();
        Json row = Json::object();
        for (const char* key : { "name", "age", "isAirPistol", "eventType" }) {
            row[key] = map[key];
        }
        row["additionalEventTypes"] = additionalEventsText(player, events);
        for (const char* key : { "gender", "photoPath", "avatarId", "updatedAt", "lastActive",
                 "totalSessions", "bestScore", "averageScore", "totalTrainingTime" }) {
            row[key] = map[key];
        }
        row["pin"] = playerPinStorageForm(player.pin);
        for (const char* key : { "trainingPreferences", "announcementPreferences", "hardwarePreferences",
                 "coachName", "isRightHanded" }) {
            row[key] = map[key];
        }
        if (tx.update(QStringLiteral("players"), row, QStringLiteral("id = ?"), { player.id }) == 0) {
            throw storage::DatabaseException(QStringLiteral("No player found with ID: ") + player.id);
        }
        syncPlayerEvents(tx, player.id, events, player.eventType);
        debugLog(kPlayerSavesTag, QStringLiteral("Player updated successfully: ") + player.id);
    } catch (const std::exception& e) {
        debugLog(kPlayerSavesTag, QStringLiteral("Error in transaction: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> inDatabaseTransaction(storage::DatabaseHelper& helper, Player player)
{
    storage::Database* db = co_await helper.database();
    db->transaction([&player](storage::Database& tx) { updatePlayerValidated(tx, player); },
        storage::TransactionBehavior::Immediate);
}

QCoro::Task<> updatePlayerProfile(
    storage::DatabaseHelper& helper, QString playerId, PlayerProfileValues values)
{
    try {
        const Json columns = profileUpdateColumns(values);
        if (columns.empty()) {
            co_return;
        }
        storage::Database* db = co_await helper.database();
        db->update(QStringLiteral("players"), columns, QStringLiteral("id = ?"), { playerId });
        debugLog(kPlayerSavesTag,
            QStringLiteral("Updated player profile for ") + playerId + QStringLiteral(": ")
                + jsonText(columns));
    } catch (const std::exception& e) {
        debugLog(kPlayerSavesTag, QStringLiteral("Error updating player profile: ") + errorText(e));
        throw;
    }
}

bool insertPlayerEventRow(storage::Database& db, const PlayerEvent& event)
{
    return db.insert(QStringLiteral("player_events"), event.toMap(), storage::ConflictAction::Ignore) != 0;
}

QCoro::Task<> insertPlayerEvent(storage::DatabaseHelper& helper, PlayerEvent event)
{
    try {
        storage::Database* db = co_await helper.database();
        insertPlayerEventRow(*db, event);
        debugLog(kPlayerSavesTag,
            QStringLiteral("Inserted player event: ") + training::toStoredName(event.eventType)
                + QStringLiteral(" for ") + event.playerId);
    } catch (const std::exception& e) {
        debugLog(kPlayerSavesTag, QStringLiteral("Error inserting player event: ") + errorText(e));
    }
}

} // namespace tarvex::players
