/*
 * Speaks a line protocol over TCP: each message is ">" followed by JSON and a line feed. Incoming
 * bytes gather in m_partial until a line is complete; its message is then recorded, signalled and,
 * where due, acknowledged through the same sendRelay path that tests use.
 */
#include "tests/support/relay_tablet_client.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>

#include "tests/support/event_loop.h"

namespace tarvex::test
{

RelayTabletClient::RelayTabletClient(int lane, QObject* parent)
    : QObject(parent)
    , m_lane(lane)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QIODevice::readyRead, this, &RelayTabletClient::onReadable);
    // Runs from construction, so elapsedMs() has a valid start even before connectTo() restarts
    // it.
    m_clock.start();
}

RelayTabletClient::~RelayTabletClient()
{
    // Disconnected first, so that aborting cannot call back into an object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool RelayTabletClient::connectTo(const QString& host, quint16 port, int timeoutMs)
{
    m_socket->connectToHost(host, port);
    const bool connected
        = waitUntil([this] { return m_socket->state() == QAbstractSocket::ConnectedState; }, timeoutMs);
    m_clock.restart();
    return connected;
}

void RelayTabletClient::sendRelay(const QString& type, const Json& data, std::optional<int> lane)
{
    // A lane given by the caller replaces the client's own for this one message.
    const Json message { { "type", type }, { "lane", lane.value_or(m_lane) }, { "data", data },
        { "timestamp", QDateTime::currentMSecsSinceEpoch() } };
    sendLine(QByteArrayLiteral(">") + QByteArray::fromStdString(message.dump()));
}

void RelayTabletClient::sendLine(const QByteArray& line)
{
    m_socket->write(line + '\n');
    m_socket->flush();
}

QList<Json> RelayTabletClient::receivedOfType(const QString& type) const
{
    QList<Json> found;
    for (const Received& item : m_received) {
        if (item.message.value("type", std::string()) == type.toStdString()) {
            found.append(item.message);
        }
    }
    return found;
}

QStringList RelayTabletClient::receivedTypes() const
{
    QStringList types;
    for (const Received& item : m_received) {
        types.append(QString::fromStdString(item.message.value("type", std::string())));
    }
    return types;
}

void RelayTabletClient::onReadable()
{
    m_partial.append(m_socket->readAll());
    qsizetype newline = 0;
    // One read may hold several lines or part of one: after a full line, a trailing ">{" stays in
    // m_partial until its line feed arrives.
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(newline).trimmed();
        m_partial.remove(0, newline + 1);
        if (!line.startsWith('>')) {
            continue;
        }
        // Parsing without exceptions yields a discarded value for bad JSON, which the object check
        // then skips.
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (!message.is_object()) {
            continue;
        }
        m_received.append(Received { message, m_clock.elapsed(), QDateTime::currentMSecsSinceEpoch() });
        // Signalled before the acknowledgement, so a directly connected slot can still call
        // setSilent() for this very message.
        Q_EMIT relayReceived(message);
        acknowledge(message);
    }
}

void RelayTabletClient::acknowledge(const Json& message)
{
    const auto msgId = message.find("msgId");
    if (m_silent || msgId == message.end() || !msgId->is_string()) {
        return;
    }
    const QString id = QString::fromStdString(msgId->get<std::string>());
    if (m_acked.contains(id)) {
        return;
    }
    // Noted before the delay runs out: with 200 ms, copies at 0 and 150 ms give one DISPLAY_ACK,
    // at about 200. Ids that arrive while silent are not noted, so a later copy can still be
    // acknowledged.
    m_acked.append(id);
    const Json ack { { "ackedMsgId", id.toStdString() },
        { "ackedType", message.value("type", std::string()) } };
    if (m_ackDelayMs <= 0) {
        sendRelay(QStringLiteral("DISPLAY_ACK"), ack);
        return;
    }
    // With this as context, the pending call is dropped if the client is destroyed first.
    QTimer::singleShot(m_ackDelayMs, this, [this, ack] { sendRelay(QStringLiteral("DISPLAY_ACK"), ack); });
}

} // namespace tarvex::test

#include "moc_relay_tablet_client.cpp"
