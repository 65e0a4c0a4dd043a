#include "accounts/cloud_document_store.h"

#include "accounts/rest_client.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tarvex::accounts
{

namespace
{

QString encodedPath(const QString& path)
{
    QStringList segments;
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    }
    return segments.join(QLatin1Char('/'));
}

QString fieldPath(const QString& key)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    if (simple.match(key).hasMatch()) {
        return key;
    }
    QString quoted = key;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

Json maskOf(const Json& map)
{
    Json paths = Json::array();
    for (auto it = map.begin(); it != map.end(); ++it) {
        paths.push_back(fieldPath(QString::fromStdString(it.key())));
    }
    return Json { { "fieldPaths", std::move(paths) } };
}

// The peer's error status word ("PERMISSION_DENIED"), never its whole body.
QString errorStatus(const QByteArray& body)
{
    const Json reply = parseJson(body);
    if (const Json* error = jsonMember(reply, "error")) {
        return jsonString(*error, "status");
    }
    return {};
}

[[noreturn]] void raise(const RestReply& reply, const char* what)
{
    if (!reply.answered()) {
        throw CloudError(
            0, QStringLiteral("document store %1: %2").arg(QLatin1String(what), reply.networkError));
    }
    const QString status = errorStatus(reply.body);
    throw CloudError(reply.status,
        QStringLiteral("document store %1 answered HTTP %2").arg(QLatin1String(what)).arg(reply.status)
            + (status.isEmpty() ? QString() : QStringLiteral(" (") + status + QLatin1Char(')')));
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString lastSegment(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

CloudDocumentStore::CloudDocumentStore(
    RestClient& client, QString baseUrl, QString projectId, TokenSource token)
    : m_client(client)
    , m_baseUrl(std::move(baseUrl))
    , m_projectId(std::move(projectId))
    , m_token(std::move(token))
{
    while (m_baseUrl.endsWith(QLatin1Char('/'))) {
        m_baseUrl.chop(1);
    }
}

QString CloudDocumentStore::resourceName(const QString& path) const
{
    return QStringLiteral("projects/") + m_projectId + QStringLiteral("/databases/(default)/documents/")
        + path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QUrl CloudDocumentStore::documentUrl(const QString& path) const
{
    QString url = m_baseUrl + QStringLiteral("/v1/projects/")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_projectId))
        + QStringLiteral("/databases/(default)/documents");
    const QString encoded = encodedPath(path);
    if (!encoded.isEmpty()) {
        url += QLatin1Char('/') + encoded;
    }
    return QUrl(url, QUrl::StrictMode);
}

QCoro::Task<RestReply> CloudDocumentStore::call(QByteArray method, QUrl url, QByteArray body)
{
    RestClient::Headers headers;
    if (m_token) {
        const QString token = co_await m_token();
        if (!token.isEmpty()) {
            headers.append(
                { QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8() });
        }
    }
    co_return co_await m_client.send(std::move(method), std::move(url), std::move(body), headers);
}

QCoro::Task<std::optional<Json>> CloudDocumentStore::get(QString path)
{
    const RestReply reply = co_await call("GET", documentUrl(path));
    if (reply.status == 404) {
        co_return std::nullopt;
    }
    if (!reply.success()) {
        raise(reply, "read");
    }
    const std::optional<StoredDocument> document = DocumentValueCodec::decodeDocument(parseJson(reply.body));
    if (!document) {
        co_return std::nullopt;
    }
    co_return document->data;
}

QCoro::Task<> CloudDocumentStore::setMerge(QString path, Json map)
{
    QUrl url = documentUrl(path);
    QUrlQuery query;
    for (auto it = map.begin(); it != map.end(); ++it) {
        query.addQueryItem(QStringLiteral("updateMask.fieldPaths"),
            QString::fromLatin1(QUrl::toPercentEncoding(fieldPath(QString::fromStdString(it.key())))));
    }
    url.setQuery(query);
    const Json body { { "fields", DocumentValueCodec::encodeFields(map) } };
    const RestReply reply = co_await call("PATCH", url, QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raise(reply, "write");
    }
}

QCoro::Task<> CloudDocumentStore::set(QString path, Json map)
{
    const Json body { { "fields", DocumentValueCodec::encodeFields(map) } };
    const RestReply reply = co_await call("PATCH", documentUrl(path), QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raise(reply, "write");
    }
}

QCoro::Task<QList<StoredDocument>> CloudDocumentStore::list(QString collectionPath)
{
    QList<StoredDocument> all;
    QString pageToken;
    // Every page of the collection; the bound only stops a peer that never ends its pages.
    for (int page = 0; page < 10000; ++page) {
        QUrl url = documentUrl(collectionPath);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("300"));
        if (!pageToken.isEmpty()) {
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        }
        url.setQuery(query);
        const RestReply reply = co_await call("GET", url);
        if (!reply.success()) {
            raise(reply, "list");
        }
        all.append(DocumentValueCodec::decodeListReply(reply.body));
        pageToken = jsonString(parseJson(reply.body), "nextPageToken");
        if (pageToken.isEmpty()) {
            break;
        }
    }
    co_return all;
}

QCoro::Task<QList<StoredDocument>> CloudDocumentStore::query(
    QString collectionPath, QString field, Json value)
{
    const QString parent = parentOf(collectionPath);
    QUrl url = documentUrl(parent);
    url.setPath(url.path() + QStringLiteral(":runQuery"));
    const Json body { { "structuredQuery",
        { { "from", Json::array({ { { "collectionId", lastSegment(collectionPath) } } }) },
            { "where",
                { { "fieldFilter",
                    { { "field", { { "fieldPath", fieldPath(field) } } }, { "op", "EQUAL" },
                        { "value", DocumentValueCodec::encodeValue(value) } } } } } } } };
    const RestReply reply = co_await call("POST", url, QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raise(reply, "query");
    }
    co_return DocumentValueCodec::decodeQueryReply(reply.body);
}

QCoro::Task<> CloudDocumentStore::commit(DocumentWriteBatch batch)
{
    if (batch.isEmpty()) {
        co_return;
    }
    Json writes = Json::array();
    for (const DocumentWriteBatch::Write& write : batch.writes()) {
        if (write.isDelete) {
            writes.push_back({ { "delete", resourceName(write.path) } });
        } else {
            writes.push_back({ { "update",
                                   { { "name", resourceName(write.path) },
                                       { "fields", DocumentValueCodec::encodeFields(write.merge) } } },
                { "updateMask", maskOf(write.merge) } });
        }
    }
    QUrl url = documentUrl({});
    url.setPath(url.path() + QStringLiteral(":commit"));
    const Json body { { "writes", std::move(writes) } };
    const RestReply reply = co_await call("POST", url, QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raise(reply, "commit");
    }
}

} // namespace tarvex::accounts
