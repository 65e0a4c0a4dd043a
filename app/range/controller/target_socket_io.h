#pragma once

#include "platform/json.h"
#include "range/controller/target_socket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>


namespace tarvex::range
{

// The line protocol of the range's target sockets: one JSON command a line, target keys
// "<host>[:<port>]", connecting only to an allowed peer, reading until the reader has enough.

QByteArray targetCommandLine(const Json& command);
// Writes one command line; false with the reason when the socket cannot take it.
bool writeTargetCommand(TargetSocket* socket, const Json& command, QString* error = nullptr);
QString targetKeyHost(const QString& key);
// The key's port; the targets' default port when it has none or an invalid one.
quint16 targetKeyPort(const QString& key);
// The MAC a reply or a scanned device reports, normalised; none without one.
std::optional<QString> reportedTargetMac(const Json& object);
// Connects within the time; the error text, empty on success.
QCoro::Task<QString> openTargetSocket(QPointer<TargetSocket> socket, QString host, quint16 port, int timeoutMs);
// Feeds what the socket delivers to take until it says stop or the deadline passes.
// False when the socket went away or closed first.
QCoro::Task<bool> readTargetUntil(
    QPointer<TargetSocket> socket, QDeadlineTimer deadline, std::function<bool(const QByteArray&)> take);

} // namespace tarvex::range
