#pragma once

#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebSocket>

#include <functional>

namespace tarvex::test
{

// A WebSocket peer of the display link on a loopback port: it records every
// frame it receives (text decoded as JSON when it can), counts them, and sends
// JSON objects or raw frames on cue.
class WsTestClient : public QObject
{
    Q_OBJECT

public:
    explicit WsTestClient(QObject* parent = nullptr);
    ~WsTestClient() override;

    // Waits (bounded) for the opening handshake.
    bool open(quint16 port, const QString& host = QStringLiteral("127.0.0.1"), int timeoutMs = 5000);
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void close() { m_socket.close(); }
    // The link dies without a closing handshake.
    void abort() { m_socket.abort(); }
    bool waitClosed(int timeoutMs = 5000);
    QWebSocketProtocol::CloseCode closeCode() const { return m_socket.closeCode(); }

    void sendJson(const Json& message);
    void sendText(const QString& text);
    void sendBinary(const QByteArray& bytes);

    // Every text frame as received (objects; a frame that is not JSON is kept as a string).
    const QList<Json>& frames() const { return m_frames; }
    int frameCount() const { return static_cast<int>(m_frames.size()); }
    QList<Json> framesOfType(const QString& type) const;
    int countOfType(const QString& type) const { return static_cast<int>(framesOfType(type).size()); }
    // Waits until a frame of the type has arrived (counting from `from`); the frame's index or -1.
    int waitForType(const QString& type, int timeoutMs = 5000, int from = 0);
    void clearFrames() { m_frames.clear(); }

    QWebSocket& socket() { return m_socket; }

Q_SIGNALS:
    void frameReceived(const tarvex::Json& frame);

protected:
    virtual void onFrame(const Json& frame);

private:
    QWebSocket m_socket;
    QList<Json> m_frames;
};

} // namespace tarvex::test
