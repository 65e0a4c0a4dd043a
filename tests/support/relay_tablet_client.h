#pragma once

#include "platform/json.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QTcpSocket;

namespace tarvex::test
{

// A lane tablet attached to its lane's target (a fake target in relay mode):
// it writes ">" lines and keeps every ">" line that comes back, with the time
// it came since connect. It acknowledges messages that carry a msgId with
// DISPLAY_ACK, at once or after a delay, unless it is silent.
class RelayTabletClient : public QObject
{
    Q_OBJECT

public:
    struct Received {
        Json message;
        // Since connect, and since the epoch (to compare tablets).
        qint64 atMs = 0;
        qint64 epochMs = 0;
    };

    explicit RelayTabletClient(int lane, QObject* parent = nullptr);
    ~RelayTabletClient() override;

    bool connectTo(const QString& host, quint16 port, int timeoutMs = 3000);
    void sendRelay(
        const QString& type, const Json& data = Json::object(), std::optional<int> lane = std::nullopt);
    // The ">" line as given, with a line feed.
    void sendLine(const QByteArray& line);

    // No DISPLAY_ACK at all.
    void setSilent(bool silent) { m_silent = silent; }
    // DISPLAY_ACK this long after the first copy of a msgId arrived.
    void setAckDelayMs(int ms) { m_ackDelayMs = ms; }

    const QList<Received>& received() const { return m_received; }
    QList<Json> receivedOfType(const QString& type) const;
    QStringList receivedTypes() const;
    void clearReceived() { m_received.clear(); }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

Q_SIGNALS:
    void relayReceived(const tarvex::Json& message);

private:
    void onReadable();
    void acknowledge(const Json& message);

    int m_lane = 0;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_partial;
    QList<Received> m_received;
    QStringList m_acked;
    QElapsedTimer m_clock;
    bool m_silent = false;
    int m_ackDelayMs = 0;
};

} // namespace tarvex::test
