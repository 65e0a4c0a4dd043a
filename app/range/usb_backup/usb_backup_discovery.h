#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::range::usb_backup
{

// One competition backup found on a drive, from its sync_meta.json.
struct CompetitionBackup {
    QString competitionId;
    QString competitionName;
    std::optional<QString> venue;
    std::optional<QString> activeRelayName;
    int totalShots = 0;
    int laneCount = 0;
    std::optional<QDateTime> lastSync;
    std::optional<QString> sourceMachine;
    QString folderPath;
};

// A sync_meta.json larger than this is not a backup's.
inline constexpr qint64 kSyncMetaMaxBytes = 64 * 1024;
// The members of its one object: it has a dozen keys. The tree looks through every member already
// read for each key it adds, so a file of the size above holding distinct keys took a tenth of a
// second, and a drive holds a file for each of its competitions.
inline constexpr qint64 kSyncMetaMaxMembers = 64;

// The backup a sync_meta.json text describes; none when it is not an object or a value has the
// wrong type.
std::optional<CompetitionBackup> parseSyncMeta(const QByteArray& text, const QString& folderPath);

// Every backup on the drives of the volumes folder, in listing order. A folder whose sync_meta.json
// is missing, too large or unreadable is passed over.
QList<CompetitionBackup> findCompetitionBackups(const QStringList& volumes);

// Newest first; a backup without a time counts as 1 January 2000.
void sortBackupsNewestFirst(QList<CompetitionBackup>& backups);

// "Unknown", "12s ago", "5m ago", "2h 5m ago".
QString formatBackupAge(
    const std::optional<QDateTime>& time, const QDateTime& now = QDateTime::currentDateTime());

} // namespace tarvex::range::usb_backup
