/*
 * Runs the controller's end of the display link: one TCP port shared by WebSocket clients and an
 * HTTP page, and a UDP socket that answers discovery requests. A new connection is judged by the
 * admission table, held until its request head can be classified, then passed to the WebSocket
 * server or the HTTP server. A WebSocket waits for a hello and is then entered as a TV or a lane
 * display; route hands later messages to the session object concerned. The tables are keyed by
 * socket pointer, so socketClosed must run for a socket however it ended. Two timers clear out
 * what stays silent, before and after registration.
 */
#include "range/display_link/ws_server.h"

#include "display_protocol/lane_link_messages.h"
#include "display_protocol/message_types.h"
#include "display_protocol/tv_board_messages.h"
#include "platform/debug_log.h"
#include "platform/descriptor_limit.h"
#include "platform/error_text.h"
#include "range/display_link/client_frame_guard.h"
#include "range/display_link/display_link_listener.h"
#include "range/display_link/hand_off_server.h"
#include "range/display_link/inbound_message.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_display_sessions.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ops_page.h"
#include "range/display_link/request_head.h"
#include "range/display_link/tv_sessions.h"

#include <QDateTime>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tarvex::range
{

namespace
{

void wsLog(const QString& text)
{
    debugPrint(QStringLiteral("[WS Server] ") + text);
}

} // namespace

// Nothing listens yet after construction: the three timers are only configured here. startWsServer
// starts the sweep, holdConnection the admission timer, and a failed accept the resume timer.
WsServer::WsServer(WsServerSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_heapRelease(kHeapReleaseBurst, 1000, m_settings.releaseHeap)
    , m_tvSessions(std::make_unique<TvSessions>(*this))
    , m_laneSessions(std::make_unique<LaneDisplaySessions>(*this))
{
    m_frameGuard = new ClientFrameGuard(this);
    m_sweepTimer.setInterval(m_settings.sweepIntervalMs);
    connect(&m_sweepTimer, &QTimer::timeout, this, [this] { sweepStale(); });
    // Ages in the admission table are measured on this clock, not on nowMs(), so setting the
    // system time neither expires held connections nor prolongs them.
    m_monotonic.start();
    // One timer for every held connection's deadline: a timer of each connection's own would cost
    // the event loop a walk of its timer list at every arrival and every close.
    const int shortest = std::max(1, std::min(m_settings.requestHeadDeadlineMs, m_settings.httpIdleMs));
    // A fifth of the shorter deadline, kept within 20 to 500 ms, bounds how late a deadline is
    // noticed. A shortest deadline of 1000 ms gives 200; 5000 would give 1000 and is cut to 500;
    // 50 would give 10 and is raised to 20.
    m_admissionTimer.setInterval(std::clamp(shortest / 5, 20, 500));
    connect(&m_admissionTimer, &QTimer::timeout, this, [this] { sweepUnregistered(); });
    // Out of descriptors the listener pauses; it takes connections again once the sweep freed some.
    m_resumeAccepting.setSingleShot(true);
    m_resumeAccepting.setInterval(200);
    connect(&m_resumeAccepting, &QTimer::timeout, this, [this] {
        if (m_listener != nullptr) {
            m_listener->resumeTaking();
        }
    });
}

WsServer::~WsServer()
{
    stopWsServer();
    // Their endings must not reach the tables. A connection still in hand is the server's own until
    // the HTTP server takes it (a WebSocket is one of the server's children).
    for (QObject* connection : m_admission.all()) {
        QObject::disconnect(connection, nullptr, this, nullptr);
        if (qobject_cast<QTcpSocket*>(connection) != nullptr
            && m_admission.phaseOf(connection) != ConnectionAdmission::Phase::page) {
            delete connection;
        }
    }
    m_admission.clear();
    m_upgrading.clear();
}

void WsServer::setSyncChecker(LaneSyncChecker* checker)
{
    m_syncChecker = checker;
}

LaneJournal* WsServer::journal() const
{
    return m_journal.data();
}

LaneDisplayRegistry* WsServer::registry() const
{
    return m_registry.data();
}

LaneSyncChecker* WsServer::syncChecker() const
{
    return m_syncChecker.data();
}

void WsServer::setPlaylistRepo(display_protocol::PlaylistRepo* repo)
{
    m_playlists = repo;
}

// Wall clock unless m_clock is set. lastSeenMs, m_pendingSince and m_lastIpDetectionMs are
// compared with this value, so whatever stamps them must use the same clock.
qint64 WsServer::nowMs() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// 0 while nothing listens. Discovery answers carry this value as wsPort.
quint16 WsServer::port() const
{
    return m_listener != nullptr ? m_listener->serverPort() : 0;
}

quint16 WsServer::discoveryPort() const
{
    return m_discovery != nullptr ? m_discovery->localPort() : 0;
}

// The TCP half and the UDP half come up independently: when one cannot bind, that is logged and
// the other still serves.
void WsServer::startWsServer()
{
    if (m_listener == nullptr) {
        // The second argument is the number of descriptors to set aside: with 50 kept, 16 lane
        // displays and 8 TVs it is 74. Connections without a hello are limited with that in mind,
        // so they do not use up what registered screens need.
        AdmissionLimits limits = admissionLimitsFor(
            descriptorLimit(), m_settings.descriptorsKept + m_settings.maxLaneDisplays + m_settings.maxTvs);
        // A positive setting overrides the computed limit; zero or less leaves it as worked out
        // from the descriptors.
        if (m_settings.maxPendingConnections > 0) {
            limits.total = m_settings.maxPendingConnections;
        }
        if (m_settings.maxPendingPerAddress > 0) {
            limits.perAddress = m_settings.maxPendingPerAddress;
        }
        m_admission.setLimits(limits);
        auto* listener = new DisplayLinkListener(
            m_settings.acceptsPerTurn, [this](const QString& address) { return admitPending(address); },
            [this](QTcpSocket* socket, const QString& address) { holdConnection(socket, address); }, this);
        if (listener->listenOn(m_settings.bindAddress, m_settings.port, m_settings.listenQueueLength)) {
            // Assigned after listening succeeded, so a null m_listener means no TCP service.
            // m_webSockets, m_http and m_handOff are made and dropped together with it.
            m_listener = listener;
            // This server never listens on a port itself; inspectHead feeds it connections through
            // handleConnection.
            m_webSockets = new QWebSocketServer(
                QStringLiteral("Tarvex display link"), QWebSocketServer::NonSecureMode, this);
            // Its own timer for each handshake would be one per connection; a head reaches it whole,
            // and the connection stays under the head's deadline until its WebSocket is made.
            m_webSockets->setHandshakeTimeout(-1);
            connect(m_webSockets, &QWebSocketServer::newConnection, this, &WsServer::onWebSocket);
            m_http = new QHttpServer(this);
            m_handOff = new HandOffServer(m_http);
            // No route is registered, so each request that reaches the HTTP server gets the ops
            // page, whatever its path. The catch keeps an exception from leaving the handler and
            // unwinding through Qt's event handling.
            m_http->setMissingHandler([](const QHttpServerRequest&, QHttpServerResponder&& responder) {
                try {
                    responder.write(opsPageHtml(), QByteArrayLiteral("text/html; charset=utf-8"));
                } catch (const std::exception& e) {
                    wsLog(QStringLiteral("Failed to serve ops page: ") + errorText(e));
                }
            });
            m_http->bind(m_handOff);
            connect(m_listener, &DisplayLinkListener::takingFailed, this, [this](const QString& error) {
                // While the pause is running, further failures are neither logged nor allowed to
                // restart the wait, so the retry comes 200 ms after the first one.
                if (!m_resumeAccepting.isActive()) {
                    wsLog(QStringLiteral("Error: ") + error);
                    m_resumeAccepting.start();
                }
            });
            wsLog(QStringLiteral("WebSocket started on port %1").arg(m_listener->serverPort()));
        } else {
            wsLog(QStringLiteral("Failed to start WebSocket: ") + listener->errorString());
            delete listener;
        }
    }
    auto* discovery = new QUdpSocket(this);
    // Shared: a second listener on the discovery port (another controller, a test's responder on its
    // own loopback address) may hear the same broadcasts instead of finding the port taken.
    if (discovery->bind(m_settings.discoveryBindAddress, m_settings.discoveryPort,
            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        m_discovery = discovery;
        connect(m_discovery, &QUdpSocket::readyRead, this, &WsServer::onDatagrams);
        wsLog(QStringLiteral("UDP discovery listener on port %1").arg(m_discovery->localPort()));
    } else {
        wsLog(QStringLiteral("UDP listener failed: ") + discovery->errorString());
        delete discovery;
    }
    // Run before control returns to the event loop, so the first discovery request already finds
    // the local addresses filled in.
    detectLocalIps();
    m_sweepTimer.start();
}

// Ends the connections in stages: raw sockets and page connections are aborted, then lane
// displays, TVs and waiting WebSockets are closed, and last the servers go. The order matters,
// because closing a socket can call back into this object.
void WsServer::stopWsServer()
{
    // With neither half running there is nothing to undo, and neither changed() nor the log line
    // is repeated.
    if (m_listener == nullptr && m_discovery == nullptr) {
        return;
    }
    m_sweepTimer.stop();
    m_admissionTimer.stop();
    m_resumeAccepting.stop();
    // Registry changes caused by the closes below are no longer forwarded; observers get the one
    // changed() at the end. attachLaneDisplayServices makes the link anew.
    QObject::disconnect(m_registryConnection);
    for (QObject* connection : m_admission.all()) {
        // WebSockets are passed over here, since they get a regular close further down rather than
        // an abort.
        if (qobject_cast<QWebSocket*>(connection) == nullptr) {
            endUnregistered(connection);
        }
    }
    if (m_registry) {
        // A close can end its socket at once, which takes the client out of the registry.
        const std::vector<LaneDisplayClientPtr> clients = m_registry->clients();
        for (const LaneDisplayClientPtr& client : clients) {
            if (client->close) {
                client->close();
            }
        }
    }
    // The sockets are copied out before the tables are emptied, and the tables are emptied before
    // the closes that follow. A disconnected handler that runs inside close() then finds no TV to
    // report and cannot disturb the loops.
    const QList<TvClientPtr> tvs = m_tvs;
    QList<QWebSocket*> pending;
    // Taken from the admission table rather than m_pendingSince: a WebSocket whose hello was
    // refused has left m_pendingSince but is still held here until it closes.
    for (QObject* connection : m_admission.all()) {
        if (auto* socket = qobject_cast<QWebSocket*>(connection)) {
            pending.append(socket);
        }
    }
    const QList<QWebSocket*> lanes = m_laneClientsBySocket.keys();
    m_tvs.clear();
    m_pendingSince.clear();
    m_laneClientsBySocket.clear();
    m_remoteIpBySocket.clear();
    for (const TvClientPtr& tv : tvs) {
        closeSocket(tv->socket);
    }
    for (QWebSocket* socket : pending) {
        closeSocket(socket);
    }
    for (QWebSocket* socket : lanes) {
        closeSocket(socket);
    }
    // The pointers are cleared at once while the objects go through deleteLater. This can be
    // reached from one of their own signals, and the loops in onDatagrams and onWebSocket end when
    // they see the null.
    if (m_discovery != nullptr) {
        m_discovery->close();
        m_discovery->deleteLater();
        m_discovery = nullptr;
    }
    if (m_listener != nullptr) {
        m_listener->closeListener();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    if (m_webSockets != nullptr) {
        m_webSockets->close();
        m_webSockets->deleteLater();
        m_webSockets = nullptr;
    }
    if (m_http != nullptr) {
        m_http->deleteLater();
        m_http = nullptr;
        // The hand-off server was created under m_http and goes with it; inspectHead tests this
        // pointer before it hands a page connection on.
        m_handOff = nullptr;
    }
    Q_EMIT changed();
    wsLog(QStringLiteral("Stopped"));
}

void WsServer::attachLaneDisplayServices(
    LaneJournal* journal, LaneDisplayRegistry* registry, QString sessionId)
{
    m_journal = journal;
    m_registry = registry;
    m_sessionId = std::move(sessionId);
    // The link to an earlier registry is cut first, so replacing the registry, or passing null,
    // leaves no old one forwarding its changes.
    QObject::disconnect(m_registryConnection);
    if (registry != nullptr) {
        m_registryConnection = connect(registry, &LaneDisplayRegistry::changed, this, &WsServer::changed);
        // The registry keeps this callback and may outlive the server, so the callback holds a
        // guarded pointer instead of a plain this. A reassigned tablet is sent the snapshot of the
        // lane it now has.
        QPointer<WsServer> self(this);
        registry->setReassignmentCallback([self](const LaneDisplayClientPtr& client) {
            if (self) {
                self->m_laneSessions->sendLaneSnapshot(client, client->lane);
            }
        });
    }
}

// Takes charge of a freshly accepted socket until its head is classified. It is entered in phase
// head with the current time, and from then on the request head deadline runs.
void WsServer::holdConnection(QTcpSocket* socket, const QString& address)
{
    // A shot is one small message written at once; held back for the peer's delayed
    // acknowledgement of the one before, it would reach a screen up to tens of ms late.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_admission.add(socket, address, ConnectionAdmission::Phase::head, m_monotonic.elapsed());
    m_heapRelease.arrived();
    // Only compared once it is gone.
    const QPair<QString, quint16> key { address, socket->peerPort() };
    // The key is captured now because a destroyed socket can no longer name its peer. It has to be
    // built from the same address text that inspectHead uses. The entry is dropped only if it
    // still points to this socket, since a later connection may have come with the same address
    // and port.
    connect(socket, &QObject::destroyed, this, [this, socket, key] {
        m_admission.release(socket);
        if (m_upgrading.value(key) == socket) {
            m_upgrading.remove(key);
        }
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspectHead(socket); });
    // As long as this connection is in place, a socket that closes deletes itself. inspectHead
    // removes it when the socket is handed on, and endUnregistered reads its absence as a sign
    // that another server owns the socket.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (!m_admissionTimer.isActive()) {
        m_admissionTimer.start();
    }
    // Bytes that arrived before readyRead was connected would raise no further signal, so a head
    // already complete is inspected now.
    if (socket->bytesAvailable() > 0) {
        inspectHead(socket);
    }
}

// Runs on each arrival of data until the head can be classified, and then settles who owns the
// socket. An incomplete head does not touch the admission time, so sending it byte by byte does
// not extend the deadline.
void WsServer::inspectHead(QTcpSocket* socket)
{
    // Peeked, not read: the server that takes the connection reads the head itself.
    const QByteArray head = socket->peek(m_settings.maxRequestHeadBytes + 4);
    const RequestHeadKind kind = classifyRequestHead(head, m_settings.maxRequestHeadBytes);
    if (kind == RequestHeadKind::incomplete) {
        return;
    }
    // From here the head is settled: this object must not inspect the socket again, and the
    // self-deletion comes off because the next owner decides the socket's life.
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    QObject::disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (kind == RequestHeadKind::tooLarge) {
        // The refused connection stays in phase head, so if the peer never completes the close,
        // sweepUnregistered still ends it at the deadline. Self-deletion goes back on, since no
        // other server takes this socket.
        socket->write(QByteArrayLiteral("HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                        "Content-Length: 0\r\nConnection: close\r\n\r\n"));
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    if (kind == RequestHeadKind::webSocketUpgrade && m_webSockets != nullptr) {
        const qsizetype crlf = head.indexOf("\r\n\r\n");
        // QWebSocketServer delivers a new QWebSocket without naming the TCP socket beneath it. The
        // peer's address and port, noted before handleConnection, let onWebSocket bring the two
        // together again.
        const QPair<QString, quint16> key { peerAddressText(socket->peerAddress()), socket->peerPort() };
        m_upgrading.insert(key, socket);
        // The WebSocket end closes a head it will not take without a word: still not a WebSocket when
        // it ends, the connection failed its upgrade.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, key] {
            if (m_upgrading.value(key) == socket) {
                wsLog(QStringLiteral("WebSocket upgrade failed: ")
                    + (socket->error() == QAbstractSocket::UnknownSocketError
                            ? QStringLiteral("the opening handshake was refused")
                            : socket->errorString()));
            }
        });
        // The second argument is the length of the head, where the client's first frame would
        // begin. A CRLF blank line found at offset 120 gives 124; a head ended by bare line feeds
        // at 120 gives 122.
        m_frameGuard->watch(socket, crlf >= 0 ? crlf + 4 : head.indexOf("\n\n") + 2);
        m_webSockets->handleConnection(socket);
        return;
    }
    if (m_handOff != nullptr) {
        // Held until it closes: a page connection kept alive is a connection like any other.
        m_admission.setPhase(socket, ConnectionAdmission::Phase::page, m_monotonic.elapsed());
        // Traffic in either direction renews the time, so httpIdleMs limits silence and not the
        // total life of a page connection.
        const auto active = [this, socket] { m_admission.touch(socket, m_monotonic.elapsed()); };
        connect(socket, &QTcpSocket::readyRead, this, active);
        connect(socket, &QTcpSocket::bytesWritten, this, active);
        m_handOff->handOff(socket);
    } else {
        // With no HTTP server to take it, the connection leaves the admission count at once and is
        // cut.
        m_admission.release(socket);
        socket->abort();
        socket->deleteLater();
    }
}

// Ends a connection that has not registered, whatever stage it reached. With atOnce, an object
// this server still owns is deleted before the call returns, which frees its descriptor
// immediately; so atOnce must not be used from inside a signal of that same socket. Without it the
// deletion waits for the event loop.
void WsServer::endUnregistered(QObject* connection, bool atOnce)
{
    m_admission.release(connection);
    if (auto* webSocket = qobject_cast<QWebSocket*>(connection)) {
        socketClosed(webSocket);
        if (atOnce) {
            // abort() can emit disconnected at once; without this the handler would run in the
            // middle of the teardown and queue a second deletion.
            QObject::disconnect(webSocket, &QWebSocket::disconnected, this, nullptr);
            webSocket->abort();
            delete webSocket;
            return;
        }
        webSocket->abort();
        return;
    }
    auto* socket = qobject_cast<QTcpSocket*>(connection);
    if (socket == nullptr) {
        return;
    }
    // Read before abort(), which clears the peer's address and port.
    const QPair<QString, quint16> peer { peerAddressText(socket->peerAddress()), socket->peerPort() };
    // A socket counts as handed on if it is being upgraded, or if there is no self-deletion left
    // to disconnect. The disconnect is thus both the test and the removal.
    const bool handedOn = m_upgrading.value(peer) == socket
        || !QObject::disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // This also cuts the destroyed handler from holdConnection, which is why the admission entry
    // and the m_upgrading entry are removed by hand in this method.
    QObject::disconnect(socket, nullptr, this, nullptr);
    m_upgrading.remove(peer);
    socket->abort();
    // One handed on belongs to the server that took it; it ends it on the abort.
    if (!handedOn) {
        if (atOnce) {
            delete socket;
        } else {
            socket->deleteLater();
        }
    }
}

// Applies a separate limit to each phase: a head that is not complete, a page connection gone
// quiet, and a WebSocket that has not registered. With a head deadline of 5000 ms and a clock at
// 12000, heads idle since 7000 are ended.
void WsServer::sweepUnregistered()
{
    const qint64 now = m_monotonic.elapsed();
    for (QObject* connection :
        m_admission.idleSince(ConnectionAdmission::Phase::head, now - m_settings.requestHeadDeadlineMs)) {
        ++m_expiredHeads;
        endUnregistered(connection, true);
    }
    for (QObject* connection :
        m_admission.idleSince(ConnectionAdmission::Phase::page, now - m_settings.httpIdleMs)) {
        endUnregistered(connection, true);
    }
    // A WebSocket without a hello is the stale sweep's; one that said hello and was not registered is
    // on its way out, and held no longer than one without.
    for (QObject* connection : m_admission.idleSince(ConnectionAdmission::Phase::hello, now - 60000)) {
        // Those still in m_pendingSince are left to sweepStale, which logs them. The cast only
        // yields a key to compare: entries in phase hello are WebSockets, as onWebSocket is what
        // sets that phase.
        if (!m_pendingSince.contains(static_cast<QWebSocket*>(connection))) {
            endUnregistered(connection);
        }
    }
    // With nothing held the timer stops, so an idle server does not wake for it; holdConnection
    // starts it again.
    if (m_admission.count() == 0) {
        m_admissionTimer.stop();
        m_heapRelease.quiet();
    }
}

// Decides whether one more connection from this address may be held. Admission can cost another
// connection its place, so a call may end one and is not a mere query.
bool WsServer::admitPending(const QString& address)
{
    const ConnectionAdmission::Verdict verdict = m_admission.judge(address);
    if (!verdict.admitted) {
        // The first refusal since the last report is logged in full and the rest are only counted.
        // A flood of connections thus adds one line here and one total per sweep.
        if (m_refusedConnections++ == 0) {
            wsLog(QStringLiteral("Refused a connection from %1: %2 connections without a hello (%3 in all)")
                      .arg(address)
                      .arg(verdict.own)
                      .arg(verdict.total));
        }
        return false;
    }
    if (verdict.givesWay != nullptr) {
        // Ended at once, so that its descriptor is free before the newcomer is taken on.
        endUnregistered(verdict.givesWay, true);
    }
    return true;
}

// Called by each stale sweep; sums up what happened since the one before and starts both counts
// again from zero.
void WsServer::reportRefusals()
{
    if (m_refusedConnections > 0) {
        wsLog(QStringLiteral("Refused %1 connections over the limit of connections without a hello")
                  .arg(m_refusedConnections));
        m_refusedConnections = 0;
    }
    if (m_expiredHeads > 0) {
        wsLog(QStringLiteral("Closed %1 connections whose request head did not come within %2 ms")
                  .arg(m_expiredHeads)
                  .arg(m_settings.requestHeadDeadlineMs));
        m_expiredHeads = 0;
    }
}

// Turns each finished handshake into a waiting client: its address and arrival time are noted, its
// admission entry is found or made, and its signals are connected. It stays in phase hello until
// it registers or is swept.
void WsServer::onWebSocket()
{
    while (m_webSockets != nullptr && m_webSockets->hasPendingConnections()) {
        QWebSocket* socket = m_webSockets->nextPendingConnection();
        if (socket == nullptr) {
            continue;
        }
        // A pending WebSocket is a child of the QWebSocketServer and would be deleted with it.
        // Taken over here, it can still finish its close after stopWsServer has dropped that
        // server.
        socket->setParent(this);
        // Over the limit the socket closes with 1009 (too much data).
        socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(m_settings.maxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(m_settings.maxMessageBytes));
        const QHostAddress peer = socket->peerAddress();
        // Noted now because the peer address is no longer available once the socket has
        // disconnected. tvRefusal and makeRoomForLaneDisplay compare addresses, so this text must
        // keep one form.
        m_remoteIpBySocket.insert(socket, peer.isNull() ? QStringLiteral("unknown") : peerAddressText(peer));
        wsLog(QStringLiteral("New WebSocket connection"));
        m_pendingSince.insert(socket, nowMs());
        const QPair<QString, quint16> upgraded { peerAddressText(peer), socket->peerPort() };
        if (QTcpSocket* tcp = m_upgrading.take(upgraded)) {
            m_wireOf.insert(socket, tcp);
            // The admission entry moves from the TCP socket to its WebSocket, so one connection is
            // counted once. The new phase starts its own time, and the time spent on the head does
            // not count against the hello.
            m_admission.rekey(tcp, socket);
            m_admission.setPhase(socket, ConnectionAdmission::Phase::hello, m_monotonic.elapsed());
        } else {
            // No held TCP socket matches, so this WebSocket is not yet counted and is judged like
            // a new arrival. Having no entry in m_wireOf, it is sent its texts through the
            // QWebSocket itself.
            const QString address = m_remoteIpBySocket.value(socket);
            if (!admitPending(address)) {
                // The handlers that clean the tables are not connected yet, so a refused socket's
                // entries are taken out by hand.
                m_pendingSince.remove(socket);
                m_remoteIpBySocket.remove(socket);
                socket->abort();
                socket->deleteLater();
                continue;
            }
            m_admission.add(socket, address, ConnectionAdmission::Phase::hello, m_monotonic.elapsed());
        }
        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { route(socket, text); });
        // A binary frame is dropped but does not end the connection.
        connect(socket, &QWebSocket::binaryMessageReceived, this,
            [](const QByteArray&) { wsLog(QStringLiteral("Parse error: binary frame dropped")); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            socketClosed(socket);
            socket->deleteLater();
        });
        // No table outlives its socket, however the socket went: the pointer is only compared here.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_admission.release(socket);
            m_wireOf.remove(socket);
            socketClosed(socket);
        });
        m_frameGuard->adopt(socket);
    }
}

// Sends each text message to its handler by client kind and type. A registered lane display has
// its messages passed on whole and unparsed; the type chain below serves TVs and clients that have
// not registered.
void WsServer::route(QWebSocket* socket, const QString& text)
{
    if (const LaneDisplayClientPtr client = m_laneClientsBySocket.value(socket)) {
        m_laneSessions->handleLaneDisplayInbound(client, text);
        return;
    }
    try {
        const Json message = parseInboundMessage(text.toStdString());
        if (const TvClientPtr tv = tvBySocket(socket)) {
            // Any message that parses proves the TV alive, even one whose type is not handled
            // below. This time is what sweepStale and tvRefusal measure silence from.
            tv->lastSeenMs = nowMs();
        }
        // A type that is absent or not a string becomes an empty text here instead of raising an
        // exception.
        const auto typeIt = message.find("type");
        const QString type = typeIt != message.end() && typeIt->is_string()
            ? QString::fromStdString(typeIt->get<std::string>())
            : QString();
        if (type == QLatin1String(display_protocol::kHello)) {
            const auto role = message.find("role");
            // Only the exact text "laneDisplay" leads to the lane sessions; a hello with another
            // role, or with none, is treated as a TV's.
            if (role != message.end() && role->is_string() && role->get<std::string>() == "laneDisplay") {
                endPending(socket);
                m_laneSessions->handleLaneDisplayHello(socket, message);
            } else {
                m_tvSessions->handleTvHello(socket, message);
            }
        } else if (type == QLatin1String(display_protocol::kRequestRole)) {
            m_tvSessions->handleRequestRole(socket, message);
        } else if (type == QLatin1String(display_protocol::kRename)) {
            m_tvSessions->handleRename(socket, message);
        } else if (type == QLatin1String(display_protocol::kRequestNumber)) {
            m_tvSessions->handleRequestNumber(socket, message);
        } else if (type == QLatin1String(display_protocol::kSharePlaylist)) {
            m_tvSessions->handleSharePlaylist(socket, message);
        } else if (type == QLatin1String(display_protocol::kRequestPlaylists)) {
            m_tvSessions->handleRequestPlaylists(socket);
        } else if (type == QLatin1String(display_protocol::kPing)) {
            sendJson(socket, display_protocol::linkPongToJson());
        }
    } catch (const std::exception& e) {
        // A message that cannot be parsed, or whose handler throws, costs the client that message
        // and not its connection.
        wsLog(QStringLiteral("Parse error: ") + errorText(e));
    }
}

void WsServer::sendJson(QWebSocket* socket, const Json& message)
{
    try {
        // dump() throws when a string holds invalid UTF-8.
        sendText(socket, QString::fromStdString(message.dump()));
    } catch (const std::exception&) {
        // A message that cannot be encoded is dropped; other clients go on.
    }
}

// A null or closed socket is passed over without an error, so callers need not check before
// sending.
void WsServer::sendText(QWebSocket* socket, const QString& text, bool now)
{
    if (socket != nullptr && socket->isValid()) {
        socket->sendTextMessage(text);
        // Out now rather than on the socket's write notice: that would take one more pass of the
        // loop for each message.
        if (now) {
            socket->flush();
        }
    }
}

void WsServer::sendText(QWebSocket* socket, const OutgoingText& text, bool now)
{
    // Empty once the TCP socket is gone, and for a WebSocket that never had one matched to it. A
    // null socket has no entry either, so the test below sends it to the overload that accepts
    // null before it is dereferenced.
    const QPointer<QTcpSocket> wire = m_wireOf.value(socket);
    // In order among the WebSocket's own frames (it keeps none back), one buffer queued on every socket.
    if (wire.isNull() || !socket->isValid() || socket->state() != QAbstractSocket::ConnectedState) {
        sendText(socket, text.toString(), now);
        return;
    }
    // Written straight to the TCP socket beneath the WebSocket. Frames from a server carry no
    // mask, so the same bytes suit each client with the same outgoing frame size and need not be
    // encoded again.
    wire->write(text.frames(static_cast<quint64>(socket->outgoingFrameSize())));
    if (now) {
        socket->flush();
    }
}

QString WsServer::peerAddressOf(QWebSocket* socket) const
{
    return m_remoteIpBySocket.value(socket, QStringLiteral("unknown"));
}

void WsServer::endPending(QWebSocket* socket)
{
    // Still held by the admission until it registers: a hello that is refused leaves it closing.
    m_pendingSince.remove(socket);
}

// Completes a lane display's registration by tying its socket to the client. False means the
// socket closed in the meantime; the registry entry is then taken back, and the caller must not go
// on with this client.
bool WsServer::recordLaneSocket(QWebSocket* socket, const LaneDisplayClientPtr& client)
{
    // A closed socket has had its one removal already: recorded now, it would stay for ever.
    if (socket != nullptr && !socket->isValid()) {
        if (m_registry) {
            m_registry->removeLaneDisplay(client);
        }
        return false;
    }
    m_laneClientsBySocket.insert(socket, client);
    // A registered display no longer counts against the limits for connections without a hello.
    m_admission.release(socket);
    return true;
}

// Only begins the close. The tables are cleaned when disconnected arrives, so a caller that needs
// them clean at once has to call socketClosed as well.
void WsServer::closeSocket(QWebSocket* socket)
{
    if (socket != nullptr) {
        socket->close();
    }
}

// Takes a socket out of the client tables and reports the TV it carried. It can run several times
// for one socket, from a sweep, from disconnected and from destroyed; the later runs find nothing
// and so report nothing.
void WsServer::socketClosed(QWebSocket* socket)
{
    endPending(socket);
    m_admission.release(socket);
    m_remoteIpBySocket.remove(socket);
    const auto lane = m_laneClientsBySocket.find(socket);
    if (lane != m_laneClientsBySocket.end()) {
        const LaneDisplayClientPtr client = lane.value();
        // Erased before the registry is told, because the registry's signals can lead back into
        // this object, which should already be without the client.
        m_laneClientsBySocket.erase(lane);
        if (m_registry) {
            m_registry->removeLaneDisplay(client);
        }
    }
    // Entries are collected first and reported after the loop: a callback that changes m_tvs would
    // otherwise invalidate the iterator. The remaining count is then right too: one of three TVs
    // closing logs 2.
    QList<TvClientPtr> removed;
    for (auto it = m_tvs.begin(); it != m_tvs.end();) {
        if ((*it)->socket == socket) {
            removed.append(*it);
            it = m_tvs.erase(it);
        } else {
            ++it;
        }
    }
    for (const TvClientPtr& tv : removed) {
        wsLog(QStringLiteral("TV disconnected: %1 (%2 remaining)").arg(tv->tvId).arg(m_tvs.size()));
        if (m_onTvDisconnected) {
            m_onTvDisconnected(tv->tvId, tv->name.isEmpty() ? QStringLiteral("TV") : tv->name);
        }
    }
    // Emitted for TVs alone; the loss of a lane display is announced through the registry's own
    // signal.
    if (!removed.isEmpty()) {
        Q_EMIT changed();
    }
}

// Enters a TV, or replaces the entry with the same id in its old position. After a replacement the
// former socket belongs to no TV, so its later close reports no disconnection. No signal is
// emitted here.
void WsServer::addTv(const TvClientPtr& tv)
{
    m_admission.release(tv->socket);
    m_newestTvId = tv->tvId;
    for (auto it = m_tvs.begin(); it != m_tvs.end(); ++it) {
        if ((*it)->tvId == tv->tvId) {
            *it = tv;
            return;
        }
    }
    m_tvs.append(tv);
}

// Gives the reason a TV may not register, or nothing if it may. The same id from the same address
// passes ahead of the limits, so a reconnecting screen is not refused because the server is full.
std::optional<QString> WsServer::tvRefusal(const QString& tvId, const QString& address) const
{
    int inAll = 0;
    int fromAddress = 0;
    for (const TvClientPtr& tv : m_tvs) {
        if (tv->tvId == tvId && tv->ip == address) {
            // The same screen again: it takes its own place.
            return std::nullopt;
        }
        // An id is only a name any device can say: one heard from another address does not end the
        // screen that holds it, until that one has gone silent for the sweep.
        if (tv->tvId == tvId && nowMs() - tv->lastSeenMs <= 90000) {
            return QStringLiteral("%1 is registered from %2, not %3").arg(tvId, tv->ip, address);
        }
        ++inAll;
        if (tv->ip == address) {
            ++fromAddress;
        }
    }
    if (fromAddress >= m_settings.maxTvsPerAddress) {
        return QStringLiteral("%1 TVs from %2 already, the most one address may register")
            .arg(fromAddress)
            .arg(address);
    }
    // Taking over an id that has gone silent replaces its entry and does not raise the total, so
    // only a new id is held to maxTvs.
    if (!tvById(tvId) && inAll >= m_settings.maxTvs) {
        return QStringLiteral("%1 TVs registered already, the most the controller serves").arg(inAll);
    }
    return std::nullopt;
}

// Tries to free one place in a full registry. True means a tablet was removed; false can mean that
// there was room already, that this tablet is registered, or that nobody has to yield.
bool WsServer::makeRoomForLaneDisplay(const QString& tabletId, const QString& address)
{
    if (!m_registry || m_registry->count() < m_registry->capacity() || m_registry->find(tabletId)) {
        return false;
    }
    // A newcomer takes the place of the oldest tablet of the address holding the most, when that one
    // holds more than the newcomer's address would after it: a device inventing tablets cannot keep
    // the range out, and tablets of distinct addresses are refused as before.
    QHash<QString, int> held;
    for (auto it = m_laneClientsBySocket.cbegin(); it != m_laneClientsBySocket.cend(); ++it) {
        ++held[m_remoteIpBySocket.value(it.key(), QStringLiteral("unknown"))];
    }
    QString busiest;
    int most = 0;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (it.value() > most) {
            busiest = it.key();
            most = it.value();
        }
    }
    // With 5 tablets at the busiest address and 3 at the newcomer's, 5 exceeds 3 + 1 and one gives
    // way. With 4 against 3 nothing moves, as the swap would merely turn the imbalance round.
    if (most <= held.value(address) + 1) {
        return false;
    }
    for (const LaneDisplayClientPtr& client : m_registry->clients()) {
        if (client->socket != nullptr && peerAddressOf(client->socket) == busiest) {
            wsLog(QStringLiteral("Lane Display %1 of %2 gives its place to a tablet of %3 (%4 from %2)")
                      .arg(client->tabletId, busiest, address)
                      .arg(most));
            // An own reference keeps the client alive while close and the removal take it out of
            // the registry. The refusal goes out before the close, so the tablet can learn the
            // reason.
            const LaneDisplayClientPtr leaving = client;
            if (leaving->send) {
                leaving->send(display_protocol::linkRefusalToJson({ QStringLiteral("capacity_full"), {} }));
            }
            if (leaving->close) {
                leaving->close();
            }
            // The close may complete only later, and the place has to be free when this returns.
            m_registry->removeLaneDisplay(leaving);
            return true;
        }
    }
    return false;
}

