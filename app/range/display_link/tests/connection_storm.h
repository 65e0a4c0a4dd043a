#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvex::range::test
{

// A WebSocket opening handshake as a client sends it.
inline QByteArray upgradeHead()
{
    return QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                             "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
}

// One masked text frame, as a client must send it.
inline QByteArray textFrame(const QByteArray& payload)
{
    QByteArray frame;
    frame.append(char(0x81));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char((payload.size() >> 8) & 0xFF));
        frame.append(char(payload.size() & 0xFF));
    }
    const char mask[4] = { 0x12, 0x34, 0x56, 0x78 };
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i) {
        frame.append(char(payload[i] ^ mask[i % 4]));
    }
    return frame;
}

// A hostile device's connections to the display link: a fixed number from each of several loopback
// addresses, each opened again as soon as it closes, all in one way of misbehaving. It speaks only
// HTTP and RFC 6455 frames; what it receives is read and dropped.
class ConnectionStorm : public QObject
{
public:
    enum class Mode {
        // Connects and sends nothing.
        idle,
        // The start of a request head that never ends.
        partialHead,
        // A whole WebSocket opening handshake, then silence.
        silentWebSocket,
        // A page request with keep-alive, answered and left open.
        keepAliveHead,
        // A WebSocket that says hello as a lane tablet of a made-up id.
        laneHellos,
        // A WebSocket that says hello as a TV of a fresh id.
        tvHellos,
    };

    ConnectionStorm(quint16 port, QStringList from, int perAddress, Mode mode)
        : m_port(port)
        , m_from(std::move(from))
        , m_perAddress(perAddress)
        , m_mode(mode)
    {
    }

    ~ConnectionStorm() override { stop(); }

    void start()
    {
        m_running = true;
        for (const QString& address : std::as_const(m_from)) {
            for (int i = 0; i < m_perAddress; ++i) {
                open(address);
            }
        }
    }

    // Every connection ends at once (reset, so no address is left waiting out its ports).
    void stop()
    {
        m_running = false;
        for (const QPointer<QTcpSocket>& socket : m_sockets) {
            if (socket) {
                QObject::disconnect(socket, nullptr, this, nullptr);
                socket->abort();
                socket->deleteLater();
            }
        }
        m_sockets.clear();
    }

    // How many connections were opened in all, reopenings included.
    int opened() const { return m_opened; }

private:
    QByteArray firstBytes(const QString& address)
    {
        const int serial = m_opened;
        switch (m_mode) {
        case Mode::idle:
            return {};
        case Mode::partialHead:
            return QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        case Mode::silentWebSocket:
            return upgradeHead();
        case Mode::keepAliveHead:
            return QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
        case Mode::laneHellos:
            return textFrame(QByteArray::fromStdString(
                    Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", 1 + serial % 20 },
                        { "tablet_id", QStringLiteral("storm-%1-%2").arg(address).arg(serial).toStdString() },
                        { "resume_from_seq", 0 } }
                        .dump()));
        case Mode::tvHellos:
            return textFrame(QByteArray::fromStdString(
                    Json { { "type", "hello" },
                        { "tvId", QStringLiteral("storm-tv-%1-%2").arg(address).arg(serial).toStdString() },
                        { "name", "Storm" }, { "tvNumber", 0 }, { "preferredRole", "leaderboard" } }
                        .dump()));
        }
        return {};
    }

    void open(const QString& address)
    {
        if (!m_running) {
            return;
        }
        auto* socket = new QTcpSocket(this);
        ++m_opened;
        const QByteArray bytes = firstBytes(address);
        // A client says hello once the handshake is answered, not before.
        const bool hello = m_mode == Mode::laneHellos || m_mode == Mode::tvHellos;
        socket->bind(QHostAddress(address), 0);
        QObject::connect(socket, &QTcpSocket::connected, this, [socket, bytes, hello] {
            socket->write(hello ? upgradeHead() : bytes);
        });
        auto answered = std::make_shared<bool>(!hello);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [socket, bytes, answered] {
            const QByteArray received = socket->readAll();
            if (!*answered && received.contains("\r\n\r\n")) {
                *answered = true;
                socket->write(bytes);
            }
        });
        // Queued: opened again from the event loop, not from inside the socket's own signal.
        QObject::connect(
            socket, &QTcpSocket::disconnected, this, [this, socket, address] { closed(socket, address); },
            Qt::QueuedConnection);
        QObject::connect(
            socket, &QTcpSocket::errorOccurred, this,
            [this, socket, address](QAbstractSocket::SocketError) { closed(socket, address); },
            Qt::QueuedConnection);
        m_sockets.push_back(socket);
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

    // Once for each connection, however many of its signals tell of its end; the pointer is only
    // compared until it is known to be one of ours.
    void closed(QTcpSocket* socket, const QString& address)
    {
        const auto found = std::find(m_sockets.begin(), m_sockets.end(), socket);
        if (found == m_sockets.end() || socket->state() != QAbstractSocket::UnconnectedState) {
            return;
        }
        m_sockets.erase(found);
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->deleteLater();
        open(address);
    }

    quint16 m_port = 0;
    QStringList m_from;
    int m_perAddress = 0;
    Mode m_mode = Mode::idle;
    bool m_running = false;
    int m_opened = 0;
    std::vector<QPointer<QTcpSocket>> m_sockets;
};

} // namespace tarvex::range::test
