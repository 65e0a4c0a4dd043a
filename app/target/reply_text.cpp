#include "target/reply_text.h"

#include <QLocale>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace tarvex::target
{

QString realText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    const double magnitude = std::fabs(value);
    if (magnitude != 0.0 && (magnitude >= 1e21 || magnitude < 1e-6)) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    QString text;
    if (magnitude == 0.0) {
        // The formatter shows negative zero without its sign.
        text = QStringLiteral("0");
    } else if (magnitude < 1e15) {
        // Every shot line shows its numbers: the standard shortest form is the same text, made
        // without the locale machinery.
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        text = QString::fromLatin1(digits, written.ptr - digits);
    } else {
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString fixedText(double value, int decimals)
{
    // Scores and distances are never negative: the rare other numbers take the formatter.
    if (!std::isfinite(value) || std::signbit(value) || value >= 1e15 || decimals < 0 || decimals > 6) {
        return QString::number(value, 'f', decimals);
    }
    char digits[64];
    // The standard writer rounds an exact half to even, the formatter away from zero.
    // Only a value with at most decimals + 1 binary-exact decimal places can be such a
    // half; there the digits are written one place longer and rounded here.
    const double scaled = std::ldexp(value, decimals + 1);
    if (scaled == std::trunc(scaled)) {
        const auto written
            = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals + 1);
        char* const last = written.ptr - 1;
        if (*last == '5') {
            char* end = decimals == 0 ? last - 1 : last;
            // Carry the rounding up through the digits, past the point.
            char* at = end - 1;
            bool carry = true;
            for (; carry && at >= digits; --at) {
                if (*at == '.') {
                    continue;
                }
                if (*at == '9') {
                    *at = '0';
                } else {
                    ++*at;
                    carry = false;
                }
            }
            QString text = QString::fromLatin1(digits, end - digits);
            if (carry) {
                text.prepend(QLatin1Char('1'));
            }
            return text;
        }
    }
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(digits, written.ptr - digits);
}

QString replyValueText(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return QStringLiteral("null");
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value->is_number_float()) {
        return realText(value->get<double>());
    }
    // The same digits the JSON writer gives, without building a JSON text.
    if (value->is_number_unsigned()) {
        return QString::number(value->get<quint64>());
    }
    if (value->is_number_integer()) {
        return QString::number(value->get<qint64>());
    }
    return jsonText(*value);
}

QString replyMemberText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return QStringLiteral("null");
    }
    const auto it = object.find(key);
    return replyValueText(it == object.end() ? nullptr : &*it);
}

QString replyKeysText(const Json& object)
{
    QStringList keys;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys.append(QString::fromStdString(it.key()));
        }
    }
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace tarvex::target