TvClientPtr WsServer::tvBySocket(QWebSocket* socket) const
{
    for (const TvClientPtr& tv : m_tvs) {
        if (tv->socket == socket) {
            return tv;
        }
    }
    return nullptr;
}

TvClientPtr WsServer::tvById(const QString& tvId) const
{
    for (const TvClientPtr& tv : m_tvs) {
        if (tv->tvId == tvId) {
            return tv;
        }
    }
    return nullptr;
}

// The TV that registered or came back last, or, when that one has gone, the last in the list.
TvClientPtr WsServer::newestTv() const
{
    if (TvClientPtr newest = tvById(m_newestTvId)) {
        return newest;
    }
    return m_tvs.isEmpty() ? nullptr : m_tvs.last();
}

// Drops the list entry only: the socket stays open and nothing is emitted. When the socket closes
// later, socketClosed finds no TV to report.
void WsServer::removeTvEntry(const TvClientPtr& tv)
{
    m_tvs.removeAll(tv);
}

void WsServer::tvSetChanged()
{
    if (m_onTvSetChanged) {
        m_onTvSetChanged();
    }
}

// Ends TVs and lane displays silent for more than 90 seconds and WebSockets that sent no hello for
// more than 60. Each loop walks a copy, since the closes take entries out of the live tables.
void WsServer::sweepStale()
{
    reportRefusals();
    const qint64 now = nowMs();
    const QList<TvClientPtr> tvs = m_tvs;
    for (const TvClientPtr& tv : tvs) {
        if (now - tv->lastSeenMs > 90000) {
            wsLog(QStringLiteral("Sweeping stale TV %1 #%2 (%3) — silent for %4s")
                      .arg(tv->name)
                      .arg(tv->tvNumber)
                      .arg(tv->tvId)
                      .arg((now - tv->lastSeenMs) / 1000));
            closeSocket(tv->socket);
            // A peer that has vanished may never answer the close, so the entry is removed now
            // instead of on disconnected.
            socketClosed(tv->socket);
        }
    }
    const QList<QWebSocket*> pending = m_pendingSince.keys();
    for (QWebSocket* socket : pending) {
        // The default makes the age 0 for a socket that left the table earlier in this loop, so
        // its pointer is not used.
        if (now - m_pendingSince.value(socket, now) > 60000) {
            wsLog(QStringLiteral("Sweeping unknown client (no hello within 60s)"));
            closeSocket(socket);
            socketClosed(socket);
        }
    }
    if (m_registry) {
        const std::vector<LaneDisplayClientPtr> clients = m_registry->clients();
        for (const LaneDisplayClientPtr& client : clients) {
            if (now - client->lastSeenMs > 90000) {
                wsLog(QStringLiteral("Sweeping stale Lane Display %1 (lane %2) — silent for %3s")
                          .arg(client->tabletId)
                          .arg(client->lane)
                          .arg((now - client->lastSeenMs) / 1000));
                if (client->close) {
                    client->close();
                }
                m_registry->removeLaneDisplay(client);
            }
        }
    }
}

