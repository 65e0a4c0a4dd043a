/*
 * Carries out one HTTP exchange as a coroutine on a socket of its own. The URL, the loopback guard
 * and the header text are checked before a socket exists; then a loop writes the request once the
 * connection is ready, feeds arriving bytes to the parser and waits for the next socket signal.
 * Failures come back as text in the reply instead of as exceptions. The client or the socket can
 * be destroyed during a wait, so both are held through guarded pointers and tested after it.
 */
#include "accounts/rest_client.h"

#include "accounts/http_reply_parser.h"
#include "platform/debug_log.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace tarvex::accounts
{

namespace
{

QByteArray requestHead(const QByteArray& method, const QUrl& url, const QByteArray& body,
    const RestClient::Headers& headers, const QByteArray& contentType, bool secure)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // An address without a path still needs one in the request line: an empty target becomes "/"
    // and "?a=1" becomes "/?a=1".
    if (target.isEmpty() || target.startsWith('?')) {
        target.prepend('/');
    }
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // An IPv6 host comes without brackets; they keep its own colons apart from the one before the
    // port.
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const int defaultPort = secure ? 443 : 80;
    if (url.port(defaultPort) != defaultPort) {
        host += ':' + QByteArray::number(url.port());
    }
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    // These methods state a length even for an empty body, so the peer reads "Content-Length: 0"
    // and does not have to guess.
    const bool sendsBody = !body.isEmpty() || method == "POST" || method == "PATCH" || method == "PUT";
    if (sendsBody) {
        head += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n";
    }
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    // The connection serves one exchange, and its end can also mark the end of a reply without a
    // length.
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace

RestClient::RestClient(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_timeout(timeout)
{
}

RestClient::~RestClient() = default;

QCoro::Task<RestReply> RestClient::send(
    QByteArray method, QUrl url, QByteArray body, Headers headers, QByteArray contentType)
{
    RestReply result;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
        result.networkError = QStringLiteral("no service address");
        co_return result;
    }
    if (!NetworkEnvironment::isAllowedUrl(url)) {
        debugPrint(QStringLiteral("[Cloud] refused ") + url.host()
            + QStringLiteral(": only loopback addresses may be contacted"));
        result.networkError = QStringLiteral("refused: only loopback addresses may be contacted");
        co_return result;
    }
    // A header is written as it is: a line break inside one (a token a peer handed us, say)
    // would start a header or a request of its own.
    const auto breaksTheHead = [](const QByteArray& text) {
        return text.contains('\r') || text.contains('\n') || text.contains('\0');
    };
    const bool headersWhole = std::none_of(headers.cbegin(), headers.cend(), [&](const auto& header) {
        return header.first.isEmpty() || breaksTheHead(header.first) || breaksTheHead(header.second);
    });
    if (!headersWhole || breaksTheHead(method) || breaksTheHead(contentType)) {
        result.networkError = QStringLiteral("a request header holds a line break");
        co_return result;
    }
    QPointer<RestClient> self(this);
    const bool secure = url.scheme() == u"https";
    // A child of the client: the client's end ends the exchange.
    QPointer<QTcpSocket> socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    // The socket reads no further ahead of the parser than this, so what a peer sends beyond the
    // body's limit never lands in memory.
    socket->setReadBufferSize(kReadAheadBytes);
    // A TLS socket reports itself connected before its handshake ends, so the connected state
    // alone is not enough to start writing. The caller must have checked that the socket still
    // exists.
    const auto encrypted
        = [&socket, secure] { return !secure || static_cast<QSslSocket*>(socket.data())->isEncrypted(); };
    const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (secure) {
        static_cast<QSslSocket*>(socket.data())->connectToHostEncrypted(url.host(), port);
    } else {
        socket->connectToHost(url.host(), port);
    }

    // Every wait ends after the client's time-out without any progress, as a stalled transfer.
    const qint64 timeoutMs = m_timeout.count();
    QDeadlineTimer quiet(timeoutMs);
    // Written bytes wake the loop too, so a slow upload that keeps moving renews the deadline.
    const auto socketEvent = [&socket, secure](qint64 ms) {
        SignalWait wait = SignalWait(ms)
                              .on(socket.data(), &QAbstractSocket::stateChanged)
                              .on(socket.data(), &QIODevice::readyRead)
                              .on(socket.data(), &QIODevice::bytesWritten)
                              .on(socket.data(), &QAbstractSocket::errorOccurred);
        if (secure) {
            return std::move(wait).on(static_cast<QSslSocket*>(socket.data()), &QSslSocket::encrypted);
        }
        return wait;
    };
    HttpReplyParser parser(kMaxReplyBytes, method == "HEAD");
    bool sent = false;
    // No real count is negative, so the first comparison below counts as progress.
    qint64 unsent = -1;
    QString failure;
    while (true) {
        if (!self || !socket) {
            result.networkError = QStringLiteral("cancelled");
            co_return result;
        }
        bool progress = false;
        if (!sent && socket->state() == QAbstractSocket::ConnectedState && encrypted()) {
            socket->write(requestHead(method, url, body, headers, contentType, secure) + body);
            sent = true;
            progress = true;
        }
        // Read before looking at the connection state: a peer can answer and close at once, and
        // its last bytes must reach the parser before it is told of the close.
        if (sent && socket->bytesAvailable() > 0) {
            parser.feed(socket->readAll());
            progress = true;
            if (parser.finished()) {
                break;
            }
        }
        // A close before the request went out is a connection error; afterwards the parser judges
        // whether the reply was whole.
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            if (!sent) {
                failure = socket->errorString();
            } else {
                parser.closed();
            }
            break;
        }
        if (socket->bytesToWrite() != unsent) {
            unsent = socket->bytesToWrite();
            progress = true;
        }
        if (progress) {
            quiet = QDeadlineTimer(timeoutMs);
        } else if (quiet.hasExpired()) {
            failure = QStringLiteral("timed out");
            break;
        }
        // Waits for what is left of the quiet time, so signals without progress do not extend it.
        SignalWait event = socketEvent(quiet.remainingTime());
        co_await event;
    }
    if (!self || !socket) {
        result.networkError = QStringLiteral("cancelled");
        co_return result;
    }
    // Drops the connection at once, along with anything the peer is still sending.
    socket->abort();
    socket->deleteLater();
    if (!failure.isEmpty()) {
        result.networkError = failure;
    } else if (!parser.succeeded()) {
        result.networkError = parser.failure();
    } else {
        // The status is copied from a complete reply alone, so one cut short counts as unanswered
        // even if its status line arrived.
        result.status = parser.status();
        result.body = parser.takeBody();
    }
    co_return result;
}

Json RestClient::parseReplyBody(const QByteArray& body)
{
    return parseJsonWithinBounds(body.constBegin(), body.constEnd(), kReplyBounds).value;
}

} // namespace tarvex::accounts

#include "moc_rest_client.cpp"
