/*
 * Does the database, file and dialog work behind the player screens and reports trouble through
 * log lines or result fields. The three coroutines that use the database await it inside their own
 * try block, so a failed opening ends in the same catch as a failed query. Export and photo
 * picking fill a result object as they go, and a cancelled dialog returns it with its fields
 * unset. The two date pickers bring the starting date into range before they open the dialog.
 */
#include "players/player_data_actions.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "players/player_file_names.h"
#include "players/player_event_table.h"
#include "players/player_file_service.h"
#include "storage/database.h"
#include "training/record_values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tarvex::players
{

// playerId is taken by value because the coroutine may be suspended at co_await after the caller's
// string is gone; helper is a reference and must outlive the task.
QCoro::Task<> touchPlayerLastActive(storage::DatabaseHelper& helper, QString playerId)
{
    try {
        // Taken before the database is awaited, so a slow opening does not push the timestamp
        // later.
        const QString now = training::isoText(QDateTime::currentDateTime());
        debugPrint(QString());
        debugPrint(QStringLiteral("=== Updating Player LastActive ==="));
        debugPrint(QStringLiteral("Player ID: ") + playerId);
        debugPrint(QStringLiteral("New timestamp: ") + now);
        storage::Database* db = co_await helper.database();
        const QList<Json> rows = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { playerId });
        // An UPDATE that matches no row succeeds silently, so the player is looked up first to get
        // a missing id into the log.
        if (rows.isEmpty()) {
            debugPrint(QStringLiteral("ERROR: Player ") + playerId + QStringLiteral(" not found!"));
            co_return;
        }
        debugPrint(QStringLiteral("Found player: ") + jsonString(rows.first(), "name"));
        db->update(QStringLiteral("players"), Json { { "lastActive", now } }, QStringLiteral("id = ?"),
            { playerId });
        // Read back for the log alone; the update is already made and nothing else depends on this
        // result.
        const QList<Json> after
            = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { playerId });
        debugPrint(QStringLiteral("Update successful:"));
        if (!after.isEmpty()) {
            debugPrint(QStringLiteral("- Name: ") + jsonString(after.first(), "name"));
            debugPrint(QStringLiteral("- New lastActive: ") + jsonString(after.first(), "lastActive"));
        }
        debugPrint(QStringLiteral("=== Update Complete ==="));
        debugPrint(QString());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating player last active: ") + errorText(e));
    }
}

// Works on its own copy of the list and returns the same events in the same order. If the database
// cannot be opened, the loop never starts and the stored figures come back unchanged.
QCoro::Task<QList<PlayerEvent>> eventsWithCurrentStats(
    storage::DatabaseHelper& helper, QString playerId, QList<PlayerEvent> events)
{
    try {
        storage::Database* db = co_await helper.database();
        for (PlayerEvent& event : events) {
            const Json stats = refreshPlayerEventStats(*db, playerId, training::toStoredName(event.eventType));
            // Three figures are replaced; the lastUsedAt that stats also carries is not copied, so
            // the event keeps its own.
            event.totalSessions = static_cast<int>(training::toInteger(training::member(stats, "totalSessions")));
            event.bestScore = training::toReal(training::member(stats, "bestScore"));
            event.avgScore = training::toReal(training::member(stats, "avgScore"));
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error reading event statistics: ") + errorText(e));
    }
    co_return events;
}

QCoro::Task<> touchPlayerEventLastUsed(
    storage::DatabaseHelper& helper, QString playerId, training::EventType event)
{
    try {
        storage::Database* db = co_await helper.database();
        // The row is found by player and event type, not by its id; an event the player does not
        // have matches nothing and no row is added.
        db->update(QStringLiteral("player_events"),
            Json { { "lastUsedAt", training::isoText(QDateTime::currentDateTime()) } },
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, training::toStoredName(event) });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating event lastUsedAt: ") + errorText(e));
    }
}

