#include "accounts/browser_sign_in.h"

#include "accounts/auth_reply.h"
#include "accounts/rest_client.h"
#include "platform/debug_log.h"
#include "platform/network_environment.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <QCoroAbstractSocket>
#include <QCoroTcpServer>

#include <memory>

namespace tarvex::accounts
{

namespace
{

constexpr qsizetype kRequestHeadLimit = 16 * 1024;

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(random->bounded(256));
    }
    return bytes;
}

// The query of the request line "GET /?code=...&state=... HTTP/1.1"; none when the head is no GET.
std::optional<QUrlQuery> redirectQuery(const QByteArray& head)
{
    const QByteArray line = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 3 || parts[0] != "GET") {
        return std::nullopt;
    }
    const QUrl target(QString::fromLatin1(parts[1]));
    return QUrlQuery(target.query(QUrl::FullyEncoded));
}

void answerBrowser(QTcpSocket* socket, bool signedIn)
{
    const QByteArray page = signedIn
        ? QByteArrayLiteral("<html><body>Signed in. You can close this window.</body></html>")
        : QByteArrayLiteral("<html><body>Sign-in cancelled. You can close this window.</body></html>");
    socket->write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\n\r\n" + page);
    socket->flush();
    socket->disconnectFromHost();
}

} // namespace

BrowserSignIn::BrowserSignIn(RestClient& client, QString authorizeUrl, QString tokenUrl, QString clientId,
    UrlOpener opener, std::chrono::milliseconds answerLimit, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_authorizeUrl(std::move(authorizeUrl))
    , m_tokenUrl(std::move(tokenUrl))
    , m_clientId(std::move(clientId))
    , m_opener(std::move(opener))
    , m_answerLimit(answerLimit)
{
}

QCoro::Task<std::optional<ProviderTokens>> BrowserSignIn::run()
{
    QPointer<BrowserSignIn> self(this);
    const QByteArray verifier = base64Url(randomBytes(32));
    const QByteArray challenge = base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
    const QByteArray state = base64Url(randomBytes(16));

    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw CloudError(0, QStringLiteral("the sign-in answer listener could not start"));
    }
    const QString redirect = QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort());
    QUrl page(m_authorizeUrl);
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), m_clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid email profile"));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(state));
    page.setQuery(query);
    if (!page.isValid() || !NetworkEnvironment::isAllowedUrl(page)) {
        debugPrint(QStringLiteral("[Cloud] refused ") + page.host()
            + QStringLiteral(": only loopback addresses may be contacted"));
        throw CloudError(0, QStringLiteral("refused: only loopback addresses may be contacted"));
    }
    if (!m_opener || !m_opener(page)) {
        throw CloudError(0, QStringLiteral("no browser took the sign-in page"));
    }

    const QDeadlineTimer deadline(m_answerLimit);
    std::optional<QUrlQuery> answer;
    while (!answer && !deadline.hasExpired()) {
        QTcpSocket* socket = co_await qCoro(server.get())
                                 .waitForNewConnection(std::chrono::milliseconds(
                                     std::max<qint64>(1, deadline.remainingTime())));
        if (!self) {
            co_return std::nullopt;
        }
        if (socket == nullptr) {
            break;
        }
        socket->setParent(server.get());
        QByteArray head;
        while (!head.contains("\r\n\r\n") && head.size() < kRequestHeadLimit && !deadline.hasExpired()) {
            if (!socket->bytesAvailable()) {
                const bool ready = co_await qCoro(socket).waitForReadyRead(
                    static_cast<int>(std::min<qint64>(5000, std::max<qint64>(1, deadline.remainingTime()))));
                if (!self) {
                    co_return std::nullopt;
                }
                if (!ready) {
                    break;
                }
            }
            head += socket->readAll();
        }
        std::optional<QUrlQuery> parsed = redirectQuery(head);
        // Browsers also ask for a page icon: only the redirect with a state counts as the answer.
        if (!parsed || !parsed->hasQueryItem(QStringLiteral("state"))) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            continue;
        }
        const bool accepted = parsed->queryItemValue(QStringLiteral("state")) == QString::fromLatin1(state)
            && parsed->hasQueryItem(QStringLiteral("code")) && !parsed->hasQueryItem(QStringLiteral("error"));
        answerBrowser(socket, accepted);
        if (!accepted) {
            co_return std::nullopt;
        }
        answer = std::move(parsed);
    }
    if (!answer) {
        co_return std::nullopt;
    }
    server->close();

    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(
        QStringLiteral("code"), answer->queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
    form.addQueryItem(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
    form.addQueryItem(QStringLiteral("client_id"), m_clientId);
    form.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    const RestReply reply
        = co_await m_client.send("POST", QUrl(m_tokenUrl), form.toString(QUrl::FullyEncoded).toUtf8(), {},
            QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!self) {
        co_return std::nullopt;
    }
    const AuthReply tokens = AuthReply::parse(reply.body);
    if (!reply.success() || tokens.idToken.isEmpty()) {
        throw CloudError(reply.status,
            QStringLiteral("the sign-in code exchange failed (HTTP %1%2)")
                .arg(reply.status)
                .arg(tokens.errorCode.isEmpty() ? QString() : QStringLiteral(", ") + tokens.errorCode));
    }
    co_return ProviderTokens { tokens.idToken, tokens.accessToken };
}

} // namespace tarvex::accounts

#include "moc_browser_sign_in.cpp"
