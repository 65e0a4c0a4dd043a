#include "target/reply_parser.h"

#include <charconv>
#include <limits>
#include <string>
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
    const long long decimalExponent = intDigits > 0 ? exponent + intDigits - 1 : exponent - fractionZeros - 1;
    return decimalExponent > 0;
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

// Rewrites every number token that overflows a double as a marker text;
// false when there was none (the failure had another cause).
bool markOverflowingNumbers(const std::string& text, std::string& out)
{
    out.clear();
    out.reserve(text.size() + 32);
    bool marked = false;
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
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
                const std::string& marker = *first == '-' ? kNegativeMarkerText : kPositiveMarkerText;
                out.push_back('"');
                out += marker;
                out.push_back('"');
                marked = true;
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

void restoreInfinities(Json& value)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kPositiveMarker) {
            value = std::numeric_limits<double>::infinity();
        } else if (text == kNegativeMarker) {
            value = -std::numeric_limits<double>::infinity();
        }
        return;
    }
    if (value.is_structured()) {
        for (auto& item : value) {
            restoreInfinities(item);
        }
    }
}

// Replies are nearly always ASCII: narrowing them directly saves the general encoder.
std::string utf8Of(QStringView text)
{
    std::string out(std::size_t(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            return text.toString().toStdString();
        }
        out[std::size_t(i)] = char(unit);
    }
    return out;
}

} // namespace

Json parseReply(QStringView text, QString* error)
{
    const std::string utf8 = utf8Of(text);
    // Most failures are partial chunks; only an exponent or a long digit run can overflow,
    // and only then is the slower parse that names its error worth running.
    if (error == nullptr) {
        Json quick = Json::parse(utf8, nullptr, false);
        if (!quick.is_discarded()) {
            return quick;
        }
        if (!mayOverflow(utf8)) {
            return quick;
        }
    }
    try {
        return Json::parse(utf8);
    } catch (const Json::out_of_range& overflow) {
        std::string marked;
        if (markOverflowingNumbers(utf8, marked)) {
            try {
                Json value = Json::parse(marked);
                restoreInfinities(value);
                return value;
            } catch (const Json::exception& second) {
                if (error != nullptr) {
                    *error = QString::fromUtf8(second.what());
                }
                return Json(Json::value_t::discarded);
            }
        }
        if (error != nullptr) {
            *error = QString::fromUtf8(overflow.what());
        }
    } catch (const Json::exception& failure) {
        if (error != nullptr) {
            *error = QString::fromUtf8(failure.what());
        }
    }
    return Json(Json::value_t::discarded);
}

} // namespace tarvex::target
