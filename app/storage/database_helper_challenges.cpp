// The store operations of the DI Vedevu and VO Rerurav challenges. They sit beside the Zirav Ov
// ones and follow the same contract: reads of a ladder throw on a failed read, writes pass errors on.
#include "storage/database_exception.h"
#include "storage/database_helper.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"

namespace tarvex::storage
{

namespace
{

// The table name and log texts that differ between the two challenges. noMatch is logged as soon
// as the update finds no row, rowExists becomes the exception text if the row turns out to be
// there, and created is logged after the insert. The pointers are not owned and must outlive the
// call, as string literals do.
struct ChallengeProgressTexts {
    const char* table;
    const char* noMatch;
    const char* rowExists;
    const char* created;
};

// The update of a ladder row by player and event, falling back to a plain insert only when the
// pair has no row, so an update that missed an existing row is reported and never doubles it.
void updateChallengeProgressRow(Database& db, const Json& row, const ChallengeProgressTexts& texts)
{
    // Both keys must be in the row, since they pick out the record for the update and for the
    // check after it.
    const QList<Json> pair { row["playerId"], row["eventType"] };
    const QString where = QStringLiteral("playerId = ? AND eventType = ?");
    const QString table = QString::fromLatin1(texts.table);
    // The count covers matched rows, changed in value or not, so saving identical progress again
    // still gives 1 and does not reach the insert.
    const int changed = db.update(table, row, where, pair);
    if (changed > 0) {
        // The extra log lines depend on this exact table name, so a rename in
        // updateTrainerProgress() has to be made here and below as well.
        if (table == QLatin1String("tx_trainer_progress")) {
            debugPrint(QStringLiteral("✅ Updated %1 row(s) in tx_trainer_progress").arg(changed));
        }
        return;
    }
    debugPrint(QString::fromUtf8(texts.noMatch));
    if (table == QLatin1String("tx_trainer_progress")) {
        debugPrint(QStringLiteral("   WHERE playerId = ") + row["playerId"].get<QString>());
        debugPrint(QStringLiteral("   WHERE eventType = ") + row["eventType"].get<QString>());
        debugPrint(QStringLiteral("   This means progression is NOT being saved!"));
    }
    // For a new player the update gives 0, this query is empty and the row is inserted. If the
    // query finds a row, the exception goes to the calling method, which logs it and throws it on.
    if (!db.query(table, where, pair, {}, 1).isEmpty()) {
        throw DatabaseException(QString::fromUtf8(texts.rowExists));
    }
    // A plain insert lets a clash on another key surface as an error, where Replace would delete
    // the stored row.
    db.insert(table, row);
    debugPrint(QString::fromUtf8(texts.created));
}

// Asks for one row at most and turns an empty result into nullopt. Errors are not caught here, so
// each caller decides whether a failed read throws or looks like a missing row. Without orderBy
// the choice among several matches is left to SQLite.
std::optional<Json> firstChallengeRow(Database& db, const char* table, const QString& where,
    const QList<Json>& args, const QString& orderBy = {})
{
    const QList<Json> rows = db.query(QString::fromLatin1(table), where, args, orderBy, 1);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first();
}

} // namespace

QCoro::Task<std::optional<Json>> DatabaseHelper::getSpreadProgress(QString playerId, QString eventType)
{
    try {
        Database* db = co_await database();
        co_return firstChallengeRow(*db, "tx_spread_progress",
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, eventType });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting DI Vedevu progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertSpreadProgress(Json row)
{
    try {
        Database* db = co_await database();
        // Replace removes a conflicting row whole before inserting, so the caller must pass the
        // complete record and not just the changed fields.
        db->insert(QStringLiteral("tx_spread_progress"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting DI Vedevu progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::updateSpreadProgress(Json row)
{
    try {
        Database* db = co_await database();
        // The texts follow the field order of ChallengeProgressTexts; as all four have the same
        // type, the compiler would not notice two swapped ones.
        updateChallengeProgressRow(*db, row,
            { "tx_spread_progress", "DI Vedevu progress UPDATE returned 0 rows - inserting instead",
                "Failed to update DI Vedevu progress - UPDATE returned 0 rows but row exists!",
                "Created new DI Vedevu progress row" });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating DI Vedevu progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertSpreadSession(Json row)
{
    try {
        Database* db = co_await database();
        db->insert(QStringLiteral("tx_spread_sessions"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting DI Vedevu session: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::updateSpreadSession(Json row)
{
    try {
        Database* db = co_await database();
        // The row must hold the id of a stored run. The number of changed rows is not checked, so
        // an unknown id adds no row and gives no error.
        db->update(QStringLiteral("tx_spread_sessions"), row, QStringLiteral("id = ?"), { row["id"] });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating DI Vedevu session: ") + errorText(e));
        throw;
    }
}

// An empty result means that the player has no record for this event yet; a failed read is logged
// and thrown, so the two cannot be confused.
QCoro::Task<std::optional<Json>> DatabaseHelper::getTrainerProgress(QString playerId, QString eventType)
{
    try {
        Database* db = co_await database();
        co_return firstChallengeRow(*db, "tx_trainer_progress",
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, eventType });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting VO Rerurav progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertTrainerProgress(Json row)
{
    try {
        Database* db = co_await database();
        db->insert(QStringLiteral("tx_trainer_progress"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting VO Rerurav progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::updateTrainerProgress(Json row)
{
    try {
        Database* db = co_await database();
        // The created text spans three log lines and is printed only after the insert has
        // succeeded, so its "Creating" line also appears after the fact.
        updateChallengeProgressRow(*db, row,
            { "tx_trainer_progress", "❌❌❌ UPDATE FAILED - No matching row found! ❌❌❌",
                "Failed to update VO Rerurav progress - UPDATE returned 0 rows but row exists!",
                "🔴 ROOT CAUSE: Progress row does not exist for this player/event!\n   Creating new progress "
                "row...\n✅ Created new progress row" });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating VO Rerurav progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertTrainerSession(Json row)
{
    try {
        Database* db = co_await database();
        // Saving a run again under the same id replaces the stored one instead of failing.
        db->insert(QStringLiteral("tx_trainer_sessions"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting VO Rerurav session: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::updateTrainerSession(Json row)
{
    try {
        Database* db = co_await database();
        db->update(QStringLiteral("tx_trainer_sessions"), row, QStringLiteral("id = ?"), { row["id"] });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating VO Rerurav session: ") + errorText(e));
        throw;
    }
}

// Unlike the progress read, a failure here is logged and gives nullopt, so the caller goes on as
// if there were no run to resume.
QCoro::Task<std::optional<Json>> DatabaseHelper::getUnfinishedTrainerSession(
    QString playerId, QString eventType)
{
    try {
        Database* db = co_await database();
        // The filter runs before the ordering and the limit. With a newest run of 60 shots and an
        // older failed one of 20, the older run is returned. A run whose isSuccess or totalShots
        // is NULL never matches.
        co_return firstChallengeRow(*db, "tx_trainer_sessions",
            QStringLiteral("playerId = ? AND eventType = ? AND isSuccess = 0 AND totalShots < 60"),
            { playerId, eventType }, QStringLiteral("startTime DESC"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting unfinished VO Rerurav session: ") + errorText(e));
        co_return std::nullopt;
    }
}

// It has no catch of its own, so a failed open or query reaches the caller without a log line from
// here. No order is given, as a training session is expected to have a single run.
QCoro::Task<std::optional<Json>> DatabaseHelper::getTrainerSessionOf(QString sessionId)
{
    Database* db = co_await database();
    co_return firstChallengeRow(*db, "tx_trainer_sessions", QStringLiteral("sessionId = ?"), { sessionId });
}

} // namespace tarvex::storage
