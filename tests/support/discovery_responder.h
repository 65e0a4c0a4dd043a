#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QUdpSocket;

namespace tarvex::test
{

// A range controller's discovery end on loopback: it listens on the loopback
// broadcast address, records every datagram (with where it was sent and when)
// and answers each from its own loopback address with the reply it is given.
class DiscoveryResponder : public QObject
{
    Q_OBJECT

public:
    struct Received {
        QByteArray data;
        QHostAddress destination;
        qint64 atMs = 0;
    };

    explicit DiscoveryResponder(QObject* parent = nullptr);
    ~DiscoveryResponder() override;

    // Port 0 picks one; replies leave from `from` (a 127.x.y.z address).
    bool listen(quint16 port = 0, const QString& from = QStringLiteral("127.0.0.1"));
    quint16 port() const { return m_port; }
    const QString& host() const { return m_host; }

    // The answer to every request; none leaves requests unanswered.
    void setReply(std::optional<QByteArray> reply) { m_reply = std::move(reply); }
    const QList<Received>& received() const { return m_received; }

private:
    void onDatagrams();

    QUdpSocket* m_listener = nullptr;
    QUdpSocket* m_sender = nullptr;
    quint16 m_port = 0;
    QString m_host;
    std::optional<QByteArray> m_reply;
    QList<Received> m_received;
    QElapsedTimer m_clock;
};

} // namespace tarvex::test
