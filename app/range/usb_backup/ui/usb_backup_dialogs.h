#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarvex::range::usb_backup
{

// "Setup USB Backup": the chosen volume's path, none for CANCEL or without a volume.
QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes);

// "USB Backup" before a relay starts: the chosen volume's path, none for SKIP or CONTINUE WITHOUT USB.
QCoro::Task<std::optional<QString>> promptUsbBackupDrive(QWidget* context, QStringList volumes);

// "USB Backup Active": true for DISCONNECT.
QCoro::Task<bool> confirmUsbBackupActive(QWidget* context, QString driveLabel, QString statusLine);

class UsbBackupService;

// What "USB Sync Verification" shows.
struct UsbSyncCounts {
    int internalShots = 0;
    int usbShots = 0;
    QString driveLabel;
    std::optional<QDateTime> lastSync;
    int shotsSynced = 0;
};

// "MISMATCH (2 shots behind)", or "In Sync".
QString usbSyncStatusText(int internalShots, int usbShots);

// "USB Sync Verification": true for RESYNC NOW (offered only when the counts differ).
QCoro::Task<bool> showUsbSyncVerification(QWidget* context, UsbSyncCounts counts);

// "USB Backup Settings", open until CLOSE and drawn again after each action. switchDrive is the host
// screen's move of the backup to another drive.
QCoro::Task<> openUsbBackupSettings(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::function<QCoro::Task<>(QString drive)> switchDrive);

// Makes the drive the backup's and, with a competition, mirrors it there; the drive is then
// watched. True when the drive was taken.
QCoro::Task<bool> backUpOnDrive(std::shared_ptr<UsbBackupService> usb, QString drive,
    std::optional<competition::Competition> competition);

// The header buttons' road: "Setup USB Backup" while the backup is off (true when a drive was
// taken), "USB Backup Active" while it runs (DISCONNECT stops it; true then).
QCoro::Task<bool> setUpUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::optional<competition::Competition> competition);
QCoro::Task<bool> disconnectUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb);

} // namespace tarvex::range::usb_backup
