#pragma once

#include "target/connection/device_manager_state.h"
#include "target/ui/connection/connection_icon.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tarvex::target
{

class AnchoredPanel;
class SavedDeviceCard;
class TargetWifiSection;

// What the device manager's host does for it. Each but sendCommand runs after
// the panel has closed; sendCommand is empty while not connected.
struct DeviceManagerActions {
    std::function<void(const QString& address, int port)> connect;
    std::function<void()> disconnect;
    std::function<void()> scan;
    std::function<void(const QString& text)> sendCommand;
};

// The training screen's drop-down list of live targets: the link's state, the
// direct access point or the connected target, the target Wi-Fi form, the
// favourite, recent and other saved targets that are live now, and a scan.
class DeviceManagerPanel : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    DeviceManagerPanel(NetworkScan& scan, SavedDeviceRepo& savedDevices, DeviceManagerLink link,
        DeviceManagerActions actions, QWidget* parent = nullptr);
    ~DeviceManagerPanel() override;

    DeviceManagerState& state() { return *m_state; }
    TargetWifiSection* wifiSection() const { return m_wifi; }
    QList<SavedDeviceCard*> cards() const;
    // "Favorites", "Recent", "Discovered" as shown, in order.
    QStringList sectionTitles() const;
    bool showsEmptyMessage() const;
    bool showsSpinner() const;

    // The card's menu and the delete question.
    QCoro::Task<> openDeviceMenu(SavedDevice device);
    QCoro::Task<> confirmDeleteDevice(SavedDevice device);

    void setClock(Clock clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader();
    void rebuildBody();
    void closePanel();
    QWidget* connectedCard();
    QWidget* accessPointRow();
    QWidget* scanRow();
    void addSection(const QString& title, const QList<SavedDevice>& devices, const QColor& colour,
        ConnectionIcon icon, bool gap);

    DeviceManagerState* m_state;
    DeviceManagerActions m_actions;
    Clock m_clock;

    QWidget* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_top = nullptr;
    TargetWifiSection* m_wifi = nullptr;
    QWidget* m_devices = nullptr;
    QVBoxLayout* m_devicesLayout = nullptr;
    QStringList m_sectionTitles;
    QList<SavedDeviceCard*> m_cards;
    bool m_emptyShown = false;
    bool m_spinnerShown = false;
};

// Opens the panel under the anchor, its right edge at the anchor's; a press
// outside closes it. Completes when it closed.
QCoro::Task<> openDeviceManagerPanel(QWidget* anchor, NetworkScan& scan, SavedDeviceRepo& savedDevices,
    DeviceManagerLink link, DeviceManagerActions actions);

} // namespace tarvex::target
