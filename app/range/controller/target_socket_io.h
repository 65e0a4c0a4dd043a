#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QTcpSocket;

namespace tarvex::range
{

// The line protocol of the range's target sockets: one JSON command a line, target keys
// "<host>[:<port>]", connecting only to an allowed peer, reading until the reader has enough.

QByteArray targetCommandLine(const Json& command);
// Writes one command line; false with the reason when the socket cannot take it.
bool writeTargetCommand(QTcpSocket* socket, const Json& command, QString* error = nullptr);
QString targetKeyHost(const QString& key);
// The key's port; the targets' default port when it has none or an invalid one.
quint16 targetKeyPort(const QString& key);
// The MAC a reply or a scanned device reports, normalised; none without one.
std::optional<QString> reportedTargetMac(const Json& object);
// Bytes the machine has received on the socket but the loop has not read yet, read now (readyRead is
// emitted as for any read): a poll of the descriptor, no wait. False when none were waiting. Unlike
// waitForReadyRead(0) on an idle socket, it leaves no time-out error on the socket to be taken for
// a lost link.
bool readArrivedBytes(QTcpSocket* socket);
// Connects within the time; the error text, empty on success.
QCoro::Task<QString> openTargetSocket(QPointer<QTcpSocket> socket, QString host, quint16 port, int timeoutMs);
// Feeds what the socket delivers to take until it says stop or the deadline passes.
// False when the socket went away or closed first.
QCoro::Task<bool> readTargetUntil(
    QPointer<QTcpSocket> socket, QDeadlineTimer deadline, std::function<bool(const QByteArray&)> take);

} // namespace tarvex::range
