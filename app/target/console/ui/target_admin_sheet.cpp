/*
 * Builds a panel of maintenance buttons for one target and runs what each of them starts. Single
 * commands go through sendAdminCommand, which tests the connected flag and writes to the log,
 * while the LED test works on its own copies of the callbacks. The name, factory reset and console
 * buttons first pass authorizeAdminAction, which asks for a password and then branches on an
 * action string. The dialog steps are coroutines that are suspended while a dialog is open, so
 * they keep a QPointer to the sheet and test it before they use members again. The connected flag
 * is a snapshot from the inputs; the odometer follows the connection's signal.
 */
#include "target/console/ui/target_admin_sheet.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection_handler.h"
#include "target/console/maintenance_texts.h"
#include "target/console/ui/admin_authentication_dialog.h"
#include "target/console/ui/console_widgets.h"
#include "target/setup/hardware_commands.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTimer>

namespace tarvex::target::console
{

namespace
{

const QColor kSheetErrorRed(0xD3, 0x2F, 0x2F);
// The same red in a dialog's words: as light as it takes to read on the dialog's dark face.
QColor dialogErrorInk()
{
    return shell::readableInkOn(kSheetErrorRed, shell::appDialogColours::background);
}
const QColor kSheetSuccessGreen(0x2E, 0x7D, 0x32);

// A dialog of lines and one button; completes when it closes.
QCoro::Task<> showNoticeDialog(
    QWidget* context, QString objectName, QString title, QStringList lines, bool danger)
{
    // The texts are parameters taken by value and the builder copies them again, so neither
    // depends on the caller's strings while the dialog is open. The dialog's result is dropped,
    // since a notice has nothing to decide.
    co_await shell::showAppDialog(context, [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(objectName);
        auto* layout = new QVBoxLayout(content);
        auto* heading = new QLabel(title, content);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        if (danger) {
            heading->setStyleSheet(QStringLiteral("color: %1;").arg(dialogErrorInk().name()));
        }
        layout->addWidget(heading);
        for (const QString& line : lines) {
            auto* label = new QLabel(line, content);
            label->setWordWrap(true);
            // A line is plain text (its line breaks and a target's name read as written) unless it
            // is one of the sheet's own bolded lines.
            label->setTextFormat(line.startsWith(QLatin1String("<b>")) ? Qt::RichText : Qt::PlainText);
            layout->addWidget(label);
        }
        auto* ok = new QPushButton(QStringLiteral("OK"), content);
        ok->setObjectName(objectName + QStringLiteral("Ok"));
        // The overlay is the connection's context, so the captured pointer is not used after the
        // overlay is gone.
        QObject::connect(ok, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        layout->addWidget(ok);
        return content;
    });
}

} // namespace

namespace
{

// The kit's painted bulb, or its hourglass while the test runs and the button is closed: the range
// machine's fonts draw the bulb and hourglass characters in colour or as empty boxes. Each is in the
// ink that reads on the face the button then shows.
void showLedTestSign(QPushButton* button, bool testing)
{
    const int side = 18;
    QIcon sign;
    if (testing) {
        const QColor ink = shell::disabledTextOn(shell::palette::border);
        // The button is disabled during the test, and Qt would grey a normal pixmap by itself for
        // that state. Giving the same picture for Disabled and Normal keeps the ink chosen here.
        sign.addPixmap(
            shell::kitIcon(shell::KitIcon::hourglass, ink, side).pixmap(side, side), QIcon::Disabled);
        sign.addPixmap(
            shell::kitIcon(shell::KitIcon::hourglass, ink, side).pixmap(side, side), QIcon::Normal);
    } else {
        sign
            = shell::kitIcon(shell::KitIcon::lightbulb, shell::readableTextOn(shell::palette::primary), side);
    }
    button->setIcon(sign);
    button->setIconSize(QSize(side, side));
}

} // namespace

// The buttons are made and laid out first, then enabled by the connected flag, then wired. The
// odometer is filled last, because showDeviceInfo writes to a label that must already exist.
TargetAdminSheet::TargetAdminSheet(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("targetAdminSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    QPushButton* close = nullptr;
    // Passing a name makes panelTitleRow create the close button and return it through close,
    // which the connect below relies on.
    layout->addLayout(panelTitleRow(QStringLiteral("System Controls"), this, QStringLiteral("adminSheetClose"), &close));
    connect(close, &QPushButton::clicked, this, &TargetAdminSheet::closeClicked);

    layout->addWidget(sectionHeading(QStringLiteral("Hardware Tests"), this));
    QPushButton* paper
        = addButton(QStringLiteral("adminTestPaper"), QStringLiteral("Test Paper"), QStringLiteral("Tests paper feed mechanism"));
    // Kept as a member because runLedTest later changes this button's text, icon and enabled
    // state; the other buttons are needed only inside the constructor.
    m_ledButton = addButton(QStringLiteral("adminLedTest"), QStringLiteral("LED Test"),
        QStringLiteral("Flashes the LED 0% \u2194 75% three times"));
    showLedTestSign(m_ledButton, false);
    layout->addWidget(paper);
    layout->addWidget(m_ledButton);

    layout->addWidget(sectionHeading(QStringLiteral("System Configuration"), this));
    QPushButton* name = addButton(QStringLiteral("adminSetTargetName"), QStringLiteral("Set Target Name"),
        QStringLiteral("Change the target device name (admin only)"));
    QPushButton* reset = addButton(QStringLiteral("adminFactoryReset"), QStringLiteral("Factory Reset"),
        QStringLiteral("Reset all target settings to factory defaults (admin only)"));
    QPushButton* console = addButton(QStringLiteral("adminCommandConsole"), QStringLiteral("Command Console"),
        QStringLiteral("Open the raw command console (admin only)"));
    layout->addWidget(name);
    layout->addWidget(reset);
    layout->addWidget(console);

    layout->addWidget(sectionHeading(QStringLiteral("Diagnostics"), this));
    m_odometer = new QLabel(this);
    m_odometer->setObjectName(QStringLiteral("shotOdometer"));
    layout->addWidget(m_odometer);
    QPushButton* report = addButton(QStringLiteral("adminExportErrorReport"), QStringLiteral("Export Error Report"),
        QStringLiteral("Save a diagnostic .txt (connection drops + zero-score events) to send to support"));
    layout->addWidget(report);

    // The firmware update section follows this divider.
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    // The function is called once, here, and the layout makes the widget it returns a child of the
    // sheet.
    if (m_inputs.firmwareSection) {
        layout->addWidget(m_inputs.firmwareSection());
    }
    layout->addStretch();

    // The report button is not in this list, so it can be used without a target: its export reads
    // m_inputs.errorReport and not the link.
    for (QPushButton* button : { paper, name, reset, console, m_ledButton }) {
        button->setEnabled(m_inputs.connected);
    }
    connect(paper, &QPushButton::clicked, this,
        [this] { sendAdminCommand(QStringLiteral("Test Paper"), oneKeyCommand("TEST", 6)); });
    // The slot starts the coroutine and returns at its first wait, so the window stays responsive.
    // The continuation is empty because nothing follows the test, and the button is disabled
    // during the run, so clicks can't start overlapping runs.
    connect(m_ledButton, &QPushButton::clicked, this, [this] { QCoro::connect(runLedTest(), this, [] {}); });
    connect(name, &QPushButton::clicked, this,
        [this] { QCoro::connect(authorizeAdminAction(QStringLiteral("set_name")), this, [] {}); });
    connect(reset, &QPushButton::clicked, this,
        [this] { QCoro::connect(authorizeAdminAction(QStringLiteral("factory_reset")), this, [] {}); });
    connect(console, &QPushButton::clicked, this,
        [this] { QCoro::connect(authorizeAdminAction(QStringLiteral("command_console")), this, [] {}); });
    connect(report, &QPushButton::clicked, this, [this] { QCoro::connect(exportErrorReport(), this, [] {}); });

    // The present info is shown first because the signal reports only later changes. Without a
    // connection the odometer stays at its dash.
    if (m_inputs.connection) {
        showDeviceInfo(m_inputs.connection->deviceInfo());
        connect(m_inputs.connection, &ConnectionHandler::deviceInfoChanged, this,
            [this](const DeviceInfoPtr& info) { showDeviceInfo(info); });
    } else {
        showDeviceInfo(nullptr);
    }
}

QPushButton* TargetAdminSheet::addButton(const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

// Returns the whole label, prefix included, so with no device info it is "Shot Odometer: "
// followed by a dash.
QString TargetAdminSheet::odometerText() const
{
    return m_odometer->text();
}

void TargetAdminSheet::showDeviceInfo(const DeviceInfoPtr& info)
{
    m_odometer->setText(QStringLiteral("Shot Odometer: ")
        + (info ? formatShotCount(info->totalShots) : QStringLiteral("\u2014")));
}

void TargetAdminSheet::showSnack(const QString& text, bool error)
{
    // Without a messenger for this widget the message is dropped silently. The colour is the only
    // difference between an error and a success.
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, error ? kSheetErrorRed : kSheetSuccessGreen, 4000);
    }
}

// Public, so it tests the connection itself and does not rely on the disabled buttons. Both
// callbacks may be empty. The log names the command by its label; the JSON object goes only to
// send.
void TargetAdminSheet::sendAdminCommand(const QString& label, const Json& settings)
{
    if (!m_inputs.connected) {
        if (m_inputs.log) {
            m_inputs.log(QStringLiteral("Please connect to ETS first"));
        }
        return;
    }
    if (m_inputs.send) {
        m_inputs.send(settings);
    }
    if (m_inputs.log) {
        m_inputs.log(QStringLiteral("Sent command: ") + label);
    }
}

// Sends 0 and 75 in turn for three rounds, waits one step after each, then sends 75 once more.
// With the default step of 1000 ms the seven commands go out at 0, 1, 2, 3, 4, 5 and 6 seconds.
QCoro::Task<> TargetAdminSheet::runLedTest()
{
    // The steps go on when the sheet closes: they hold copies, not the sheet.
    const auto send = m_inputs.send;
    const auto log = m_inputs.log;
    const auto step = m_inputs.ledStep;
    // Leaves before setTesting, so an unconnected sheet keeps its normal button and only gets a
    // log line.
    if (!m_inputs.connected) {
        if (log) {
            log(QStringLiteral("Please connect to ETS first"));
        }
        co_return;
    }
    QPointer<TargetAdminSheet> self(this);
    // Once the sheet is destroyed this does nothing, while the commands still run to their end and
    // leave the LED at 75.
    const auto setTesting = [self](bool testing) {
        if (!self) {
            return;
        }
        self->m_ledTesting = testing;
        // Enabling at the end needs no look at the connected flag, because the unconnected case
        // has already returned above.
        self->m_ledButton->setEnabled(!testing);
        self->m_ledButton->setText(testing ? QStringLiteral("Testing\u2026") : QStringLiteral("LED Test"));
        showLedTestSign(self->m_ledButton, testing);
    };
    // The references point to the copies in this coroutine's frame, which live across the waits as
    // long as this lambda does.
    const auto flash = [&send, &log](int level, const QString& line) {
        if (send) {
            send(ledBrightnessCommand(level));
        }
        if (log) {
            log(line);
        }
    };
    setTesting(true);
    if (log) {
        log(QStringLiteral("LED Test: flashing 0% \u2194 75% \u00D73"));
    }
    for (int round = 0; round < 3; ++round) {
        flash(0, QStringLiteral(">> LED_BRIGHT:0"));
        co_await QCoro::sleepFor(step);
        flash(75, QStringLiteral(">> LED_BRIGHT:75"));
        co_await QCoro::sleepFor(step);
    }
    // Repeats the level of the last round, so the brightness does not change; the log line marks
    // the end.
    flash(75, QStringLiteral(">> LED_BRIGHT:75 (test complete)"));
    setTesting(false);
}

// The action is taken by value because it is compared again after the password dialog, when the
// caller's temporary string is gone. The same string picks the prompt and the follow-up, so a new
// action needs a look at both places.
QCoro::Task<> TargetAdminSheet::authorizeAdminAction(QString action)
{
    PasswordPrompt prompt;
    prompt.kind = MaintenancePasswordKind::targetAdmin;
    if (action == QLatin1String("factory_reset")) {
        prompt.title = QStringLiteral("Admin Authentication - Factory Reset");
        prompt.warning = QStringLiteral("WARNING: This will reset all target settings to factory defaults!");
        prompt.fieldLabel = QStringLiteral("Admin Password");
        prompt.confirm = QStringLiteral("Factory Reset");
        prompt.danger = true;
    }
    QPointer<TargetAdminSheet> self(this);
    const PasswordOutcome outcome = co_await askMaintenancePassword(this, prompt, m_inputs.secrets);
    // The sheet is tested first, since everything below uses its members. Cancelling ends
    // silently, while a wrong password is reported.
    if (!self || outcome == PasswordOutcome::cancelled) {
        co_return;
    }
    if (outcome == PasswordOutcome::wrong) {
        showSnack(QStringLiteral("Incorrect password"), true);
        co_return;
    }
    // Anything that is neither set_name nor factory_reset ends in the console branch, so a
    // misspelt action would open the console.
    if (action == QLatin1String("set_name")) {
        co_await showSetTargetNameDialog();
    } else if (action == QLatin1String("factory_reset")) {
        co_await showFactoryResetConfirmation();
    } else if (m_inputs.openConsole) {
        m_inputs.openConsole();
    }
}

QCoro::Task<> TargetAdminSheet::showSetTargetNameDialog()
{
    QPointer<TargetAdminSheet> self(this);
    // The builder captures nothing from the sheet. The choice comes back as the value given to
    // close(), and Cancel gives none, which is read below as an empty chosen.
    const std::optional<QVariant> chosen = co_await shell::showAppDialog(this, [](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("setTargetNameDialog"));
        auto* layout = new QVBoxLayout(content);
        auto* title = new QLabel(QStringLiteral("Set Target Name"), content);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        layout->addWidget(new QLabel(QStringLiteral("Select a name for this target:"), content));
        auto* names = new QComboBox(content);
        names->setObjectName(QStringLiteral("targetNameChoice"));
        // Ids run from 0 to kTargetNameCount - 1. Each entry carries its id as item data, so the
        // result does not depend on the wording; entry 0 reads "0 - TARVEX (Default)".
        for (int id = 0; id < kTargetNameCount; ++id) {
            names->addItem(QStringLiteral("%1 - %2").arg(id).arg(
                               id == 0 ? QStringLiteral("TARVEX (Default)") : targetNameForId(id)),
                id);
        }
        // The list starts at the default name, not at the target's present one, so confirming
        // without a choice sends id 0.
        names->setCurrentIndex(0);
        layout->addWidget(names);
        auto* note = new QLabel(QStringLiteral("Note: This setting will persist in the target device memory."), content);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        layout->addWidget(note);
        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(QStringLiteral("setTargetNameCancel"));
        auto* set = new QPushButton(QStringLiteral("Set Name"), content);
        set->setObjectName(QStringLiteral("setTargetNameConfirm"));
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(set);
        layout->addLayout(buttons);
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(set, &QPushButton::clicked, overlay,
            [overlay, names] { overlay->close(names->currentData().toInt()); });
        return content;
    });
    if (!self || !chosen) {
        co_return;
    }
    const int id = chosen->toInt();
    if (m_inputs.log) {
        m_inputs.log(QStringLiteral("Sending NAME_ID command with value: %1").arg(id));
    }
    // For id 3 this sends NAME_ID with 3. sendAdminCommand adds its own log line after the one
    // above and tests the connection again.
    sendAdminCommand(QStringLiteral("Set Target Name"), oneKeyCommand("NAME_ID", id));
    // Nothing here waits for a reply, so the notice speaks of a command sent and tells the user
    // how to check it. The line starting with <b> is drawn as rich text, the one with the name as
    // plain text.
    co_await showNoticeDialog(this, QStringLiteral("targetNameSent"), QStringLiteral("Target Name Update Sent"),
        { QStringLiteral("Command sent to change target name to: ") + targetNameForId(id),
            QStringLiteral("<b>To verify the change was successful:</b>"),
            QStringLiteral("1. Reconnect to the target to see if it reports the new name"),
            QStringLiteral("2. If the name hasn't changed, try restarting the target") },
        false);
}

QCoro::Task<> TargetAdminSheet::showFactoryResetConfirmation()
{
    // Tested before the question is asked, so an unconfigured installation gets a message and no
    // confirmation. The dereference of the guard further down relies on this return.
    if (!m_inputs.factoryResetGuard) {
        showSnack(QStringLiteral("Factory reset is not configured on this installation."), true);
        co_return;
    }
    QPointer<TargetAdminSheet> self(this);
    // The second barrier after the password. Its buttons get the names factoryResetFinalCancel and
    // factoryResetFinalConfirm, and declining keeps the default text "Cancel".
    const bool confirmed = co_await askConfirmation(
        this, QStringLiteral("factoryResetFinal"),
        [](QVBoxLayout* layout, QWidget* content) {
            auto* title = new QLabel(QStringLiteral("Final Confirmation"), content);
            title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(dialogErrorInk().name()));
            layout->addWidget(title);
            auto* text = new QLabel(QStringLiteral("This will permanently reset all target settings to factory "
                                                   "defaults. This action cannot be undone.\n\nAre you absolutely sure?"),
                content);
            text->setWordWrap(true);
            layout->addWidget(text);
        },
        QStringLiteral("Yes, Factory Reset"), true);
    if (!self || !confirmed) {
        co_return;
    }
    // The configured guard number travels as the value of INIT.
    sendAdminCommand(QStringLiteral("Factory Reset"), oneKeyCommand("INIT", *m_inputs.factoryResetGuard));
    co_await showNoticeDialog(this, QStringLiteral("factoryResetSent"), QStringLiteral("Factory Reset Initiated"),
        { QStringLiteral("Factory reset command has been sent to the target.\n\nThe target will now reset all "
                         "settings to factory defaults. This may take a few moments.") },
        true);
}

QCoro::Task<> TargetAdminSheet::exportErrorReport()
{
    QPointer<TargetAdminSheet> self(this);
    // A failed export arrives as an exception out of co_await. It is caught here so that it
    // becomes a message on the sheet and does not leave the coroutine.
    try {
        const shell::ExportResult saved = co_await shell::ErrorReport::generateErrorReport(m_inputs.errorReport);
        // The sheet may be closed or hidden while the report is written; the file is then saved
        // without a dialog.
        if (self && self->isVisible()) {
            co_await shell::showExportCompleteDialog(self, saved.path, saved.fileName);
        }
    } catch (const std::exception& error) {
        if (self) {
            self->showSnack(QStringLiteral("Export failed: ") + QString::fromUtf8(error.what()), true);
        }
    }
}

} // namespace tarvex::target::console

#include "moc_target_admin_sheet.cpp"
