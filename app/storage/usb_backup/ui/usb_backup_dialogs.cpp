/*
 * Shows the USB backup dialogs and carries out what the user chose in them. Each dialog is a
 * coroutine that hands a builder to the modal overlay and waits; a tile or button closes the
 * overlay with a value or dismisses it, and the coroutine turns that into a path or a bool. The
 * set-up and disconnect flows put a dialog in front of calls on the shared backup service. They
 * check after the wait that the calling widget still exists before they act on the answer.
 */
#include "storage/usb_backup/ui/usb_backup_dialogs.h"
#include "storage/usb_backup/ui/usb_backup_labels.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "storage/usb_backup/usb_backup_service.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::storage
{

namespace
{

const QColor kUsbGreen(0x4C, 0xAF, 0x50);
const QColor kUsbOrange(0xFF, 0x98, 0x00);
const QColor kUsbRed(0xE5, 0x39, 0x35);

QPushButton* usbButton(
    const QString& objectName, const QString& text, QWidget* parent, const QColor& colour = {})
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // A default QColor is invalid, so a button made without a colour keeps the application's own
    // style.
    if (colour.isValid()) {
        button->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    return button;
}

// The layout comes back without a parent layout; the caller's addLayout() takes it over. The title
// text has the stretch, so the icon stays at its own width.
QHBoxLayout* usbTitle(const QString& text, const QColor& iconColour, QWidget* parent)
{
    auto* title = new QHBoxLayout;
    title->addWidget(
        usbBackupLabel(QStringLiteral("usbIcon"), QStringLiteral("\u2B8C"), parent, 18, false, iconColour));
    title->addWidget(usbBackupLabel(QStringLiteral("dialogTitle"), text, parent, 16, true), 1);
    return title;
}

void addDriveTiles(
    const QStringList& volumes, shell::ModalOverlay* overlay, QWidget* content, QVBoxLayout* layout)
{
    for (const QString& volume : volumes) {
        // For "/Volumes/BACKUP" the tile shows "BACKUP" above the full path and is named
        // usbDrive_BACKUP.
        const QString name = QFileInfo(volume).fileName();
        auto* tile = new QPushButton(name + QLatin1Char('\n') + volume, content);
        tile->setObjectName(QStringLiteral("usbDrive_") + name);
        tile->setProperty("listTile", true);
        // The path is captured by value because the loop variable is gone by the time of a click.
        // With the overlay as context object, the connection ends when the overlay is destroyed.
        QObject::connect(tile, &QPushButton::clicked, overlay, [overlay, volume] { overlay->close(volume); });
        layout->addWidget(tile);
    }
}

} // namespace

QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes)
{
    // The builder holds its own copy of the list, so the widgets it makes do not depend on this
    // coroutine's parameter.
    shell::ModalBuilder builder = [volumes](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbSetupDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(usbTitle(
            QStringLiteral("Setup USB Backup"), volumes.isEmpty() ? kUsbOrange : kUsbGreen, content));
        // Without a volume there are no tiles, which leaves CANCEL as the one button in the
        // content.
        if (volumes.isEmpty()) {
            layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
                QStringLiteral("No USB drive detected.\n\nInsert a USB pen drive and try again."), content));
        } else {
            layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
                QStringLiteral("Select a USB drive for real-time backup:"), content));
            addDriveTiles(volumes, overlay, content, layout);
        }
        auto* cancel = usbButton(QStringLiteral("cancelButton"), QStringLiteral("CANCEL"), content);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        layout->addWidget(cancel, 0, Qt::AlignRight);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // A dismissed dialog and an answer that cannot be read as text both count as no choice, so
    // callers have a single case to handle.
    if (!answer || !answer->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

// Differs from the set-up dialog in its texts and in its way out: the dismissing button reads
// CONTINUE WITHOUT USB when the list is empty and SKIP otherwise. The answer is read in the same
// way.
QCoro::Task<std::optional<QString>> promptUsbBackupDrive(QWidget* context, QStringList volumes)
{
    shell::ModalBuilder builder = [volumes](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbPromptDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(
            usbTitle(QStringLiteral("USB Backup"), volumes.isEmpty() ? kUsbOrange : kUsbGreen, content));
        if (volumes.isEmpty()) {
            layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
                QStringLiteral(
                    "No USB drive detected.\n\nFor failover protection, connect a USB drive before "
                    "starting the relay. If the main machine fails, any Mac can resume the competition "
                    "from the USB backup."),
                content));
        } else {
            layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
                QStringLiteral(
                    "Enable USB backup for this competition?\nA USB drive mirrors all shots in real-time "
                    "for failover recovery."),
                content));
            addDriveTiles(volumes, overlay, content, layout);
        }
        auto* skip = usbButton(QStringLiteral("skipButton"),
            volumes.isEmpty() ? QStringLiteral("CONTINUE WITHOUT USB") : QStringLiteral("SKIP"), content);
        QObject::connect(skip, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        layout->addWidget(skip, 0, Qt::AlignRight);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer || !answer->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

QCoro::Task<bool> confirmUsbBackupActive(QWidget* context, QString driveLabel, QString statusLine)
{
    shell::ModalBuilder builder = [driveLabel, statusLine](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbActiveDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(usbTitle(QStringLiteral("USB Backup Active"), kUsbGreen, content));
        layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
            QStringLiteral("USB backup is active on: ") + driveLabel + QStringLiteral("\n\nStatus: ")
                + statusLine,
            content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* disconnect
            = usbButton(QStringLiteral("disconnectButton"), QStringLiteral("DISCONNECT"), content, kUsbRed);
        // This is the one button here that closes with a value; OK dismisses.
        QObject::connect(disconnect, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        auto* ok = usbButton(QStringLiteral("okButton"), QStringLiteral("OK"), content);
        QObject::connect(ok, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        buttons->addWidget(disconnect);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // The answer is tested first, so a dialog that ended without a value gives false and the
    // backup is left running.
    co_return answer && answer->toBool();
}

// The parameters are taken by value so that they live in the coroutine frame: the shared pointer
// keeps the service alive across each wait, even if the caller lets go of its own.
QCoro::Task<bool> backUpOnDrive(
    std::shared_ptr<UsbBackupService> usb, QString drive, std::optional<competition::Competition> competition)
{
    const bool selected = co_await usb->selectUsbDrive(drive);
    // A refused drive ends the flow here, before any competition is mirrored or polling begins.
    if (!selected) {
        co_return false;
    }
    if (competition) {
        const competition::Competition chosen = *competition;
        co_await usb->startCompetitionBackup(chosen);
    }
    // Polling starts with or without a competition, once the drive is taken and the start of the
    // mirroring has been awaited. The result speaks for the drive alone.
    usb->startDrivePolling();
    co_return true;
}

QCoro::Task<bool> setUpUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::optional<competition::Competition> competition)
{
    // The widget can be destroyed while the dialog is open. QPointer then turns null, whereas the
    // plain pointer would dangle.
    QPointer<QWidget> screen(context);
    // The volumes are listed once, before the dialog opens, so a drive plugged in meanwhile shows
    // up at the next attempt.
    const QStringList volumes = usb->listRemovableVolumes();
    const std::optional<QString> drive = co_await chooseUsbBackupDrive(context, volumes);
    if (!screen || !drive) {
        co_return false;
    }
    const bool taken = co_await backUpOnDrive(usb, *drive, competition);
    // The screen is tested again because taking the drive also waits. If the screen went in that
    // time the answer is false although the backup runs on, so a true answer means that the
    // caller's widget was still there.
    co_return taken&& screen;
}

QCoro::Task<bool> disconnectUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb)
{
    QPointer<QWidget> screen(context);
    // Label and status are read before the dialog opens and do not change while it is shown.
    const bool disconnect = co_await confirmUsbBackupActive(context, usb->driveLabel(), usb->usbStatusLine());
    // Nothing is stopped if the screen has gone, even when DISCONNECT was the answer.
    if (!screen || !disconnect) {
        co_return false;
    }
    usb->stopUsbBackup();
    usb->stopDrivePolling();
    co_return true;
}

} // namespace tarvex::storage
