/*
 * Hands arbitrary bytes to the readers of account replies and throws PropertyViolation when a
 * result breaks one of their rules. The three entries share no state. Two of them give one body to
 * several decoders, since any reader may meet any body, and the third runs the HTTP parser twice
 * over the same bytes and compares the outcomes. A body that a reader turns down is no violation
 * in itself.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "accounts/auth_reply.h"
#include "accounts/document_value_codec.h"
#include "accounts/http_reply_parser.h"

namespace tarvex::fuzz
{

void authReplies(QByteArrayView input)
{
    const QByteArray body = input.toByteArray();
    const accounts::AuthReply reply = accounts::AuthReply::parse(body);
    if (reply.errorCode.size() > 80) {
        throw PropertyViolation(QStringLiteral("an error code longer than its bound"));
    }
    // An error code and tokens exclude each other: a caller that looks at one of them must not be
    // contradicted by the other.
    if (!reply.errorCode.isEmpty() && (!reply.idToken.isEmpty() || !reply.refreshToken.isEmpty())) {
        throw PropertyViolation(QStringLiteral("a refused answer that still carries tokens"));
    }
    if (reply.expiresInSeconds < 0) {
        throw PropertyViolation(QStringLiteral("a negative token lifetime"));
    }
    // The same body is read again as a lookup answer; no user is a valid result, but a user that
    // is returned needs a uid and provider names that are not empty.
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
        // Documents from the three decoders are pooled, so the loop below holds them to the same
        // rules.
        documents.append(*one);
    }
    for (const accounts::StoredDocument& document : documents) {
        // A slash would split the id into more path segments: "a/b" would address something below
        // "a".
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

namespace
{

constexpr qint64 kFuzzBodyLimit = 4096;

struct ParsedReply {
    bool finished = false;
    bool succeeded = false;
    bool tooLarge = false;
    int status = 0;
    QByteArray body;
    QString failure;

    // The defaulted comparison takes in each field, so one test in httpReplies covers flags,
    // status, body and failure text, and a field added here joins it.
    bool operator==(const ParsedReply&) const = default;
};

// The bytes fed in pieces of the given size (all at once when 0), then the connection closed.
ParsedReply parseInPieces(const QByteArray& bytes, qsizetype piece)
{
    accounts::HttpReplyParser parser(kFuzzBodyLimit, false);
    // Feeding stops once the parser has finished, so later pieces are not offered to it.
    for (qsizetype at = 0; at < bytes.size() && !parser.finished();) {
        const qsizetype size = piece > 0 ? piece : bytes.size();
        // mid() shortens the last piece: 10 bytes in pieces of 4 go in as 4, 4 and 2.
        parser.feed(bytes.mid(at, size));
        at += size;
        if (parser.bodySize() > kFuzzBodyLimit) {
            throw PropertyViolation(QStringLiteral("a body held past its limit"));
        }
    }
    parser.closed();
    ParsedReply reply { parser.finished(), parser.succeeded(), parser.tooLarge(), parser.status(), {},
        parser.failure() };
    reply.body = parser.takeBody();
    return reply;
}

} // namespace

void httpReplies(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    // The first byte chooses a piece size of 0 to 16: 35 gives 1, while 34 gives 0 and the second
    // run is uncut too. Without the cast, a byte above 127 could give a negative remainder where
    // char is signed, which parseInPieces treats as uncut.
    const qsizetype piece = static_cast<unsigned char>(input.front()) % 17;
    const QByteArray bytes = input.sliced(1).toByteArray();
    const ParsedReply whole = parseInPieces(bytes, 0);
    const ParsedReply cut = parseInPieces(bytes, piece);
    if (!whole.finished) {
        throw PropertyViolation(QStringLiteral("a reply still open after its connection closed"));
    }
    // Success here means the reply was read, not that the request was granted: 404 passes, while
    // an interim status such as 100 does not.
    if (whole.succeeded && (whole.status < 200 || whole.status > 599 || !whole.failure.isEmpty())) {
        throw PropertyViolation(QStringLiteral("a read reply without a final status"));
    }
    if (whole.tooLarge && whole.succeeded) {
        throw PropertyViolation(QStringLiteral("a body too large that still reads"));
    }
    if (!whole.succeeded && !whole.body.isEmpty()) {
        throw PropertyViolation(QStringLiteral("a failed reply that keeps a body"));
    }
    if (!(whole == cut)) {
        throw PropertyViolation(QStringLiteral("a reply that reads otherwise when its bytes come cut"));
    }
}

} // namespace tarvex::fuzz
