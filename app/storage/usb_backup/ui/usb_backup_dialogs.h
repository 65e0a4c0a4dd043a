#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace tarvex::storage
{

// "Setup USB Backup": the chosen volume's path, none for CANCEL or without a volume.
QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes);

// "USB Backup" before a relay starts: the chosen volume's path, none for SKIP or CONTINUE WITHOUT USB.
QCoro::Task<std::optional<QString>> promptUsbBackupDrive(QWidget* context, QStringList volumes);

// "USB Backup Active": true for DISCONNECT.
QCoro::Task<bool> confirmUsbBackupActive(QWidget* context, QString driveLabel, QString statusLine);

class UsbBackupService;

// Makes the drive the backup's and, with a competition, mirrors it there; the drive is then
// watched. True when the drive was taken.
QCoro::Task<bool> backUpOnDrive(std::shared_ptr<UsbBackupService> usb, QString drive,
    std::optional<competition::Competition> competition);

// The header buttons' road: "Setup USB Backup" while the backup is off (true when a drive was
// taken), "USB Backup Active" while it runs (DISCONNECT stops it; true then).
QCoro::Task<bool> setUpUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::optional<competition::Competition> competition);
QCoro::Task<bool> disconnectUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb);

} // namespace tarvex::storage
