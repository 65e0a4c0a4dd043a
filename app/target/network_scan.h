#pragma once

#include "target/discovered_device.h"
#include "target/scan_address_registry.h"
#include "training/stored_names.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QUdpSocket;

namespace tarvex::target
{

class SavedDeviceRepo;

enum class ScanStatus { idle, scanning, completed, error };

constexpr quint16 kDiscoveryPort = 10902;
constexpr quint16 kProbePort = 10901;

// The scan's waits, in milliseconds. Tests shorten them; the order of what
// happens stays the same.
struct NetworkScanTiming {
    int broadcastIntervalMs = 500;
    int scanLimitMs = 8000;
    int resultDelayMs = 8500;
    int publishDelayMs = 300;
    int probeConnectTimeoutMs = 3000;
    int probeReplyTimeoutMs = 2000;
    int rangeConnectTimeoutMs = 1500;
    int rangeReplyWindowMs = 2000;
    int reachabilityTimeoutMs = 2000;
    int maxRangeInFlight = 20;
};

// Finds targets: a discovery broadcast answered by announce datagrams, ECHO
// probes of every address known before, and a sweep of whole subnets. Found
// targets are published on `devices` and saved at once. Addresses a link
// holds, the one under a handshake and those the range controller reports are
// never probed. Where the datagrams and probes may go is decided by
// NetworkEnvironment: with the network confined to loopback, nothing leaves
// 127.0.0.0/8. No operation lets an error reach its caller.
class NetworkScan : public QObject, public ScanAddressRegistry
{
    Q_OBJECT

public:
    using ProtectedIpsProvider = std::function<QSet<QString>()>;

    // Without a repository nothing is loaded or saved.
    explicit NetworkScan(SavedDeviceRepo* savedDevices, quint16 discoveryPort = kDiscoveryPort,
        quint16 probePort = kProbePort, NetworkScanTiming timing = {}, QObject* parent = nullptr);
    ~NetworkScan() override;

    // One scan; gives the devices as they stand resultDelayMs after the start.
    // A start while a scan runs logs "Scan already in progress" and gives the
    // current list at once.
    QCoro::Task<QList<DiscoveredDevice>> startScan();
    // Ends the running scan now; probes under way still report what they find.
    void completeScan();
    // The scan dialog's stop: only while scanning.
    void stopScan();

    ScanStatus status() const { return m_status; }
    bool isScanning() const { return m_status == ScanStatus::scanning; }
    QList<DiscoveredDevice> devices() const { return m_devices; }
    // False for a listed target that was found before and did not answer its last probe: it keeps
    // its old record in the list, which must not pass for a target that is there.
    bool isAnswering(const DiscoveredDevice& device) const { return !m_silentKeys.contains(device.key()); }
    std::optional<QString> lastError() const { return m_lastError; }

    // Device keys (hostPortLabel) in the order they became known.
    QStringList knownIps() const { return m_knownIps; }
    void addKnownIp(const QString& key);
    // A target typed in by hand: listed after the found ones and probed by every later scan.
    void addManualDevice(const QString& address, const QString& name);

    void lockHandshake(const QString& address);
    void unlockHandshake();
    std::optional<QString> handshakeIp() const { return m_handshakeIp; }
    QSet<QString> lockedIps() const { return m_lockedIps; }
    void setProtectedIpsProvider(ProtectedIpsProvider provider);
    bool isProtectedIp(const QString& address) const;

    // ScanAddressRegistry: what the target link tells the scan.
    void addKnownAddress(const QString& address) override { addKnownIp(address); }
    void lockAddress(const QString& address) override;
    void unlockAddress(const QString& address) override;

    // One ECHO probe.
    QCoro::Task<std::optional<DiscoveredDevice>> probeDevice(QString address, quint16 port = kProbePort);
    // Sweeps the machine's own subnets.
    QCoro::Task<> detectLocalNetwork();
    // Reads the machine's IPv4 addresses into the cache.
    QCoro::Task<> localIps();
    QStringList localIpCache() const { return m_localIpCache; }
    // Same first three parts as one of the machine's own addresses.
    QCoro::Task<bool> isLocalSubnet(QString address);
    // A TCP connection opened and closed at once.
    QCoro::Task<bool> canConnect(QString address, quint16 port);

