#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

namespace tarvex
{
class ReadinessSet;
}

namespace tarvex::range
{

// One target's TCP connection, watched through the targets' shared readiness set instead of a
// notifier of its own in the loop. The loop polls every notifier on every pass, and with one for
// each of a full range's hundreds of targets that poll was a quarter of the controller's time.
// It behaves as a QTcpSocket does: bytes are read as they come into the socket's buffer
// and readyRead says so; a write goes out at once and what the kernel cannot take yet follows as it
// drains; the peer's close or a fault is errorOccurred, then disconnected. A failed write is
// reported from the loop, never from inside the write, so a caller walking its links is not cut
// short by one of them going.
class TargetSocket : public QObject
{
    Q_OBJECT

public:
    explicit TargetSocket(std::shared_ptr<ReadinessSet> readiness, QObject* parent = nullptr);
    ~TargetSocket() override;

    // Starts a non-blocking connect: connected, or errorOccurred with the socket unconnected.
    void connectToHost(const QHostAddress& address, quint16 port);
    QAbstractSocket::SocketState state() const { return m_state; }
    QAbstractSocket::SocketError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    int socketDescriptor() const { return m_fd; }

    // The bytes, or -1 when the socket is not connected.
    qint64 write(const QByteArray& bytes);
    // Writes what the kernel can take now; true when something was written.
    bool flush();
    qint64 bytesToWrite() const { return m_out.size() - m_outSent; }

    qint64 bytesAvailable() const { return m_in.size(); }
    QByteArray readAll();
    // What the machine has received and the loop has not read yet, read now (readyRead as for any
    // read; the peer's close as for any close). False when nothing was waiting.
    bool readArrived();

    // Closes at once, dropping what was not written; disconnected when it was connected.
    void abort();

Q_SIGNALS:
    void connected();
    void disconnected();
    void errorOccurred(QAbstractSocket::SocketError error);
    void readyRead();

private:
    void onReady(std::uint32_t events);
    void finishConnect();
    // Reads what the socket holds; false when the connection ended.
    bool readSocket(bool* gotBytes);
    // Sends from the pending bytes; false on a fault, which it has recorded.
    bool sendPending();
    void updateInterest();
    void fail(QAbstractSocket::SocketError error, const QString& text);
    void failLater(QAbstractSocket::SocketError error, const QString& text);
    void closeDescriptor();

    std::shared_ptr<ReadinessSet> m_readiness;
    int m_fd = -1;
    QAbstractSocket::SocketState m_state = QAbstractSocket::UnconnectedState;
    QAbstractSocket::SocketError m_error = QAbstractSocket::UnknownSocketError;
    QString m_errorString;
    QByteArray m_in;
    // Written and not yet taken by the kernel: m_out from m_outSent on.
    QByteArray m_out;
    qsizetype m_outSent = 0;
    bool m_failing = false;
};

} // namespace tarvex::range
