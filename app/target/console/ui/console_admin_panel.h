#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvex::target::console
{

class TargetConsole;

// "Admin Panel" over the console: the target's tests, resets and backups, a sensor angle and
// single calibration values (sent only as parsed numbers), the target name and the way to the
// calibration wizard. Its fields live in the console's state.
class ConsoleAdminPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ConsoleAdminPanel(TargetConsole& console, QWidget* parent = nullptr);

Q_SIGNALS:
    void closeRequested();

private:
    void sendNumber(const QString& key, QLineEdit* field, QLabel* error, bool clearAfter);
    void showSnack(const QString& text, bool error);

    TargetConsole& m_console;
};

} // namespace tarvex::target::console
