#pragma once

#include "platform/json.h"
#include "tests/support/event_loop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvex::range::test
{

// A tablet or screen on a plain socket that says what it has to say and then loses its link the
// way a device on flaky Wi-Fi does: a reset, no closing handshake. `reset` returns only once the
// kernel has ended the controller's end of the connection and before the controller's loop runs
// again, so the controller's next write to this peer is the one that finds it gone - whatever the
// machine's load.
class ResettingPeer
{
public:
    ResettingPeer() = default;
    ResettingPeer(const ResettingPeer&) = delete;
    ResettingPeer& operator=(const ResettingPeer&) = delete;

    ~ResettingPeer()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    // Connects and completes the opening handshake.
    bool open(quint16 port)
    {
        m_serverPort = port;
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        QByteArray answer;
        if (!tarvex::test::waitUntil([&] {
                return writeAll("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n");
            })
            || !tarvex::test::waitUntil([&] {
                   char chunk[4096];
                   ssize_t got = 0;
                   while ((got = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) {
                       answer.append(chunk, got);
                   }
                   return answer.contains("\r\n\r\n");
               })
            || !answer.startsWith("HTTP/1.1 101")) {
            return false;
        }
        sockaddr_in local {};
        socklen_t length = sizeof local;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length);
        m_localPort = ntohs(local.sin_port);
        return true;
    }

    // One masked text frame, straight to the kernel (a key of zeros leaves the text as it is).
    bool send(const Json& message)
    {
        const QByteArray text = QByteArray::fromStdString(message.dump());
        QByteArray frame("\x81");
        if (text.size() < 126) {
            frame += char(0x80 | text.size());
        } else {
            frame += char(0x80 | 126);
            frame += char((text.size() >> 8) & 0xff);
            frame += char(text.size() & 0xff);
        }
        frame += QByteArray(4, '\0');
        return writeAll(frame + text);
    }

    // Drops the link with a reset and waits, without running the event loop, until the kernel has
    // closed the controller's end.
    bool reset(int timeoutMs = 10000)
    {
        const linger abortive { 1, 0 };
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        ::close(m_fd);
        m_fd = -1;
        QElapsedTimer waited;
        waited.start();
        while (controllerEndOpen()) {
            if (waited.elapsed() > timeoutMs) {
                return false;
            }
            QThread::msleep(1);
        }
        return true;
    }

private:
    bool writeAll(const QByteArray& bytes)
    {
        return ::send(m_fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // The kernel lists a connection until it is closed: the controller's end is the one on the
    // server's port whose peer is this socket's port.
    bool controllerEndOpen() const
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray local = QByteArray(":") + QByteArray::number(m_serverPort, 16).toUpper().rightJustified(4, '0');
        const QByteArray remote = QByteArray(":") + QByteArray::number(m_localPort, 16).toUpper().rightJustified(4, '0');
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 2 && fields[1].endsWith(local) && fields[2].endsWith(remote)) {
                return true;
            }
        }
        return false;
    }

    int m_fd = -1;
    quint16 m_serverPort = 0;
    quint16 m_localPort = 0;
};

} // namespace tarvex::range::test
