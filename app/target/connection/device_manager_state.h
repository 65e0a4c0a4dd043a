#pragma once

#include "target/connection/scan_dialog_state.h"
#include "target/device_info.h"
#include "target/saved_device.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

namespace tarvex::target
{

class NetworkScan;
class SavedDeviceRepo;

// What the device manager panel knows of the training screen's link when it opens.
struct DeviceManagerLink {
    DeviceInfoPtr info;
    bool connected = false;
    QString address;
    int port = 10901;
};

// The device manager's lists of live saved targets: favourites, recent ones
// and others, each kept only while the scan knows the target or the training
// screen is connected to it. Loads run at opening and after every change;
// the one that ends last decides.
class DeviceManagerState : public QObject
{
    Q_OBJECT

public:
    DeviceManagerState(
        NetworkScan& scan, SavedDeviceRepo& savedDevices, DeviceManagerLink link, QObject* parent = nullptr);
    ~DeviceManagerState() override;

    // The first load, the live addresses, and from then on the scan's changes.
    void open();
    void close();
    QCoro::Task<> load();
    QCoro::Task<> toggleFavorite(QString id);
    // Tells the user either way, whatever the store reported.
    QCoro::Task<> toggleDefault(SavedDevice device);
    QCoro::Task<> remove(QString id);

    const DeviceManagerLink& link() const { return m_link; }
    QList<SavedDevice> favorites() const { return m_favorites; }
    QList<SavedDevice> recent() const { return m_recent; }
    QList<SavedDevice> discovered() const { return m_discovered; }
    QSet<QString> liveAddresses() const { return m_liveAddresses; }
    bool isLoading() const { return m_loading; }
    bool isConnectedHere(const SavedDevice& device) const;
    bool isLive(const SavedDevice& device) const;
    bool isEmpty() const { return m_favorites.isEmpty() && m_recent.isEmpty() && m_discovered.isEmpty(); }

Q_SIGNALS:
    void changed();
    void notice(const QString& text, tarvex::target::NoticeKind kind);

private:
    void refreshLiveAddresses();

    QPointer<NetworkScan> m_scan;
    QPointer<SavedDeviceRepo> m_savedDevices;
    DeviceManagerLink m_link;
    QList<SavedDevice> m_favorites;
    QList<SavedDevice> m_recent;
    QList<SavedDevice> m_discovered;
    QSet<QString> m_liveAddresses;
    bool m_loading = true;
    bool m_open = false;
    QMetaObject::Connection m_subscription;
};

} // namespace tarvex::target
