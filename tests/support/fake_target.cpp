#include "tests/support/fake_target.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tarvex::test
{

FakeTarget::FakeTarget(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_replies.insert(QStringLiteral("ECHO"), defaultEchoReply());
    connect(m_server, &QTcpServer::newConnection, this, &FakeTarget::onNewConnection);
}

FakeTarget::~FakeTarget()
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client) {
            client->disconnect(this);
            client->abort();
        }
    }
}

bool FakeTarget::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress(QString::fromLatin1(kHost)), port)) {
        return false;
    }
    m_port = m_server->serverPort();
    return true;
}

void FakeTarget::clearReceived()
{
    m_lines.clear();
    m_data.clear();
}

bool FakeTarget::hasClient() const
{
    for (const QPointer<QTcpSocket>& client : m_clients) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            return true;
        }
    }
    return false;
}

Json FakeTarget::defaultEchoReply()
{
    return Json { { "ECHO", 1 }, { "NAME", "TX-FAKE-01" }, { "MODEL", 1 }, { "TX_VERSION", 251 },
        { "SN", "FAKE0001" }, { "MAC", "AA:BB:CC:00:00:01" } };
}

void FakeTarget::setEchoReply(std::optional<Json> reply)
{
    setReply(QStringLiteral("ECHO"), std::move(reply));
}

void FakeTarget::setReply(const QString& commandKey, std::optional<Json> reply)
{
    if (reply) {
        m_replies.insert(commandKey, *reply);
    } else {
        m_replies.remove(commandKey);
    }
}

Json FakeTarget::shotReport(double x, double y, const Json& extra)
{
    Json report = Json::object();
    report["x"] = x;
    report["y"] = y;
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            report[it.key()] = it.value();
        }
    }
    return report;
}

void FakeTarget::sendShot(double x, double y, const Json& extra)
{
    sendJson(shotReport(x, y, extra));
}

void FakeTarget::sendJson(const Json& value)
{
    QByteArray bytes = QByteArray::fromStdString(value.dump());
    bytes.append('\n');
    sendRaw(bytes);
}

void FakeTarget::sendRaw(const QByteArray& bytes, const QList<int>& chunkSizes, int gapMs)
{
    m_gapMs = gapMs;
    const bool idle = m_pendingChunks.isEmpty();
    qsizetype offset = 0;
    for (int size : chunkSizes) {
        if (offset >= bytes.size()) {
            break;
        }
        m_pendingChunks.append(bytes.mid(offset, size));
        offset += size;
    }
    if (offset < bytes.size()) {
        m_pendingChunks.append(bytes.mid(offset));
    }
    if (idle) {
        writeNextChunk();
    }
}

void FakeTarget::writeNextChunk()
{
    if (m_pendingChunks.isEmpty()) {
        return;
    }
    writeToClients(m_pendingChunks.takeFirst());
    if (!m_pendingChunks.isEmpty()) {
        QTimer::singleShot(m_gapMs, this, [this] { writeNextChunk(); });
    }
}

void FakeTarget::writeToClients(const QByteArray& bytes)
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes);
            client->flush();
        }
    }
}

void FakeTarget::closeClient()
{
    m_pendingChunks.clear();
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client) {
            client->disconnectFromHost();
        }
    }
}

void FakeTarget::refuseConnections(bool refuse)
{
    if (refuse) {
        m_server->close();
    } else if (!m_server->isListening()) {
        m_server->listen(QHostAddress(QString::fromLatin1(kHost)), m_port);
    }
}

void FakeTarget::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ++m_connectionCount;
        m_clients.removeIf([](const QPointer<QTcpSocket>& client) { return client.isNull(); });
        m_clients.append(socket);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            m_partial.remove(socket);
            socket->deleteLater();
            Q_EMIT clientDisconnected();
        });
        Q_EMIT clientConnected();
    }
}

void FakeTarget::onReadable(QTcpSocket* socket)
{
    const QByteArray bytes = socket->readAll();
    m_data.append(bytes);
    QByteArray& partial = m_partial[socket];
    partial.append(bytes);
    qsizetype newline = 0;
    while ((newline = partial.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partial.left(newline));
        partial.remove(0, newline + 1);
        m_lines.append(line);
        Q_EMIT lineReceived(line);
        answer(line);
    }
}

void FakeTarget::answer(const QString& line)
{
    if (m_silent) {
        return;
    }
    const Json command = Json::parse(line.toStdString(), nullptr, false);
    if (!command.is_object()) {
        return;
    }
    for (auto it = command.begin(); it != command.end(); ++it) {
        const auto reply = m_replies.constFind(QString::fromStdString(it.key()));
        if (reply != m_replies.constEnd()) {
            sendJson(*reply);
            return;
        }
    }
}

} // namespace tarvex::test
