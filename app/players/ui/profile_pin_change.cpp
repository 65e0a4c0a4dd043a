/*
 * Runs the PIN change as two modal dialogs, one after the other, awaited by a single coroutine.
 * The first checks the typed current PIN against the store; the second is built only after that
 * check answered true, and writes the new PIN. Each dialog reports through the value its overlay
 * is closed with, which showAppDialog hands back to the flow. The button clicks start coroutines
 * of their own, which reach the dialog through a QPointer because it can be gone by the time the
 * database answers.
 */
#include "players/ui/profile_pin_change.h"

#include "platform/error_text.h"
#include "players/player_pin.h"
#include "players/ui/player_profile_texts.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

// The digit hint only steers on-screen keyboards, while the length limit of four characters is
// kept by the field itself.
QLineEdit* pinChangeField(const QString& name, const QString& label, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

struct PinChangeDialog {
    QWidget* content;
    QPushButton* action;
};

// Takes over fields created without a parent: the content widget becomes their owner, so they are
// destroyed along with it. The action button is returned unconnected, since each dialog has its
// own work to attach to it.
PinChangeDialog pinChangeDialog(const QString& title, const QString& actionText,
    const QList<QLineEdit*>& fields, shell::ModalOverlay* overlay)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 12);
    auto* heading = new QLabel(title, content);
    heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
    column->addWidget(heading);
    for (QLineEdit* field : fields) {
        field->setParent(content);
        column->addWidget(field);
    }
    QPushButton* action = addProfileDialogButtons(column, overlay, QStringLiteral("pinDialogCancel"),
        QStringLiteral("pinDialogAction"), actionText, content);
    // The typed PINs go with the dialog.
    QObject::connect(overlay, &shell::ModalOverlay::finished, content, [fields] {
        // The list of pointers is copied into the handler. With the content widget as the
        // connection's context, the handler can't run after the fields have been destroyed.
        for (QLineEdit* field : fields) {
            field->clear();
        }
    });
    return { content, action };
}

} // namespace

QCoro::Task<bool> changePinFlow(QWidget* screen, ProfileServices services, QString playerId)
{
    // The screen can be destroyed while a dialog is awaited, so the code after the await goes
    // through this guarded pointer and not through the raw one.
    QPointer<QWidget> self(screen);
    if (!services.helper) {
        co_return false;
    }
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder verifyBuilder = [services, playerId](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("verifyCurrentPinDialog"));
        QLineEdit* current
            = pinChangeField(QStringLiteral("currentPin"), QStringLiteral("Current PIN"), nullptr);
        const PinChangeDialog dialog = pinChangeDialog(
            QStringLiteral("Verify Current PIN"), QStringLiteral("Verify"), { current }, overlay);
        QPointer<shell::ModalOverlay> where(overlay);
        // The coroutine lambda captures nothing and gets everything as by-value parameters:
        // parameters are copied into the coroutine frame, whereas captures would die with the
        // closure at the end of the click handler, before the check has answered. The PIN text is
        // likewise read at the click.
        QObject::connect(
            dialog.action, &QPushButton::clicked, dialog.content, [where, current, services, playerId] {
                // verifyCurrentPin: the check behind a busy indicator; its answer closes the dialog.
                [](QPointer<shell::ModalOverlay> dialog, QString typed, ProfileServices s,
                    QString id) -> QCoro::Task<> {
                    bool accepted = false;
                    {
                        // The inner block ends the busy indicator as soon as the answer is in,
                        // before the dialog itself is closed.
                        ProfileBusy busy(dialog ? dialog->parentWidget() : nullptr);
                        accepted = co_await verifyPlayerPin(*s.helper, id, typed);
                    }
                    if (dialog) {
                        dialog->close(accepted);
                    }
                }(where, current->text(), services, playerId);
            });
        return dialog.content;
    };
    const std::optional<QVariant> verified = co_await shell::showAppDialog(screen, verifyBuilder);
    // No value means the dialog ended without an answer, so the flow stops without a notice. A
    // wrong PIN is a value that holds false and gets its notice below.
    if (!verified || !self) {
        co_return false;
    }
    if (!verified->toBool()) {
        showProfileNotice(self, QStringLiteral("Incorrect PIN"));
        co_return false;
    }
    const shell::ModalBuilder changeBuilder = [services, playerId](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("changePinDialog"));
        QLineEdit* fresh
            = pinChangeField(QStringLiteral("newPin"), QStringLiteral("New PIN (4 digits)"), nullptr);
        QLineEdit* confirm
            = pinChangeField(QStringLiteral("confirmPin"), QStringLiteral("Confirm New PIN"), nullptr);
        const PinChangeDialog dialog = pinChangeDialog(
            QStringLiteral("Change PIN"), QStringLiteral("Update"), { fresh, confirm }, overlay);
        QPointer<shell::ModalOverlay> where(overlay);
        QObject::connect(dialog.action, &QPushButton::clicked, dialog.content,
            [where, fresh, confirm, services, playerId] {
                // Checked before anything is stored. On an error the handler returns with the
                // dialog still open and both fields as typed, so the entry can be corrected.
                if (const std::optional<QString> error = newPinError(fresh->text(), confirm->text())) {
                    showProfileNotice(where, *error);
                    return;
                }
                // submitNewPin: the store behind a busy indicator; the dialog stays open on a failure.
                [](QPointer<shell::ModalOverlay> dialog, QString pin, ProfileServices s,
                    QString id) -> QCoro::Task<> {
                    // Declared outside the busy block so that the text outlives it: the exception
                    // is caught while the indicator is up, and the notice appears once the
                    // indicator has been closed.
                    std::optional<QString> failure;
                    {
                        ProfileBusy busy(dialog ? dialog->parentWidget() : nullptr);
                        try {
                            co_await updatePlayerPin(*s.helper, id, pin);
                        } catch (const std::exception& e) {
                            failure = QStringLiteral("Error updating PIN: ") + errorText(e);
                        }
                    }
                    if (!dialog) {
                        co_return;
                    }
                    if (failure) {
                        showProfileNotice(dialog, *failure);
                        co_return;
                    }
                    // Fetched before the dialog closes, so the success notice needs nothing from
                    // the dialog afterwards and shows on the widget beneath it.
                    QWidget* window = dialog->parentWidget();
                    dialog->close(true);
                    showProfileNotice(window, QStringLiteral("PIN updated successfully"));
                }(where, fresh->text().trimmed(), services, playerId);
            });
        return dialog.content;
    };
    const std::optional<QVariant> changed = co_await shell::showAppDialog(self, changeBuilder);
    // No value gives false, and the close(true) after a successful store gives true.
    co_return changed && changed->toBool();
}

} // namespace tarvex::players
