#include "fuzz_entries.h"
#include "property_violation.h"

#include "range/usb_backup/usb_backup_discovery.h"

namespace tarvex::fuzz
{

// Whatever a drive's sync_meta.json holds, it reads without raising; a backup it gives keeps the
// folder it came from and has a name.
void usbSyncMeta(QByteArrayView input)
{
    const QByteArray bytes(input.data(), input.size());
    const std::optional<range::usb_backup::CompetitionBackup> backup
        = range::usb_backup::parseSyncMeta(bytes, QStringLiteral("/x/c"));
    if (!backup) {
        return;
    }
    promise(backup->folderPath == QLatin1String("/x/c"), "a backup lost its folder");
    promise(!backup->competitionName.isEmpty() || bytes.contains("competitionName"), "a backup has no name");
    (void)range::usb_backup::formatBackupAge(backup->lastSync);
}

} // namespace tarvex::fuzz
