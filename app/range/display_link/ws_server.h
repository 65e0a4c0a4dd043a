#pragma once

#include "platform/heap_release.h"
#include "platform/json.h"
#include "platform/link_defaults.h"
#include "platform/network_environment.h"
#include "range/display_link/advertised_address.h"
#include "range/display_link/connection_admission.h"
#include "range/display_link/lane_display_client.h"
#include "range/display_link/outgoing_text.h"
#include "range/display_link/tv_client.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QHttpServer;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class QWebSocket;
class QWebSocketServer;

namespace tarvex::display_protocol
{
class PlaylistRepo;
} // namespace tarvex::display_protocol

namespace tarvex::range
{

class ClientFrameGuard;
class DisplayLinkListener;
class HandOffServer;
class LaneDisplayRegistry;
class LaneDisplaySessions;
class LaneJournal;
class LaneSyncChecker;
class TvSessions;

// What discovery answers tell of the controller.
struct DiscoveryStatus {
    QString controllerName = QStringLiteral("Range Controller");
    QString hostName;
    QString activity = QStringLiteral("Idle");
    int laneCount = 0;
};

struct WsServerSettings {
    QHostAddress bindAddress = NetworkEnvironment::bindAddress();
    quint16 port = kDisplayLinkPort;
    quint16 discoveryPort = 11091;
    // A broadcast reaches only a socket bound to every address (a socket bound to
    // 127.0.0.1 never sees one sent to 127.255.255.255); the responder answers
    // allowed peers only, so under loopback mode nothing goes to a real network.
    QHostAddress discoveryBindAddress = QHostAddress(QHostAddress::AnyIPv4);
    qsizetype maxRequestHeadBytes = 16 * 1024;
    // A connection whose request head is not complete by then is closed: a real tablet, TV or
    // browser sends its head at once.
    int requestHeadDeadlineMs = 5000;
    // A connection to the operations page that neither asks nor is answered for this long is closed;
    // a browser keeping its page open asks again well within it.
    int httpIdleMs = 30000;
    // Connections that are not a registered tablet or TV (the head still coming, the operations page,
    // upgraded without a hello), in all and from one address; 0 takes what the process's descriptor
    // limit affords beside everything else the controller holds. A whole range of tablets can sit
    // behind one address (a test rig, a hall's NAT) and connect at the same moment: at the total the
    // busiest address gives way, so the per-address cap can stay high.
    int maxPendingConnections = 0;
    int maxPendingPerAddress = 0;
    // Connections the system queues for the listener until it takes them: the system's own most
    // (SOMAXCONN, capped by net.core.somaxconn), not Qt's 50. A burst fills 50 places before the event
    // loop turns once, and the kernel then drops a tablet's opening packet, which the tablet's system
    // sends again only a second later, and again two seconds after that. A queued connection holds no
    // descriptor of the controller's; each is judged as soon as it is taken.
    int listenQueueLength = 4096;
    // Connections taken from that queue in one turn of the event loop at most: a storm refills the
    // queue as fast as it is emptied, and a loop that took until it was empty never came back to the
    // tablets it had let in. A refused connection costs a few microseconds, so a turn stays short.
    int acceptsPerTurn = 128;
    qint64 maxMessageBytes = 1024 * 1024;
    int sweepIntervalMs = 30000;
    // Registered lane tablets at most (the registry's limit).
    int maxLaneDisplays = 150;
    // Registered TVs at most, and from one address: a TV is one screen on one address, and each one
    // holds a socket and a share of the playlist library.
    int maxTvs = 64;
    int maxTvsPerAddress = 8;
    // Descriptors kept for what the controller holds besides the display link's clients: one target
    // per lane, the database, its logs and journals, the files of a report or a film.
    int descriptorsKept = 500 + 200;
    // Hands the free heap back to the system once a burst of connections is over (empty: the
    // platform's). A storm's thousands of connections leave their freed memory in the process for good
    // otherwise: 84 MB of it after a minute of one, 4 MB of the heap still in use.
    std::function<void()> releaseHeap;
};

// The four biometric hand-offs of the lane tablets' messages.
struct BiometricsHandlers {
    std::function<void(const Json&)> sample;
    std::function<void(const Json&)> window;
    std::function<void(const Json&)> pairing;
    std::function<void(const Json&)> stream;
};

// The controller's end of the display link: HTTP and WebSocket on one TCP
// port (the operations page for every request that is not an opening
// handshake), the UDP discovery responder, the table of pending, lane-display
// and TV sockets, inbound routing, the 30 s stale sweep and the broadcasts to
// every screen. It knows nothing of the controller: the controller hands it
// the status provider, the TV callbacks and the snapshot builder.
class WsServer : public QObject
{
    Q_OBJECT

public:
    explicit WsServer(WsServerSettings settings = {}, QObject* parent = nullptr);
    ~WsServer() override;

