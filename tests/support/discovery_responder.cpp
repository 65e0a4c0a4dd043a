#include "tests/support/discovery_responder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace tarvex::test
{

namespace
{

bool responderHostIsLoopback(const QString& host)
{
    bool ok = false;
    const quint32 value = QHostAddress(host).toIPv4Address(&ok);
    return ok && (value >> 24) == 127;
}

} // namespace

DiscoveryResponder::DiscoveryResponder(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

DiscoveryResponder::~DiscoveryResponder() = default;

bool DiscoveryResponder::listen(quint16 port, const QString& from)
{
    if (m_listener != nullptr || !responderHostIsLoopback(from)) {
        return false;
    }
    auto* listener = new QUdpSocket(this);
    if (!listener->bind(QHostAddress(QStringLiteral("127.255.255.255")), port,
            QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        delete listener;
        return false;
    }
    auto* sender = new QUdpSocket(this);
    if (!sender->bind(QHostAddress(from), 0)) {
        delete listener;
        delete sender;
        return false;
    }
    m_listener = listener;
    m_sender = sender;
    m_port = listener->localPort();
    m_host = from;
    connect(listener, &QUdpSocket::readyRead, this, &DiscoveryResponder::onDatagrams);
    return true;
}

void DiscoveryResponder::onDatagrams()
{
    while (m_listener->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_listener->receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        m_received.append(Received { datagram.data(), datagram.destinationAddress(), m_clock.elapsed() });
        const QHostAddress back = datagram.senderAddress();
        if (m_reply && responderHostIsLoopback(back.toString())) {
            m_sender->writeDatagram(*m_reply, back, static_cast<quint16>(datagram.senderPort()));
        }
    }
}

} // namespace tarvex::test
