#include "fuzz_entries.h"
#include "property_violation.h"

#include "accounts/auth_reply.h"
#include "accounts/document_value_codec.h"

namespace tarvex::fuzz
{

void authReplies(QByteArrayView input)
{
    const QByteArray body = input.toByteArray();
    const accounts::AuthReply reply = accounts::AuthReply::parse(body);
    if (reply.errorCode.size() > 80) {
        throw PropertyViolation(QStringLiteral("an error code longer than its bound"));
    }
    if (!reply.errorCode.isEmpty() && (!reply.idToken.isEmpty() || !reply.refreshToken.isEmpty())) {
        throw PropertyViolation(QStringLiteral("a refused answer that still carries tokens"));
    }
    if (reply.expiresInSeconds < 0) {
        throw PropertyViolation(QStringLiteral("a negative token lifetime"));
    }
    if (const std::optional<accounts::AppUser> user = accounts::AuthReply::parseLookup(body)) {
        if (user->uid.isEmpty() || user->providerIds.contains(QString())) {
            throw PropertyViolation(QStringLiteral("a looked-up user without uid or with an empty provider"));
        }
    }
}

void cloudDocuments(QByteArrayView input)
{
    const QByteArray body = input.toByteArray();
    QList<accounts::StoredDocument> documents = accounts::DocumentValueCodec::decodeListReply(body);
    documents.append(accounts::DocumentValueCodec::decodeQueryReply(body));
    if (const std::optional<accounts::StoredDocument> one
        = accounts::DocumentValueCodec::decodeDocument(parseJson(body))) {
        documents.append(*one);
    }
    for (const accounts::StoredDocument& document : documents) {
        if (document.id.isEmpty() || document.id.contains(QLatin1Char('/'))) {
            throw PropertyViolation(QStringLiteral("a document id that names another path: ") + document.id);
        }
        if (!document.data.is_object()) {
            throw PropertyViolation(QStringLiteral("document data that is not a map"));
        }
        // What is read back is what would be written again.
        const Json again = accounts::DocumentValueCodec::decodeFields(
            accounts::DocumentValueCodec::encodeFields(document.data));
        if (again != document.data) {
            throw PropertyViolation(QStringLiteral("a document that does not survive its own write"));
        }
    }
}

} // namespace tarvex::fuzz
