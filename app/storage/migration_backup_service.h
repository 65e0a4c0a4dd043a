#pragma once

#include "storage/migration_vocabulary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{

struct PlayerFileBackupResult {
    QStringList saved;
    int failed = 0;
    std::optional<QString> error;
};

// Copies the older training database, raw, into a folder the user can find before anything touches
// it, and after a migration saves every player file there as a second copy. Never deletes a backup.
class MigrationBackupService
{
public:
    // Empty folder: Downloads/Tarvex/migration_backup.
    explicit MigrationBackupService(QString folder = {}, std::function<QDateTime()> clock = {});

    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // The file and its -wal/-shm companions as tarvex_training_v49_<stamp>[ (n)].db[-wal|-shm].
    RawBackupResult backupRawDatabase(const QString& sourcePath);
    // Runs the export and copies every file it made into the folder. Never throws.
    QCoro::Task<PlayerFileBackupResult> backupPlayerFiles(std::function<QCoro::Task<QStringList>()> exportAll);

private:
    QString m_folder;
    std::function<QDateTime()> m_clock;
};

} // namespace tarvex::storage
