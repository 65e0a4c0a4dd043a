#pragma once

#include <QMetaType>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <limits>

namespace tarvex
{

// Insertion-ordered JSON: protocols, files and row maps depend on key order.
using Json = nlohmann::ordered_json;

// Deeper than this, outside text is refused before it is parsed: reading, writing and
// freeing a value recurse once per level, and no message or file of ours nests so deep.
constexpr int kJsonNestingLimit = 64;

// Whether the arrays and objects of the text (strings skipped) nest at most limit deep.
bool jsonNestingWithin(const char* first, const char* last, int limit = kJsonNestingLimit);

// What one pass over a text that builds nothing finds of its values: a tree of it would take some
// tens of bytes for each value, whatever few bytes of text each one is.
enum class JsonBound {
    within,
    notJson,
    tooManyValues,
    tooDeep,
    stringTooLong,
    tooManyMembers,
    // The tree would take more memory than the reader affords (jsonTreeCost).
    tooCostly,
};

// What a tree of the text costs in memory, counted while the text is read and nothing is built: each
// value its place in its parent, each text and each container its own allocation. A file of a few
// hundred kilobytes of short texts is a tree of hundreds of megabytes, under every count of values.
struct JsonTreeCost {
    static constexpr qint64 kSlot = 24;
    static constexpr qint64 kMember = 72;
    static constexpr qint64 kContainer = 40;
    static constexpr qint64 kText = 48;
    // Texts longer than a string keeps in itself take an allocation of their own.
    static constexpr qint64 textBytes(std::size_t length)
    {
        return length > 15 ? qint64(length) + 1 + 16 : 0;
    }
};
// Counts every value of the text (members and elements at every level, containers included) and its
// nesting, stopping at the first value past either bound. A string (a key too) of more than
// maxStringBytes bytes of text is refused before any of it is copied: the parser would build each
// string whole, and grow it a byte at a time, before it could be counted.
// An object of more than maxMembers members is refused too: the tree keeps its members in the text's
// order and looks through all of them for each key it adds, so building an object of n members takes
// n * n / 2 key comparisons (200,000 keys, 2 MB of text, took two minutes).
// A tree of more than maxTreeBytes (JsonTreeCost) is refused as well.
JsonBound jsonWithinBounds(const char* first, const char* last, qint64 maxValues, qint64 maxStringBytes,
    int maxDepth = kJsonNestingLimit, qint64 maxMembers = std::numeric_limits<qint64>::max(),
    qint64 maxTreeBytes = std::numeric_limits<qint64>::max());

// The tree of a text and the bound it stayed within, or the first one it went past (the value is then
// discarded). The checks of jsonWithinBounds come first and build nothing, so a text past a bound
// costs no tree: most such texts are refused in a fraction of the time a tree of them would take.
struct BoundedJson {
    Json value;
    JsonBound outcome = JsonBound::within;
};
BoundedJson parseJsonWithinBounds(const char* first, const char* last, qint64 maxValues,
    qint64 maxStringBytes, int maxDepth = kJsonNestingLimit,
    qint64 maxMembers = std::numeric_limits<qint64>::max(),
    qint64 maxTreeBytes = std::numeric_limits<qint64>::max());

// Where a reader's byte bound already bounds what a count could reach.
inline constexpr qint64 kJsonUnbounded = std::numeric_limits<qint64>::max();

// The bounds of parseJsonWithinBounds, each named.
struct JsonBounds {
    qint64 maxValues = kJsonUnbounded;
    qint64 maxStringBytes = kJsonUnbounded;
    int maxDepth = kJsonNestingLimit;
    qint64 maxMembers = kJsonUnbounded;
    qint64 maxTreeBytes = kJsonUnbounded;
};
BoundedJson parseJsonWithinBounds(const char* first, const char* last, const JsonBounds& bounds);

// How a reader's refusals read. Each names the bound the text went past, after the reader's subject:
// "the file holds an object of more than 64 members"; without a subject the clause stands alone
// ("an object of more than 256 members"). A reader's remark for a bound, when it has one, follows
// ("..., more than any of a player file"). Text that is not JSON is called notJson: "the file is not
// valid JSON".
struct JsonRefusalWords {
    QString subject;
    QString notJson = QStringLiteral("not valid JSON");
    QString beyondValues;
    QString beyondDepth;
    QString beyondText;
    QString beyondMembers;
    QString beyondTreeBytes;
};
// The tree of an outside text within its bounds, or std::runtime_error saying, in the reader's
// words, which bound it went past (nothing of the tree is built then) or that it is not JSON.
Json parseJsonWithinBoundsOrThrow(
    const char* first, const char* last, const JsonBounds& bounds, const JsonRefusalWords& words);

// Parses text without throwing; a discarded value means the text was not JSON (or nested
// deeper than kJsonNestingLimit).
Json parseJson(const QByteArray& text);
Json parseJson(const QString& text);
// The same for callers that handle bad text as an exception: throws Json::exception, or
// std::runtime_error for text nested deeper than kJsonNestingLimit.
Json parseJsonOrThrow(const std::string& text);

// Compact (indent < 0) or indented text form as a QString.
QString jsonText(const Json& value, int indent = -1);

// Reads a member with a fallback when it is missing or of another type.
QString jsonString(const Json& object, const char* key, const QString& fallback = {});
qint64 jsonInt(const Json& object, const char* key, qint64 fallback = 0);
double jsonDouble(const Json& object, const char* key, double fallback = 0.0);
bool jsonBool(const Json& object, const char* key, bool fallback = false);
// The member under key; null when it is missing or the value is not an object.
const Json* jsonMember(const Json& object, const char* key);

} // namespace tarvex

