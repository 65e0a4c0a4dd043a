#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tarvex::storage
{

// "Setup USB Backup": the chosen volume's path, none for CANCEL or without a volume.
QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes);

// "USB Backup Active": true for DISCONNECT.
QCoro::Task<bool> confirmUsbBackupActive(QWidget* context, QString driveLabel, QString statusLine);

} // namespace tarvex::storage
