/*
 * Turns JSON values and texts into Qt and standard types and back. Functions whose names start
 * with try or parse return nothing for input they cannot read, and toReal and toInteger put a
 * fallback in its place. requiredText throws instead, for fields that have no sensible default.
 * Lookups go through member, whose null for a missing key then fails the readers' type checks like
 * any other wrong kind.
 */
#include "training/record_values.h"

#include "training/record_error.h"

#include <QLocale>
#include <QUuid>

#include <cmath>
#include <limits>

namespace tarvex::training
{

QString isoText(const QDateTime& time)
{
    if (!time.isValid()) {
        return {};
    }
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json isoJson(const QDateTime& time)
{
    if (!time.isValid()) {
        return nullptr;
    }
    return isoText(time);
}

Json isoJson(const std::optional<QDateTime>& time)
{
    return time ? isoJson(*time) : Json(nullptr);
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    QString trimmed = text.trimmed();
    // Index 10 is the place right after a ten-character yyyy-MM-dd; the ISO parser is given a 'T'
    // there.
    if (trimmed.size() > 10 && trimmed.at(10) == QLatin1Char(' ')) {
        trimmed[10] = QLatin1Char('T');
    }
    // Plain digits are a count, not a date, though Qt would read some as years.
    if (trimmed.size() < 10 || trimmed.at(4) != QLatin1Char('-')) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed.toLocalTime();
}

std::optional<QDate> parseIsoDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // The tail has to read as a time too, so a valid date followed by stray text is refused. The
    // day returned stays the one written, even where converting a zone to local time would move it
    // to a neighbouring day.
    if (trimmed.size() > 10 && !parseIsoDateTime(trimmed)) {
        return std::nullopt;
    }
    return date;
}

std::optional<QDateTime> dateTimeFromEpochMs(qint64 ms)
{
    if (ms > kMaxEpochMs || ms < -kMaxEpochMs) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(ms);
}

Json epochMsJson(const std::optional<QDateTime>& time)
{
    if (!time || !time->isValid()) {
        return nullptr;
    }
    return time->toMSecsSinceEpoch();
}

std::optional<double> tryReal(const Json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

double toReal(const Json& value, double fallback)
{
    return tryReal(value).value_or(fallback);
}

std::optional<qint64> tryInteger(const Json& value)
{
    // Unsigned values come first because is_number_integer is true for them as well, and a value
    // above the qint64 maximum would come out of that branch as a different number.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<quint64>();
        if (raw > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(raw);
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double raw = value.get<double>();
        // Outside this range the truncated value has no qint64 form.
        if (!std::isfinite(raw) || raw >= 9.2e18 || raw <= -9.2e18) {
            return std::nullopt;
        }
        return static_cast<qint64>(std::trunc(raw));
    }
    // The number 12.5 gives 12 above, but the text "12.5" gives nothing, since toLongLong accepts
    // whole numbers only.
    if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

qint64 toInteger(const Json& value, qint64 fallback)
{
    return tryInteger(value).value_or(fallback);
}

bool isIntegerOne(const Json& value)
{
    // A JSON true, the real 1.0 and the text "1" all count as not set.
    return (value.is_number_integer() || value.is_number_unsigned()) && value.get<qint64>() == 1;
}

const Json& member(const Json& object, const char* key)
{
    // The result refers either to this static or into object, so a found member is valid only as
    // long as object is.
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

QString requiredText(const Json& row, const char* key)
{
    const Json& value = member(row, key);
    if (!value.is_string()) {
        throw RecordError(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(value.get<std::string>());
}

QString newRandomId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

qint64 wholeSeconds(std::chrono::milliseconds span)
{
    return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

bool hasMember(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key);
}

QString textOf(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return jsonText(value);
}

QString realText(double value)
{
    // Handled ahead of the number formatting, whose results for these have neither a point nor an
    // 'e' and would be given ".0".
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 571 becomes 571.0, while 1e+21 already shows by its exponent that it is a real.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

} // namespace tarvex::training