// Collects the IPv4 addresses that are not loopback and takes the first as primary. If none is
// found the list becomes empty, but the earlier primary address is kept.
void WsServer::detectLocalIps()
{
    try {
        QStringList ips;
        const QList<LocalInterface> interfaces
            = m_interfaces ? m_interfaces() : NetworkEnvironment::localInterfaces();
        for (const LocalInterface& local : interfaces) {
            if (local.isLoopback || local.address.isLoopback()
                || local.address.protocol() != QAbstractSocket::IPv4Protocol) {
                continue;
            }
            ips.append(local.address.toString());
        }
        m_localIps = ips;
        if (!ips.isEmpty()) {
            m_primaryIp = ips.first();
            wsLog(QStringLiteral("Local IPs: ") + ips.join(QStringLiteral(", ")));
        }
        m_lastIpDetectionMs = nowMs();
    } catch (const std::exception& e) {
        wsLog(QStringLiteral("IP detection failed: ") + errorText(e));
    }
}

void WsServer::onDatagrams()
{
    // Drained to the end, because readyRead is not raised again while datagrams are left unread.
    // The pointer is tested on each pass, as answering runs a callback that might stop the server.
    while (m_discovery != nullptr && m_discovery->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_discovery->receiveDatagram(64 * 1024);
        answerDiscovery(
            datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
    }
}

// Answers a valid request from an allowed peer with one datagram to the address and port it came
// from. A malformed request is logged and gets no answer.
void WsServer::answerDiscovery(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort)
{
    if (!NetworkEnvironment::isAllowedPeer(sender)) {
        return;
    }
    try {
        // Stateless makes a sequence cut off at the end count as an error rather than as the start
        // of more input. The decoding happens on conversion to QString, so hasError() has to be
        // asked after that.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(datagram);
        if (decoder.hasError()) {
            throw std::runtime_error("malformed UTF-8");
        }
        const Json request = parseInboundMessage(text.toStdString());
        // Only a JSON true counts; 1 or the text "true" does not. If both keys are set, the TV
        // request wins.
        const auto isTrue = [&request](const char* key) {
            const auto found = request.find(key);
            return found != request.end() && found->is_boolean() && found->get<bool>();
        };
        const char* answerKey = nullptr;
        QString kind;
        if (isTrue("TX_TV_DISCOVER")) {
            answerKey = "TX_TV_WELCOME";
            kind = QStringLiteral("TV");
        } else if (isTrue("TX_LD_DISCOVER")) {
            answerKey = "TX_LD_WELCOME";
            kind = QStringLiteral("LaneDisplay");
        } else {
            return;
        }
        const QString senderIp = peerAddressText(sender);
        wsLog(QStringLiteral("%1 discovery from %2").arg(kind, senderIp));
        const qint64 now = nowMs();
        // The answer uses the addresses known at this point; what the detection scheduled below
        // finds serves later requests.
        const QStringList known = m_localIps;
        const std::optional<QString> primary = m_primaryIp;
        if (!m_lastIpDetectionMs || now - *m_lastIpDetectionMs >= 31000) {
            // Stamped when scheduled, not when done, so a burst of requests starts one detection
            // and not one for each datagram.
            m_lastIpDetectionMs = now;
            QPointer<WsServer> self(this);
            // Deferred to the event loop, so listing the interfaces does not hold up this answer.
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    self->detectLocalIps();
                }
            });
        }
        const DiscoveryStatus status = m_statusProvider ? m_statusProvider() : DiscoveryStatus {};
        Json answer = Json::object();
        answer[answerKey] = true;
        answer["controllerName"] = status.controllerName;
        answer["hostName"] = status.hostName;
        answer["activity"] = status.activity;
        answer["laneCount"] = status.laneCount;
        answer["wsPort"] = port();
        const QHostAddress listening
            = m_listener != nullptr ? m_listener->serverAddress() : m_settings.bindAddress;
        answer["ip"] = advertisedListenerIp(listening, known, primary, senderIp);
        answer["sessionId"] = m_sessionId;
        if (m_discovery != nullptr) {
            m_discovery->writeDatagram(QByteArray::fromStdString(answer.dump()), sender, senderPort);
        }
    } catch (const std::exception& e) {
        wsLog(QStringLiteral("UDP parse error: ") + errorText(e));
    }
}

