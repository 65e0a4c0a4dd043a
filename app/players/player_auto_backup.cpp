/*
 * Saves each player to a file of its own, with a copy of the photo beside it, and spaces the runs
 * by a time kept in the preference store. startAutoBackup reads the players and passes them to
 * autoBackupPlayers, which decides whether a run is due and then handles them one after another.
 * The run is a coroutine that can be suspended while a document is built, so `m_running` turns
 * away a second call in the meantime. An error with one player is logged and the next one follows.
 */
#include "players/player_auto_backup.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "players/player_file_names.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace tarvex::players
{

namespace
{

const QString kAutoBackupTag = QStringLiteral("AutoBackup");

} // namespace

// Keeps references to the file service and the preferences, so both must outlive this object. An
// empty `now`, as in the default argument, is replaced by the system clock, so `m_now` can be
// called without a check.
PlayerAutoBackup::PlayerAutoBackup(
    PlayerFileService& files, PreferenceStore& preferences, Clock now, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_preferences(preferences)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

std::optional<QString> PlayerAutoBackup::backupDirectory()
{
    const std::optional<QString> home = Paths::realHomeDirectory();
    if (!home) {
        return std::nullopt;
    }
    const QString folder = *home + QStringLiteral("/Documents/") + QStringLiteral("Tarvex/auto_backups");
    // mkpath also succeeds when the folder already exists, so later runs pass through here as
    // well.
    if (!QDir().mkpath(folder)) {
        AppLogger::log(QStringLiteral("Failed to resolve backup directory: cannot create ") + folder,
            kAutoBackupTag, LogLevel::error);
        return std::nullopt;
    }
    return folder;
}

// Takes the list by value because the coroutine may go on after its caller has returned. The
// result tells whether a run took place, not whether it succeeded: a run without a folder or with
// failed players still gives true.
QCoro::Task<bool> PlayerAutoBackup::autoBackupPlayers(QList<Player> players)
{
    if (players.isEmpty() || m_running) {
        co_return false;
    }
    const qint64 last = m_preferences.getInt64(QString::fromLatin1(kClockKey), -1);
    // The default of -1 means no run has been recorded, so the first one is not held back. With a
    // last run at 1,000,000, a call at 2,799,999 is refused (1,799,999 ms) and one at 2,800,000
    // goes ahead.
    if (last >= 0 && m_now() - last < kMinimumGapMs) {
        co_return false;
    }
    QPointer<PlayerAutoBackup> self(this);
    // Set before the first co_await, with no suspension since the check at the top, so a call that
    // arrives while this run waits finds the flag up.
    m_running = true;
    try {
        const std::optional<QString> folder = backupDirectory();
        if (!folder) {
            // Nothing could be written: the next transition tries again.
            AppLogger::log(
                QStringLiteral("Auto-backup failed: no backup folder"), kAutoBackupTag, LogLevel::error);
            // This return skips the reset at the end of the function; a flag left set would turn
            // away every later run.
            m_running = false;
            co_return true;
        }
        for (const Player& player : players) {
            try {
                const PlayerFileService::ExportDocument built = co_await m_files.buildExportDocument(player);
                // The object may have been destroyed during the wait, so this is asked before its
                // members are used again.
                if (!self) {
                    co_return false;
                }
                const QString target = QDir(*folder).filePath(backupFileName(player));
                // A document built without its sessions must not replace an earlier file that may
                // hold them. If there is no file yet, it is written all the same, as the player's
                // data alone is better than nothing. Keeping the earlier file also leaves the
                // photo copy as it is.
                if (!built.sessionsRead && QFileInfo(target).isFile()) {
                    AppLogger::log(QStringLiteral("Failed to back up player ") + player.name
                            + QStringLiteral(": its sessions could not be read; the earlier backup is kept"),
                        kAutoBackupTag, LogLevel::warning);
                    continue;
                }
                PlayerFileService::writeDocument(target, built.document);
                const QString photo = player.photoPath.value_or(QString());
                if (!photo.isEmpty() && QFileInfo(photo).isFile()) {
                    const QString copy = QDir(*folder).filePath(photoCopyFileName(player.id));
                    // QFile::copy does not overwrite an existing file, so the copy from the
                    // previous run has to go first. When the player has no photo file, neither
                    // call is made and an earlier copy stays.
                    QFile::remove(copy);
                    QFile::copy(photo, copy);
                }
            } catch (const std::exception& e) {
                AppLogger::log(QStringLiteral("Failed to back up player ") + player.name
                        + QStringLiteral(": ") + errorText(e),
                    kAutoBackupTag, LogLevel::warning);
            }
        }
        // Reads the clock again, so the gap is counted from the end of the run, not its start.
        // Errors caught for single players do not stop the time from moving on.
        m_preferences.setInt64(QString::fromLatin1(kClockKey), m_now());
        m_preferences.sync();
        AppLogger::log(QStringLiteral("Auto-backup completed for %1 player(s)").arg(players.size()),
            kAutoBackupTag, LogLevel::info);
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Auto-backup failed: ") + errorText(e), kAutoBackupTag, LogLevel::error);
    }
    // The flag is a member, so it is reset only if the object still exists; this also covers a run
    // that ended in the catch above.
    if (self) {
        m_running = false;
    }
    co_return true;
}

std::shared_ptr<PlayerAutoBackup> registeredAutoBackup(shell::ServiceLocator& locator)
{
    return shell::registeredOrNull<PlayerAutoBackup>(locator);
}

void startAutoBackup(PlayerRepository* players, std::shared_ptr<PlayerAutoBackup> backup)
{
    if (!players || !backup) {
        return;
    }
    // The callback holds the shared pointer, so the service stays alive while the players are
    // read. Whether a backup is due is decided only afterwards in autoBackupPlayers, so the
    // players are read on each call, even within the gap.
    QCoro::connect(players->getAllPlayers(), backup.get(), [backup](QList<Player> all) {
        // Not waited for; the run keeps the service alive while it goes.
        QCoro::connect(backup->autoBackupPlayers(std::move(all)), backup.get(), [backup](bool) {});
    });
}

} // namespace tarvex::players

#include "moc_player_auto_backup.cpp"
