#pragma once

#include "solo_target_setup_app.h"

#include "shell/attempt_guard.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/tests/recording_system_actions.h"
#include "target/console/ui/target_console.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_registry.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>

namespace tarvex::test
{

// The four maintenance passwords as a deployment provisions them.
inline const QHash<QString, QString>& maintenancePasswords()
{
    static const QHash<QString, QString> passwords {
        { QStringLiteral("target_admin_password"), QStringLiteral("Adm!n-4417") },
        { QStringLiteral("console_admin_password"), QStringLiteral("C0nsole#92") },
        { QStringLiteral("motor_power_password"), QStringLiteral("M0tor&pwm") },
        { QStringLiteral("dev_tool_password"), QStringLiteral("D3v~tool") },
    };
    return passwords;
}

// The secret store the application uses from now on; provisioned or empty.
inline std::shared_ptr<MemorySecretStore> installSecretStore(bool provisioned)
{
    auto secrets = std::make_shared<MemorySecretStore>();
    if (provisioned) {
        secrets->values = maintenancePasswords();
    }
    tarvex::test::registry().registerInstance<SecretStore>(secrets);
    return secrets;
}

inline QLineEdit* shownPasswordField(QWidget& root)
{
    for (QLineEdit* field : root.findChildren<QLineEdit*>(QStringLiteral("adminPasswordField"))) {
        if (field->isVisible()) {
            return field;
        }
    }
    return nullptr;
}

// The password prompt that is open now, the text typed into it and its confirming button pressed.
inline bool enterPassword(QWidget& root, const QString& typed)
{
    QLineEdit* field = nullptr;
    if (!waitUntil([&] {
            field = shownPasswordField(root);
            return field != nullptr && field->isEnabled();
        })) {
        return false;
    }
    field->setText(typed);
    QPushButton* confirm = field->parentWidget()->findChild<QPushButton*>(QStringLiteral("adminPasswordConfirm"));
    if (confirm == nullptr) {
        return false;
    }
    QTest::mouseClick(confirm, Qt::LeftButton);
    return true;
}

inline QString shownSnackText(QWidget* widget)
{
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(widget);
    return messenger && messenger->isShowing() ? messenger->currentText() : QString();
}

// Whether the message that shows is drawn at its place over everything else: no sheet, dialog
// or barrier covers any of it.
inline bool snackDrawnOnTop(QWidget* widget)
{
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(widget);
    if (messenger == nullptr || !messenger->isShowing()) {
        return false;
    }
    QWidget* window = messenger->window();
    const QRect area = messenger->rect();
    for (const QPoint& at :
        { area.center(), area.topLeft() + QPoint(3, 3), area.bottomRight() - QPoint(3, 3) }) {
        QWidget* hit = window->childAt(messenger->mapTo(window, at));
        if (hit != messenger && !messenger->isAncestorOf(hit)) {
            return false;
        }
    }
    return true;
}

// The process keeps one database: a practice an earlier case stored would be offered for resuming.
inline void forgetStoredSessions()
{
    if (!tarvex::test::registry().isRegistered<storage::DatabaseHelper>()) {
        return;
    }
    storage::Database& db = *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
    for (const char* table : { "shots", "series", "session_metadata", "sessions" }) {
        db.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
}

// A button of the open overlays (or the window) pressed once it is shown.
inline bool pressShown(QWidget& root, const QString& name)
{
    QAbstractButton* button = nullptr;
    if (!waitUntil([&] {
            button = nullptr;
            for (QAbstractButton* candidate : root.findChildren<QAbstractButton*>(name)) {
                if (candidate->isVisible()) {
                    button = candidate;
                }
            }
            return button != nullptr && button->isEnabled();
        })) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Whether any file under the folder holds the text.
inline QString fileHolding(const QString& folder, const QString& text)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
            return path;
        }
    }
    return {};
}

// From the start screen through the admin sheet's password to the command console.
inline target::console::TargetConsole* openConsoleFromStart(SoloTrainerApp& app, solo::HomeScreen*& screen)
{
    screen = app.startConnectedPractice();
    if (screen == nullptr) {
        return nullptr;
    }
    if (!app.clickWhenShown(QStringLiteral("systemButton"))) {
        return nullptr;
    }
    if (!pressShown(app.shown(), QStringLiteral("adminCommandConsole"))) {
        return nullptr;
    }
    if (!enterPassword(app.shown(), maintenancePasswords().value(QStringLiteral("target_admin_password")))) {
        return nullptr;
    }
    target::console::TargetConsole* console = nullptr;
    waitUntil([&] { return (console = qobject_cast<target::console::TargetConsole*>(app.nav->top())) != nullptr; });
    return console;
}

} // namespace tarvex::test
