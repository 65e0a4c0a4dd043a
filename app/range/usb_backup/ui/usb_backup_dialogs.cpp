/*
 * Builds the USB backup dialogs and runs the flows that carry their answers to the backup service.
 * Each dialog is a coroutine: its builder makes the widgets on an overlay, and a button either
 * closes the overlay with a value or dismisses it without one. The coroutine turns that into a
 * drive path, a yes or no, or an action text. The flows for setup, disconnecting and settings
 * await a dialog, check that the screen that opened it still exists, and then call the service.
 * The dialogs themselves change nothing in the service, so dismissing one leaves the backup as it
 * was.
 */
#include "range/usb_backup/ui/usb_backup_dialogs.h"
#include "range/usb_backup/ui/usb_backup_labels.h"

#include "shell/ui/readable_text.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range::usb_backup
{

namespace
{

// The colours carry meaning across the dialogs: green for a drive to use and for matching counts,
// orange for no drive found and for RESYNC NOW, red for the buttons that end the backup, and amber
// for counts that differ.
const QColor kUsbGreen(0x4C, 0xAF, 0x50);
const QColor kUsbOrange(0xFF, 0x98, 0x00);
const QColor kUsbRed(0xE5, 0x39, 0x35);
const QColor kUsbGrey(0x9E, 0x9E, 0x9E);
const QColor kUsbAmber(0xFF, 0xC1, 0x07);

QPushButton* usbButton(
    const QString& objectName, const QString& text, QWidget* parent, const QColor& colour = {})
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // A default-made QColor is not valid, so a button for which no colour is passed keeps the look
    // of the application's style.
    if (colour.isValid()) {
        // A text button on the dialog's face: its colour as dark or light as it takes to read there.
        button->setStyleSheet(QStringLiteral("color: %1;").arg(
            shell::readableInkOn(colour, shell::appDialogColours::background).name()));
    }
    return button;
}

// The column of a USB dialog, with the room round it the other dialogs keep; wide enough that
// its title and its label and value rows stay on one line each (they wrapped on a narrow face).
QVBoxLayout* usbDialogColumn(QWidget* content)
{
    content->setMinimumWidth(470);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    return layout;
}

QHBoxLayout* usbTitle(const QString& text, const QColor& iconColour, QWidget* parent)
{
    auto* title = new QHBoxLayout;
    // The drive sign takes the colour it is given (green with a drive to use, orange without), which
    // a colour emoji would not.
    auto* sign = new QLabel(parent);
    sign->setObjectName(QStringLiteral("usbIcon"));
    sign->setPixmap(shell::kitIcon(shell::KitIcon::usb, iconColour, 24).pixmap(24, 24));
    title->addWidget(sign);
    // The stretch of 1 gives the text the rest of the row, so the sign keeps its own width at the
    // left.
    title->addWidget(usbBackupLabel(QStringLiteral("dialogTitle"), text, parent, 16, true), 1);
    return title;
}

// Each tile is a button that closes the dialog with the full path of its volume. The name shown is
// only the last part of the path, so the answer must be the path: two volumes can share a name but
// not a path.
void addDriveTiles(
    const QStringList& volumes, shell::ModalOverlay* overlay, QWidget* content, QVBoxLayout* layout)
{
    for (const QString& volume : volumes) {
        const QString name = QFileInfo(volume).fileName();
        // A green drive sign, the drive's name and under it its whole path, small and grey.
        auto* tile = new QPushButton(content);
        // Object names are built from the drive's name, so a tile can be found by it: a volume
        // ending in PEN gives usbDrive_PEN.
        tile->setObjectName(QStringLiteral("usbDrive_") + name);
        tile->setProperty("listTile", true);
        tile->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        auto* sign = new QLabel(tile);
        sign->setObjectName(QStringLiteral("usbDriveSign"));
        sign->setPixmap(shell::kitIcon(shell::KitIcon::usb, kUsbGreen, 24).pixmap(24, 24));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(usbBackupLabel(QStringLiteral("usbDriveName"), name, tile));
        lines->addWidget(usbBackupLabel(QStringLiteral("usbDrivePath"), volume, tile, 9, false, kUsbGrey));
        row->addWidget(sign);
        row->addLayout(lines, 1);
        // A button takes no size from the layout inside it; the dialog is as wide as the tiles need.
        tile->setMinimumSize(row->sizeHint());
        // The path is captured by value, because the loop's reference is gone by the time of the
        // click. With the overlay as context object, the connection ends when the overlay does.
        QObject::connect(tile, &QPushButton::clicked, overlay, [overlay, volume] { overlay->close(volume); });
        layout->addWidget(tile);
    }
}

// The dialog's last row, at the right: its action when it has one, then CLOSE, which answers nothing.
void addCloseRow(QVBoxLayout* layout, shell::ModalOverlay* overlay, QWidget* content, QPushButton* action)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // A null action means a dialog with nothing to offer but CLOSE. The caller connects the
    // action's click itself; here it is only placed, before CLOSE.
    if (action != nullptr) {
        buttons->addWidget(action);
    }
    auto* close = usbButton(QStringLiteral("closeButton"), QStringLiteral("CLOSE"), content);
    QObject::connect(close, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

} // namespace

// Answers the path of the drive picked, or nothing when the dialog was cancelled. The list is
// taken by value since the coroutine goes on after the call has returned, and the builder keeps
// its own copy for drawing.
QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes)
{
    shell::ModalBuilder builder = [volumes](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbSetupDialog"));
        QVBoxLayout* layout = usbDialogColumn(content);
        layout->addLayout(usbTitle(
            QStringLiteral("Setup USB Backup"), volumes.isEmpty() ? kUsbOrange : kUsbGreen, content));
        // With no volumes there are no tiles, so CANCEL is the one button left and the answer can
        // only be empty.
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
    // No answer means the dialog was dismissed. The type test keeps an answer that is not text
    // from being turned into a path.
    if (!answer || !answer->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

// Asks the same question as chooseUsbBackupDrive, but as an offer before a relay. An empty answer
// means going on without USB, and the caller cannot tell whether SKIP was pressed or the dialog
// was dismissed in another way.
QCoro::Task<std::optional<QString>> promptUsbBackupDrive(QWidget* context, QStringList volumes)
{
    shell::ModalBuilder builder = [volumes](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbPromptDialog"));
        QVBoxLayout* layout = usbDialogColumn(content);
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
        // The same button with the same effect in both cases; only its text changes, since without
        // a drive there is no offer to skip.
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

// True only for DISCONNECT. The label and the status line are copies taken before the dialog
// opens, so an age in the status does not move on while it is shown.
QCoro::Task<bool> confirmUsbBackupActive(QWidget* context, QString driveLabel, QString statusLine)
{
    shell::ModalBuilder builder = [driveLabel, statusLine](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbActiveDialog"));
        QVBoxLayout* layout = usbDialogColumn(content);
        layout->addLayout(usbTitle(QStringLiteral("USB Backup Active"), kUsbGreen, content));
        layout->addWidget(usbBackupLabel(QStringLiteral("usbMessage"),
            QStringLiteral("USB backup is active on: ") + driveLabel + QStringLiteral("\n\nStatus: ")
                + statusLine,
            content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* disconnect
            = usbButton(QStringLiteral("disconnectButton"), QStringLiteral("DISCONNECT"), content, kUsbRed);
        QObject::connect(disconnect, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        auto* ok = usbButton(QStringLiteral("okButton"), QStringLiteral("OK"), content);
        QObject::connect(ok, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        buttons->addWidget(disconnect);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // An empty answer, from OK or any other dismissal, is false before toBool is reached.
    co_return answer && answer->toBool();
}

// Takes the drive, then starts the competition on it if there is one, then starts polling. The
// shared pointer is held by value, which keeps the service alive while the coroutine waits. True
// stands for the drive having been taken; it does not speak for the competition's backup.
QCoro::Task<bool> backUpOnDrive(
    std::shared_ptr<UsbBackupService> usb, QString drive, std::optional<competition::Competition> competition)
{
    // This has to come first, because the service refuses to start a competition without a drive.
    // If the drive is refused, neither the competition nor the polling is started from here.
    const bool selected = co_await usb->selectUsbDrive(drive);
    if (!selected) {
        co_return false;
    }
    if (competition) {
        const competition::Competition chosen = *competition;
        co_await usb->startCompetitionBackup(chosen);
    }
    // Started without a competition as well, so that the drive is watched from the moment it is
    // chosen.
    usb->startDrivePolling();
    co_return true;
}

// True means that a drive was taken and the screen is still there to show it. The competition may
// be empty; then only the drive is made ready.
QCoro::Task<bool> setUpUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::optional<competition::Competition> competition)
{
    // Turns null when the widget is destroyed, which can happen while a dialog is awaited. After a
    // wait this pointer is tested, since the plain context pointer would still hold the old
    // address.
    QPointer<QWidget> screen(context);
    // Listed once, before the dialog opens. A drive plugged in while it is open appears only when
    // the setup is started again.
    const QStringList volumes = usb->listRemovableVolumes();
    const std::optional<QString> drive = co_await chooseUsbBackupDrive(context, volumes);
    // If the screen has gone, a drive that was picked is not taken either.
    if (!screen || !drive) {
        co_return false;
    }
    const bool taken = co_await backUpOnDrive(usb, *drive, competition);
    // The screen is tested again, as taking the drive is another wait. False because the screen
    // has gone does not undo the selection: the drive stays taken and polling goes on.
    co_return taken&& screen;
}

// Asks first and stops only on DISCONNECT. True tells the caller that the backup was stopped while
// its screen still existed.
QCoro::Task<bool> disconnectUsbBackup(QWidget* context, std::shared_ptr<UsbBackupService> usb)
{
    QPointer<QWidget> screen(context);
    const bool disconnect = co_await confirmUsbBackupActive(context, usb->driveLabel(), usb->usbStatusLine());
    if (!screen || !disconnect) {
        co_return false;
    }
    usb->stopUsbBackup();
    // Polling has to stop as well, because it can take up a drive with a Tarvex folder without
    // being asked.
    usb->stopDrivePolling();
    co_return true;
}

// Expects the count of the internal database first. With 12 shots inside and 9 on the drive it
// gives MISMATCH (3 shots behind); with 12 and 12 it gives In Sync.
QString usbSyncStatusText(int internalShots, int usbShots)
{
    if (internalShots == usbShots) {
        return QStringLiteral("In Sync");
    }
    return QStringLiteral("MISMATCH (%1 shots behind)").arg(internalShots - usbShots);
}

// Answers true when RESYNC NOW was pressed. The resync itself is left to the caller; the dialog
// only shows the counts it was given.
QCoro::Task<bool> showUsbSyncVerification(QWidget* context, UsbSyncCounts counts)
{
    shell::ModalBuilder builder = [counts](shell::ModalOverlay* overlay) {
        // The same comparison as in usbSyncStatusText. It decides the sign, its colour and whether
        // there is a resync button, so the two have to stay alike or the sign and the Status row
        // would disagree.
        const bool inSync = counts.internalShots == counts.usbShots;
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbVerifyDialog"));
        QVBoxLayout* layout = usbDialogColumn(content);
        auto* title = new QHBoxLayout;
        // The kit's signs in their colours: the check and warning characters came out as colour
        // pictures or empty boxes, by the fonts at hand.
        auto* sign = new QLabel(content);
        sign->setObjectName(QStringLiteral("verifyIcon"));
        sign->setPixmap(shell::kitIcon(inSync ? shell::KitIcon::checkCircle : shell::KitIcon::warning,
            inSync ? kUsbGreen : kUsbAmber, 24)
                            .pixmap(24, 24));
        title->addWidget(sign);
        title->addWidget(usbBackupLabel(QStringLiteral("dialogTitle"),
                             QStringLiteral("USB Sync Verification"), content, 16, true),
            1);
        layout->addLayout(title);
        // Worked out when the dialog is built and not updated while it is open. Without a sync
        // time the row says Never.
        const QString age = counts.lastSync
            ? QStringLiteral("%1s ago").arg(counts.lastSync->secsTo(QDateTime::currentDateTime()))
            : QStringLiteral("Never");
        const std::pair<const char*, QString> rows[]
            = { { "Internal DB Shots", QString::number(counts.internalShots) },
                  { "USB Shots", QString::number(counts.usbShots) },
                  { "Status", usbSyncStatusText(counts.internalShots, counts.usbShots) },
                  { "USB Drive", counts.driveLabel }, { "Last Sync", age },
                  { "Shots Synced This Session", QString::number(counts.shotsSynced) } };
        auto* grid = new QGridLayout;
        int row = 0;
        // The label also names the value's widget, with its spaces taken out: USB Shots gives
        // verify_USBShots. Changing a label's text therefore changes the name by which its value
        // is found.
        for (const auto& [label, value] : rows) {
            auto* name = usbBackupLabel(QStringLiteral("verifyLabel"), QLatin1String(label), content);
            // One width for all labels, so the values start at the same place in every row.
            name->setFixedWidth(210);
            grid->addWidget(name, row, 0);
            grid->addWidget(usbBackupLabel(QStringLiteral("verify_")
                                    + QString::fromLatin1(label).remove(QLatin1Char(' ')),
                                value, content),
                row, 1);
            ++row;
        }
        layout->addLayout(grid);
        // Stays null when the counts match, and addCloseRow then shows CLOSE alone.
        QPushButton* resync = nullptr;
        if (!inSync) {
            resync = usbButton(
                QStringLiteral("resyncButton"), QStringLiteral("RESYNC NOW"), content, kUsbOrange);
            QObject::connect(resync, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        }
        addCloseRow(layout, overlay, content, resync);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    co_return answer && answer->toBool();
}

namespace
{

// One drawing of the settings dialog; its answer names the action chosen, none for CLOSE.
QCoro::Task<std::optional<QString>> drawUsbBackupSettings(QWidget* context, UsbBackupService& usb)
{
    // The state is read before the builder is made. The builder captures these copies and not the
    // service, so one drawing shows one consistent state; changes appear when the dialog is drawn
    // again.
    const bool active = usb.isUsbBackupActive();
    const std::optional<QString> drive = usb.volumePath();
    const QStringList volumes = usb.listRemovableVolumes();
    const int interval = usb.exportIntervalSeconds();
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbSettingsDialog"));
        QVBoxLayout* layout = usbDialogColumn(content);
        layout->addLayout(usbTitle(QStringLiteral("USB Backup Settings"), kUsbGreen, content));
        layout->addWidget(usbBackupLabel(QStringLiteral("usbSettingsStatus"),
            QStringLiteral("Status: ") + (active ? QStringLiteral("Active") : QStringLiteral("Inactive")),
            content, 0, active, active ? kUsbGreen : QColor(0x9E, 0x9E, 0x9E)));
        if (drive) {
            const QString name = QFileInfo(*drive).fileName();
            // The last part of a path is empty when the path ends in a slash; Unknown is shown
            // then, and the row below still gives the whole path.
            layout->addWidget(usbBackupLabel(QStringLiteral("usbSettingsDrive"),
                QStringLiteral("Drive: ") + (name.isEmpty() ? QStringLiteral("Unknown") : name), content));
            layout->addWidget(usbBackupLabel(QStringLiteral("usbSettingsPath"),
                QStringLiteral("Path: ") + *drive, content, 9, false, QColor(0x9E, 0x9E, 0x9E)));
        }
        auto* intervalRow = new QHBoxLayout;
        intervalRow->addWidget(
            usbBackupLabel(QStringLiteral("intervalLabel"), QStringLiteral("Export interval: "), content));
        auto* choice = new QComboBox(content);
        choice->setObjectName(QStringLiteral("exportInterval"));
        const std::pair<const char*, int> intervals[]
            = { { "30s", 30 }, { "60s", 60 }, { "2min", 120 }, { "5min", 300 } };
        for (const auto& [text, seconds] : intervals) {
            // The seconds travel as the item's data, so the answer and the preselection do not
            // depend on the text shown.
            choice->addItem(QLatin1String(text), seconds);
        }
        // findData gives -1 for an interval that is not in the list, and max turns that into the
        // first entry. So 120 selects 2min at index 2, while 45 would show 30s; the service's
        // interval stays unchanged until the user picks one.
        choice->setCurrentIndex(std::max(0, choice->findData(interval)));
        // activated fires only for a choice made by the user. The preselection above therefore
        // does not close the dialog, but picking the entry already shown does.
        QObject::connect(choice, &QComboBox::activated, overlay, [overlay, choice](int index) {
            // Answers are text with the action in front: 120 seconds becomes interval:120.
            // openUsbBackupSettings takes these apart again, so the prefixes must be the same in
            // both places.
            overlay->close(QStringLiteral("interval:%1").arg(choice->itemData(index).toInt()));
        });
        intervalRow->addWidget(choice, 1);
        layout->addLayout(intervalRow);
        layout->addWidget(
            usbBackupLabel(QStringLiteral("drivesTitle"), QStringLiteral("Available USB Drives:"), content));
        if (volumes.isEmpty()) {
            layout->addWidget(
                usbBackupLabel(QStringLiteral("noDrives"), QStringLiteral("No USB drives found"), content));
        }
        for (const QString& volume : volumes) {
            const QString name = QFileInfo(volume).fileName();
            // Compares the whole paths and not the names, so a second drive with the same name
            // still gets its Switch button. Without a chosen drive no row is current.
            const bool current = drive && *drive == volume;
            auto* row = new QHBoxLayout;
            auto* sign = new QLabel(content);
            sign->setObjectName(QStringLiteral("driveIcon"));
            sign->setPixmap(
                shell::kitIcon(shell::KitIcon::usb, current ? kUsbGreen : kUsbGrey, 20).pixmap(20, 20));
            row->addWidget(sign);
            row->addWidget(usbBackupLabel(QStringLiteral("driveName_") + name, name, content), 1);
            if (current) {
                row->addWidget(usbBackupLabel(
                    QStringLiteral("currentDrive"), QStringLiteral("Current"), content, 0, false, kUsbGreen));
            } else {
                auto* switchTo
                    = usbButton(QStringLiteral("switchDrive_") + name, QStringLiteral("Switch"), content);
                QObject::connect(switchTo, &QPushButton::clicked, overlay,
                    [overlay, volume] { overlay->close(QStringLiteral("switch:") + volume); });
                row->addWidget(switchTo);
            }
            layout->addLayout(row);
        }
        // Offered only while a backup is active; otherwise addCloseRow receives null and leaves it
        // out.
        QPushButton* disable = nullptr;
        if (active) {
            disable = usbButton(QStringLiteral("disableButton"), QStringLiteral("DISABLE"), content, kUsbRed);
            QObject::connect(disable, &QPushButton::clicked, overlay,
                [overlay] { overlay->close(QStringLiteral("disable")); });
        }
        addCloseRow(layout, overlay, content, disable);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer || !answer->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

} // namespace

// Draws the dialog again after each action, so the user sees the result, until it is closed
// without an answer or the screen has gone. The shared pointer held here keeps the service alive
// for the reference that each drawing uses.
QCoro::Task<> openUsbBackupSettings(QWidget* context, std::shared_ptr<UsbBackupService> usb,
    std::function<QCoro::Task<>(QString drive)> switchDrive)
{
    QPointer<QWidget> screen(context);
    // The screen is tested before each drawing because the last action may have waited. With a
    // null service no dialog is opened at all.
    while (screen && usb) {
        const std::optional<QString> action = co_await drawUsbBackupSettings(context, *usb);
        if (!screen || !action) {
            co_return;
        }
        if (action->startsWith(QStringLiteral("interval:"))) {
            // Takes what follows the colon: interval:120 gives 120.
            usb->setExportInterval(action->section(QLatin1Char(':'), 1).toInt());
        } else if (action->startsWith(QStringLiteral("switch:"))) {
            // Without a function to switch drives the choice has no effect, and the dialog is
            // simply drawn again.
            if (switchDrive) {
                // Skips the seven characters of the prefix and passes on the rest, the volume's
                // path. The switch is awaited, so the next drawing starts after it has ended.
                co_await switchDrive(action->mid(7));
            }
        } else if (*action == QStringLiteral("disable")) {
            // Ends the backup but leaves the polling as it is; the loop then draws the dialog
            // again with the state the service has by then.
            usb->stopUsbBackup();
        }
    }
}

} // namespace tarvex::range::usb_backup