// Qt's meta-type of Json (a signal or slot argument, a QVariant, a test data column) finds out
// which operators the type has by overload resolution over nlohmann's operator templates, and
// compiles == and < into every source that names it: about 4 CPU-seconds per source unoptimised.
// The answers Qt's traits give are written down here and the two operators compiled once, in json.cpp.
QT_BEGIN_NAMESPACE
class QDebug;
class QDataStream;
namespace QTypeTraits
{
template <> struct has_operator_equal<tarvex::Json> : std::true_type {
};
template <> struct has_operator_less_than<tarvex::Json> : std::true_type {
};
template <> struct has_ostream_operator<QDebug, tarvex::Json> : std::false_type {
};
template <> struct has_ostream_operator<QDataStream, tarvex::Json> : std::false_type {
};
template <> struct has_istream_operator<QDataStream, tarvex::Json> : std::false_type {
};
} // namespace QTypeTraits
namespace QtPrivate
{
template <> struct QEqualityOperatorForType<tarvex::Json, true> {
    static bool equals(const QMetaTypeInterface*, const void* a, const void* b);
};
template <> struct QLessThanOperatorForType<tarvex::Json, true> {
    static bool lessThan(const QMetaTypeInterface*, const void* a, const void* b);
};
} // namespace QtPrivate
QT_END_NAMESPACE

namespace nlohmann
{

template <> struct adl_serializer<QString> {
    static void to_json(ordered_json& j, const QString& s) { j = s.toStdString(); }
    static void to_json(json& j, const QString& s) { j = s.toStdString(); }
    template <typename BasicJson> static void from_json(const BasicJson& j, QString& s)
    {
        s = j.is_string() ? QString::fromStdString(j.template get<std::string>()) : QString();
    }
};

// Byte arrays travel as base64 text.
template <> struct adl_serializer<QByteArray> {
    template <typename BasicJson> static void to_json(BasicJson& j, const QByteArray& b)
    {
        j = b.toBase64().toStdString();
    }
    template <typename BasicJson> static void from_json(const BasicJson& j, QByteArray& b)
    {
        b = j.is_string() ? QByteArray::fromBase64(QByteArray::fromStdString(j.template get<std::string>()))
                          : QByteArray();
    }
};

// Date-times travel as ISO-8601 text with milliseconds; an invalid one is null.
template <> struct adl_serializer<QDateTime> {
    template <typename BasicJson> static void to_json(BasicJson& j, const QDateTime& d)
    {
        if (d.isValid()) {
            j = d.toString(Qt::ISODateWithMs).toStdString();
        } else {
            j = nullptr;
        }
    }
    template <typename BasicJson> static void from_json(const BasicJson& j, QDateTime& d)
    {
        d = j.is_string()
            ? QDateTime::fromString(QString::fromStdString(j.template get<std::string>()), Qt::ISODateWithMs)
            : QDateTime();
    }
};

} // namespace nlohmann
