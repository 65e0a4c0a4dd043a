/*
 * Builds the form for entering a target by hand and passes the input to the add callback. submit
 * reads both fields through readManualDeviceEntry: an error is shown under the address and the
 * dialog stays open, otherwise the callback runs and the overlay closes after it.
 * showAddDeviceDialog puts the form into an app dialog and finishes when that dialog does.
 */
#include "target/ui/connection/add_device_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection/manual_device.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::target
{

// The fields and the error label are created with this as their parent, so they are freed with the
// dialog; the overlay is only pointed to, not owned.
AddDeviceDialog::AddDeviceDialog(shell::ModalOverlay* overlay, AddAction add, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_add(std::move(add))
    , m_address(new QLineEdit(this))
    , m_error(makeLabel(QString(), this, connection_colours::red, 12, 400, QStringLiteral("addDeviceError")))
    , m_name(new QLineEdit(QStringLiteral("Target"), this))
{
    setObjectName(QStringLiteral("addDeviceDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 14);
    layout->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(new ConnectionIconView(ConnectionIcon::add, Qt::white, 22, this));
    title->addWidget(makeLabel(QStringLiteral("Add Device Manually"), this, Qt::white, 19, 600), 1);
    layout->addLayout(title);

    layout->addWidget(makeLabel(QStringLiteral("IP Address"), this, connection_colours::textDim, 12));
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(
        new ConnectionIconView(ConnectionIcon::router, connection_colours::textDim, 18, this));
    m_address->setObjectName(QStringLiteral("addDeviceAddress"));
    m_address->setPlaceholderText(QStringLiteral("192.168.1.100"));
    addressRow->addWidget(m_address, 1);
    layout->addLayout(addressRow);
    // Hidden rather than just empty, so that the label takes no room in the layout until submit
    // has a reason to show.
    m_error->hide();
    layout->addWidget(m_error);
    // textEdited fires on the user's typing but not on setText, so the reason disappears with the
    // first correction and code that fills the field leaves it alone.
    connect(m_address, &QLineEdit::textEdited, this, [this] {
        m_error->clear();
        m_error->hide();
    });

    layout->addWidget(makeLabel(QStringLiteral("Device Name"), this, connection_colours::textDim, 12));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new ConnectionIconView(ConnectionIcon::label, connection_colours::textDim, 18, this));
    m_name->setObjectName(QStringLiteral("addDeviceName"));
    m_name->setPlaceholderText(QStringLiteral("Lane 1"));
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);

    QLabel* note
        = makeLabel(QStringLiteral("Enter the IP address of a target that was not automatically discovered."),
            this, connection_colours::textDim, 12);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeTextButton(
        QStringLiteral("CANCEL"), this, connection_colours::textDim, QStringLiteral("addDeviceCancel"));
    QPushButton* addButton = makeFilledButton(
        QStringLiteral("ADD"), this, connection_colours::blue, QStringLiteral("addDeviceSubmit"));
    buttons->addWidget(cancel);
    buttons->addWidget(addButton);
    layout->addLayout(buttons);
    // The guard turns null if the overlay is destroyed first, and a click on cancel then does
    // nothing.
    QPointer<shell::ModalOverlay> guard(overlay);
    connect(cancel, &QPushButton::clicked, this, [guard] {
        if (guard) {
            guard->dismiss();
        }
    });
    connect(addButton, &QPushButton::clicked, this, &AddDeviceDialog::submit);
}

// isVisibleTo asks whether the label would show if the dialog did, so the answer holds before the
// dialog is on screen too, when isVisible would still be false.
QString AddDeviceDialog::errorText() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

void AddDeviceDialog::submit()
{
    const ManualDeviceEntry entry = readManualDeviceEntry(m_address->text(), m_name->text());
    if (entry.error) {
        m_error->setText(*entry.error);
        m_error->show();
        return;
    }
    // The callback is free to destroy this dialog, so self is checked before the member m_overlay
    // is read again.
    QPointer<AddDeviceDialog> self(this);
    // Without a callback the entry goes nowhere, but the dialog still closes.
    if (m_add) {
        m_add(entry.address, entry.name);
    }
    if (self && m_overlay != nullptr) {
        m_overlay->close(true);
    }
}

// add lives in the coroutine's frame until the dialog has ended, so the builder can hold it by
// reference. The builder moves it into the form, which makes it good for a single call.
QCoro::Task<> showAddDeviceDialog(QWidget* context, AddDeviceDialog::AddAction add)
{
    co_await shell::showAppDialog(context,
        [&add](shell::ModalOverlay* overlay) { return new AddDeviceDialog(overlay, std::move(add)); });
}

} // namespace tarvex::target

#include "moc_add_device_dialog.cpp"
