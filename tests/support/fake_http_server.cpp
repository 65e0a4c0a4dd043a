/*
 * Serves HTTP/1.1 on loopback sockets: it cuts whole requests out of what clients send, records
 * them and writes back an answer picked at the moment of answering. Bytes gather in one buffer per
 * socket until takeRequest finds a complete request, which then waits in the stalled list or
 * passes through answerAfterDelay to answer. Sockets and timers drive all of this, so a test has
 * to run the event loop for anything to be served. listen comes first, because it stores the host
 * and port that setRefusing(false) listens on again.
 */
#include "tests/support/fake_http_server.h"

#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace tarvex::test
{

namespace
{

bool isLoopbackHttpHost(const QString& host)
{
    bool ok = false;
    const quint32 value = QHostAddress(host).toIPv4Address(&ok);
    return ok && (value >> 24) == 127;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// A chunked body from the front of data; none while incomplete, malformed set when it cannot be read.
std::optional<QByteArray> takeChunkedBody(const QByteArray& data, qsizetype& consumed, bool& malformed)
{
    QByteArray body;
    qsizetype at = 0;
    while (true) {
        // Traced on "5\r\nhello\r\n0\r\n\r\n": the size line ends at 1, the data starts at 3, and
        // 5 + 2 bytes on the next size line starts at 10. The zero chunk moves at to 13, the
        // closing empty line is found there, and consumed becomes 15.
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0) {
            return std::nullopt;
        }
        QByteArray sizeText = data.mid(at, lineEnd - at);
        // A chunk extension after ';' is cut off, since it would make the hexadecimal parse fail.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0) {
            sizeText.truncate(semicolon);
        }
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            malformed = true;
            return std::nullopt;
        }
        at = lineEnd + 2;
        if (size == 0) {
            const qsizetype trailerEnd = data.indexOf("\r\n", at);
            if (trailerEnd < 0) {
                return std::nullopt;
            }
            consumed = trailerEnd + 2;
            return body;
        }
        // The two extra bytes are the CRLF that ends the chunk's data; until they are here too,
        // the chunk counts as incomplete.
        if (data.size() < at + size + 2) {
            return std::nullopt;
        }
        body.append(data.mid(at, size));
        at += size + 2;
    }
}

} // namespace

QHash<QString, QString> FakeHttpRequest::formFields() const
{
    QByteArray text = body;
    // Must come before percent-decoding, or an encoded plus would turn into a space as well:
    // "a+b%2Bc" gives "a b+c".
    text.replace('+', ' ');
    QHash<QString, QString> fields;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // A repeated key keeps its last value, and a key without '=' gets an empty one.
        fields.insert(QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value));
    }
    return fields;
}

FakeHttpServer::FakeHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer()
{
    dropClients();
}

bool FakeHttpServer::listen(quint16 port, const QString& host)
{
    if (!isLoopbackHttpHost(host) || !m_server->listen(QHostAddress(host), port)) {
        return false;
    }
    // Stored only after listening succeeded, so a failed call leaves the earlier host and port in
    // place. The port is read back from the server because a requested 0 has by now become a real
    // number.
    m_host = host;
    m_port = m_server->serverPort();
    m_refusing = false;
    return true;
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_host).arg(m_port);
}

// Changes only the status and body of the default answer; its content type, headers and
// announceLength stay as they were.
void FakeHttpServer::setStatus(int status, QByteArray body)
{
    m_default.status = status;
    m_default.body = std::move(body);
}

bool FakeHttpServer::setRefusing(bool refusing)
{
    if (refusing == m_refusing) {
        return true;
    }
    m_refusing = refusing;
    if (refusing) {
        m_server->close();
        dropClients();
        return true;
    }
    return m_server->listen(QHostAddress(m_host), m_port);
}

void FakeHttpServer::setStalling(bool stalling)
{
    m_stalling = stalling;
    if (stalling) {
        return;
    }
    // The list is taken out before the loop because answering can run a test's responder, which
    // may stall again or drop the clients and so change m_stalled.
    const QList<Pending> stalled = std::exchange(m_stalled, {});
    for (const Pending& pending : stalled) {
        if (pending.socket) {
            answerAfterDelay(pending.socket, pending.request);
        }
    }
}

void FakeHttpServer::setDelay(int ms)
{
    if (ms <= 0) {
        m_delay = {};
        return;
    }
    m_delay = [ms](const FakeHttpRequest&) { return ms; };
}

void FakeHttpServer::answerAfterDelay(QTcpSocket* socket, const FakeHttpRequest& request)
{
    const int ms = m_delay ? m_delay(request) : 0;
    if (ms <= 0) {
        answer(socket, request);
        return;
    }
    // The timer outlives this call, so it holds its own copy of the request and a guarded pointer
    // to the socket, which may be closed or deleted by then. The response is chosen when the timer
    // fires: a queued one goes to whichever request is answered first, not to the one that arrived
    // first.
    QTimer::singleShot(ms, this, [this, client = QPointer<QTcpSocket>(socket), request] {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            answer(client, request);
        }
    });
}

QList<FakeHttpRequest> FakeHttpServer::requestsTo(const QString& path) const
{
    QList<FakeHttpRequest> found;
    for (const FakeHttpRequest& request : m_requests) {
        if (request.path == path) {
            found.append(request);
        }
    }
    return found;
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // Counts what is recorded since the last clearRequests, including requests that came in before
    // this call.
    return waitUntil([&] { return requestCount() >= count; }, timeoutMs);
}

