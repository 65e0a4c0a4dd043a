#pragma once

#include "platform/json.h"
#include "target/console/console_lines.h"
#include "target/console/ui/admin_authentication_dialog.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QGridLayout;

namespace tarvex
{
class SecretStore;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::target
{
class ConnectionHandler;
}

namespace tarvex::target::console
{

class ConsoleLineFilter;
class ConsoleLineModel;

// What the admin panel keeps while its console lives, so that reopening it finds its fields.
struct ConsoleAdminState {
    int nameId = 0;
    QString angle;
    QHash<QString, QString> calibrationValues;
};

// "Command Console": the solo screen's target traffic as shot cards and as a filtered line list,
// a command line in JSON or raw mode, and the admin panel and motor power behind their passwords.
class TargetConsole : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool isConnected = false;
        QStringList initialLines;
        std::function<void(const Json&)> sendJsonCommand;
        std::function<void(const QString&)> sendRaw;
        QPointer<ConnectionHandler> connection;
        bool practiceMode = false;
        bool hasEventType = false;
        std::shared_ptr<SecretStore> secrets;
        // Opens the calibration wizard over the console.
        std::function<void()> openCalibration;
        // Takes the copied lines onto the clipboard; none: the desktop's own.
        std::shared_ptr<shell::SystemActions> actions;
    };

    explicit TargetConsole(Inputs inputs, QWidget* parent = nullptr);

    // One more line of the target log.
    void appendLine(const QString& line);
    const QStringList& lines() const;
    const QList<ConsoleShotCard>& shotCards() const { return m_cards; }
    ConsoleAdminState& adminState() { return m_adminState; }
    const Inputs& inputs() const { return m_inputs; }

    void sendTypedCommand();
    void copyAllLines();
    QCoro::Task<> showAdminAccess();
    QCoro::Task<> openMotorPower();
    // Back to the page below (the solo screen), as the back arrow and Escape do.
    void leave();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the password was accepted; a wrong one is told by a snack bar.
    QCoro::Task<bool> passGate(PasswordPrompt prompt);
    void parseShotCard(const QString& line);
    void rebuildGrid();
    void showGrid(bool grid);
    void applyFilter();
    void showSnack(const QString& text, bool error, int durationMs);

    Inputs m_inputs;
    ConsoleLineModel* m_model;
    ConsoleLineFilter* m_filter;
    QList<ConsoleShotCard> m_cards;
    // The unfinished end of the reads that came in pieces, until the read that completes it.
    QString m_receivedTail;
    ConsoleAdminState m_adminState;
    bool m_jsonMode = true;
    bool m_autoScroll = true;
    QStackedWidget* m_views = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_shotCount = nullptr;
    QLineEdit* m_filterField = nullptr;
    QLineEdit* m_command = nullptr;
    QPushButton* m_modeButton = nullptr;
    QPushButton* m_shotsOnlyChip = nullptr;
    QWidget* m_filterRow = nullptr;
};

} // namespace tarvex::target::console
