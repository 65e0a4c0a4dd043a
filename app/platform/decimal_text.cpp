/*
 * Rounds on decimal digits rather than in binary: the shortest text that reads back as the same
 * double is split at the point, cut to length and carried up by hand.
 */
#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvex
{

QString fixedDecimalText(double value, int decimals)
{
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    decimals = std::max(decimals, 0);
    const bool negative = std::signbit(value);
    // Fits the longest fixed forms: 309 digits for the largest double, under 330 characters for
    // the tiniest.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    const std::size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);

    // The first dropped digit decides: 2.675 at two decimals drops a 5, so "267" becomes "268".
    const bool roundUp = fraction.size() > static_cast<std::size_t>(decimals)
        && fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        // The carry ran off the front: 9.99 at one decimal goes from "99" to "00" to "100", giving
        // "10.0".
        if (digits.empty() || (i == 0 && digits[0] == '0')) {
            digits.insert(digits.begin(), '1');
        }
    }
    const std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, wholeLength);
    if (decimals > 0) {
        out += '.';
        out += digits.substr(wholeLength);
    }
    // Tested after rounding, so -0.001 at two decimals gives "0.00".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) {
        out.insert(out.begin(), '-');
    }
    return QString::fromStdString(out);
}

} // namespace tarvex