void WsServer::broadcastTimerUpdate(const Json& payload)
{
    // Encoded once, and the same text is sent to each TV.
    const QString text = QString::fromStdString(display_protocol::tvTimerUpdateToJson(payload).dump());
    for (const TvClientPtr& tv : tvClients()) {
        sendText(tv->socket, text);
    }
}

namespace
{

// A rotation with an operations step shows the monitor too, and the monitor waits for this push.
bool rotatesThroughOperations(const TvClient& tv)
{
    // Needs both the custom role and a playlist. Steps that are missing or not a list count as no
    // rotation.
    if (tv.role != display_protocol::TvRole::custom || !tv.playlist) {
        return false;
    }
    const auto steps = tv.playlist->find("steps");
    if (steps == tv.playlist->end() || !steps->is_array()) {
        return false;
    }
    // A step that is not an object, or has no text under "view", simply does not match. Steps with
    // the views "leaderboard" and "operations" give true through the second.
    return std::any_of(steps->begin(), steps->end(), [](const Json& step) {
        const auto view = step.is_object() ? step.find("view") : step.end();
        return view != step.end() && view->is_string() && view->get<std::string>() == "operations";
    });
}

} // namespace

// The single push and the broadcast both build their message here, so a TV receives the same form
// from either.
Json opsUpdateMessage(const Json& payload)
{
    return display_protocol::tvOpsUpdateToJson(payload);
}

