#pragma once

#include "accounts/document_value_codec.h"
#include "accounts/document_write_batch.h"
#include "accounts/rest_client.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarvex::accounts
{

// The REST client of the cloud document store. Paths are slash-separated collection and document
// ids ("users/<uid>/sessions/<id>"). Every failure raises CloudError; a missing document reads as none.
class CloudDocumentStore
{
public:
    // The bearer token of the signed-in user, renewed first when renew is set (the store refused
    // the last one). It raises when there is none: no request then goes out without one.
    using TokenSource = std::function<QCoro::Task<QString>(bool renew)>;

    CloudDocumentStore(RestClient& client, QString baseUrl, QString projectId, TokenSource token = {});

    QCoro::Task<std::optional<Json>> get(QString path);
    // Writes the given keys, keeping the others.
    QCoro::Task<> setMerge(QString path, Json map);
    // Replaces the whole document.
    QCoro::Task<> set(QString path, Json map);
    QCoro::Task<QList<StoredDocument>> list(QString collectionPath);
    QCoro::Task<QList<StoredDocument>> query(QString collectionPath, QString field, Json value);
    QCoro::Task<> commit(DocumentWriteBatch batch);

    // The document's full resource name as the store names it in batches.
    QString resourceName(const QString& path) const;

private:
    QUrl documentUrl(const QString& path) const;
    QCoro::Task<RestReply> call(QByteArray method, QUrl url, QByteArray body = {});

    RestClient& m_client;
    QString m_baseUrl;
    QString m_projectId;
    TokenSource m_token;
};

} // namespace tarvex::accounts
