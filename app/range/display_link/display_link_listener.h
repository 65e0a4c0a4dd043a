#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

#include <functional>

class QSocketNotifier;
class QTcpSocket;

namespace tarvex::range
{

// An address as the display link names it: an IPv4 address mapped into IPv6 as plain IPv4.
QString peerAddressText(const QHostAddress& address);

// The display link's TCP listener. It takes at most `perTurn` connections each time the event loop
// turns, so a storm that refills the system's queue as fast as it is emptied cannot keep the loop
// from the connections already taken (a tablet's head among them). Each peer is judged by its address
// on the bare descriptor: a refused connection is closed there and costs no object; an admitted one
// is made a socket, owned by no one but the taker.
class DisplayLinkListener : public QTcpServer
{
    Q_OBJECT

public:
    // Whether a connection from the address may be held.
    using Judge = std::function<bool(const QString& address)>;
    // An admitted connection, now a socket the taker owns.
    using Take = std::function<void(QTcpSocket* socket, const QString& address)>;

    DisplayLinkListener(int perTurn, Judge judge, Take take, QObject* parent = nullptr);
    ~DisplayLinkListener() override;

    // Listens with the queue length; false (see errorString) when the address cannot be had.
    bool listenOn(const QHostAddress& address, quint16 port, int queueLength);
    // Stops listening; nothing is taken after it.
    void closeListener();
    // Taking stops (out of descriptors) until resumed; the queue keeps what arrives meanwhile.
    void pauseTaking();
    void resumeTaking();

    int perTurn() const { return m_perTurn; }
    // Counts since listening: connections refused on their descriptor, made sockets, and the most
    // taken in one turn of the event loop.
    qint64 refusedCount() const { return m_refused; }
    qint64 wrappedCount() const { return m_wrapped; }
    int mostInOneTurn() const { return m_mostInOneTurn; }

Q_SIGNALS:
    // The system gave no connection for want of a resource (descriptors, memory); taking is paused.
    void takingFailed(const QString& error);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void takeTurn();

    int m_perTurn = 64;
    Judge m_judge;
    Take m_take;
    QSocketNotifier* m_notifier = nullptr;
    qint64 m_refused = 0;
    qint64 m_wrapped = 0;
    int m_mostInOneTurn = 0;
};

} // namespace tarvex::range
