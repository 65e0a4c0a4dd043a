#pragma once

#include "target/console/maintenance_password.h"

#include <QWidget>

#include <QCoroTask>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex
{
class SecretStore;
}

namespace tarvex::target::console
{

// What a password prompt says and how it answers a wrong entry.
struct PasswordPrompt {
    QString title = QStringLiteral("Admin Authentication");
    // Above the field; none when empty.
    QString warning;
    QString fieldLabel = QStringLiteral("Password");
    QString confirm = QStringLiteral("Login");
    // Title, warning and confirming button in the error colour.
    bool danger = false;
    // Empty: a wrong entry closes the prompt; else the prompt stays, shows this and empties the field.
    QString wrongInPlace;
    MaintenancePasswordKind kind = MaintenancePasswordKind::targetAdmin;
};

enum class PasswordOutcome { accepted, wrong, cancelled };

// The prompt's content: a password field whose characters show as "•"; Enter confirms. The
// typed text lives only in the field, which goes with the prompt.
class AdminAuthenticationDialog : public QWidget
{
    Q_OBJECT

public:
    explicit AdminAuthenticationDialog(const PasswordPrompt& prompt, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    // A text shown in place of a check (the guard's wait, a wrong entry kept in place).
    void showNotice(const QString& text);
    void setBusy(bool busy);

Q_SIGNALS:
    void submitted(const QString& typed);
    void cancelled();

private:
    QLineEdit* m_field;
    QLabel* m_notice;
    QPushButton* m_confirm;
};

// Opens the prompt over context and checks what is typed against the secret store. The guard's
// refusal is shown in the prompt instead of checking. The store must outlive the task.
QCoro::Task<PasswordOutcome> askMaintenancePassword(
    QWidget* context, PasswordPrompt prompt, std::shared_ptr<SecretStore> secrets);

} // namespace tarvex::target::console
