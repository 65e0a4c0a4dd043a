/*
 * Translates between plain JSON and the store's typed form, in which each value is an object with
 * one key naming its kind. Both directions recurse through arrays and maps; decoding also passes a
 * depth along, so that hostile or broken nesting ends in an empty value. The list and query
 * readers parse a reply body, unwrap its entries and send each through decodeDocument, leaving out
 * those it rejects.
 */
#include "accounts/document_value_codec.h"

#include "accounts/rest_client.h"

#include <cmath>

namespace tarvex::accounts
{

namespace
{

// An array level adds one to the depth and a map level two, so maps reach the limit after half as
// many levels. At depth 32 a map reads as {}, and the entries of an array there read as null.
constexpr int kValueDepthLimit = 32;

Json decodeAt(const Json& typed, int depth);

Json decodeFieldsAt(const Json& fields, int depth)
{
    Json map = Json::object();
    if (!fields.is_object() || depth > kValueDepthLimit) {
        return map;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        map[it.key()] = decodeAt(it.value(), depth + 1);
    }
    return map;
}

Json decodeAt(const Json& typed, int depth)
{
    // Exactly one key is required: {} and an object with two kinds both read as null.
    if (!typed.is_object() || typed.size() != 1 || depth > kValueDepthLimit) {
        return nullptr;
    }
    const auto it = typed.begin();
    const std::string& kind = it.key();
    const Json& value = it.value();
    // All three become plain strings and the kind is lost, so a decoded timestamp that is encoded
    // again is written as a stringValue.
    if (kind == "stringValue" || kind == "timestampValue" || kind == "referenceValue") {
        return value.is_string() ? value : Json(nullptr);
    }
    if (kind == "booleanValue") {
        return value.is_boolean() ? value : Json(nullptr);
    }
    if (kind == "integerValue") {
        if (value.is_number_integer()) {
            return value;
        }
        // Integers normally travel as text: "42" gives 42, while "4x" or a number beyond 64 bits
        // clears ok and gives null.
        if (value.is_string()) {
            const QString text = QString::fromStdString(value.get<std::string>());
            bool ok = false;
            const qint64 number = text.toLongLong(&ok);
            return ok ? Json(number) : Json(nullptr);
        }
        return nullptr;
    }
    if (kind == "doubleValue") {
        if (value.is_number()) {
            // A whole number under this kind is made a double too, so 3 reads as 3.0 and is
            // encoded as a doubleValue again.
            return value.get<double>();
        }
        if (value.is_string()) {
            // The store writes NaN and the infinities as text; JSON has no place for them.
            return nullptr;
        }
        return nullptr;
    }
    if (kind == "arrayValue") {
        Json list = Json::array();
        if (value.is_object()) {
            // An array without "values" reads as []. Entries that cannot be read stay in the list
            // as null, so the others keep their positions.
            if (const auto values = value.find("values"); values != value.end() && values->is_array()) {
                for (const Json& entry : *values) {
                    list.push_back(decodeAt(entry, depth + 1));
                }
            }
        }
        return list;
    }
    if (kind == "mapValue") {
        if (value.is_object()) {
            if (const auto fields = value.find("fields"); fields != value.end()) {
                return decodeFieldsAt(*fields, depth + 1);
            }
        }
        return Json::object();
    }
    // An explicit nullValue ends here as well, together with the kinds that are not known.
    return nullptr;
}

} // namespace

Json DocumentValueCodec::encodeValue(const Json& value)
{
    Json typed = Json::object();
    if (value.is_null() || value.is_discarded()) {
        typed["nullValue"] = nullptr;
    } else if (value.is_boolean()) {
        typed["booleanValue"] = value;
    } else if (value.is_number_integer()) {
        // Tested before is_number, which is true for integers too and would write them as doubles.
        // The number goes out as text: 42 becomes "42".
        typed["integerValue"] = std::to_string(
            value.is_number_unsigned() ? static_cast<qint64>(value.get<quint64>()) : value.get<qint64>());
    } else if (value.is_number()) {
        const double number = value.get<double>();
        // NaN and the infinities have no JSON form and are written as 0.0.
        typed["doubleValue"] = std::isfinite(number) ? number : 0.0;
    } else if (value.is_string()) {
        typed["stringValue"] = value;
    } else if (value.is_array()) {
        Json values = Json::array();
        for (const Json& entry : value) {
            values.push_back(encodeValue(entry));
        }
        typed["arrayValue"] = Json { { "values", std::move(values) } };
    } else if (value.is_object()) {
        typed["mapValue"] = Json { { "fields", encodeFields(value) } };
    } else {
        typed["nullValue"] = nullptr;
    }
    return typed;
}

Json DocumentValueCodec::encodeFields(const Json& map)
{
    Json fields = Json::object();
    if (!map.is_object()) {
        return fields;
    }
    for (auto it = map.begin(); it != map.end(); ++it) {
        fields[it.key()] = encodeValue(it.value());
    }
    return fields;
}

Json DocumentValueCodec::decodeValue(const Json& typed)
{
    return decodeAt(typed, 0);
}

Json DocumentValueCodec::decodeFields(const Json& fields)
{
    return decodeFieldsAt(fields, 0);
}

std::optional<StoredDocument> DocumentValueCodec::decodeDocument(const Json& document)
{
    if (!document.is_object()) {
        return std::nullopt;
    }
    const QString name = jsonString(document, "name");
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // ".../documents/a/b" gives the id "b", and a name without a slash is the id as a whole,
    // because lastIndexOf returns -1 and mid then starts at 0. A name ending in a slash has no id
    // and is rejected.
    if (name.isEmpty() || slash == name.size() - 1) {
        return std::nullopt;
    }
    StoredDocument stored;
    stored.id = name.mid(slash + 1);
    // A document without fields is still valid and keeps the empty object as its data.
    if (const auto fields = document.find("fields"); fields != document.end()) {
        stored.data = decodeFields(*fields);
    }
    return stored;
}

QList<StoredDocument> DocumentValueCodec::decodeListReply(const QByteArray& body)
{
    QList<StoredDocument> list;
    const Json reply = RestClient::parseReplyBody(body);
    // A reply of the wrong shape gives an empty list, which the caller cannot tell from a
    // collection without documents.
    if (!reply.is_object()) {
        return list;
    }
    if (const auto documents = reply.find("documents"); documents != reply.end() && documents->is_array()) {
        for (const Json& document : *documents) {
            if (auto stored = decodeDocument(document)) {
                list.append(std::move(*stored));
            }
        }
    }
    return list;
}

QList<StoredDocument> DocumentValueCodec::decodeQueryReply(const QByteArray& body)
{
    QList<StoredDocument> list;
    const Json reply = RestClient::parseReplyBody(body);
    if (!reply.is_array()) {
        return list;
    }
    for (const Json& entry : reply) {
        if (!entry.is_object()) {
            continue;
        }
        // Entries that carry no document are passed over, so the result can be shorter than the
        // reply.
        if (const auto document = entry.find("document"); document != entry.end()) {
            if (auto stored = decodeDocument(*document)) {
                list.append(std::move(*stored));
            }
        }
    }
    return list;
}

} // namespace tarvex::accounts
