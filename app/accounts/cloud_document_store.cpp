#include "accounts/cloud_document_store.h"

#include "accounts/rest_client.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <stdexcept>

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
    const Json reply = RestClient::parseReplyBody(body);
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

// A successful reply whose body is not what the store sends: a portal's page, a cut-off body or
// values of the wrong type. Nothing of such a reply is taken as the store's answer.
[[noreturn]] void raiseShape(const RestReply& reply, const char* what, const char* why)
{
    throw CloudError(reply.status,
        QStringLiteral("document store %1 answered HTTP %2 with %3")
            .arg(QLatin1String(what))
            .arg(reply.status)
            .arg(QLatin1String(why)));
}

Json replyObject(const RestReply& reply, const char* what)
{
    Json parsed;
    try {
        parsed = parseJsonWithinBoundsOrThrow(reply.body.constBegin(), reply.body.constEnd(),
            RestClient::kReplyBounds,
            JsonRefusalWords { .notJson = QStringLiteral("a reply that is not JSON") });
    } catch (const std::runtime_error& e) {
        raiseShape(reply, what, e.what());
    }
    if (!parsed.is_object()) {
        raiseShape(reply, what, "a reply that is not a JSON object");
    }
    return parsed;
}

bool isDocument(const Json& document)
{
    if (!document.is_object()) {
        return false;
    }
    const auto name = document.find("name");
    if (name == document.end() || !name->is_string() || name->get<std::string>().empty()) {
        return false;
    }
    const auto fields = document.find("fields");
    return fields == document.end() || fields->is_object();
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
    if (!m_token) {
        co_return co_await m_client.send(std::move(method), std::move(url), std::move(body));
    }
    const auto bearer = [](const QString& token) {
        return RestClient::Headers { { QByteArrayLiteral("Authorization"),
            QByteArrayLiteral("Bearer ") + token.toUtf8() } };
    };
    QString token = co_await m_token(false);
    RestReply reply = co_await m_client.send(method, url, body, bearer(token));
    if (reply.status != 401) {
        co_return reply;
    }
    // The token ran out or was revoked at the service: one renewal, one more try.
    token = co_await m_token(true);
    co_return co_await m_client.send(std::move(method), std::move(url), std::move(body), bearer(token));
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
    const Json body = replyObject(reply, "read");
    const std::optional<StoredDocument> document
        = isDocument(body) ? DocumentValueCodec::decodeDocument(body) : std::nullopt;
    if (!document) {
        raiseShape(reply, "read", "a reply that is not a document");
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
    replyObject(reply, "write");
}

QCoro::Task<> CloudDocumentStore::set(QString path, Json map)
{
    const Json body { { "fields", DocumentValueCodec::encodeFields(map) } };
    const RestReply reply = co_await call("PATCH", documentUrl(path), QByteArray::fromStdString(body.dump()));
    if (!reply.success()) {
        raise(reply, "write");
    }
    replyObject(reply, "write");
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
        const Json body = replyObject(reply, "list");
        // An empty collection lists as an object without documents.
        if (const auto documents = body.find("documents"); documents != body.end()) {
            if (!documents->is_array()
                || !std::all_of(documents->begin(), documents->end(), isDocument)) {
                raiseShape(reply, "list", "documents that are not a list of documents");
            }
        }
        if (const auto next = body.find("nextPageToken"); next != body.end() && !next->is_string()) {
            raiseShape(reply, "list", "a page token that is not text");
        }
        all.append(DocumentValueCodec::decodeListReply(reply.body));
        pageToken = jsonString(body, "nextPageToken");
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
    const Json rows = RestClient::parseReplyBody(reply.body);
    if (!rows.is_array() || !std::all_of(rows.begin(), rows.end(), [](const Json& row) {
            const auto document = row.is_object() ? row.find("document") : row.end();
            return row.is_object() && (document == row.end() || isDocument(*document));
        })) {
        raiseShape(reply, "query", "a reply that is not a list of documents");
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
    const Json committed = replyObject(reply, "commit");
    if (const auto results = committed.find("writeResults"); results != committed.end() && !results->is_array()) {
        raiseShape(reply, "commit", "write results that are not a list");
    }
}

} // namespace tarvex::accounts
