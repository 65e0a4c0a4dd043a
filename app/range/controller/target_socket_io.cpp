/*
 * Sends JSON commands to a target socket as lines, splits target keys into host and port, and
 * connects and reads inside coroutines. Connecting and reading share one pattern: look at the
 * socket's state, then sleep on its signals for no longer than the deadline leaves, then look
 * again. The socket is held through a QPointer there, because it can be destroyed during a wait.
 */
#include "range/controller/target_socket_io.h"

#include "platform/network_environment.h"
#include "platform/signal_wait.h"
#include "range/controller/lane_state.h"
#include "target/mac_address.h"

#include <QHostAddress>

namespace tarvex::range
{

QByteArray targetCommandLine(const Json& command)
{
    // dump() without an indent gives a single line and escapes line breaks inside strings, so the
    // newline added below is the one that ends the command.
    QByteArray line = QByteArray::fromStdString(command.dump());
    line.append('\n');
    return line;
}

bool writeTargetCommand(TargetSocket* socket, const Json& command, QString* error)
{
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) {
        if (error != nullptr) {
            *error = QStringLiteral("socket is not connected");
        }
        return false;
    }
    if (socket->write(targetCommandLine(command)) < 0) {
        if (error != nullptr) {
            *error = socket->errorString();
        }
        return false;
    }
    // True means that the socket took the bytes, not that the target has received them.
    return true;
}

QString targetKeyHost(const QString& key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    return colon < 0 ? key : key.left(colon);
}

quint16 targetKeyPort(const QString& key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return static_cast<quint16>(kDefaultTargetPort);
    }
    bool ok = false;
    const int port = key.mid(colon + 1).toInt(&ok);
    // The range is checked before the cast, which would turn 70000 into 4464. Letters, 0 and 70000
    // all end at the default port.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port)
                                           : static_cast<quint16>(kDefaultTargetPort);
}

std::optional<QString> reportedTargetMac(const Json& object)
{
    const auto mac = object.is_object() ? object.find("MAC") : object.end();
    return object.is_object() && mac != object.end() ? target::normalizeMac(&*mac) : std::nullopt;
}

QCoro::Task<QString> openTargetSocket(QPointer<TargetSocket> socket, QString host, quint16 port, int timeoutMs)
{
    // QHostAddress parses address literals and looks nothing up, so a host name gives a null
    // address and is refused below.
    const QHostAddress address(host);
    if (address.isNull() || !NetworkEnvironment::isAllowedPeer(address)) {
        co_return QStringLiteral("peer %1 is not allowed on this network").arg(host);
    }
    QDeadlineTimer deadline(timeoutMs);
    socket->connectToHost(address, port);
    while (socket && socket->state() != QAbstractSocket::ConnectedState) {
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            co_return socket->errorString();
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            // Without the abort the attempt could still succeed after the caller was told that it
            // timed out.
            socket->abort();
            co_return QStringLiteral("Connection timed out");
        }
        co_await SignalWait(remaining)
            .on(socket.data(), &TargetSocket::connected)
            .on(socket.data(), &TargetSocket::errorOccurred);
    }
    if (!socket) {
        co_return QStringLiteral("socket destroyed while connecting");
    }
    co_return QString();
}

// Feeds what the socket delivers to take until it says stop or the deadline passes.
QCoro::Task<bool> readTargetUntil(
    QPointer<TargetSocket> socket, QDeadlineTimer deadline, std::function<bool(const QByteArray&)> take)
{
    while (true) {
        if (!socket) {
            co_return false;
        }
        // Bytes come before the state check, so what arrived ahead of a close still reaches take.
        if (socket->bytesAvailable() > 0) {
            if (take(socket->readAll())) {
                co_return true;
            }
            continue;
        }
        if (socket->state() != QAbstractSocket::ConnectedState) {
            co_return false;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            // What the machine received before the end is the target's answer in time, even when
            // a held-up loop has not yet read it: take it before giving up (a read, no wait).
            if (socket->readArrived()) {
                continue;
            }
            // The deadline gives true just as a stop from take does; the caller has to tell the
            // two apart by what take collected.
            co_return true;
        }
        co_await SignalWait(remaining)
            .on(socket.data(), &TargetSocket::readyRead)
            .on(socket.data(), &TargetSocket::disconnected);
    }
}

} // namespace tarvex::range