    // A datagram counts as an announce when it has more than seven fields and
    // a fourth field that is a port number.
    static bool isAnnounce(const QString& text);
    static std::optional<DiscoveredDevice> parseAnnounce(const QString& senderAddress, const QString& text);
    // "ScanStatus.scanning" and the like.
    static QString statusText(ScanStatus status);

    quint16 discoveryPort() const { return m_discoveryPort; }
    quint16 probePort() const { return m_probePort; }
    const NetworkScanTiming& timing() const { return m_timing; }

Q_SIGNALS:
    void statusChanged(tarvex::target::ScanStatus status);
    // The published list, sorted by lane number.
    void devicesChanged(const QList<tarvex::target::DiscoveredDevice>& devices);
    // A device under a key the current scan had not found yet.
    void deviceFound(const tarvex::target::DiscoveredDevice& device);

private:
    QCoro::Task<> loadSavedIps();
    bool openSocket(QString& error);
    void closeSocket();
    void sendDiscoveryBroadcast();
    void onDatagrams();
    void insertKnown(const QString& key);
    void probeKnownDevices();
    QCoro::Task<> probeKnown(QString key, QString host, quint16 port);
    QCoro::Task<> probeAccessPoint();
    void scanSubnets();
    void sweepSubnet(const QString& subnet, bool accessPointHostOnly);
    void probeRangeHost(const QString& address);
    QCoro::Task<> rangeProbe(QString address, quint64 generation);
    void advanceQueue();
    void restorePrevious(const QString& key);
    void addOrUpdate(const DiscoveredDevice& device);
    QCoro::Task<> autoSave(DiscoveredDevice device);
    void completeEarlyWhenAllFound();
    void publishNow();
    void schedulePublish();
    void setStatus(ScanStatus status);
    bool mayContact(const QString& address) const;

    QPointer<SavedDeviceRepo> m_savedDevices;
    quint16 m_discoveryPort;
    quint16 m_probePort;
    NetworkScanTiming m_timing;

    QStringList m_knownIps;
    QSet<QString> m_knownSet;
    ProtectedIpsProvider m_protectedIpsProvider;
    QSet<QString> m_lockedIps;
    std::optional<QString> m_handshakeIp;
    QStringList m_localIpCache;
    ScanStatus m_status = ScanStatus::idle;
    // From the moment a start is accepted until its scan ends, so two quick
    // starts never run two scans.
    bool m_running = false;
    QList<DiscoveredDevice> m_devices;
    std::optional<QString> m_lastError;
    // Insertion-ordered: keys in m_discoveredOrder, records in m_discovered.
    QStringList m_discoveredOrder;
    QHash<QString, DiscoveredDevice> m_discovered;
    QHash<QString, DiscoveredDevice> m_previous;
    QSet<QString> m_silentKeys;
    QSet<QString> m_knownAtStart;
    QStringList m_rangeQueue;
    // The subnets this scan swept whole: the local network is often one of the listed ones too.
    QSet<QString> m_sweptSubnets;
    int m_rangeInFlight = 0;
    bool m_publishPending = false;
    // Counts starts, so that sweep probes of an earlier scan leave this scan's slots alone.
    quint64 m_scanGeneration = 0;

    QUdpSocket* m_socket = nullptr;
    QTimer m_broadcastTimer;
    int m_broadcastsSent = 0;
    QTimer m_limitTimer;
    QTimer m_publishTimer;
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::ScanStatus> {
    static constexpr std::string_view prefix { "ScanStatus" };
    static constexpr std::array<std::string_view, 4> names { "idle", "scanning", "completed", "error" };
    static constexpr tarvex::target::ScanStatus fallback = tarvex::target::ScanStatus::idle;
};
