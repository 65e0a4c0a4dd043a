#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::accounts
{

// One stored document as the store lists it: its id (the last path segment) and its data.
struct StoredDocument {
    QString id;
    Json data = Json::object();
};

// The document store's typed wire form ({"stringValue": ...}, {"mapValue": {"fields": ...}}) to
// and from plain JSON values. Reading is outside input: an unknown or malformed value reads as null,
// nesting is bounded, and nothing throws.
class DocumentValueCodec
{
public:
    static Json encodeValue(const Json& value);
    // {"k": typed, ...} of an object.
    static Json encodeFields(const Json& map);
    static Json decodeValue(const Json& typed);
    static Json decodeFields(const Json& fields);
    // A whole document ({"name": ".../documents/a/b", "fields": {...}}); none without a name.
    static std::optional<StoredDocument> decodeDocument(const Json& document);
    // The reply of a list ({"documents": [...]}) or a query ([{"document": ...}, ...]) as text.
    static QList<StoredDocument> decodeListReply(const QByteArray& body);
    static QList<StoredDocument> decodeQueryReply(const QByteArray& body);
};

} // namespace tarvex::accounts
