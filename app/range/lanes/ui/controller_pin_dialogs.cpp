/*
 * Builds the two PIN dialogs, one to set a controller PIN and one to check it, on shared helpers
 * for the frame, the fields, the error line and the buttons. Each dialog sits in a modal overlay
 * that carries its answer: the dialog closes the overlay with a string, and the coroutine waiting
 * on the overlay's result hands that string to the caller. An overlay that ends without a value
 * means that no PIN was given. A failed check keeps the dialog open and shows the reason in the
 * error line.
 */
#include "range/lanes/ui/controller_pin_dialogs.h"

#include "shell/attempt_guard.h"
#include "shell/controller_pin.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

constexpr int kControllerPinMaxDigits = 6;

// Compares with '0' to '9' because QChar::isDigit() would also let through the digits of other
// scripts. Digits past the sixth are skipped: "12-34 5678" becomes "123456".
QString pinDigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < kControllerPinMaxDigits) {
            digits.append(c);
        }
    }
    return digits;
}

// Not closed by a tap outside; the PIN field takes the keyboard.
shell::ModalOverlay* openPinOverlay(QWidget* context, const shell::ModalBuilder& builder)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(context, builder, false);
    shell::focusAppDialogContent(overlay);
    return overlay;
}

QLabel* pinDialogText(
    const QString& text, const QString& objectName, int pointSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    shell::setOwnFont(label, font);
    return label;
}

// Starts hidden; showError() shows it, and errorText() relies on that hidden flag.
QLabel* pinErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("controllerPinError"));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    // A style sheet colour: the dialog's own sheet gives every label its light text, which a palette
    // colour does not outweigh, and the error showed white.
    label->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(shell::readableInkOn(shell::palette::error, shell::appDialogColours::surface).name()));
    label->setVisible(false);
    return label;
}

// The dialog's frame: its title and text above the fields.
QVBoxLayout* pinDialogLayout(QWidget* dialog, const QString& title, const QString& text)
{
    dialog->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(pinDialogText(title, QStringLiteral("controllerPinTitle"), 16, true, dialog));
    layout->addWidget(pinDialogText(text, QStringLiteral("controllerPinText"), 11, false, dialog));
    return layout;
}

// "CANCEL", which closes the dialog without an answer, and then the action button, along the bottom.
QPushButton* addPinDialogButtons(QVBoxLayout* layout, const QString& action, const QString& actionName,
    shell::ModalOverlay* overlay, QWidget* dialog)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), dialog);
    cancel->setObjectName(QStringLiteral("controllerPinCancel"));
    cancel->setFlat(true);
    auto* confirm = new QPushButton(action, dialog);
    confirm->setObjectName(actionName);
    for (QPushButton* button : { cancel, confirm }) {
        button->setMinimumHeight(40);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // The click can come when the overlay is already gone; the QPointer is null then and the click
    // does nothing. Dismissing passes no value, which the waiting coroutines read as cancelled.
    QPointer<shell::ModalOverlay> closing(overlay);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [closing] {
        if (closing) {
            closing->dismiss();
        }
    });
    // Returned without a connection, as each dialog connects it to its own check.
    return confirm;
}

} // namespace

QLineEdit* controllerPinField(const QString& hint, const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setEchoMode(QLineEdit::Password);
    // The length is cut by the digit filter, so a pasted text keeps its first six digits.
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    QFont font = field->font();
    font.setPointSize(18);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    shell::setOwnFont(field, font);
    // setText() emits textChanged again, so this handler runs a second time inside itself. It ends
    // there because filtered text passes the filter unchanged: "12a" is set to "12", and "12"
    // equals its own digits. Without the comparison the handler would rely on QLineEdit to stop
    // the loop.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const QString digits = pinDigitsOnly(text);
        if (digits != text) {
            field->setText(digits);
        }
    });
    return field;
}

ControllerPinSetupDialog::ControllerPinSetupDialog(shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_pin(controllerPinField(QStringLiteral("Enter PIN"), QStringLiteral("controllerPinField"), this))
    , m_confirm(
          controllerPinField(QStringLiteral("Confirm PIN"), QStringLiteral("controllerPinConfirm"), this))
    , m_error(pinErrorLabel(this))
{
    setObjectName(QStringLiteral("controllerPinSetupDialog"));
    QVBoxLayout* layout = pinDialogLayout(this, QStringLiteral("SET CONTROLLER PIN"),
        QStringLiteral("Set a 4-6 digit PIN to protect controller access."));
    layout->addWidget(m_pin);
    layout->addWidget(m_confirm);
    layout->addWidget(m_error);

    auto* set = addPinDialogButtons(
        layout, QStringLiteral("SET PIN"), QStringLiteral("controllerPinSet"), m_overlay, this);
    connect(set, &QPushButton::clicked, this, &ControllerPinSetupDialog::submit);
    // Enter submits from the second field only; in the first one it does nothing, as the
    // confirmation is still to be typed.
    connect(m_confirm, &QLineEdit::returnPressed, this, &ControllerPinSetupDialog::submit);
    // Focus given to the dialog as a whole lands in the PIN field.
    setFocusProxy(m_pin);
}

shell::ModalOverlay* ControllerPinSetupDialog::open(QWidget* context)
{
    // The builder is handed the overlay so that the dialog can close it with the answer later.
    return openPinOverlay(
        context, [](shell::ModalOverlay* where) { return new ControllerPinSetupDialog(where); });
}

QCoro::Task<std::optional<QString>> ControllerPinSetupDialog::ask(QWidget* context)
{
    shell::ModalOverlay* overlay = open(context);
    // Without an overlay there is no result to wait for, so this counts as cancelled.
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    co_return value->toString();
}

QString ControllerPinSetupDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // a parent is not on screen, and would lose an error that is set.
    return m_error->isHidden() ? QString() : m_error->text();
}

