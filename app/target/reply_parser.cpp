#include "target/reply_parser.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvex::target
{

namespace
{

// Stands in for an overflowing number while the text is parsed; a target has no reason to send
// control characters in its texts. The text form is what is written into the
// reply, the value what the parser makes of it.
const std::string kPositiveMarker = "\x01tarvex-overflow+\x01";
const std::string kNegativeMarker = "\x01tarvex-overflow-\x01";
const std::string kPositiveMarkerText = "\\u0001tarvex-overflow+\\u0001";
const std::string kNegativeMarkerText = "\\u0001tarvex-overflow-\\u0001";
const std::string kNanMarker = "\x01tarvex-nan\x01";
const std::string kNanMarkerText = "\\u0001tarvex-nan\\u0001";

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Out of range is either too large or too small; the decimal exponent of the
// first significant digit tells which.
bool overflows(const char* first, const char* last)
{
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    long long intDigits = 0;
    bool significant = false;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) {
        significant = significant || *p != '0';
        if (significant) {
            ++intDigits;
        }
    }
    long long fractionZeros = 0;
    if (p != last && *p == '.') {
        ++p;
        bool seen = false;
        for (; p != last && *p >= '0' && *p <= '9'; ++p) {
            seen = seen || *p != '0';
            if (!seen) {
                ++fractionZeros;
            }
        }
    }
    long long exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) {
            ++p;
        }
        const auto parsed = std::from_chars(p, last, exponent);
        if (parsed.ec == std::errc::result_out_of_range) {
            return !negative;
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    // The decimal exponent of the first significant digit is above 0, compared without forming
    // the sum: the written exponent may be as large as a long long holds.
    return intDigits > 0 ? exponent > 1 - intDigits : exponent > fractionZeros + 1;
}

// A number overflows a double only with an exponent or with more than 308 digits.
bool mayOverflow(const std::string& text)
{
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 308) {
                return true;
            }
            continue;
        }
        if ((c == 'e' || c == 'E') && digits > 0) {
            return true;
        }
        digits = 0;
    }
    return false;
}

bool startsWithWord(const std::string& text, std::size_t at, std::string_view word)
{
    if (text.compare(at, word.size(), word) != 0) {
        return false;
    }
    const std::size_t after = at + word.size();
    if (after >= text.size()) {
        return true;
    }
    const char next = text[after];
    return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9')
        || next == '_');
}

// Rewrites every number token that overflows a double as a marker text, and with
// `bareWords` also the words NaN, Infinity and -Infinity where a value stands;
// false when nothing was rewritten (the failure had another cause).
bool markNonFinite(const std::string& text, std::string& out, bool bareWords)
{
    out.clear();
    out.reserve(text.size() + 32);
    bool marked = false;
    bool inString = false;
    const auto putMarker = [&out, &marked](const std::string& marker) {
        out.push_back('"');
        out += marker;
        out.push_back('"');
        marked = true;
    };
    // Where a value stands: after a colon, or first or after a comma in an array.
    std::string open;
    char previous = '\0';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!inString && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            const bool valueHere = previous == ':'
                || (!open.empty() && open.back() == '[' && (previous == '[' || previous == ','));
            previous = c;
            if (c == '{' || c == '[') {
                open.push_back(c);
            } else if ((c == '}' || c == ']') && !open.empty()) {
                open.pop_back();
            }
            if (bareWords && valueHere) {
                if (startsWithWord(text, i, "NaN")) {
                    putMarker(kNanMarkerText);
                    i += 3;
                    continue;
                }
                if (startsWithWord(text, i, "Infinity")) {
                    putMarker(kPositiveMarkerText);
                    i += 8;
                    continue;
                }
                if (startsWithWord(text, i, "-Infinity")) {
                    putMarker(kNegativeMarkerText);
                    i += 9;
                    continue;
                }
            }
        }
        if (inString) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[i + 1]);
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && isNumberChar(text[end])) {
                ++end;
            }
            double value = 0.0;
            const char* first = text.data() + i;
            const char* last = text.data() + end;
            const auto result = std::from_chars(first, last, value);
            if (result.ec == std::errc::result_out_of_range && result.ptr == last && overflows(first, last)) {
                putMarker(*first == '-' ? kNegativeMarkerText : kPositiveMarkerText);
                i = end;
                continue;
            }
            out.append(first, last);
            i = end;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return marked;
}

void restoreNonFinite(Json& value)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kPositiveMarker) {
            value = std::numeric_limits<double>::infinity();
        } else if (text == kNegativeMarker) {
            value = -std::numeric_limits<double>::infinity();
        } else if (text == kNanMarker) {
            value = std::numeric_limits<double>::quiet_NaN();
        }
        return;
    }
    if (value.is_structured()) {
        for (auto& item : value) {
            restoreNonFinite(item);
        }
    }
}

// The reader's own words for why the text is not JSON.
QString replyParseError(const char* first, const char* last)
{
    try {
        const Json unused = Json::parse(first, last);
        (void)unused;
    } catch (const Json::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

Json parseMarked(const std::string& text, bool bareWords, QString* error)
{
    std::string marked;
    if (!markNonFinite(text, marked, bareWords)) {
        return Json(Json::value_t::discarded);
    }
    Json value = Json::parse(marked, nullptr, false);
    if (value.is_discarded()) {
        if (error != nullptr) {
            *error = replyParseError(marked.data(), marked.data() + marked.size());
        }
        return value;
    }
    restoreNonFinite(value);
    return value;
}

} // namespace

Json parseReply(QByteArrayView utf8, QString* error)
{
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    if (!jsonNestingWithin(first, last)) {
        if (error != nullptr) {
            *error = QStringLiteral("nested deeper than %1 levels").arg(kJsonNestingLimit);
        }
        return Json(Json::value_t::discarded);
    }
    Json value = Json::parse(first, last, nullptr, false);
    if (!value.is_discarded()) {
        return value;
    }
    // Most failures are partial chunks; only an exponent or a long digit run can overflow.
    const std::string text(first, last);
    if (mayOverflow(text)) {
        QString markedError;
        value = parseMarked(text, false, &markedError);
        if (!value.is_discarded()) {
            return value;
        }
        if (error != nullptr && !markedError.isEmpty()) {
            *error = markedError;
            return value;
        }
    }
    if (error != nullptr) {
        *error = replyParseError(first, last);
    }
    return Json(Json::value_t::discarded);
}

Json parseReply(QStringView text, QString* error)
{
    // Replies are nearly always ASCII: narrowing them directly saves the general encoder.
    QByteArray utf8(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            return parseReply(QByteArrayView(text.toUtf8()), error);
        }
        utf8[i] = char(unit);
    }
    return parseReply(QByteArrayView(utf8), error);
}

Json parseReplyWithBareNonFinite(QByteArrayView utf8)
{
    return parseMarked(std::string(utf8.data(), std::size_t(utf8.size())), true, nullptr);
}

} // namespace tarvex::target
