#include "target/console/ui/admin_authentication_dialog.h"

#include "platform/secret_store.h"
#include "shell/attempt_guard.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::target::console
{

namespace
{

const QColor kPromptErrorColour(0xEF, 0x44, 0x44);
constexpr int kWarningSign = 18;

QCoro::Task<> checkEntry(QPointer<AdminAuthenticationDialog> dialog, QPointer<shell::ModalOverlay> overlay,
    PasswordPrompt prompt, std::shared_ptr<SecretStore> secrets, QString typed)
{
    if (!secrets) {
        if (dialog) {
            dialog->field()->clear();
            dialog->showNotice(MaintenancePassword::notProvisionedText(prompt.kind));
        }
        co_return;
    }
    MaintenancePassword password(prompt.kind, *secrets, shell::attemptGuard());
    if (dialog) {
        dialog->setBusy(true);
    }
    const PasswordVerdict verdict = co_await password.check(std::move(typed));
    if (!dialog || !overlay) {
        co_return;
    }
    dialog->setBusy(false);
    if (verdict.refusal) {
        dialog->field()->clear();
        dialog->showNotice(*verdict.refusal);
        co_return;
    }
    if (verdict.notProvisioned) {
        // Told in the prompt, which stays open: no entry could pass, and "Incorrect password"
        // would send the user after a password that does not exist.
        dialog->field()->clear();
        dialog->showNotice(MaintenancePassword::notProvisionedText(prompt.kind));
        co_return;
    }
    if (verdict.accepted) {
        overlay->close(static_cast<int>(PasswordOutcome::accepted));
    } else if (!prompt.wrongInPlace.isEmpty()) {
        dialog->field()->clear();
        dialog->showNotice(prompt.wrongInPlace);
    } else {
        overlay->close(static_cast<int>(PasswordOutcome::wrong));
    }
}

} // namespace

AdminAuthenticationDialog::AdminAuthenticationDialog(const PasswordPrompt& prompt, QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_notice(new QLabel(this))
    , m_confirm(new QPushButton(prompt.confirm, this))
{
    setObjectName(QStringLiteral("adminAuthenticationDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(prompt.title, this);
    title->setObjectName(QStringLiteral("adminAuthenticationTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    // The warning red, as dark as it takes to read on the dialog's face.
    const QColor dangerInk = shell::readableInkOn(kPromptErrorColour, shell::appDialogColours::background);
    const QString danger = QStringLiteral("color: %1;").arg(dangerInk.name());
    if (prompt.danger) {
        title->setStyleSheet(danger);
    }
    layout->addWidget(title);
    if (!prompt.warning.isEmpty()) {
        auto* warning = new QLabel(prompt.warning, this);
        warning->setObjectName(QStringLiteral("adminAuthenticationWarning"));
        warning->setWordWrap(true);
        warning->setStyleSheet(danger + QStringLiteral(" font-weight: bold;"));
        if (prompt.danger) {
            // A dangerous action's warning leads with the kit's painted warning sign in its red: the
            // range machine's fonts draw the warning character in colour or as an empty box.
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            auto* sign = new QLabel(this);
            sign->setObjectName(QStringLiteral("adminAuthenticationWarningSign"));
            sign->setPixmap(shell::kitIcon(shell::KitIcon::warning, dangerInk, kWarningSign)
                                .pixmap(kWarningSign, kWarningSign));
            sign->setFixedSize(kWarningSign, kWarningSign);
            row->addWidget(sign, 0, Qt::AlignTop);
            row->addWidget(warning, 1);
            layout->addLayout(row);
        } else {
            layout->addWidget(warning);
        }
    }
    layout->addWidget(new QLabel(prompt.fieldLabel, this));
    m_field->setObjectName(QStringLiteral("adminPasswordField"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    layout->addWidget(m_field);
    m_notice->setObjectName(QStringLiteral("adminPasswordNotice"));
    m_notice->setStyleSheet(danger);
    m_notice->setWordWrap(true);
    m_notice->hide();
    layout->addWidget(m_notice);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("adminPasswordCancel"));
    m_confirm->setObjectName(QStringLiteral("adminPasswordConfirm"));
    if (prompt.danger) {
        // A red answer, not red words on the dialog's gold button.
        m_confirm->setStyleSheet(shell::filledButtonStyle(kPromptErrorColour));
    }
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &AdminAuthenticationDialog::cancelled);
    connect(m_confirm, &QPushButton::clicked, this, [this] { Q_EMIT submitted(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_confirm->isEnabled()) {
            Q_EMIT submitted(m_field->text());
        }
    });
}

void AdminAuthenticationDialog::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->show();
}

void AdminAuthenticationDialog::setBusy(bool busy)
{
    m_confirm->setEnabled(!busy);
}

QCoro::Task<PasswordOutcome> askMaintenancePassword(
    QWidget* context, PasswordPrompt prompt, std::shared_ptr<SecretStore> secrets)
{
    const std::optional<QVariant> closed
        = co_await shell::showAppDialog(context, [prompt, secrets](shell::ModalOverlay* overlay) {
              auto* dialog = new AdminAuthenticationDialog(prompt);
              QPointer<shell::ModalOverlay> guarded(overlay);
              QObject::connect(dialog, &AdminAuthenticationDialog::cancelled, overlay,
                  [guarded] {
                      if (guarded) {
                          guarded->dismiss();
                      }
                  });
              QObject::connect(dialog, &AdminAuthenticationDialog::submitted, overlay,
                  [dialog, guarded, prompt, secrets](const QString& typed) {
                      QCoro::connect(checkEntry(dialog, guarded, prompt, secrets, typed), dialog, [] {});
                  });
              return dialog;
          });
    if (!closed) {
        co_return PasswordOutcome::cancelled;
    }
    co_return static_cast<PasswordOutcome>(closed->toInt());
}

} // namespace tarvex::target::console

#include "moc_admin_authentication_dialog.cpp"
