#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <QCoroTask>

#include <functional>

namespace tarvex::target
{

// What the socket of the link tells its owner once it listens. Every callback must be set.
struct LinkSocketEvents {
    std::function<void()> readable;
    std::function<void()> error;
    std::function<void()> done;
};

// The one TCP socket of a target link: opened within a deadline, listened to, and closed so that
// the commands already written still reach the target. A socket the link let go of closes by itself.
class LinkSocket : public QObject
{
public:
    explicit LinkSocket(LinkSocketEvents events, QObject* parent = nullptr);
    ~LinkSocket() override;

    // Opens a new socket to host:port, in place of any other; empty when it is connected, else
    // why not. An open that another close or open overtook says so.
    QCoro::Task<QString> open(QString host, quint16 port, int timeoutMs);
    // The owner's events from now on, for the open socket.
    void listen();
    // Lets the socket go without a word to the owner; a connected one is closed politely, and
    // within closeTimeoutMs.
    void closeSilently(int closeTimeoutMs);
    // The owner goes: nothing is flushed to a target the link no longer serves.
    void abort();

    QTcpSocket* socket() const { return m_socket.data(); }

private:
    void cancelSubscription();

    LinkSocketEvents m_events;
    QPointer<QTcpSocket> m_socket;
    QList<QMetaObject::Connection> m_subscription;
    bool m_aborted = false;
};

} // namespace tarvex::target
