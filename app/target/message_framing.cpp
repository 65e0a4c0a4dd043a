/*
 * Cuts a target's byte stream into JSON objects. A read of several lines goes through
 * wholeLines(), which parses complete lines directly, and findNextObject() locates an object by
 * its braces in buffered text. The functions keep no state, and the views they return point into
 * the caller's bytes, which must outlive them.
 */
#include "target/message_framing.h"

#include "target/reply_parser.h"

#include <cstring>
#include <utility>

namespace tarvex::target
{

namespace
{

// Where a doubled comma (",," or ", ,") starts at or after `from`; -1 when there is none.
qsizetype doubledCommaAt(QByteArrayView text, qsizetype from)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin + from;
    while (at < end) {
        const auto* comma = static_cast<const char*>(std::memchr(at, ',', std::size_t(end - at)));
        if (comma == nullptr) {
            return -1;
        }
        const qsizetype rest = end - comma;
        // `rest` counts the bytes from this comma to the end, so neither look-ahead reads past the
        // text.
        if (rest >= 2 && (comma[1] == ',' || (rest >= 3 && comma[1] == ' ' && comma[2] == ','))) {
            return comma - begin;
        }
        at = comma + 1;
    }
    return -1;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QByteArray repairDoubledCommas(QByteArray text)
{
    // Most texts have commas but no doubled ones: one scan and no copy then.
    if (doubledCommaAt(text, 0) < 0) {
        return text;
    }
    // The spaced form is reduced to the plain one first, so one last replacement handles both: "1,
    // ,2" becomes "1,,2" and then "1,2".
    text.replace(", ,", ",,");
    text.replace(",,", ",");
    return text;
}

std::optional<ObjectSpan> findNextObject(QByteArrayView buffer, qsizetype from)
{
    const qsizetype start = buffer.indexOf('{', from);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype close = buffer.indexOf('}', start);
    if (close < 0) {
        return std::nullopt;
    }
    // In `ab{"x":1}` the braces are at 2 and 8, which gives the span 2 to 9.
    return ObjectSpan { start, close + 1 };
}

bool mayBeWholeObject(QByteArrayView utf8)
{
    qsizetype first = 0;
    qsizetype last = utf8.size();
    // The JSON reader skips a byte order mark at the very start.
    if (utf8.startsWith("\xEF\xBB\xBF")) {
        first = 3;
    }
    while (first < last && isJsonSpace(utf8[first])) {
        ++first;
    }
    while (last > first && isJsonSpace(utf8[last - 1])) {
        --last;
    }
    // The length test comes first, as an empty text has no first or last byte to read.
    return last - first >= 2 && utf8[first] == '{' && utf8[last - 1] == '}';
}

WholeLines wholeLines(QByteArrayView text)
{
    WholeLines whole;
    if (!text.contains('\n')) {
        return whole;
    }
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype feed = text.indexOf('\n', from);
        const qsizetype lineEnd = feed < 0 ? text.size() : feed;
        const QByteArrayView line = text.sliced(from, lineEnd - from);
        if (!line.trimmed().isEmpty()) {
            Json reply = mayBeWholeObject(line) ? parseReply(line) : Json(Json::value_t::discarded);
            // Stops at the first line that is not an object. `end` stays behind the last line
            // taken: `{"a":1}`, a line feed and `{"b"` give one line and an end of 8.
            if (!reply.is_object()) {
                break;
            }
            whole.lines.append(WholeLine { line, std::move(reply) });
        }
        from = feed < 0 ? text.size() : feed + 1;
        whole.end = from;
    }
    // Blank lines alone also move `end`; without an object it goes back to 0 and nothing is taken.
    if (whole.lines.isEmpty()) {
        whole.end = 0;
    }
    return whole;
}

qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        // char may be signed, so the comparison with 0xF0 needs the unsigned value. The two bytes
        // C3 A9 count 1, and a four-byte character counts 2.
        const auto byte = static_cast<unsigned char>(c);
        // Every lead byte starts a character; one of four bytes needs a surrogate pair.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

} // namespace tarvex::target