void ControllerPinSetupDialog::showError(const QString& text)
{
    m_error->setText(text);
    // An empty text hides the line, so showError({}) is the way to clear it.
    m_error->setVisible(!text.isEmpty());
}

// Length is checked before equality, so "123" typed twice reports the length, and "1234" with
// "1243" the mismatch. There is no upper check here because the field's filter already stops at
// six digits.
void ControllerPinSetupDialog::submit()
{
    const QString pin = m_pin->text();
    if (pin.size() < 4) {
        showError(QStringLiteral("PIN must be at least 4 digits"));
        return;
    }
    if (pin != m_confirm->text()) {
        showError(QStringLiteral("PINs do not match"));
        return;
    }
    showError({});
    if (m_overlay) {
        m_overlay->close(pin);
    }
}

ControllerPinEntryDialog::ControllerPinEntryDialog(
    QString storedPin, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_storedPin(std::move(storedPin))
    , m_overlay(overlay)
    , m_pin(controllerPinField(QStringLiteral("Enter PIN"), QStringLiteral("controllerPinField"), this))
    , m_error(pinErrorLabel(this))
{
    setObjectName(QStringLiteral("controllerPinEntryDialog"));
    QVBoxLayout* layout = pinDialogLayout(this, QStringLiteral("ENTER CONTROLLER PIN"),
        QStringLiteral("Enter your PIN to access controller mode."));
    layout->addWidget(m_pin);
    layout->addWidget(m_error);

    auto* verify = addPinDialogButtons(
        layout, QStringLiteral("VERIFY"), QStringLiteral("controllerPinVerify"), m_overlay, this);
    connect(verify, &QPushButton::clicked, this, &ControllerPinEntryDialog::verify);
    connect(m_pin, &QLineEdit::returnPressed, this, &ControllerPinEntryDialog::verify);
    setFocusProxy(m_pin);
}

shell::ModalOverlay* ControllerPinEntryDialog::open(QWidget* context, const QString& storedPin)
{
    // The stored value is captured by copy, so the builder does not depend on the caller's string.
    return openPinOverlay(context,
        [storedPin](shell::ModalOverlay* where) { return new ControllerPinEntryDialog(storedPin, where); });
}

QCoro::Task<std::optional<QString>> ControllerPinEntryDialog::askStoredForm(QWidget* context, QString storedPin)
{
    shell::ModalOverlay* overlay = open(context, storedPin);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> value = co_await overlay->result();
    // Only a string counts as success; a result of another type is treated like a cancel.
    if (!value || value->typeId() != QMetaType::QString) {
        co_return std::nullopt;
    }
    co_return value->toString();
}

// Reports success and drops the value to keep. A caller that wants to save a renewed stored form
// has to use askStoredForm() instead.
QCoro::Task<bool> ControllerPinEntryDialog::ask(QWidget* context, QString storedPin)
{
    const std::optional<QString> stored = co_await askStoredForm(context, std::move(storedPin));
    co_return stored.has_value();
}

QString ControllerPinEntryDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void ControllerPinEntryDialog::showError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// The guard's check, failure and success calls have to use the same key, or failures would be
// counted in one place and looked up in another.
void ControllerPinEntryDialog::verify()
{
    shell::AttemptGuard& guard = shell::attemptGuard();
    const QString typed = m_pin->text();
    // Cleared whatever the outcome, after the text has been copied, so a wrong PIN has to be typed
    // again in full.
    m_pin->clear();
    // Asked before the PIN is compared: while the guard refuses, even the right PIN is turned
    // down, and the try is not recorded as a further failure.
    if (const std::optional<QString> refusal = guard.check(shell::attemptKeys::controllerPin)) {
        showError(*refusal);
        return;
    }
    if (!shell::controllerPinMatches(m_storedPin, typed)) {
        guard.recordFailure(shell::attemptKeys::controllerPin);
        showError(QStringLiteral("Incorrect PIN"));
        return;
    }
    guard.recordSuccess(shell::attemptKeys::controllerPin);
    showError({});
    if (m_overlay) {
        // Closes with the form to store, not with the digits typed, unlike the setup dialog.
        m_overlay->close(shell::pinStorageAfterEntry(m_storedPin, typed));
    }
}

} // namespace tarvex::range

#include "moc_controller_pin_dialogs.cpp"
