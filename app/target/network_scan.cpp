/*
 * Finds targets in two ways at once: a broadcast UDP datagram that targets answer with an
 * announcement, and TCP probes that send an echo request to known addresses and then to the hosts
 * of likely subnets. Finds from both meet in addOrUpdate(), which records, publishes and saves
 * them. startScan() returns a first list after a short delay, while the scan goes on until the
 * time limit, stopScan() or the last known device ends it. The probes are coroutines that can
 * outlive the scan object, so they test a QPointer to it after a wait before touching members.
 */
#include "target/network_scan.h"

#include "platform/link_defaults.h"
#include "target/discovery_announce.h"
#include "target/echo_line_reader.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"
#include "target/saved_device_repo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUdpSocket>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>

namespace tarvex::target
{

namespace
{

constexpr const char* kNetworkScanTag = "NetworkScan";
const QByteArray kDiscoveryText = QByteArrayLiteral("TX_DISCOVER_V2");
const QByteArray kEchoLine = QByteArrayLiteral("{\"ECHO\":1}\n");
const QString kAccessPointAddress = QString::fromLatin1(kTargetAccessPointAddress);
const QString kAccessPointSubnet = QStringLiteral("192.168.109");
const QString kAccessPointHost = QStringLiteral("109");

// The general broadcast address and the .255 addresses of common home and target networks.
// broadcastTargets() turns this list into the addresses really sent to.
const QStringList& broadcastAddressTexts()
{
    static const QStringList addresses { QStringLiteral("255.255.255.255"), QStringLiteral("192.168.109.255"),
        QStringLiteral("192.168.1.255"), QStringLiteral("192.168.0.255"), QStringLiteral("10.109.109.255") };
    return addresses;
}

// First three numbers of each network; sweepSubnet() appends the host number.
const QStringList& commonSubnets()
{
    static const QStringList subnets { QStringLiteral("192.168.1"), QStringLiteral("192.168.0"),
        QStringLiteral("192.168.2"), QStringLiteral("192.168.4"), QStringLiteral("10.109.109"),
        QStringLiteral("192.168.109") };
    return subnets;
}

void scanLog(const QString& text)
{
    debugLog(kNetworkScanTag, text);
}

QString braced(const QStringList& items)
{
    return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Strict UTF-8: malformed bytes give none.
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too, instead of holding it back for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion happens on assignment to QString, so hasError() means something only after
    // this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

QString ipv4Text(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    return ok ? QHostAddress(value).toString() : address.toString();
}

// A probe's socket: a child of the scan, so that the scan's end takes it along and the probe's
// wait on it ends inside that end, freeing the probe's frame even when no event loop turns again.
// The frame lets go of it once done; one that went with the scan is not touched again.
class ProbeSocket
{
public:
    explicit ProbeSocket(QObject* scan)
        : m_socket(new QTcpSocket(scan))
    {
    }
    ~ProbeSocket()
    {
        // Deleted later, not at once, because the frame may be ending inside one of the socket's
        // own signals.
        if (m_socket) {
            m_socket->deleteLater();
        }
    }
    ProbeSocket(const ProbeSocket&) = delete;
    ProbeSocket& operator=(const ProbeSocket&) = delete;
    QTcpSocket* get() const { return m_socket.data(); }
    QTcpSocket* operator->() const { return m_socket.data(); }
    void abort()
    {
        if (m_socket) {
            m_socket->abort();
        }
    }

private:
    QPointer<QTcpSocket> m_socket;
};

// Awaited as a named local: GCC 12 can destroy a temporary of a co_await expression twice.
SignalWait socketEvent(QTcpSocket* socket, qint64 ms)
{
    // Wakes on whichever comes first, a signal or the time. The waiter is not told which, so its
    // loop looks at the socket again after each wake.
    return SignalWait(ms)
        .on(socket, &QAbstractSocket::stateChanged)
        .on(socket, &QIODevice::readyRead)
        .on(socket, &QAbstractSocket::errorOccurred);
}

// Empty when the connection opened, else the reason it did not.
QCoro::Task<QString> openConnection(QTcpSocket* socket, QString host, quint16 port, int timeoutMs)
{
    QPointer<QTcpSocket> guard(socket);
    QDeadlineTimer deadline(timeoutMs);
    socket->connectToHost(host, port);
    while (guard && guard->state() != QAbstractSocket::ConnectedState) {
        // The attempt has failed, for example because the host refused it; there is no point in
        // waiting for the deadline.
        if (guard->state() == QAbstractSocket::UnconnectedState) {
            co_return guard->errorString();
        }
        if (deadline.hasExpired()) {
            // Ends the attempt, so that a late success does not leave an open connection behind.
            guard->abort();
            co_return QStringLiteral("Connection timed out");
        }
        SignalWait event = socketEvent(guard.data(), deadline.remainingTime());
        co_await event;
    }
    co_return guard ? QString() : QStringLiteral("The connection was closed");
}

// No reply and no socketError means silence or an ordinary close; socketError is filled for other
// failures, so that they can be logged.
struct EchoAnswer {
    std::optional<Json> reply;
    QString text;
    std::optional<QString> socketError;
};

// The first received line that reads as one JSON object (EchoLineReader). An error, the end of
// the connection or the end of the window give no reply.
QCoro::Task<EchoAnswer> readEchoAnswer(
    QTcpSocket* socket, int windowMs, std::function<void(const QString&)> onUnreadable)
{
    QPointer<QTcpSocket> guard(socket);
    QDeadlineTimer deadline(windowMs);
    EchoLineReader lines(std::move(onUnreadable));
    const auto answerOf = [](EchoLineReader::Reply reply) {
        return EchoAnswer { std::move(reply.reply), std::move(reply.text), std::nullopt };
    };
    while (guard) {
        // Bytes come before state: a target may answer and close at once, and its answer is then
        // still waiting in a socket that is no longer connected.
        if (guard->bytesAvailable() > 0) {
            if (std::optional<EchoLineReader::Reply> reply = lines.append(guard->readAll())) {
                co_return answerOf(std::move(*reply));
            }
            continue;
        }
        if (guard->state() != QAbstractSocket::ConnectedState) {
            // Gives the reader a last chance to make a reply of the text it already holds.
            if (std::optional<EchoLineReader::Reply> reply = lines.finish()) {
                co_return answerOf(std::move(*reply));
            }
            // UnknownSocketError is also what a socket reports when no error has happened, so it
            // counts as an ordinary end here.
            const bool ended = guard->error() == QAbstractSocket::RemoteHostClosedError
                || guard->error() == QAbstractSocket::UnknownSocketError;
            co_return EchoAnswer { std::nullopt, {},
                ended ? std::nullopt : std::optional<QString>(guard->errorString()) };
        }
        if (deadline.hasExpired()) {
            // The window has run out, but text already received may still be an answer.
            if (std::optional<EchoLineReader::Reply> reply = lines.finish()) {
                co_return answerOf(std::move(*reply));
            }
            co_return EchoAnswer {};
        }
        SignalWait event = socketEvent(guard.data(), deadline.remainingTime());
        co_await event;
    }
    co_return EchoAnswer {};
}

} // namespace

NetworkScan::NetworkScan(SavedDeviceRepo* savedDevices, quint16 discoveryPort, quint16 probePort,
    NetworkScanTiming timing, QObject* parent)
    : QObject(parent)
    , m_savedDevices(savedDevices)
    , m_discoveryPort(discoveryPort)
    , m_probePort(probePort)
    , m_timing(timing)
{
    // The timers are only set up here; startScan() and schedulePublish() start them. The broadcast
    // timer repeats, the other two fire once per start.
    m_broadcastTimer.setInterval(m_timing.broadcastIntervalMs);
    m_limitTimer.setSingleShot(true);
    m_limitTimer.setInterval(m_timing.scanLimitMs);
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(m_timing.publishDelayMs);
    connect(&m_broadcastTimer, &QTimer::timeout, this, &NetworkScan::sendDiscoveryBroadcast);
    connect(&m_limitTimer, &QTimer::timeout, this, &NetworkScan::completeScan);
    connect(&m_publishTimer, &QTimer::timeout, this, &NetworkScan::publishNow);
}

NetworkScan::~NetworkScan()
{
    m_broadcastTimer.stop();
    m_limitTimer.stop();
    m_publishTimer.stop();
}

QString NetworkScan::statusText(ScanStatus status)
{
    return training::toStoredName(status);
}

// ---- the scan ----

QCoro::Task<QList<DiscoveredDevice>> NetworkScan::startScan()
{
    if (m_running) {
        scanLog(QStringLiteral("Scan already in progress"));
        // A copy: the task's promise moves from what it is given.
        QList<DiscoveredDevice> current = m_devices;
        co_return current;
    }
    // Set before the first wait, so a second call made while the saved devices are loading takes
    // the branch above.
    m_running = true;
    QPointer<NetworkScan> self(this);
    // Range probes carry this number. One left over from an earlier scan then sees that the
    // in-flight count is no longer its own.
    ++m_scanGeneration;

    co_await loadSavedIps();
    if (!self) {
        co_return {};
    }

    // What the last scan found is known to this one, so it is probed directly and does not depend
    // on the sweep.
    for (const QString& key : std::as_const(m_discoveredOrder)) {
        insertKnown(key);
    }
    // A snapshot: devices that turn up during the scan do not add to the set that must be found
    // before it may end early.
    m_knownAtStart = m_knownSet;
    // Kept so that restorePrevious() can list a device again that is busy or silent in this scan.
    m_previous = m_discovered;
    QList<DiscoveredDevice> previousInOrder;
    for (const QString& key : std::as_const(m_discoveredOrder)) {
        previousInOrder.append(m_discovered.value(key));
    }
    m_discovered.clear();
    m_discoveredOrder.clear();
    m_lastError.reset();
    m_rangeQueue.clear();
    m_sweptSubnets.clear();
    m_rangeInFlight = 0;
    setStatus(ScanStatus::scanning);

    // The screens keep the old list, in lane order, until the first new publish. A stable sort
    // leaves devices of the same lane in the order they were found.
    std::stable_sort(previousInOrder.begin(), previousInOrder.end(),
        [](const DiscoveredDevice& a, const DiscoveredDevice& b) { return a.laneNumber() < b.laneNumber(); });
    m_devices = previousInOrder;
    Q_EMIT devicesChanged(m_devices);

    scanLog(QStringLiteral("Starting network scan..."));
    scanLog(QStringLiteral("Known IPs to probe: ") + QString::number(m_knownIps.size()));

    QString error;
    try {
        if (!openSocket(error)) {
            // Thrown to reach the handler below, so that a failed bind and any other failure are
            // cleaned up in one place.
            throw std::runtime_error(error.toStdString());
        }
        m_broadcastsSent = 0;
        sendDiscoveryBroadcast();
        m_broadcastTimer.start();
        probeKnownDevices();
        m_limitTimer.start();
    } catch (...) {
        error = errorText(std::current_exception());
        scanLog(QStringLiteral("Error starting scan: ") + error);
        scanLog(QStringLiteral("Stack: ") + QStringLiteral("NetworkScan::startScan"));
        m_lastError = error;
        m_broadcastTimer.stop();
        m_limitTimer.stop();
        m_publishTimer.stop();
        closeSocket();
        // Without this reset every later startScan() would report a scan in progress.
        m_running = false;
        setStatus(ScanStatus::error);
        co_return {};
    }

    // Ends early only when the scan itself goes, so a discarded scan leaves no wait behind.
    SignalWait resultDelay = SignalWait(m_timing.resultDelayMs).on(this, &QObject::destroyed);
    co_await resultDelay;
    if (!self) {
        co_return {};
    }
    // A snapshot: the scan can still be running, and later finds arrive through the signals.
    QList<DiscoveredDevice> result = m_devices;
    co_return result;
}

// Adds the saved devices to the known ones. A failure of the store is logged and not passed on, so
// the scan still runs with what it knows from elsewhere.
QCoro::Task<> NetworkScan::loadSavedIps()
{
    if (!m_savedDevices) {
        co_return;
    }
    QPointer<NetworkScan> self(this);
    try {
        const QList<SavedDevice> saved = co_await m_savedDevices->getAll();
        if (!self) {
            co_return;
        }
        for (const SavedDevice& device : saved) {
            // Labelled with the port, so two devices behind one address stay apart;
            // probeKnownDevices() splits the label again.
            insertKnown(hostPortLabel(device.ip, device.port));
        }
        scanLog(QStringLiteral("Loaded ") + QString::number(saved.size())
            + QStringLiteral(" saved device IPs from DB"));
    } catch (...) {
        scanLog(QStringLiteral("Failed to load saved IPs: ") + errorText(std::current_exception()));
    }
}

void NetworkScan::completeScan()
{
    // The time limit, stopScan() and the last known device can each end a scan; whichever comes
    // second finds the status changed and does nothing.
    if (m_status != ScanStatus::scanning) {
        return;
    }
    scanLog(QStringLiteral("Scan complete. Found ") + QString::number(m_discovered.size())
        + QStringLiteral(" device(s)"));
    m_broadcastTimer.stop();
    m_limitTimer.stop();
    // Ends the broadcast side only. TCP probes already under way run to their own deadlines, and
    // their finds still go to addOrUpdate().
    closeSocket();
    // An update still waiting for its delay goes out now, so the list is complete before the
    // status says completed.
    if (m_publishPending) {
        publishNow();
    }
    m_publishTimer.stop();
    // Cleared before the signal, so a slot that reacts to completion can start the next scan
    // directly.
    m_running = false;
    setStatus(ScanStatus::completed);
}

void NetworkScan::stopScan()
{
    if (m_status != ScanStatus::scanning) {
        return;
    }
    scanLog(QStringLiteral("Stopping scan..."));
    completeScan();
}

void NetworkScan::setStatus(ScanStatus status)
{
    if (m_status == status) {
        return;
    }
    // Stored before the signal, so a slot that asks for the status gets the new one.
    m_status = status;
    Q_EMIT statusChanged(status);
}

// ---- the discovery datagram ----

bool NetworkScan::openSocket(QString& error)
{
    closeSocket();
    auto* socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free one, which leaves the discovery port to other programs on
    // this machine.
    if (!socket->bind(NetworkEnvironment::bindAddress(), 0)) {
        error = socket->errorString();
        // Nothing is connected to the socket yet, so it can be deleted at once.
        delete socket;
        return false;
    }
    m_socket = socket;
    scanLog(QStringLiteral("UDP socket bound to port ") + QString::number(socket->localPort()));
    connect(socket, &QUdpSocket::readyRead, this, &NetworkScan::onDatagrams);
    connect(socket, &QUdpSocket::errorOccurred, this,
        [socket] { scanLog(QStringLiteral("Socket error: ") + socket->errorString()); });
    return true;
}

void NetworkScan::closeSocket()
{
    if (m_socket == nullptr) {
        return;
    }
    QUdpSocket* socket = m_socket;
    // Cleared first, because the loop in onDatagrams() reads it to learn that the socket has been
    // closed under it.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->close();
    // The close can come from inside the socket's own readyRead: a datagram completes the set of
    // known devices, and completeScan() ends up here. Deleting at once would destroy the object
    // that is still emitting.
    socket->deleteLater();
    scanLog(QStringLiteral("Socket closed"));
}

void NetworkScan::sendDiscoveryBroadcast()
{
    if (m_socket == nullptr) {
        return;
    }
    try {
        QList<QHostAddress> wanted;
        for (const QString& text : broadcastAddressTexts()) {
            wanted.append(QHostAddress(text));
        }
        const QList<QHostAddress> targets = NetworkEnvironment::broadcastTargets(wanted);
        for (const QHostAddress& target : targets) {
            // A destination that cannot be reached is skipped; the others still get the datagram.
            m_socket->writeDatagram(kDiscoveryText, target, m_discoveryPort);
        }
        scanLog(QStringLiteral("Sent TX_DISCOVER_V2 broadcast"));
    } catch (...) {
        scanLog(QStringLiteral("Error sending broadcast: ") + errorText(std::current_exception()));
    }
    // One at the start and one per interval up to the limit, also when a busy
    // event loop lets the limit fire late.
    if (++m_broadcastsSent > m_timing.scanLimitMs / std::max(1, m_timing.broadcastIntervalMs)) {
        // With a limit of 10000 and an interval of 2000 the quotient is 5, so the sixth datagram,
        // due at 10000, is the last. The max() guards the division against an interval of 0.
        m_broadcastTimer.stop();
    }
}

void NetworkScan::onDatagrams()
{
    // Everything pending is read: a socket with unread datagrams signals no more.
    while (m_socket != nullptr && m_socket->hasPendingDatagrams()) {
        // Inside the loop, so one bad datagram costs only itself and the rest are still read.
        try {
            const QNetworkDatagram datagram = m_socket->receiveDatagram();
            if (!datagram.isValid()) {
                continue;
            }
            const QString sender = ipv4Text(datagram.senderAddress());
            const std::optional<QString> decoded = decodeUtf8(datagram.data());
            if (!decoded) {
                throw std::runtime_error("invalid UTF-8");
            }
            const QString text = decoded->trimmed();
            scanLog(QStringLiteral("Received from ") + sender + QStringLiteral(": ") + text);
            // Other traffic can reach the port as well; text that is not an announcement is logged
            // and dropped.
            if (isAnnounce(text)) {
                if (const auto device = parseAnnounce(sender, text)) {
                    addOrUpdate(*device);
                }
            }
        } catch (...) {
            scanLog(QStringLiteral("Error processing datagram: ") + errorText(std::current_exception()));
        }
    }
}

bool NetworkScan::isAnnounce(const QString& text)
{
    return isDiscoveryAnnounce(text);
}

std::optional<DiscoveredDevice> NetworkScan::parseAnnounce(const QString& senderAddress, const QString& text)
{
    return parseDiscoveryAnnounce(senderAddress, text);
}

// ---- probes ----

bool NetworkScan::mayContact(const QString& address) const
{
    // Only literal addresses pass: a host name gives a null QHostAddress and is refused, without a
    // lookup.
    const QHostAddress host(address);
    return !host.isNull() && NetworkEnvironment::isAllowedPeer(host);
}

// Asks one address for its identity: connect, send the echo line, read the first usable reply. The
// reason for a failure is logged and the caller just gets none. The address is taken by value
// because the coroutine can outlive the caller's string.
QCoro::Task<std::optional<DiscoveredDevice>> NetworkScan::probeDevice(QString address, quint16 port)
{
    // Tested before anything is opened, so an address with a handshake or a live link gets no
    // second connection from here.
    if (isProtectedIp(address)) {
        scanLog(QStringLiteral("Skipping protected ip ") + address + QStringLiteral(" (no probe)"));
        co_return std::nullopt;
    }
    scanLog(QStringLiteral("Probing device at ") + address + QLatin1Char(':') + QString::number(port));
    if (!mayContact(address)) {
        scanLog(
            QStringLiteral("Probe failed for ") + address + QStringLiteral(": not allowed on this network"));
        co_return std::nullopt;
    }
    QPointer<NetworkScan> self(this);
    ProbeSocket socket(this);
    const QString error
        = co_await openConnection(socket.get(), address, port, m_timing.probeConnectTimeoutMs);
    if (!self) {
        co_return std::nullopt;
    }
    if (!error.isEmpty()) {
        scanLog(QStringLiteral("Probe failed for ") + address + QStringLiteral(": ") + error);
        co_return std::nullopt;
    }
    socket->write(kEchoLine);
    const EchoAnswer answer = co_await readEchoAnswer(socket.get(), m_timing.probeReplyTimeoutMs,
        [](const QString& why) { scanLog(QStringLiteral("Error parsing probe response: ") + why); });
    // Done before the test of `self`, which is possible because ProbeSocket copes with a socket
    // that went with the scan.
    socket.abort();
    if (!self) {
        co_return std::nullopt;
    }
    if (answer.socketError) {
        scanLog(QStringLiteral("Probe socket error: ") + *answer.socketError);
    }
    if (!answer.reply) {
        co_return std::nullopt;
    }
    scanLog(QStringLiteral("Probe response: ") + answer.text);
    std::optional<DiscoveredDevice> device = DiscoveredDevice::fromEcho(address, *answer.reply);
    if (!device) {
        scanLog(QStringLiteral("Error parsing probe response: NAME, STA_IP or ETH_IP is not text"));
        co_return std::nullopt;
    }
    // The port that answered is the one to store, so that the device is reached there again.
    device->port = port;
    co_return device;
}

void NetworkScan::probeKnownDevices()
{
    scanLog(QStringLiteral("TCP probing ") + QString::number(m_knownIps.size())
        + QStringLiteral(" known devices..."));
    // A copy, as a find adds to m_knownIps and must not disturb this loop.
    const QStringList keys = m_knownIps;
    for (const QString& key : keys) {
        const QString host = key.section(QLatin1Char(':'), 0, 0);
        if (isProtectedIp(key) || isProtectedIp(host)) {
            scanLog(
                QStringLiteral("Skipping live target ") + key + QStringLiteral(" (controller connected)"));
            // The device is plainly there but may not be probed, so its entry from the last scan
            // stands in for a reply.
            restorePrevious(key);
            continue;
        }
        quint16 port = m_probePort;
        bool ok = false;
        if (const auto previous = m_previous.constFind(key); previous != m_previous.cend()) {
            port = static_cast<quint16>(previous->port);
        } else if (const int keyPort = key.section(QLatin1Char(':'), 1, 1).toInt(&ok); ok) {
            port = static_cast<quint16>(keyPort);
        }
        scanLog(
            QStringLiteral("TCP probing known device: ") + host + QLatin1Char(':') + QString::number(port));
        // Nothing waits for the task, so the probes run side by side and one silent device does
        // not hold up the others.
        QCoro::connect(probeKnown(key, host, port), this, [] {});
    }
    // A known access point has already had its probe in the loop above.
    if (!m_knownSet.contains(kAccessPointAddress)) {
        QCoro::connect(probeAccessPoint(), this, [] {});
    }
    QCoro::connect(detectLocalNetwork(), this, [] {});
    scanSubnets();
}

QCoro::Task<> NetworkScan::probeKnown(QString key, QString host, quint16 port)
{
    QPointer<NetworkScan> self(this);
    const std::optional<DiscoveredDevice> device = co_await probeDevice(host, port);
    if (!self) {
        co_return;
    }
    if (device) {
        scanLog(QStringLiteral("TCP probe SUCCESS: ") + device->displayName() + QStringLiteral(" @ ") + host);
        addOrUpdate(*device);
    } else {
        scanLog(QStringLiteral("TCP probe FAILED: ") + host + QStringLiteral(" (device offline?)"));
        // Must come before restorePrevious(), which puts the key into m_discovered and would make
        // this test fail. The mark lets addOrUpdate() treat a later sign of life as news, even
        // when the data is the same.
        if (m_previous.contains(key) && !m_discovered.contains(key)) {
            m_silentKeys.insert(key);
        }
        restorePrevious(key);
    }
}

QCoro::Task<> NetworkScan::probeAccessPoint()
{
    scanLog(QStringLiteral("TCP probing default AP: ") + kAccessPointAddress);
    QPointer<NetworkScan> self(this);
    const std::optional<DiscoveredDevice> device = co_await probeDevice(kAccessPointAddress, m_probePort);
    // Silence is normal here, as most networks have no target access point, so nothing is
    // restored.
    if (self && device) {
        scanLog(QStringLiteral("Default AP found: ") + device->displayName());
        addOrUpdate(*device);
    }
}

void NetworkScan::restorePrevious(const QString& key)
{
    const auto previous = m_previous.constFind(key);
    // A fresh find is never overwritten by the old entry, whichever of the two comes first.
    if (previous == m_previous.cend() || m_discovered.contains(key)) {
        return;
    }
    m_discovered.insert(key, *previous);
    m_discoveredOrder.append(key);
    // Delayed, because many silent devices tend to time out together and one publish can cover
    // them all.
    schedulePublish();
}

// ---- the sweep ----

void NetworkScan::scanSubnets()
{
    scanLog(QStringLiteral("Scanning common IP ranges via TCP..."));
    QStringList learnt;
    const auto learn = [this, &learnt](const QString& key) {
        const QStringList parts = key.split(QLatin1Char('.'));
        if (parts.size() != 4) {
            return;
        }
        const QString subnet = parts.mid(0, 3).join(QLatin1Char('.'));
        // Subnets the network environment rules out are not swept at all.
        if (!learnt.contains(subnet) && mayContact(subnet + QStringLiteral(".1"))) {
            learnt.append(subnet);
        }
    };
    for (const QString& key : std::as_const(m_knownIps)) {
        learn(key);
    }
    for (const QString& key : std::as_const(m_discoveredOrder)) {
        learn(key);
    }
    scanLog(QStringLiteral("Detected subnets from known devices: ") + braced(learnt));

    // Learnt subnets go first, so their hosts are ahead in the queue, where a target is more
    // likely than in the common ones.
    QStringList subnets = learnt;
    for (const QString& subnet : NetworkEnvironment::sweepSubnets(commonSubnets())) {
        if (!subnets.contains(subnet)) {
            subnets.append(subnet);
        }
    }
    scanLog(QStringLiteral("Scanning subnets: ") + braced(subnets));
    for (const QString& subnet : std::as_const(subnets)) {
        // On the access point's network only the target's own address is tried, not all 254 hosts.
        sweepSubnet(subnet, subnet == kAccessPointSubnet);
    }
}

void NetworkScan::sweepSubnet(const QString& subnet, bool accessPointHostOnly)
{
    // A second sweep would probe each host again before the first one's replies are in, and a
    // target twice.
    if (!accessPointHostOnly) {
        if (m_sweptSubnets.contains(subnet)) {
            return;
        }
        // The access point's single-host pass is not recorded, so detectLocalNetwork() can still
        // sweep that subnet in full when this machine is on it.
        m_sweptSubnets.insert(subnet);
    }
    // 0 and 255 are the network and broadcast addresses of a 24-bit network and no hosts.
    for (int host = 1; host <= 254; ++host) {
        const QString hostText = QString::number(host);
        if (accessPointHostOnly && hostText != kAccessPointHost) {
            continue;
        }
        const QString address = subnet + QLatin1Char('.') + hostText;
        const QString key = hostPortLabel(address, m_probePort);
        // Both spellings are tested because a known key may be a bare address, as
        // addManualDevice() stores it, or a label with a port.
        if (m_knownSet.contains(address) || m_knownSet.contains(key) || m_discovered.contains(address)
            || m_discovered.contains(key)) {
            continue;
        }
        // The cap keeps a sweep from opening hundreds of connections at once. What does not fit
        // waits in the queue until a slot comes free.
        if (m_rangeInFlight < m_timing.maxRangeInFlight) {
            probeRangeHost(address);
        } else {
            m_rangeQueue.append(address);
        }
    }
}

QCoro::Task<> NetworkScan::detectLocalNetwork()
{
    QPointer<NetworkScan> self(this);
    // The interface list comes after the learnt and common subnets were handed out.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) {
        co_return;
    }
    try {
        const QList<LocalInterface> interfaces = NetworkEnvironment::localInterfaces();
        // Confined to loopback, the loopback network is the only local one there is.
        const bool loopbackOnly = NetworkEnvironment::isLoopbackOnly();
        for (const LocalInterface& entry : interfaces) {
            if (entry.address.protocol() != QAbstractSocket::IPv4Protocol || entry.address.isLinkLocal()
                || (entry.address.isLoopback() && !loopbackOnly)) {
                continue;
            }
            const QString address = ipv4Text(entry.address);
            const QStringList parts = address.split(QLatin1Char('.'));
            if (parts.size() != 4) {
                continue;
            }
            // The sweep always takes the 254 hosts that share the first three numbers, whatever
            // netmask the interface has.
            const QString subnet = parts.mid(0, 3).join(QLatin1Char('.'));
            scanLog(QStringLiteral("Detected local network: ") + address + QStringLiteral(" (subnet: ")
                + subnet + QLatin1Char(')'));
            sweepSubnet(subnet, false);
        }
    } catch (...) {
        scanLog(QStringLiteral("Error detecting network interfaces: ") + errorText(std::current_exception()));
    }
}

void NetworkScan::probeRangeHost(const QString& address)
{
    if (isProtectedIp(address)) {
        scanLog(QStringLiteral("Skipping protected ip ") + address + QStringLiteral(" (no range probe)"));
        // Through the event loop, not directly: advanceQueue() calls this method, and a long run
        // of skipped hosts would otherwise nest one call inside the other.
        QTimer::singleShot(0, this, &NetworkScan::advanceQueue);
        return;
    }
    if (!mayContact(address)) {
        QTimer::singleShot(0, this, &NetworkScan::advanceQueue);
        return;
    }
    // Counted before the probe starts, since rangeProbe() gives the slot back itself, possibly
    // before it returns here.
    ++m_rangeInFlight;
    QCoro::connect(rangeProbe(address, m_scanGeneration), this, [] {});
}

QCoro::Task<> NetworkScan::rangeProbe(QString address, quint64 generation)
{
    QPointer<NetworkScan> self(this);
    ProbeSocket socket(this);
    const QString error
        = co_await openConnection(socket.get(), address, m_probePort, m_timing.rangeConnectTimeoutMs);
    if (!self) {
        co_return;
    }
    if (error.isEmpty()) {
        scanLog(QStringLiteral("TCP range scan found device at: ") + address);
        socket->write(kEchoLine);
    }
    // The slot is held for the connection attempt only, not for the reply.
    if (generation == m_scanGeneration) {
        // startScan() has set the count to 0. A probe of an older scan taking one off would make
        // it -1 and let one connection more than the cap through.
        --m_rangeInFlight;
        advanceQueue();
    }
    if (!error.isEmpty()) {
        co_return;
    }
    // The host accepted the connection but may be anything, such as a printer or a router; without
    // an echo reply it is dropped silently.
    const EchoAnswer answer = co_await readEchoAnswer(socket.get(), m_timing.rangeReplyWindowMs, {});
    socket.abort();
    if (!self || !answer.reply) {
        co_return;
    }
    if (std::optional<DiscoveredDevice> device = DiscoveredDevice::fromEcho(address, *answer.reply)) {
        device->port = m_probePort;
        addOrUpdate(*device);
    }
}

void NetworkScan::advanceQueue()
{
    // A loop, because a skipped host takes no slot: the next one is tried in the same pass until
    // the slots or the queue run out.
    while (!m_rangeQueue.isEmpty() && m_rangeInFlight < m_timing.maxRangeInFlight) {
        probeRangeHost(m_rangeQueue.takeFirst());
    }
}

QCoro::Task<> NetworkScan::localIps()
{
    try {
        QStringList addresses;
        const QList<QHostAddress> local = NetworkEnvironment::localIPv4Addresses();
        for (const QHostAddress& address : local) {
            addresses.append(ipv4Text(address));
        }
        // Kept for later calls of isLocalSubnet(). An empty result, also after a failure, makes
        // the next call read the interfaces again.
        m_localIpCache = addresses;
        scanLog(QStringLiteral("Local IPs: [") + addresses.join(QStringLiteral(", ")) + QLatin1Char(']'));
    } catch (...) {
        m_localIpCache.clear();
        scanLog(QStringLiteral("Error getting local interfaces: ") + errorText(std::current_exception()));
    }
    co_return;
}

QCoro::Task<bool> NetworkScan::isLocalSubnet(QString address)
{
    QPointer<NetworkScan> self(this);
    if (m_localIpCache.isEmpty()) {
        co_await localIps();
        if (!self) {
            co_return false;
        }
    }
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        co_return false;
    }
    for (const QString& local : std::as_const(m_localIpCache)) {
        const QStringList localParts = local.split(QLatin1Char('.'));
        if (localParts.size() == 4 && localParts.mid(0, 3) == parts.mid(0, 3)) {
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<bool> NetworkScan::canConnect(QString address, quint16 port)
{
    if (!mayContact(address)) {
        co_return false;
    }
    // Tests the connection only: no echo line is sent, and the socket is dropped as soon as the
    // answer is known.
    QPointer<NetworkScan> self(this);
    ProbeSocket socket(this);
    const QString error
        = co_await openConnection(socket.get(), address, port, m_timing.reachabilityTimeoutMs);
    socket.abort();
    co_return self&& error.isEmpty();
}

// ---- found devices ----

void NetworkScan::insertKnown(const QString& key)
{
    // The set answers lookups and the list keeps the order of probing. Both must change together,
    // so new keys go in through here.
    if (!m_knownSet.contains(key)) {
        m_knownSet.insert(key);
        m_knownIps.append(key);
    }
}

void NetworkScan::addKnownIp(const QString& key)
{
    insertKnown(key);
    scanLog(QStringLiteral("Added known device IP: ") + key);
}

void NetworkScan::addOrUpdate(const DiscoveredDevice& device)
{
    const QString key = device.key();
    // Compared before the insert below, which replaces the entry this iterator points to.
    const auto earlier = m_discovered.constFind(key);
    const bool known = earlier != m_discovered.cend();
    // A device heard again with the same data is no news, unless it was listed from the last scan
    // after failing to answer its probe.
    const bool unchanged = known && earlier->sameDataAs(device) && !m_silentKeys.contains(key);
    m_silentKeys.remove(key);
    if (!known) {
        m_discoveredOrder.append(key);
    }
    m_discovered.insert(key, device);
    insertKnown(key);
    if (unchanged) {
        // A repeated announcement is neither published nor saved again, but it may still be the
        // last known device the scan waits for.
        completeEarlyWhenAllFound();
        return;
    }
    if (!known) {
        scanLog(
            QStringLiteral("NEW device found: ") + device.displayName() + QStringLiteral(" @ ") + device.ip);
        // The list goes out before deviceFound, so a listener that looks the device up there
        // already finds it.
        publishNow();
        Q_EMIT deviceFound(device);
    } else {
        scanLog(QStringLiteral("Device info UPDATED: ") + device.displayName() + QStringLiteral(" @ ")
            + device.ip);
        schedulePublish();
    }
    // Saving runs on its own, so a slow store holds up neither the scan nor its end.
    QCoro::connect(autoSave(device), this, [] {});
    completeEarlyWhenAllFound();
}

QCoro::Task<> NetworkScan::autoSave(DiscoveredDevice device)
{
    if (!m_savedDevices) {
        co_return;
    }
    QPointer<NetworkScan> self(this);
    // The store can go while a query is running, so it is watched apart from the scan and tested
    // after the wait.
    QPointer<SavedDeviceRepo> repo = m_savedDevices;
    try {
        // Targets answer without credentials, so what one reports is taken as
        // it is, but never over the user's own choice: a target saved as
        // favourite or default keeps the name it was saved with. Its address
        // cannot change here, as a find is always stored under its own address.
        QString name = device.displayName();
        const std::optional<SavedDevice> saved = co_await repo->findByIp(device.ip);
        if (!self || !repo) {
            co_return;
        }
        if (saved && (saved->isFavorite || saved->isDefault)) {
            name = saved->name;
        }
        co_await repo->saveDiscovered(
            device.ip, device.model, name, device.mode, device.port, device.versionCode);
        if (!self) {
            co_return;
        }
        scanLog(
            QStringLiteral("Auto-saved device: ") + device.displayName() + QStringLiteral(" @ ") + device.ip);
    } catch (...) {
        scanLog(QStringLiteral("Error auto-saving device: ") + errorText(std::current_exception()));
    }
}

// Ends the scan once each device known at its start is listed. An entry put back by
// restorePrevious() counts as well. With nothing known at the start there is nothing to wait for,
// and the scan runs to its limit.
void NetworkScan::completeEarlyWhenAllFound()
{
    if (m_status != ScanStatus::scanning || m_knownAtStart.isEmpty()) {
        return;
    }
    for (const QString& key : std::as_const(m_knownAtStart)) {
        if (!m_discovered.contains(key)) {
            return;
        }
    }
    scanLog(QStringLiteral("All ") + QString::number(m_knownAtStart.size())
        + QStringLiteral(" known devices found — completing early"));
    completeScan();
}

void NetworkScan::addManualDevice(const QString& address, const QString& name)
{
    for (const DiscoveredDevice& device : std::as_const(m_devices)) {
        // Compares the address alone, so a device found there on another port also counts as
        // present.
        if (device.ip == address) {
            scanLog(QStringLiteral("Device ") + address + QStringLiteral(" already in list"));
            return;
        }
    }
    DiscoveredDevice device;
    device.ip = address;
    device.name = name;
    device.mode = networkModeForIp(address);
    device.lastSeen = QDateTime::currentDateTime();
    insertKnown(address);
    // Kept with the found ones, so a later publish of this scan still lists it.
    const QString key = device.key();
    if (!m_discovered.contains(key)) {
        m_discoveredOrder.append(key);
    }
    m_discovered.insert(key, device);
    // Appended at the end so that it shows at once; the next publishNow() sorts it into its lane.
    QList<DiscoveredDevice> devices = m_devices;
    devices.append(device);
    m_devices = devices;
    Q_EMIT devicesChanged(m_devices);
    scanLog(QStringLiteral("Manually added device: ") + name + QStringLiteral(" @ ") + address);
}

void NetworkScan::publishNow()
{
    // An immediate publish covers a delayed one that is still waiting, so the timer and the flag
    // are both cleared.
    m_publishTimer.stop();
    m_publishPending = false;
    QList<DiscoveredDevice> devices;
    devices.reserve(m_discoveredOrder.size());
    // The order list is walked instead of the map, so that the stable sort below has a fixed
    // starting order for equal lanes.
    for (const QString& key : std::as_const(m_discoveredOrder)) {
        devices.append(m_discovered.value(key));
    }
    std::stable_sort(devices.begin(), devices.end(),
        [](const DiscoveredDevice& a, const DiscoveredDevice& b) { return a.laneNumber() < b.laneNumber(); });
    m_devices = devices;
    Q_EMIT devicesChanged(m_devices);
}

void NetworkScan::schedulePublish()
{
    // Tells completeScan() that a publish is still owed, should the scan end before the timer
    // fires.
    m_publishPending = true;
    // Starting a running timer begins its delay again, so a burst of changes leads to one publish
    // after the last of them.
    m_publishTimer.start();
}

// ---- protected addresses ----

void NetworkScan::lockHandshake(const QString& address)
{
    // There is room for one handshake: a second lock replaces the first, and unlockHandshake()
    // therefore needs no address.
    m_handshakeIp = address;
    scanLog(QStringLiteral("Handshake lock ON for ") + address + QStringLiteral(" (no probes)"));
}

void NetworkScan::unlockHandshake()
{
    if (m_handshakeIp) {
        scanLog(QStringLiteral("Handshake lock OFF for ") + *m_handshakeIp);
    }
    m_handshakeIp.reset();
}

void NetworkScan::lockAddress(const QString& address)
{
    // A set, not a count: two locks of the same address are undone by one unlock.
    m_lockedIps.insert(address);
}

void NetworkScan::unlockAddress(const QString& address)
{
    m_lockedIps.remove(address);
}

void NetworkScan::setProtectedIpsProvider(ProtectedIpsProvider provider)
{
    m_protectedIpsProvider = std::move(provider);
}

bool NetworkScan::isProtectedIp(const QString& address) const
{
    // Compares exact text, so a key with a port does not match a bare address; probeKnownDevices()
    // asks for both.
    if (m_handshakeIp == address || m_lockedIps.contains(address)) {
        return true;
    }
    // The provider is asked on each check, so a link made during the scan protects its address
    // from the next probe on.
    return m_protectedIpsProvider && m_protectedIpsProvider().contains(address);
}

} // namespace tarvex::target

#include "moc_network_scan.cpp"
