#pragma once

#include "target/device_info.h"
#include "target/network_mode.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>

class QPushButton;

namespace tarvex::target
{

// The panel's actions. connectDirect is given only while not connected and
// wifiSetup only while connected; each runs after the panel has closed.
struct ConnectionPanelActions {
    std::function<void(NetworkMode mode)> changeMode;
    std::function<void()> scan;
    std::function<void()> saved;
    std::function<void()> disconnect;
    std::function<void()> connectDirect;
    std::function<void()> wifiSetup;
    // The typed address and port of the target; the button shows when given.
    std::function<void()> settings;
    // Back to the default direct target, then a connect; shown only while not connected.
    std::function<void()> resetToDefault;
};

// The training screen's small floating panel over its link: the linked
// target, the three network modes, and Scan, Saved, Connect, Disconnect and
// WiFi Setup.
class ConnectionPanel : public QWidget
{
    Q_OBJECT

public:
    ConnectionPanel(DeviceInfoPtr info, bool connected, const QString& host, NetworkMode mode,
        ConnectionPanelActions actions, QWidget* parent = nullptr);

    // The buttons shown in the action row, by text, in order.
    QStringList actionTexts() const;
    bool showsTargetCard() const { return m_targetCard != nullptr; }
    QString targetTitle() const { return m_targetTitle; }
    // The mode drawn as live (connected, from the link's address), if any.
    std::optional<NetworkMode> liveMode() const;

Q_SIGNALS:
    // Every action asks to close the panel before it runs.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void run(const std::function<void()>& action);
    QWidget* targetCard();
    QWidget* modeTile(NetworkMode tileMode);

    DeviceInfoPtr m_info;
    bool m_connected;
    QString m_host;
    NetworkMode m_mode;
    ConnectionPanelActions m_actions;
    QWidget* m_targetCard = nullptr;
    QString m_targetTitle;
    QList<QPushButton*> m_actionButtons;
};

// Opens the panel at the anchor (the status bar)
// and completes when it closed.
QCoro::Task<> openConnectionPanel(QWidget* anchor, DeviceInfoPtr info, bool connected, const QString& host,
    NetworkMode mode, ConnectionPanelActions actions);

} // namespace tarvex::target