void FakeHttpServer::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        socket->setParent(this);
        m_clients.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffers are keyed by the bare pointer, so the entry has to go before the socket
            // is deleted and its address can be used again. deleteLater is needed because this can
            // run inside a call on the same socket, such as the disconnectFromHost in answer.
            m_buffers.remove(socket);
            m_clients.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket)
{
    std::shared_ptr<QByteArray>& slot = m_buffers[socket];
    if (!slot) {
        slot = std::make_shared<QByteArray>();
    }
    // Held here while the requests are answered: a test's handler or an answer may close the socket
    // at once, and its disconnect drops the socket's entry from the map.
    const std::shared_ptr<QByteArray> buffer = slot;
    buffer->append(socket->readAll());
    // One read can bring several requests or only part of one; the loop ends when the rest of the
    // buffer holds no whole request.
    while (true) {
        bool malformed = false;
        std::optional<FakeHttpRequest> request = takeRequest(*buffer, malformed);
        if (malformed) {
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        if (!request) {
            return;
        }
        // Recorded before the signal and the answer, so a handler or responder already finds this
        // request in requests(). Malformed input never gets here and is not counted.
        m_requests.append(*request);
        Q_EMIT requestReceived(*request);
        if (m_stalling) {
            m_stalled.append({ socket, *request });
        } else {
            answerAfterDelay(socket, *request);
        }
    }
}

// The buffer is shortened only when a request is returned. While one is incomplete the bytes stay,
// and the next read parses it again from its start.
std::optional<FakeHttpRequest> FakeHttpServer::takeRequest(QByteArray& buffer, bool& malformed)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/")) {
        malformed = true;
        return std::nullopt;
    }
    FakeHttpRequest request;
    request.method = QString::fromLatin1(requestLine.at(0));
    const QByteArray target = requestLine.at(1);
    const qsizetype questionMark = target.indexOf('?');
    request.rawPath = questionMark < 0 ? target : target.left(questionMark);
    request.path = QUrl::fromPercentEncoding(request.rawPath);
    if (questionMark >= 0) {
        request.query = QUrlQuery(QString::fromLatin1(target.mid(questionMark + 1)));
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Skips lines that have no colon or no name before it.
        if (colon <= 0) {
            continue;
        }
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // For "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi" headEnd is 35, so the body starts at
    // 39 and 41 bytes leave the buffer.
    const qsizetype bodyStart = headEnd + 4;
    const QByteArray rest = buffer.mid(bodyStart);
    // Checked first, so a chunked request's Content-Length is ignored.
    if (request.header("transfer-encoding").toLower().contains("chunked")) {
        qsizetype consumed = 0;
        std::optional<QByteArray> body = takeChunkedBody(rest, consumed, malformed);
        if (!body) {
            return std::nullopt;
        }
        request.body = *body;
        buffer.remove(0, bodyStart + consumed);
        return request;
    }
    bool ok = true;
    const QByteArray lengthText = request.header("content-length");
    // Without a Content-Length the request has no body, and whatever follows the head belongs to
    // the next request.
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0) {
        malformed = true;
        return std::nullopt;
    }
    if (rest.size() < length) {
        return std::nullopt;
    }
    request.body = rest.left(length);
    buffer.remove(0, bodyStart + length);
    return request;
}

FakeHttpResponse FakeHttpServer::responseFor(const FakeHttpRequest& request)
{
    // A queued response is used up by one request, and the responder is not asked for that
    // request.
    if (!m_queue.empty()) {
        FakeHttpResponse next = std::move(m_queue.front());
        m_queue.pop_front();
        return next;
    }
    if (m_responder) {
        if (std::optional<FakeHttpResponse> decided = m_responder(request)) {
            return *decided;
        }
    }
    return m_default;
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeHttpRequest& request)
{
    const FakeHttpResponse response = responseFor(request);
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // A client takes these replies to end with the head, so body bytes sent anyway would be read
    // as the start of its next reply.
    const bool noBody = response.status == 204 || response.status == 304 || request.method == u"HEAD";
    if (!noBody) {
        head += "Content-Type: " + response.contentType + "\r\n";
        if (response.announceLength) {
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        }
    }
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    const bool closing = !noBody && !response.announceLength;
    head += closing ? QByteArrayLiteral("Connection: close\r\n\r\n")
                    : QByteArrayLiteral("Connection: keep-alive\r\n\r\n");
    // One write: a head and a body written apart leave the body to wait for the client's delayed
    // acknowledgement of the head (Nagle), some 40 ms a reply that no real server costs.
    socket->write(noBody ? head : head + response.body);
    if (closing) {
        // Closes only after the pending bytes are written, which tells the client where the
        // unannounced body ends.
        socket->disconnectFromHost();
    }
}

void FakeHttpServer::dropClients()
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client) {
            // Cuts the handlers off before abort, whose disconnected signal would otherwise remove
            // entries from m_clients during this loop.
            client->disconnect(this);
            client->abort();
            client->deleteLater();
        }
    }
    m_clients.clear();
    m_buffers.clear();
    m_stalled.clear();
}

} // namespace tarvex::test

#include "moc_fake_http_server.cpp"