// Brings one TV up to date with a freshly made payload. Nothing is sent without a provider, or to
// a TV that never shows the operations view.
void WsServer::sendOpsUpdateTo(const TvClient& tv)
{
    if (!m_opsUpdate || (tv.role != display_protocol::TvRole::operations && !rotatesThroughOperations(tv))) {
        return;
    }
    sendJson(tv.socket, opsUpdateMessage(m_opsUpdate()));
}

void WsServer::broadcastOpsUpdate(const Json& payload)
{
    // Without TVs the payload is not even encoded.
    if (m_tvs.isEmpty()) {
        return;
    }
    const QString text = QString::fromStdString(opsUpdateMessage(payload).dump());
    for (const TvClientPtr& tv : tvClients()) {
        if (tv->role == display_protocol::TvRole::operations || rotatesThroughOperations(*tv)) {
            sendText(tv->socket, text);
        }
    }
}

// Reaches the TVs and the registered lane displays; a WebSocket still waiting to register is not
// told.
void WsServer::broadcastSessionReset()
{
    const Json message = display_protocol::sessionResetToJson();
    for (const TvClientPtr& tv : tvClients()) {
        sendJson(tv->socket, message);
    }
    if (m_registry) {
        // Walks a copy, because a send that ends a socket can take its client out of the registry
        // during the loop.
        const std::vector<LaneDisplayClientPtr> clients = m_registry->clients();
        for (const LaneDisplayClientPtr& client : clients) {
            if (client->send) {
                client->send(message);
            }
        }
    }
}

} // namespace tarvex::range

#include "moc_ws_server.cpp"