    void startWsServer();
    void stopWsServer();
    bool isRunning() const { return m_listener != nullptr || m_discovery != nullptr; }
    // The ports actually listened on (0 when not listening).
    quint16 port() const;
    quint16 discoveryPort() const;
    const WsServerSettings& settings() const { return m_settings; }

    void setStatusProvider(std::function<DiscoveryStatus()> provider)
    {
        m_statusProvider = std::move(provider);
    }
    void setOnTvSetChanged(std::function<void()> callback) { m_onTvSetChanged = std::move(callback); }
    void setOnTvDisconnected(std::function<void(const QString&, const QString&)> callback)
    {
        m_onTvDisconnected = std::move(callback);
    }
    void attachLaneDisplayServices(LaneJournal* journal, LaneDisplayRegistry* registry, QString sessionId);
    void setSessionId(QString sessionId) { m_sessionId = std::move(sessionId); }
    const QString& sessionId() const { return m_sessionId; }
    void setSnapshotBuilder(std::function<Json(int)> builder) { m_snapshotBuilder = std::move(builder); }
    // Lanes whose tablets are sent only whole snapshots, never a replay of their journal.
    void setSnapshotOnly(std::function<bool(int)> snapshotOnly) { m_snapshotOnly = std::move(snapshotOnly); }
    bool isSnapshotOnly(int lane) const { return m_snapshotOnly && m_snapshotOnly(lane); }
    void setSyncChecker(LaneSyncChecker* checker);
    void setBiometricsHandlers(BiometricsHandlers handlers) { m_biometrics = std::move(handlers); }
    void setTestAckHandler(std::function<void(qint64)> handler) { m_testAck = std::move(handler); }
    // The operations figures of the moment, for a TV that takes the operations role between pushes.
    void setOpsUpdateProvider(std::function<Json()> provider) { m_opsUpdate = std::move(provider); }
    // The TVs' playlist library; without one its requests fail with a log line.
    void setPlaylistRepo(display_protocol::PlaylistRepo* repo);

    LaneJournal* journal() const;
    LaneDisplayRegistry* registry() const;
    LaneSyncChecker* syncChecker() const;
    const std::function<Json(int)>& snapshotBuilder() const { return m_snapshotBuilder; }
    const BiometricsHandlers& biometricsHandlers() const { return m_biometrics; }
    const std::function<void(qint64)>& testAckHandler() const { return m_testAck; }
    display_protocol::PlaylistRepo* playlistRepo() const { return m_playlists; }
    TvSessions& tvSessions() { return *m_tvSessions; }
    LaneDisplaySessions& laneSessions() { return *m_laneSessions; }

    // Read-only views.
    // A copy: a send in a loop over the TVs can close one, which takes it out of the table.
    QList<TvClientPtr> tvClients() const { return m_tvs; }
    int tvClientCount() const { return static_cast<int>(m_tvs.size()); }
    // The TV whose hello came last, also when it took over the place of an earlier entry of its
    // id; the last in the table when that one has gone; none without TVs.
    TvClientPtr newestTv() const;
    int pendingSocketCount() const { return static_cast<int>(m_pendingSince.size()); }
    // Connections whose request head has not arrived whole yet.
    int headWaitCount() const { return m_admission.count(ConnectionAdmission::Phase::head); }
    // Every connection that is not a registered tablet or TV.
    int unregisteredCount() const { return m_admission.count(); }
    // The listener, for its counts (none when not listening).
    const DisplayLinkListener* listener() const { return m_listener; }
    const AdmissionLimits& admissionLimits() const { return m_admission.limits(); }
    int laneSocketCount() const { return static_cast<int>(m_laneClientsBySocket.size()); }
    QStringList localIps() const { return m_localIps; }
    std::optional<QString> primaryIp() const { return m_primaryIp; }

    // One text frame; encoding and write errors are swallowed.
    void sendJson(QWebSocket* socket, const Json& message);
    // Written at once unless `now` is false: then with the socket's next flush, or on its own write notice.
    static void sendText(QWebSocket* socket, const QString& text, bool now = true);
    // The same text to many sockets: its frames are made once and every socket writes that one buffer.
    void sendText(QWebSocket* socket, const OutgoingText& text, bool now = true);
    void broadcastTimerUpdate(const Json& payload);
    // To the TVs of the operations role, and to rotations that have an operations step.
    void broadcastOpsUpdate(const Json& payload);
    // The figures of the moment to one TV of the operations role (or with an operations step).
    void sendOpsUpdateTo(const TvClient& tv);
    void broadcastSessionReset();

