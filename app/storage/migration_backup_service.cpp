#include "storage/migration_backup_service.h"

#include "platform/download_files.h"
#include "platform/error_text.h"
#include "platform/startup_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tarvex::storage
{

namespace
{

void makeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw std::runtime_error(("cannot create the backup folder " + folder).toStdString());
    }
}

void copyInto(const QString& source, const QString& target)
{
    QFile file(source);
    if (!file.copy(target)) {
        throw std::runtime_error((source + " -> " + target + ": " + file.errorString()).toStdString());
    }
}

} // namespace

MigrationBackupService::MigrationBackupService(QString folder, std::function<QDateTime()> clock)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
}

QString MigrationBackupService::defaultFolder()
{
    return QDir(downloadsDirectory()).filePath(QStringLiteral("Tarvex/migration_backup"));
}

RawBackupResult MigrationBackupService::backupRawDatabase(const QString& sourcePath)
{
    const QString base = QStringLiteral("tarvex_training_v49_") + backupStamp(m_clock());
    QString candidate;
    try {
        makeFolder(m_folder);
        const QDir dir(m_folder);
        for (int n = 0;; ++n) {
            candidate = n == 0 ? base : base + QStringLiteral(" (%1)").arg(n);
            bool taken = false;
            for (const char* suffix : { ".db", ".db-wal", ".db-shm" }) {
                taken = taken || QFileInfo::exists(dir.filePath(candidate + QLatin1String(suffix)));
            }
            if (!taken) {
                break;
            }
        }
        candidate = dir.filePath(candidate);
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[MigrationBackupService] could not reserve a backup destination for ") + sourcePath
            + QStringLiteral(": ") + errorText(e) + QStringLiteral(" — migration must not proceed"));
        return { false, std::nullopt, QStringLiteral("could not reserve backup destination: ") + errorText(e) };
    }

    const QString mainCopy = candidate + QStringLiteral(".db");
    try {
        copyInto(sourcePath, mainCopy);
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[MigrationBackupService] MANDATORY raw .db backup FAILED for ") + sourcePath
            + QStringLiteral(": ") + errorText(e) + QStringLiteral(" — migration must not proceed"));
        return { false, std::nullopt, QStringLiteral("raw .db backup failed: ") + errorText(e) };
    }

    QStringList errors;
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        if (!QFileInfo::exists(sourcePath + suffix)) {
            continue;
        }
        try {
            copyInto(sourcePath + suffix, candidate + QStringLiteral(".db") + suffix);
        } catch (const std::exception& e) {
            startupLog(QStringLiteral("[MigrationBackupService] ") + suffix
                + QStringLiteral(" sidecar EXISTS but its backup FAILED — this blocks the whole raw backup (Fix round 1 ruling): ")
                + errorText(e));
            errors.append(suffix + QStringLiteral(" sidecar exists but backup failed: ") + errorText(e));
        }
    }
    if (!errors.isEmpty()) {
        return { false, mainCopy, errors.join(QStringLiteral("; ")) };
    }
    return { true, mainCopy, std::nullopt };
}

QCoro::Task<PlayerFileBackupResult> MigrationBackupService::backupPlayerFiles(
    std::function<QCoro::Task<QStringList>()> exportAll)
{
    PlayerFileBackupResult result;
    QStringList exported;
    try {
        exported = co_await exportAll();
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[MigrationBackupService] .txplayer export failed (non-blocking): ") + errorText(e));
        result.error = QStringLiteral(".txplayer export failed: ") + errorText(e);
        co_return result;
    }
    for (const QString& path : exported) {
        try {
            makeFolder(m_folder);
            const QString target = uniqueFilePath(m_folder, QFileInfo(path).fileName());
            copyInto(path, target);
            result.saved.append(target);
        } catch (const std::exception& e) {
            startupLog(QStringLiteral("[MigrationBackupService] .txplayer backup failed for ") + path
                + QStringLiteral(" (non-blocking): ") + errorText(e));
            ++result.failed;
        }
    }
    co_return result;
}

} // namespace tarvex::storage
