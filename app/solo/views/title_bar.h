#pragma once

#include "shell/ui/battery_indicator.h"
#include "shell/ui/icon_kit.h"
#include "target/network_mode.h"
#include "target/ui/connection/connection_status_bar.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::solo
{

// What the title bar's link status needs of the screen's link; all may be null.
struct TitleBarLink {
    target::ConnectionHandler* handler = nullptr;
    target::ManualEntryPassword* password = nullptr;
    target::ConnectionStatusBar::ApplySettings applySettings {};
};

// The first row of the solo screen's header: Mode, the pulsing logo, the link
// status, Help, the date and time, the battery and Exit. Presses are reported.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        // A competition lane holds the target: Mode is disabled.
        bool competitionActive = false;
        target::NetworkMode networkMode = target::NetworkMode::direct;
        bool connected = false;
        std::optional<QString> targetName {};
        bool compact = false;
        target::ConnectionStatusInputs link {};
    };

    // ticker drives the battery readings and the logo pulse; null for the wall clock.
    TitleBar(shell::BatteryService* battery, shell::BatteryIndicator::Warnings warnings,
        shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr, TitleBarLink link = {});

    void setInputs(const Inputs& inputs);
    QString clockText() const;
    target::ConnectionStatusBar* connectionStatus() const { return m_connection; }
    shell::BatteryIndicator* battery() const { return m_battery; }
    // A further control of the bar, placed before Help.
    void addControl(QWidget* control);
    // 1.0 to 1.05 along the 12 s pulse.
    double logoScale() const { return m_logoScale; }

Q_SIGNALS:
    void modePressed();
    void logoPressed();
    void connectionPressed();
    void helpPressed();
    void exitPressed();

private:
    // A framed button with its caption and, when given, the kit's sign before it.
    QPushButton* framedButton(
        const QString& caption, const QString& name, std::optional<shell::KitIcon> sign = std::nullopt);
    void refreshClock();
    void pulse();

    QPointer<shell::FrameTicker> m_ticker;
    QPushButton* m_mode;
    QPushButton* m_logo;
    target::ConnectionStatusBar* m_connection;
    QPushButton* m_help;
    QLabel* m_clock;
    shell::BatteryIndicator* m_battery;
    QPushButton* m_exit;
    QTimer m_clockTimer;
    double m_logoScale = 1.0;
    double m_logoBaseSize = 20.0;
};

// The header logo's pulse at a time into its 12 s cycle: ease in to 1 (4 parts),
// hold (1), ease out to 0 (6), hold (1); 0 to 1.
double logoPulseValue(qint64 msIntoCycle);

} // namespace tarvex::solo
