/*
 * Drives a QWebSocket for tests and keeps what arrives. Incoming text passes through one lambda
 * that decodes it, stores it, calls a virtual hook and then signals, while the waiting calls poll
 * the socket state or the stored list through waitUntil until a time limit.
 */
#include "tests/support/ws_test_client.h"

#include "tests/support/event_loop.h"

namespace tarvex::test
{

WsTestClient::WsTestClient(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        Json frame;
        try {
            frame = Json::parse(text.toStdString());
        } catch (const std::exception&) {
            frame = text.toStdString();
        }
        // Stored before the hook and the signal run, so a handler already finds the frame at the
        // end of frames().
        m_frames.append(frame);
        onFrame(frame);
        Q_EMIT frameReceived(frame);
    });
}

WsTestClient::~WsTestClient()
{
    // m_frames is destroyed before m_socket, so the link is dropped while both still exist.
    m_socket.abort();
}

bool WsTestClient::open(quint16 port, const QString& host, int timeoutMs)
{
    m_socket.open(QUrl(QStringLiteral("ws://%1:%2/").arg(host).arg(port)));
    // A refused connection ends the wait early through UnconnectedState; the last isOpen() tells
    // that from success.
    return waitUntil([this] { return isOpen() || m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs)
        && isOpen();
}

bool WsTestClient::waitClosed(int timeoutMs)
{
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

void WsTestClient::sendJson(const Json& message)
{
    m_socket.sendTextMessage(QString::fromStdString(message.dump()));
}

void WsTestClient::sendText(const QString& text)
{
    m_socket.sendTextMessage(text);
}

void WsTestClient::sendBinary(const QByteArray& bytes)
{
    m_socket.sendBinaryMessage(bytes);
}

QList<Json> WsTestClient::framesOfType(const QString& type) const
{
    QList<Json> matching;
    const std::string wanted = type.toStdString();
    for (const Json& frame : m_frames) {
        // value() throws on a non-object, and undecodable text is stored as a string.
        if (frame.is_object() && frame.value("type", std::string()) == wanted) {
            matching.append(frame);
        }
    }
    return matching;
}

int WsTestClient::waitForType(const QString& type, int timeoutMs, int from)
{
    const std::string wanted = type.toStdString();
    int found = -1;
    waitUntil(
        [&] {
            // Each poll rescans from the start index, so a frame that came before the call counts
            // too.
            for (int i = from; i < m_frames.size(); ++i) {
                if (m_frames[i].is_object() && m_frames[i].value("type", std::string()) == wanted) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void WsTestClient::onFrame(const Json&)
{
}

} // namespace tarvex::test

#include "moc_ws_test_client.cpp"
