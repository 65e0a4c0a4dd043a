/*
 * Keeps a log of the valid datagrams that arrive and sends back the reply that is set at that
 * moment. listen() has to succeed first, since it makes both sockets and ties onDatagrams() to the
 * listener.
 */
#include "tests/support/discovery_responder.h"

#include "tests/support/loopback_udp.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace tarvex::test
{

DiscoveryResponder::DiscoveryResponder(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

DiscoveryResponder::~DiscoveryResponder() = default;

bool DiscoveryResponder::listen(quint16 port, const QString& from)
{
    // Only a successful bind sets the listener, so a failed listen() can be tried again, while a
    // second one after success changes nothing.
    if (m_listener != nullptr) {
        return false;
    }
    const auto [listener, sender] = bindLoopbackDiscovery(this, port, from);
    if (listener == nullptr) {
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
    // The queue is emptied in one go, as readyRead does not come again for datagrams left unread.
    while (m_listener->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_listener->receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        m_received.append(Received { datagram.data(), datagram.destinationAddress(), m_clock.elapsed() });
        const QHostAddress back = datagram.senderAddress();
        if (m_reply && isLoopbackHost(back.toString())) {
            m_sender->writeDatagram(*m_reply, back, static_cast<quint16>(datagram.senderPort()));
        }
    }
}

} // namespace tarvex::test

#include "moc_discovery_responder.cpp"
