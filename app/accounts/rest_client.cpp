#include "accounts/rest_client.h"

#include "platform/debug_log.h"
#include "platform/network_environment.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <memory>

#include <QCoroNetworkReply>

namespace tarvex::accounts
{

RestClient::RestClient(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_timeout(timeout)
{
}

RestClient::~RestClient() = default;

QCoro::Task<RestReply> RestClient::send(
    QByteArray method, QUrl url, QByteArray body, Headers headers, QByteArray contentType)
{
    RestReply result;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        result.networkError = QStringLiteral("no service address");
        co_return result;
    }
    if (!NetworkEnvironment::isAllowedUrl(url)) {
        debugPrint(QStringLiteral("[Cloud] refused ") + url.host()
            + QStringLiteral(": only loopback addresses may be contacted"));
        result.networkError = QStringLiteral("refused: only loopback addresses may be contacted");
        co_return result;
    }
    QPointer<RestClient> self(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    // A redirect is an answer like any other: the body and its token never follow it elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!body.isEmpty() || method == "POST" || method == "PATCH") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    }
    for (const auto& [name, value] : std::as_const(headers)) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* reply = m_network->sendCustomRequest(request, method, body);
    QPointer<QNetworkReply> guard(reply);
    auto tooLarge = std::make_shared<bool>(false);
    const auto bound = [reply, tooLarge](qint64 bytes) {
        if (bytes > kMaxReplyBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, bound] {
        bound(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [bound](qint64 received, qint64 total) { bound(std::max(received, total)); });
    co_await reply;
    if (!self || !guard) {
        result.networkError = QStringLiteral("cancelled");
        co_return result;
    }
    if (*tooLarge) {
        result.networkError
            = QStringLiteral("reply larger than %1 MiB").arg(kMaxReplyBytes / (1024 * 1024));
        reply->deleteLater();
        co_return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    if (result.status == 0) {
        result.networkError = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("timed out")
            : QStringLiteral("network error %1").arg(static_cast<int>(reply->error()));
    }
    reply->deleteLater();
    co_return result;
}

} // namespace tarvex::accounts

#include "moc_rest_client.cpp"
