#include "storage/usb_backup/ui/usb_backup_dialogs.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::storage
{

namespace
{

const QColor kUsbGreen(0x4C, 0xAF, 0x50);
const QColor kUsbOrange(0xFF, 0x98, 0x00);
const QColor kUsbRed(0xE5, 0x39, 0x35);

QLabel* usbLabel(const QString& objectName, const QString& text, QWidget* parent, int pointSize = 0,
    bool bold = false, const QColor& colour = QColor())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    font.setBold(bold);
    label->setFont(font);
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    return label;
}

QPushButton* usbButton(
    const QString& objectName, const QString& text, QWidget* parent, const QColor& colour = {})
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    if (colour.isValid()) {
        button->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    return button;
}

QHBoxLayout* usbTitle(const QString& text, const QColor& iconColour, QWidget* parent)
{
    auto* title = new QHBoxLayout;
    title->addWidget(
        usbLabel(QStringLiteral("usbIcon"), QStringLiteral("\u2B8C"), parent, 18, false, iconColour));
    title->addWidget(usbLabel(QStringLiteral("dialogTitle"), text, parent, 16, true), 1);
    return title;
}

} // namespace

QCoro::Task<std::optional<QString>> chooseUsbBackupDrive(QWidget* context, QStringList volumes)
{
    shell::ModalBuilder builder = [volumes](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("usbSetupDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->addLayout(usbTitle(
            QStringLiteral("Setup USB Backup"), volumes.isEmpty() ? kUsbOrange : kUsbGreen, content));
        if (volumes.isEmpty()) {
            layout->addWidget(usbLabel(QStringLiteral("usbMessage"),
                QStringLiteral("No USB drive detected.\n\nInsert a USB pen drive and try again."), content));
        } else {
            layout->addWidget(usbLabel(QStringLiteral("usbMessage"),
                QStringLiteral("Select a USB drive for real-time backup:"), content));
            for (const QString& volume : volumes) {
                const QString name = QFileInfo(volume).fileName();
                auto* tile = new QPushButton(name + QLatin1Char('\n') + volume, content);
                tile->setObjectName(QStringLiteral("usbDrive_") + name);
                tile->setProperty("listTile", true);
                QObject::connect(
                    tile, &QPushButton::clicked, overlay, [overlay, volume] { overlay->close(volume); });
                layout->addWidget(tile);
            }
        }
        auto* cancel = usbButton(QStringLiteral("cancelButton"), QStringLiteral("CANCEL"), content);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        layout->addWidget(cancel, 0, Qt::AlignRight);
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
        layout->addWidget(usbLabel(QStringLiteral("usbMessage"),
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
    co_return answer && answer->toBool();
}

} // namespace tarvex::storage
