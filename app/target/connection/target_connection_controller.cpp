#include "target/connection/target_connection_controller.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "target/connection/connection_labels.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/tablet_target_link.h"
#include "target/connection/target_choice.h"
#include "target/connection_preferences.h"
#include "target/network_scan.h"

#include <exception>

namespace tarvex::target
{

namespace
{

void displayLog(const QString& text)
{
    debugPrint(QStringLiteral("[DisplayConnection] ") + text);
}

QStringList addressesOf(const QList<DiscoveredDevice>& devices)
{
    QStringList addresses;
    for (const DiscoveredDevice& device : devices) {
        addresses.append(device.ip);
    }
    return addresses;
}

} // namespace

TargetConnectionController::TargetConnectionController(TabletTargetLink& link, NetworkScan& scan,
    PreferenceStore& preferences, ManualEntryPassword& manualEntry, QObject* parent)
    : QObject(parent)
    , m_link(&link)
    , m_scan(&scan)
    , m_preferences(preferences)
    , m_manualEntry(manualEntry)
    , m_accessPoint(loadAccessPointAddress(preferences))
{
    connect(&link, &TabletTargetLink::changed, this, [this] {
        if (m_open) {
            Q_EMIT changed();
        }
    });
}

TargetConnectionController::~TargetConnectionController()
{
    close();
}

void TargetConnectionController::close()
{
    m_open = false;
    removeScanListener();
}

void TargetConnectionController::removeScanListener()
{
    if (m_scanListener) {
        disconnect(m_scanListener);
        m_scanListener = {};
    }
}

std::optional<QString> TargetConnectionController::shownError() const
{
    if (m_errorText) {
        return m_errorText;
    }
    if (!m_errorDismissed && m_link) {
        return m_link->stateError();
    }
    return std::nullopt;
}

void TargetConnectionController::setError(std::optional<QString> text)
{
    m_errorText = std::move(text);
}

QCoro::Task<> TargetConnectionController::restoreSavedTarget()
{
    const std::optional<DisplayTarget> saved = loadSavedDisplayTarget(m_preferences);
    const QString accessPoint = loadAccessPointAddress(m_preferences);
    const NetworkMode mode = connection_preferences::loadConnectionModeGlobal(m_preferences);
    if (!m_open) {
        co_return;
    }
    m_savedTarget = saved;
    m_accessPoint = accessPoint;
    m_mode = mode;
    m_initialised = true;
    Q_EMIT changed();
    co_await connectByMode();
}

QCoro::Task<> TargetConnectionController::connectByMode()
{
    if (m_mode == NetworkMode::direct) {
        co_await connectDirect();
    } else {
        co_await scanForLanes();
    }
}

QCoro::Task<> TargetConnectionController::connectDirect()
{
    const DisplayTarget endpoint = directEndpoint();
    const bool accessPoint = !m_savedTarget || !(endpoint == *m_savedTarget);
    displayLog(QStringLiteral("Direct (AP) mode — connecting to ") + endpoint.address + QLatin1Char(':')
        + QString::number(endpoint.port) + QStringLiteral(" (no scan)"));
    co_await connectTarget(endpoint.address, endpoint.port,
        accessPoint ? QStringLiteral("Direct AP") : QString(), QStringLiteral("Direct (AP) — no scan"));
}

QCoro::Task<> TargetConnectionController::scanForLanes()
{
    QPointer<TargetConnectionController> self(this);
    QPointer<NetworkScan> scan(m_scan);
    if (m_isScanning || !scan || !m_open) {
        co_return;
    }
    m_isScanning = true;
    m_lanes.clear();
    setError(std::nullopt);
    removeScanListener();
    m_scanListener
        = connect(scan, &NetworkScan::devicesChanged, this, [this](const QList<DiscoveredDevice>& devices) {
              if (!m_open) {
                  return;
              }
              if (addressesOf(devices) == addressesOf(m_lanes)) {
                  return;
              }
              m_lanes = devices;
              Q_EMIT changed();
              autoConnectToFound(devices);
          });
    Q_EMIT changed();
    try {
        const QList<DiscoveredDevice> found = co_await scan->startScan();
        if (!self || !m_open) {
            co_return;
        }
        m_isScanning = false;
        if (scan && scan->status() == ScanStatus::error) {
            setError(QStringLiteral("Scan failed: ") + scan->lastError().value_or(QString()));
        } else {
            m_lanes = found;
        }
        Q_EMIT changed();
        autoConnectToFound(m_lanes);
    } catch (const std::exception& error) {
        if (self && m_open) {
            m_isScanning = false;
            setError(QStringLiteral("Scan failed: ") + QString::fromUtf8(error.what()));
            Q_EMIT changed();
        }
    }
}

void TargetConnectionController::autoConnectToFound(const QList<DiscoveredDevice>& found)
{
    if (!m_open || m_autoConnectDone || m_isConnecting || (m_link && m_link->isLinked())) {
        return;
    }
    const std::optional<DiscoveredDevice> pick = pickAutoConnectTarget(found, m_savedTarget);
    if (!pick) {
        return;
    }
    m_autoConnectDone = true;
    const bool saved = m_savedTarget && pick->ip == m_savedTarget->address;
    const QString name = pick->displayName();
    displayLog(QStringLiteral("Auto-connecting to ")
        + (saved ? QStringLiteral("saved") : QStringLiteral("the only")) + QStringLiteral(" target ") + name
        + QStringLiteral(" at ") + pick->ip);
    connectTarget(pick->ip, pick->port, name,
        saved ? QStringLiteral("Your saved target") : QStringLiteral("1 target found"));
}

QCoro::Task<> TargetConnectionController::connectTarget(
    QString address, int port, QString label, std::optional<QString> detail)
{
    QPointer<TargetConnectionController> self(this);
    QPointer<TabletTargetLink> link(m_link);
    if (m_isConnecting || !link || !m_open) {
        co_return;
    }
    m_isConnecting = true;
    m_connectingLabel = label;
    m_connectingDetail = detail;
    setError(std::nullopt);
    m_errorDismissed = false;
    Q_EMIT changed();
    std::optional<QString> failure;
    bool ok = false;
    try {
        ok = co_await link->connectDisplay(address, port);
        if (!ok) {
            failure = (link ? link->lastConnectionError() : std::nullopt)
                          .value_or(QStringLiteral("Connection failed"));
        }
    } catch (const std::exception& error) {
        failure = QStringLiteral("Connection error: ") + QString::fromUtf8(error.what());
    }
    if (!self || !m_open) {
        co_return;
    }
    m_isConnecting = false;
    m_connectingLabel.reset();
    m_connectingDetail.reset();
    if (failure) {
        setError(failure);
    }
    Q_EMIT changed();
    if (ok) {
        Q_EMIT connected();
    }
}

QCoro::Task<> TargetConnectionController::changeConnectionMode(NetworkMode mode)
{
    if (mode == m_mode) {
        co_return;
    }
    connection_preferences::setConnectionModeGlobal(m_preferences, mode);
    if (m_link) {
        m_link->resetReconnect();
    }
    if (m_scan) {
        m_scan->stopScan();
    }
    if (!m_open) {
        co_return;
    }
    m_mode = mode;
    m_autoConnectDone = false;
    m_lanes.clear();
    setError(std::nullopt);
    Q_EMIT changed();
    co_await connectByMode();
}

QCoro::Task<> TargetConnectionController::connectLane(DiscoveredDevice device)
{
    co_await connectTarget(device.ip, device.port, laneTileTitle(device), std::nullopt);
}

QCoro::Task<> TargetConnectionController::connectManual(QString addressText, QString portText)
{
    const QString address = addressText.trimmed();
    if (address.isEmpty()) {
        setError(QStringLiteral("Please enter an IP address"));
        Q_EMIT changed();
        co_return;
    }
    bool ok = false;
    int port = portText.toInt(&ok);
    if (!ok) {
        port = 10901;
    }
    co_await connectTarget(address, port, QStringLiteral("Manual"), std::nullopt);
}

bool TargetConnectionController::setAccessPoint(const QString& addressText)
{
    const QString address = addressText.trimmed();
    if (!isValidIpv4(address)) {
        setError(QStringLiteral("Please enter a valid IPv4 address for the access point"));
        Q_EMIT changed();
        return false;
    }
    m_preferences.setString(QString::fromLatin1(display_target_keys::accessPoint), address);
    m_accessPoint = address;
    setError(std::nullopt);
    displayLog(QStringLiteral("Access point set to ") + address);
    Q_EMIT changed();
    // The user saved it to reach the target there: dial it now rather than at the next start.
    // An attempt already running keeps its course (connectTarget refuses a second one).
    if (!(m_link && m_link->isLinked())) {
        connectDirect();
    }
    return true;
}

QCoro::Task<bool> TargetConnectionController::manualEntryPasswordIsSet()
{
    return m_manualEntry.isSet();
}

QCoro::Task<bool> TargetConnectionController::unlockAdvanced(QString typed)
{
    QPointer<TargetConnectionController> self(this);
    const bool match = co_await m_manualEntry.matches(typed);
    if (!self || !m_open) {
        co_return match;
    }
    if (match) {
        m_advancedUnlocked = true;
        Q_EMIT changed();
    }
    co_return match;
}

void TargetConnectionController::closeAdvanced()
{
    m_advancedUnlocked = false;
    Q_EMIT changed();
}

void TargetConnectionController::dismissError()
{
    setError(std::nullopt);
    m_errorDismissed = true;
    Q_EMIT changed();
}

} // namespace tarvex::target

#include "moc_target_connection_controller.cpp"
