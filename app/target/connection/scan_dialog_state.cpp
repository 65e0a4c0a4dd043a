#include "target/connection/scan_dialog_state.h"

#include "platform/debug_log.h"
#include "target/connection_handler.h"

namespace tarvex::target
{

ScanDialogState::ScanDialogState(NetworkScan& scan, SavedDeviceRepo& savedDevices, bool recoveryMode,
    std::optional<QString> message, ConnectionHandler* link, ScanDialogTiming timing, QObject* parent)
    : QObject(parent)
    , m_scan(&scan)
    , m_savedDevices(&savedDevices)
    , m_recoveryMode(recoveryMode)
    , m_message(std::move(message))
    , m_link(link)
    , m_timing(timing)
{
    m_openedAt.start();
    m_autoSelectTimer.setSingleShot(true);
    connect(&m_autoSelectTimer, &QTimer::timeout, this, &ScanDialogState::autoSelectFired);
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setInterval(m_timing.reconnectedBannerMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_finished) {
            return;
        }
        if (m_openedAt.elapsed() < m_timing.reconnectKeepOpenMs || !m_userTouchedList) {
            finish(std::nullopt);
        }
    });
}

ScanDialogState::~ScanDialogState()
{
    if (!m_finished) {
        m_finished = true;
        release();
    }
}

void ScanDialogState::open()
{
    loadSavedDevicesInfo();
    if (!m_scan) {
        return;
    }
    // The pick waits longer while the scan runs, so the end of the scan counts as a change too.
    m_subscriptions.append(connect(m_scan, &NetworkScan::statusChanged, this, [this] {
        if (m_recoveryMode) {
            applyAutoSelect();
        }
        Q_EMIT changed();
    }));
    m_subscriptions.append(connect(m_scan, &NetworkScan::devicesChanged, this, [this] {
        if (m_recoveryMode) {
            applyAutoSelect();
        }
        Q_EMIT changed();
    }));
    if (m_recoveryMode && m_link) {
        m_subscriptions.append(
            connect(m_link, &ConnectionHandler::linkStatusChanged, this, [this] { applyReconnectRule(); }));
    }
}

void ScanDialogState::afterFirstFrame()
{
    if (m_finished) {
        return;
    }
    if (m_recoveryMode && m_link) {
        applyReconnectRule();
    }
    startScanOnce();
}

void ScanDialogState::startScanOnce()
{
    if (m_scanStarted || m_finished || !m_scan) {
        return;
    }
    m_scanStarted = true;
    m_scan->startScan();
}

void ScanDialogState::rescan()
{
    m_scanStarted = false;
    Q_EMIT changed();
    startScanOnce();
}

void ScanDialogState::stopScan()
{
    if (m_scan) {
        m_scan->stopScan();
    }
}

void ScanDialogState::touchList()
{
    m_userTouchedList = true;
}

ScanStatus ScanDialogState::status() const
{
    return m_scan ? m_scan->status() : ScanStatus::idle;
}

QList<DiscoveredDevice> ScanDialogState::devices() const
{
    return m_scan ? m_scan->devices() : QList<DiscoveredDevice>();
}

std::optional<QString> ScanDialogState::lastError() const
{
    return m_scan ? m_scan->lastError() : std::nullopt;
}

QCoro::Task<> ScanDialogState::loadSavedDevicesInfo()
{
    QPointer<ScanDialogState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    const std::optional<SavedDevicesInfo> info = co_await repo->scanDialogInfo();
    if (!self || m_finished || !info) {
        co_return;
    }
    m_savedByAddress = info->byAddress;
    m_defaultAddresses = info->defaultAddresses;
    Q_EMIT changed();
}

QCoro::Task<> ScanDialogState::toggleDefault(DiscoveredDevice device)
{
    QPointer<ScanDialogState> self(this);
    QPointer<SavedDeviceRepo> repo(m_savedDevices);
    if (!repo) {
        co_return;
    }
    const bool wasDefault = m_defaultAddresses.contains(device.ip);
    const QString name = device.displayName();
    std::optional<SavedDevice> saved;
    if (const auto it = m_savedByAddress.constFind(device.ip); it != m_savedByAddress.constEnd()) {
        saved = *it;
    } else {
        saved = co_await repo->saveDiscovered(
            device.ip, device.model, name, device.mode, device.port, device.versionCode);
    }
    if (!saved) {
        if (self && !m_finished) {
            Q_EMIT notice(QStringLiteral("Failed to save device"), NoticeKind::failure);
        }
        co_return;
    }
    if (!repo) {
        co_return;
    }
    co_await repo->toggleDefault(saved->id);
    if (self && !m_finished) {
        if (wasDefault) {
            m_defaultAddresses.remove(device.ip);
            Q_EMIT changed();
            Q_EMIT notice(name + QStringLiteral(" removed from defaults"), NoticeKind::removal);
        } else {
            m_defaultAddresses.insert(device.ip);
            Q_EMIT changed();
            Q_EMIT notice(name + QStringLiteral(" added to defaults"), NoticeKind::success);
        }
    }
    if (self) {
        co_await loadSavedDevicesInfo();
    }
}

void ScanDialogState::applyAutoSelect()
{
    if (m_autoSelected || m_userTouchedList || m_reconnectHandled || m_finished) {
        return;
    }
    if (devices().size() != 1) {
        m_autoSelectTimer.stop();
        return;
    }
    if (!m_autoSelectTimer.isActive()) {
        m_autoSelectTimer.start(status() == ScanStatus::scanning ? m_timing.autoSelectWhileScanningMs
                                                                 : m_timing.autoSelectAfterScanMs);
    }
}

void ScanDialogState::autoSelectFired()
{
    if (m_finished || m_autoSelected || m_userTouchedList || m_reconnectHandled) {
        return;
    }
    const QList<DiscoveredDevice> found = devices();
    if (found.size() != 1) {
        return;
    }
    m_autoSelected = true;
    finish(found.first());
}

void ScanDialogState::applyReconnectRule()
{
    if (!m_link || m_finished || m_reconnectHandled) {
        return;
    }
    const LinkStatus link = m_link->linkStatus();
    if (!link.linkUp || !link.versionKnown) {
        return;
    }
    m_reconnectHandled = true;
    m_showReconnected = true;
    Q_EMIT changed();
    m_reconnectTimer.start();
}

void ScanDialogState::finish(std::optional<DiscoveredDevice> device)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    release();
    Q_EMIT finished(std::move(device));
}

void ScanDialogState::release()
{
    m_autoSelectTimer.stop();
    m_reconnectTimer.stop();
    for (const QMetaObject::Connection& subscription : m_subscriptions) {
        disconnect(subscription);
    }
    m_subscriptions.clear();
    if (m_scan && m_scan->isScanning()) {
        m_scan->stopScan();
    }
}

QString ScanDialogState::statusLine(ScanStatus status, int deviceCount)
{
    switch (status) {
    case ScanStatus::idle:
        return QStringLiteral("Ready to scan");
    case ScanStatus::scanning:
        return QStringLiteral("Scanning for devices...");
    case ScanStatus::completed:
        if (deviceCount == 0) {
            return QStringLiteral("No devices found");
        }
        return QStringLiteral("Found ") + QString::number(deviceCount) + QStringLiteral(" device")
            + (deviceCount == 1 ? QString() : QStringLiteral("s"));
    case ScanStatus::error:
        return QStringLiteral("Scan failed");
    }
    return {};
}

} // namespace tarvex::target

#include "moc_scan_dialog_state.cpp"