QCoro::Task<ProfileExportOutcome> exportPlayerFromProfile(
    PlayerTransferService& transfer, Player player, shell::SystemActions& actions)
{
    ProfileExportOutcome outcome;
    try {
        // The export is written before the dialog opens, so cancelling skips just the second copy
        // and nothing here removes this file.
        const QString written = co_await transfer.exportPlayerToFile(player);
        const std::optional<QString> start = PlayerFileService::playerExportFolder();
        const QString name = playerFileName(player);
        const std::optional<QString> chosen = actions.saveFile(QStringLiteral("Save Player Export"),
            start ? QDir(*start).filePath(name) : name, QStringLiteral("Tarvex player files (*.txplayer)"));
        if (!chosen) {
            co_return outcome;
        }
        // Choosing the very file just written needs no copy, and without this check the remove
        // below would delete the source. Both sides are made absolute so that a relative and an
        // absolute spelling compare equal.
        if (QFileInfo(*chosen).absoluteFilePath() != QFileInfo(written).absoluteFilePath()) {
            // QFile::copy does not overwrite, so a file already at the chosen path has to go
            // first. The result is ignored because a file that could not be removed makes the copy
            // fail.
            QFile::remove(*chosen);
            if (!QFile::copy(written, *chosen)) {
                throw std::runtime_error(("cannot write " + *chosen).toStdString());
            }
        }
        outcome.message = QStringLiteral("Saved to ") + *chosen;
    } catch (const std::exception& e) {
        outcome.message = QStringLiteral("Export failed: ") + errorText(e);
        outcome.isError = true;
    }
    co_return outcome;
}

DateOfBirthBounds dateOfBirthBounds(const QDate& today)
{
    // For 15 June 2024 this gives 15 June 1924, 15 June 2016 and a default start of 15 June 2004.
    return DateOfBirthBounds { today.addYears(-100), today.addYears(-8), today.addYears(-20) };
}

std::optional<QDate> pickDateOfBirth(shell::SystemActions& actions, const std::optional<QDate>& current,
    const std::optional<QDate>& initial, const QDate& today)
{
    const DateOfBirthBounds bounds = dateOfBirthBounds(today);
    // With today at 15 June 2024, a current value of 1 January 2020 is past the latest date, so
    // the dialog opens at 15 June 2016.
    QDate start = current.value_or(initial.value_or(bounds.defaultStart));
    if (start < bounds.earliest) {
        start = bounds.earliest;
    }
    if (start > bounds.latest) {
        start = bounds.latest;
    }
    return actions.pickDate(QStringLiteral("Select Date of Birth"), bounds.earliest, bounds.latest, start);
}

std::optional<QDate> selectBirthDate(
    shell::SystemActions& actions, const std::optional<QDate>& current, const QDate& today)
{
    const QDate earliest(1940, 1, 1);
    // std::clamp needs a lower bound no greater than the upper one; the max keeps that true even
    // when today lies before 1940.
    const QDate start = std::clamp(current.value_or(QDate(2000, 1, 1)), earliest, std::max(earliest, today));
    return actions.pickDate(QStringLiteral("Select date of birth"), earliest, today, start);
}

PickedPhoto pickPlayerPhoto(shell::SystemActions& actions)
{
    PickedPhoto picked;
    try {
        const std::optional<QString> image = actions.pickImage(QStringLiteral("Choose photo"));
        if (!image) {
            return picked;
        }
        const QString folder = Paths::applicationDocuments();
        // QFile::copy refuses an existing target, so the milliseconds keep one pick's file name
        // apart from the next.
        const QString target = folder + QStringLiteral("/player_photo_")
            + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".jpg");
        // A camera's photo is a few MB; a picked file of any size is not copied in whole.
        constexpr qint64 kPhotoMaxBytes = qint64(32) << 20;
        // Exactly 33,554,432 bytes still passes. A file that does not exist reports size 0 here
        // and is caught by the failing copy below.
        if (QFileInfo(*image).size() > kPhotoMaxBytes) {
            throw std::runtime_error("the picture is larger than 32 MB");
        }
        // The order matters: an empty folder is ruled out before anything is created, and mkpath
        // must make the folder before the copy needs it.
        if (folder.isEmpty() || !QDir().mkpath(folder) || !QFile::copy(*image, target)) {
            throw std::runtime_error("the picture could not be copied");
        }
        // Set after the copy has succeeded, so path and notice are never both set.
        picked.path = target;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error picking image: ") + errorText(e));
        picked.notice = QStringLiteral("Failed to pick image");
    }
    return picked;
}

} // namespace tarvex::players
