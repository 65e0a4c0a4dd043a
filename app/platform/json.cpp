/*
 * Parses outside text into Json trees after checks that build nothing, and reads members of a tree
 * with fallbacks. A bounded parse goes over the text up to three times: a quick glance at strings,
 * commas and colons, then nlohmann's SAX parser feeding a counter, and last the parse that builds
 * the tree. Each pass runs only if the one before refused nothing. The plain parse functions check
 * the nesting alone. The two operators at the end serve Qt's meta-type of Json.
 */
#include "platform/json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <stdexcept>

namespace tarvex
{

// One flat loop, so the check itself cannot run out of stack. It judges depth and not syntax:
// kinds of brackets are not matched, and a stray closer, which takes the depth below zero, is left
// to the parser. With limit 1, [[1]] fails at its second bracket and ["[["] passes.
bool jsonNestingWithin(const char* first, const char* last, int limit)
{
    int depth = 0;
    bool inString = false;
    for (const char* at = first; at != last; ++at) {
        const char c = *at;
        if (inString) {
            if (c == '\\' && at + 1 != last) {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace
{

// What a glance over the bytes tells of a text: whether every string, escapes counted as written, is
// at most the limit long, and the strings, colons and commas outside them. It goes by memchr from
// quote to quote rather than by the parser's lexer, which copies every string it reads.
struct JsonGlance {
    bool stringsWithin = true;
    // Keys included. When a string is too long or unterminated the glance stops there, and the
    // counts cover only the text before it.
    qint64 texts = 0;
    qint64 colons = 0;
    qint64 commas = 0;
};

// For {"a":"b,c","d":1} it finds 3 texts, 2 colons and 1 comma; the comma inside the string is not
// counted.
JsonGlance glanceAt(const char* first, const char* last, qint64 limit)
{
    JsonGlance glance;
    const auto countBetween = [&glance](const char* from, const char* to) {
        for (const char* c = from; c != to; ++c) {
            glance.commas += *c == ',';
            glance.colons += *c == ':';
        }
    };
    const char* at = first;
    while (at != last) {
        const auto* open = static_cast<const char*>(std::memchr(at, '"', std::size_t(last - at)));
        if (!open) {
            countBetween(at, last);
            return glance;
        }
        countBetween(at, open);
        ++glance.texts;
        const char* body = open + 1;
        const char* end = body;
        // The closing quote is the first one not escaped: preceded by an even run of backslashes.
        for (;;) {
            const auto* quote = static_cast<const char*>(std::memchr(end, '"', std::size_t(last - end)));
            if (!quote) {
                // Unterminated: the parser refuses it; only its length counts here.
                glance.stringsWithin = last - body <= limit;
                return glance;
            }
            // Walks back over the backslashes just before the quote, never past the start of the
            // string: one means the quote is escaped, two are an escaped backslash and the string
            // ends.
            const char* slash = quote;
            while (slash != body && slash[-1] == '\\') {
                --slash;
            }
            end = quote;
            if ((quote - slash) % 2 == 0) {
                break;
            }
            // Steps past the escaped quote; memchr would otherwise find the same one again without
            // end.
            ++end;
        }
        if (end - body > limit) {
            glance.stringsWithin = false;
            return glance;
        }
        at = end + 1;
    }
    return glance;
}

// Builds nothing: each event only counts.
struct BoundingSax {
    qint64 maxValues = 0;
    int maxDepth = 0;
    qint64 maxMembers = 0;
    qint64 maxTreeBytes = 0;
    qint64 values = 0;
    qint64 treeBytes = 0;
    int depth = 0;
    // The members so far of the object open at each level (unused at levels holding an array).
    std::array<qint64, kJsonNestingLimit + 2> members {};
    // Whether the level holds an object (its values' places are their members').
    std::array<bool, kJsonNestingLimit + 2> inObject {};
    // Why the parse was stopped. A callback that returns false sets it first, since the parser
    // passes on only the false.
    JsonBound outcome = JsonBound::within;

    bool costs(qint64 bytes)
    {
        treeBytes += bytes;
        if (treeBytes > maxTreeBytes) {
            outcome = JsonBound::tooCostly;
            return false;
        }
        return true;
    }
    // Each value's place: a member's is counted with its key.
    bool value(qint64 bytes = 0)
    {
        if (++values > maxValues) {
            outcome = JsonBound::tooManyValues;
            return false;
        }
        // Array elements and the outermost value pay for their slot here. For [1,"x"] that is 24 +
        // 40 for the array, 24 for the number and 24 + 48 for the text: 160 in all.
        return costs((depth > 0 && inObject[std::size_t(depth)] ? 0 : JsonTreeCost::kSlot) + bytes);
    }
    bool open()
    {
        // Levels past kJsonNestingLimit are never reached: the caller's limit is at most that.
        if (++depth > maxDepth || depth > kJsonNestingLimit) {
            outcome = JsonBound::tooDeep;
            return false;
        }
        // Levels are reused by siblings: without the reset, the second object in [{"a":1},{"b":2}]
        // would start with the first one's member.
        members[std::size_t(depth)] = 0;
        // Counted as a value of the level it opens in.
        --depth;
        // value() looks at inObject for the current depth, so the depth is lowered for the call to
        // charge the container to its parent. The callers set inObject for the new level only
        // after open() has succeeded.
        const bool within = value(JsonTreeCost::kContainer);
        ++depth;
        return within;
    }
    bool close()
    {
        --depth;
        return true;
    }
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Json::number_integer_t) { return value(); }
    bool number_unsigned(Json::number_unsigned_t) { return value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(); }
    // The text arrives decoded, so its size can be smaller than the length the glance measured.
    bool string(Json::string_t& text)
    {
        return value(JsonTreeCost::kText + JsonTreeCost::textBytes(text.size()));
    }
    // JSON text has no binary values; the parser's interface asks for the callback all the same.
    bool binary(Json::binary_t&) { return value(); }
    // The parser cannot know an object's size in advance from text, so the argument is ignored and
    // members are counted key by key.
    bool start_object(std::size_t)
    {
        if (!open()) {
            return false;
        }
        inObject[std::size_t(depth)] = true;
        return true;
    }
    // Counts each key as it is read, repeated ones too, before its value is seen. The cost of a
    // member includes the place of its value.
    bool key(Json::string_t& name)
    {
        if (++members[std::size_t(depth)] > maxMembers) {
            outcome = JsonBound::tooManyMembers;
            return false;
        }
        return costs(JsonTreeCost::kMember + JsonTreeCost::textBytes(name.size()));
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t)
    {
        if (!open()) {
            return false;
        }
        inObject[std::size_t(depth)] = false;
        return true;
    }
    bool end_array() { return close(); }
    // The parser calls this for bad syntax and for numbers too large for a double, such as 1e999,
    // but not after a callback returned false, so the outcome of a bound is not overwritten.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&)
    {
        outcome = JsonBound::notJson;
        return false;
    }
};

} // namespace

// Bounds are tested before syntax, so text that is not JSON may be reported as past a bound: four
// bare commas with maxValues 3 give tooManyValues.
JsonBound jsonWithinBounds(const char* first, const char* last, qint64 maxValues, qint64 maxStringBytes,
    int maxDepth, qint64 maxMembers, qint64 maxTreeBytes)
{
    const JsonGlance glance = glanceAt(first, last, maxStringBytes);
    if (!glance.stringsWithin) {
        return JsonBound::stringTooLong;
    }
    // What the glance proves already, without the lexer's pass (seconds for millions of values): a
    // comma parts two values, a colon follows a key and every other string is a value of its own.
    // Each comma not between members parts two elements of a list, each of which has its place.
    if (glance.commas >= maxValues) {
        // Equality is enough, as n commas part at least n + 1 values: [1,2,3] has 2 commas and 4
        // values, counting the list.
        return JsonBound::tooManyValues;
    }
    // In valid JSON each colon outside a string belongs to one key; the minimum keeps the count of
    // other texts from going negative in malformed text.
    const qint64 keys = std::min(glance.colons, glance.texts);
    // A lower bound, never more than the counter would find for valid JSON. {"a":"b,c","d":1}
    // gives 2 * 72 + 1 * 48 + 0 = 192, where the counter reaches 256 by adding the object itself.
    const qint64 leastCost = keys * JsonTreeCost::kMember + (glance.texts - keys) * JsonTreeCost::kText
        + std::max<qint64>(0, glance.commas - keys) * JsonTreeCost::kSlot;
    if (leastCost > maxTreeBytes) {
        return JsonBound::tooCostly;
    }
    BoundingSax sax;
    sax.maxValues = maxValues;
    sax.maxDepth = maxDepth;
    sax.maxMembers = maxMembers;
    sax.maxTreeBytes = maxTreeBytes;
    // Parses strictly: anything but white space after the first value makes the text notJson.
    const bool whole = Json::sax_parse(first, last, &sax);
    if (!whole && sax.outcome == JsonBound::within) {
        return JsonBound::notJson;
    }
    return sax.outcome;
}

BoundedJson parseJsonWithinBounds(const char* first, const char* last, qint64 maxValues,
    qint64 maxStringBytes, int maxDepth, qint64 maxMembers, qint64 maxTreeBytes)
{
    BoundedJson result;
    result.outcome
        = jsonWithinBounds(first, last, maxValues, maxStringBytes, maxDepth, maxMembers, maxTreeBytes);
    if (result.outcome == JsonBound::within) {
        // Reads the text a second time, now building the tree; the false makes bad text a
        // discarded value instead of an exception.
        result.value = Json::parse(first, last, nullptr, false);
        if (result.value.is_discarded()) {
            result.outcome = JsonBound::notJson;
        }
    } else {
        // A default Json is null, which a caller could not tell from the valid text "null".
        result.value = Json(Json::value_t::discarded);
    }
    return result;
}

BoundedJson parseJsonWithinBounds(const char* first, const char* last, const JsonBounds& bounds)
{
    return parseJsonWithinBounds(first, last, bounds.maxValues, bounds.maxStringBytes, bounds.maxDepth,
        bounds.maxMembers, bounds.maxTreeBytes);
}

namespace
{

// The verb carries its own trailing space and is dropped along with an empty subject: "the file"
// gives "the file holds more than 5 values", no subject gives "more than 5 values".
QString refusal(
    const JsonRefusalWords& words, const QString& verb, const QString& clause, const QString& remark)
{
    return (words.subject.isEmpty() ? clause : words.subject + QLatin1Char(' ') + verb + clause) + remark;
}

// Exact multiples of 2^20 read as MB, others in full: 2097152 is "2 MB", 1500000 is "1500000
// bytes".
QString byteCount(qint64 bytes)
{
    constexpr qint64 kMegabyte = qint64(1) << 20;
    return bytes % kMegabyte == 0 ? QStringLiteral("%1 MB").arg(bytes / kMegabyte)
                                  : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

Json parseJsonWithinBoundsOrThrow(
    const char* first, const char* last, const JsonBounds& bounds, const JsonRefusalWords& words)
{
    BoundedJson parsed = parseJsonWithinBounds(first, last, bounds);
    QString why;
    // Every outcome but within must fill why; one added without a case here would throw an empty
    // message.
    switch (parsed.outcome) {
    case JsonBound::within:
        // A member of a local is not moved by a plain return; without std::move the whole tree
        // would be copied.
        return std::move(parsed.value);
    case JsonBound::notJson:
        why = words.subject.isEmpty() ? words.notJson
                                      : words.subject + QStringLiteral(" is ") + words.notJson;
        break;
    case JsonBound::tooManyValues:
        why = refusal(words, QStringLiteral("holds "),
            QStringLiteral("more than %1 values").arg(bounds.maxValues), words.beyondValues);
        break;
    case JsonBound::tooDeep: {
        // The counter stops at the smaller of the two limits, so the message names that one.
        const int depth = std::min(bounds.maxDepth, kJsonNestingLimit);
        // Without a subject the verb is dropped, and "deeper than" could not stand alone, so the
        // clause brings its own "nested".
        why = words.subject.isEmpty()
            ? QStringLiteral("nested deeper than %1 levels").arg(depth) + words.beyondDepth
            : refusal(words, QStringLiteral("nests "), QStringLiteral("deeper than %1 levels").arg(depth),
                words.beyondDepth);
        break;
    }
    case JsonBound::stringTooLong:
        why = refusal(words, QStringLiteral("holds "),
            QStringLiteral("a text longer than ") + byteCount(bounds.maxStringBytes), words.beyondText);
        break;
    case JsonBound::tooCostly:
        why = refusal(words, QStringLiteral("holds "),
            QStringLiteral("values that would take more than ") + byteCount(bounds.maxTreeBytes)
                + QStringLiteral(" of memory"),
            words.beyondTreeBytes);
        break;
    case JsonBound::tooManyMembers:
        why = refusal(words, QStringLiteral("holds "),
            QStringLiteral("an object of more than %1 members").arg(bounds.maxMembers), words.beyondMembers);
        break;
    }
    throw std::runtime_error(why.toStdString());
}

// Empty text is not JSON either and comes back discarded, so callers test is_discarded() before
// using the value.
Json parseJson(const QByteArray& text)
{
    const char* first = text.constData();
    const char* last = first + text.size();
    if (!jsonNestingWithin(first, last)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(first, last, nullptr, false);
}

Json parseJsonOrThrow(const std::string& text)
{
    if (!jsonNestingWithin(text.data(), text.data() + text.size())) {
        throw std::runtime_error("nested too deep");
    }
    return Json::parse(text);
}

Json parseJson(const QString& text)
{
    return parseJson(text.toUtf8());
}

// With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
// would throw. Characters beyond ASCII are written as they are, not escaped.
QString jsonText(const Json& value, int indent)
{
    return QString::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString jsonString(const Json& object, const char* key, const QString& fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return fallback;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Floats are truncated towards zero, 2.9 to 2 and -2.9 to -2; a number written as a string gives
// the fallback.
qint64 jsonInt(const Json& object, const char* key, qint64 fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_float()) {
        // A float beyond every integer (1e308, infinity, NaN) has no integer to truncate to:
        // converting it would be undefined behaviour.
        const double value = it->get<double>();
        // The largest qint64, 2^63 - 1, has no exact double and would round up to 2^63, so the
        // limit is the first value out of range and the comparison is strict.
        constexpr double limit = 9223372036854775808.0; // 2^63
        return std::isfinite(value) && value > -limit && value < limit ? static_cast<qint64>(value)
                                                                       : fallback;
    }
    return fallback;
}

double jsonDouble(const Json& object, const char* key, double fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    // Integers pass as well: a member 3 is read as 3.0.
    if (it == object.end() || !it->is_number()) {
        return fallback;
    }
    return it->get<double>();
}

bool jsonBool(const Json& object, const char* key, bool fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    // A flag may be written as a number: 0 is false, any other integer true. Floats and texts such
    // as "true" give the fallback.
    if (it->is_number_integer()) {
        return it->get<qint64>() != 0;
    }
    return fallback;
}

// The pointer leads into the object itself and lasts only while that lives unchanged: an
// ordered_json keeps its members in a vector, so adding one may move them all. A member whose
// value is JSON null still gives a pointer.
const Json* jsonMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace tarvex

// Qt hands over untyped pointers; both must point to a Json, which the meta-type ensures for its
// own values.
bool QtPrivate::QEqualityOperatorForType<tarvex::Json, true>::equals(
    const QMetaTypeInterface*, const void* a, const void* b)
{
    return *static_cast<const tarvex::Json*>(a) == *static_cast<const tarvex::Json*>(b);
}

// Gives values of different kinds an order too: nlohmann then compares the kinds, so null comes
// before any number.
bool QtPrivate::QLessThanOperatorForType<tarvex::Json, true>::lessThan(
    const QMetaTypeInterface*, const void* a, const void* b)
{
    return *static_cast<const tarvex::Json*>(a) < *static_cast<const tarvex::Json*>(b);
}