    // One text frame from a socket (the socket may be gone: the frame's effects still run).
    void route(QWebSocket* socket, const QString& text);
    // One discovery datagram; the answer goes back only from a bound responder.
    void answerDiscovery(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
    // The 30 s pass; public so that tests run it at a chosen moment.
    void sweepStale();
    void detectLocalIps();
    // Milliseconds since the epoch; tests replace it.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Where the interface list comes from (tests give a fixed list; nothing is sent).
    void setInterfaceSource(std::function<QList<LocalInterface>()> source)
    {
        m_interfaces = std::move(source);
    }
    qint64 nowMs() const;

    // For the session handlers.
    QString peerAddressOf(QWebSocket* socket) const;
    void forgetPeerAddress(QWebSocket* socket) { m_remoteIpBySocket.remove(socket); }
    void endPending(QWebSocket* socket);
    // False (and the client out of the registry) for a socket that has already closed.
    bool recordLaneSocket(QWebSocket* socket, const LaneDisplayClientPtr& client);
    void closeSocket(QWebSocket* socket);
    // Removal from every table; harmless twice.
    void socketClosed(QWebSocket* socket);
    void addTv(const TvClientPtr& tv);
    // Why a TV hello under tvId from the address may not register (none when it may).
    std::optional<QString> tvRefusal(const QString& tvId, const QString& address) const;
    // Makes a place in a full registry for a tablet of the address when another address holds more
    // than its share; false when there is none to make.
    bool makeRoomForLaneDisplay(const QString& tabletId, const QString& address);
    TvClientPtr tvBySocket(QWebSocket* socket) const;
    TvClientPtr tvById(const QString& tvId) const;
    void removeTvEntry(const TvClientPtr& tv);
    void notifyChanged() { Q_EMIT changed(); }
    void tvSetChanged();

Q_SIGNALS:
    void changed();

private:
    // A connection the listener admitted, now a socket of the server's until it ends or moves on.
    void holdConnection(QTcpSocket* socket, const QString& address);
    void inspectHead(QTcpSocket* socket);
    // Whether one more connection that is not a registered tablet or TV may be held for the address;
    // at the total cap the busiest other address gives up its oldest one, so a flood from a few
    // addresses keeps no tablet out.
    bool admitPending(const QString& address);
    // Ends a held connection however far it came; `atOnce` frees what is the server's own now rather
    // than on the next turn (a storm's evictions would otherwise pile up until the loop turns).
    void endUnregistered(QObject* connection, bool atOnce = false);
    void sweepUnregistered();
    void reportRefusals();
    void onWebSocket();
    void onDatagrams();

    WsServerSettings m_settings;
    DisplayLinkListener* m_listener = nullptr;
    QUdpSocket* m_discovery = nullptr;
    QWebSocketServer* m_webSockets = nullptr;
    QHttpServer* m_http = nullptr;
    HandOffServer* m_handOff = nullptr;
    ClientFrameGuard* m_frameGuard = nullptr;
    QTimer m_sweepTimer;

    ConnectionAdmission m_admission;
    // Connections handed to the WebSocket server, by peer, until it makes their WebSocket.
    QHash<QPair<QString, quint16>, QTcpSocket*> m_upgrading;
    // Each upgraded WebSocket's own connection, which its frames are written to.
    QHash<QWebSocket*, QPointer<QTcpSocket>> m_wireOf;
    QElapsedTimer m_monotonic;
    QTimer m_admissionTimer;
    QTimer m_resumeAccepting;
    // Far more connections than a range's every tablet and TV coming in at once.
    static constexpr int kHeapReleaseBurst = 512;
    BurstHeapRelease m_heapRelease;
    int m_refusedConnections = 0;
    int m_expiredHeads = 0;

    QList<TvClientPtr> m_tvs;
    QString m_newestTvId;
    QHash<QWebSocket*, qint64> m_pendingSince;
    QHash<QWebSocket*, LaneDisplayClientPtr> m_laneClientsBySocket;
    QHash<QWebSocket*, QString> m_remoteIpBySocket;
    std::optional<QString> m_primaryIp;
    QStringList m_localIps;
    std::optional<qint64> m_lastIpDetectionMs;

    QPointer<LaneJournal> m_journal;
    QPointer<LaneDisplayRegistry> m_registry;
    QPointer<LaneSyncChecker> m_syncChecker;
    QMetaObject::Connection m_registryConnection;
    QString m_sessionId;
    std::function<Json(int)> m_snapshotBuilder;
    std::function<bool(int)> m_snapshotOnly;
    BiometricsHandlers m_biometrics;
    std::function<void(qint64)> m_testAck;
    std::function<Json()> m_opsUpdate;
    std::function<DiscoveryStatus()> m_statusProvider;
    std::function<void()> m_onTvSetChanged;
    std::function<void(const QString&, const QString&)> m_onTvDisconnected;
    std::function<qint64()> m_clock;
    std::function<QList<LocalInterface>()> m_interfaces;
    display_protocol::PlaylistRepo* m_playlists = nullptr;
    std::unique_ptr<TvSessions> m_tvSessions;
    std::unique_ptr<LaneDisplaySessions> m_laneSessions;
};

} // namespace tarvex::range
