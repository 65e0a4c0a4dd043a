/*
 * Holds the device manager's lists and keeps them in step with the store and the scan. open starts
 * a load and follows the scan's changes; the toggles and remove alter the store first and then
 * load again, and changed tells the views. This object may be destroyed while a coroutine waits
 * for the store, so each one holds a QPointer to it and tests that before touching a member again.
 */
#include "target/connection/device_manager_state.h"

#include "platform/debug_log.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"

namespace tarvex::target
{

DeviceManagerState::DeviceManagerState(
    NetworkScan& scan, SavedDeviceRepo& savedDevices, DeviceManagerLink link, QObject* parent)
    : QObject(parent)
    , m_scan(&scan)
    , m_savedDevices(&savedDevices)
    , m_link(std::move(link))
{
}

DeviceManagerState::~DeviceManagerState()
{
    close();
}

void DeviceManagerState::open()
{
    m_open = true;
    // The first load judges liveness by what the scan knows now.
    refreshLiveAddresses();
    // The task is not awaited: it runs to its first suspension here and finishes later by itself.
    load();
    if (m_scan) {
        m_subscription
            = connect(m_scan, &NetworkScan::devicesChanged, this, &DeviceManagerState::refreshLiveAddresses);
    }
}

void DeviceManagerState::close()
{
    // A load still waiting for the store sees this flag when it resumes and leaves the lists as
    // they are.
    m_open = false;
    disconnect(m_subscription);
}

void DeviceManagerState::refreshLiveAddresses()
{
    if (!m_open || !m_scan) {
        return;
    }
    QSet<QString> live;
    for (const DiscoveredDevice& device : m_scan->devices()) {
        live.insert(device.ip);
    }
    // Replaced as a whole, so targets the scan has dropped go too. The lists are not loaded again
    // here; only the answers of isLive change.
    m_liveAddresses = live;
    Q_EMIT changed();
}

bool DeviceManagerState::isConnectedHere(const SavedDevice& device) const
{
    return m_link.connected && device.ip == m_link.address;
}

bool DeviceManagerState::isLive(const SavedDevice& device) const
{
    // The connected target counts as live even when the scan does not list it.
    return m_liveAddresses.contains(device.ip) || isConnectedHere(device);
}

QCoro::Task<> DeviceManagerState::load()
{
    QPointer<DeviceManagerState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    const std::optional<QString> connectedAddress
        = m_link.connected ? std::optional<QString>(m_link.address) : std::nullopt;
    const std::optional<SavedDeviceLists> lists
        = co_await repo->deviceManagerLists(m_liveAddresses, connectedAddress);
    if (!self || !m_open) {
        co_return;
    }
    // Without a result the former lists stay, but loading still ends so that the view does not
    // wait forever.
    if (lists) {
        m_favorites = lists->favorites;
        m_recent = lists->recent;
        m_discovered = lists->others;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> DeviceManagerState::toggleFavorite(QString id)
{
    QPointer<DeviceManagerState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    co_await repo->toggleFavorite(id);
    // The wait may have outlived this object, and load is a member call, so it needs the check
    // first.
    if (self) {
        co_await load();
    }
}

QCoro::Task<> DeviceManagerState::toggleDefault(SavedDevice device)
{
    QPointer<DeviceManagerState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    co_await repo->toggleDefault(device.id);
    if (!self) {
        co_return;
    }
    if (m_open) {
        // The device is a copy from before the toggle, so isDefault being true means it has just
        // been removed from the defaults.
        if (device.isDefault) {
            Q_EMIT notice(device.name + QStringLiteral(" removed from defaults"), NoticeKind::removal);
        } else {
            Q_EMIT notice(device.name + QStringLiteral(" added to defaults"), NoticeKind::success);
        }
    }
    co_await load();
}

QCoro::Task<> DeviceManagerState::remove(QString id)
{
    QPointer<DeviceManagerState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    co_await repo->remove(id);
    if (self) {
        co_await load();
    }
}

} // namespace tarvex::target

#include "moc_device_manager_state.cpp"
