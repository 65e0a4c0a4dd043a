/*
 * Finds competition backups on the given volumes and turns each sync_meta.json into a
 * CompetitionBackup. The search walks the folders under Tarvex on each volume, bounds the read and
 * hands the bytes to the parser, whose refusal drops that one folder and lets the search go on.
 * Sorting is a separate step for the caller, since the search returns backups by volume and then
 * by folder name.
 */
#include "range/usb_backup/usb_backup_discovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::range::usb_backup
{

namespace
{

// A missing or null key is none; a value of another kind refuses the file.
bool optionalText(const Json& meta, const char* key, std::optional<QString>& out)
{
    const auto it = meta.find(key);
    if (it == meta.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// Fractions are cut toward zero, so 12.9 gives 12. A missing or null key leaves out untouched, so
// the caller's starting value stands.
bool optionalCount(const Json& meta, const char* key, int& out)
{
    const auto it = meta.find(key);
    if (it == meta.end() || it->is_null()) {
        return true;
    }
    if (!it->is_number()) {
        return false;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value)) {
        return false;
    }
    // Clamped before the cast, because converting a double outside int's range is undefined; 3e9
    // becomes 2147483647.
    out = static_cast<int>(std::clamp(
        std::trunc(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    return true;
}

} // namespace

std::optional<CompetitionBackup> parseSyncMeta(const QByteArray& text, const QString& folderPath)
{
    if (text.size() > kSyncMetaMaxBytes) {
        return std::nullopt;
    }
    const Json meta
        = parseJsonWithinBounds(text.begin(), text.end(), JsonBounds { .maxMembers = kSyncMetaMaxMembers })
              .value;
    if (!meta.is_object()) {
        return std::nullopt;
    }
    CompetitionBackup backup;
    backup.folderPath = folderPath;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> relayId;
    // One value of the wrong kind refuses the whole file. That includes activeRelayId, which is
    // checked here but not kept in the backup.
    if (!optionalText(meta, "competitionId", id) || !optionalText(meta, "competitionName", name)
        || !optionalText(meta, "venue", backup.venue) || !optionalText(meta, "activeRelayId", relayId)
        || !optionalText(meta, "activeRelayName", backup.activeRelayName)
        || !optionalText(meta, "sourceMachine", backup.sourceMachine)
        || !optionalCount(meta, "totalShots", backup.totalShots)
        || !optionalCount(meta, "laneCount", backup.laneCount)) {
        return std::nullopt;
    }
    const auto time = meta.find("lastShotTimestamp");
    if (time != meta.end() && !time->is_null()) {
        // The time is in whole milliseconds, so a number such as 1.5 refuses the file.
        if (!time->is_number_integer()) {
            return std::nullopt;
        }
        backup.lastSync = QDateTime::fromMSecsSinceEpoch(time->get<qint64>());
    }
    backup.competitionId = id.value_or(QString());
    backup.competitionName = name.value_or(QStringLiteral("Unknown"));
    return backup;
}

QList<CompetitionBackup> findCompetitionBackups(const QStringList& volumes)
{
    QList<CompetitionBackup> backups;
    for (const QString& volume : volumes) {
        const QDir service(volume + QStringLiteral("/Tarvex"));
        if (!service.exists()) {
            continue;
        }
        for (const QString& name : service.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = service.filePath(name);
            QFile file(folder + QStringLiteral("/sync_meta.json"));
            if (!QFileInfo(file.fileName()).isFile() || file.size() > kSyncMetaMaxBytes
                || !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            // Asks for one byte more than the limit, so a file that grew after the size check
            // comes out too long and the parser refuses it.
            if (auto backup = parseSyncMeta(file.read(kSyncMetaMaxBytes + 1), folder)) {
                backups.append(std::move(*backup));
            }
        }
    }
    return backups;
}

void sortBackupsNewestFirst(QList<CompetitionBackup>& backups)
{
    // Stands in for a missing time, so undated backups sort after those synced since 2000. The
    // stable sort leaves equal times in their earlier order.
    const QDateTime floor(QDate(2000, 1, 1), QTime(0, 0));
    std::stable_sort(
        backups.begin(), backups.end(), [&floor](const CompetitionBackup& a, const CompetitionBackup& b) {
            return a.lastSync.value_or(floor) > b.lastSync.value_or(floor);
        });
}

QString formatBackupAge(const std::optional<QDateTime>& time, const QDateTime& now)
{
    if (!time) {
        return QStringLiteral("Unknown");
    }
    const qint64 seconds = time->secsTo(now);
    if (seconds < 60) {
        return QStringLiteral("%1s ago").arg(seconds);
    }
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        return QStringLiteral("%1m ago").arg(minutes);
    }
    // Hours are not folded into days: 7500 seconds make 125 minutes, shown as "2h 5m ago", and
    // three days show as "72h 0m ago".
    return QStringLiteral("%1h %2m ago").arg(minutes / 60).arg(minutes % 60);
}

} // namespace tarvex::range::usb_backup
