/*
 * Converts between JSON database rows and the text and time values of the club records, treating
 * absent, null and unusable values alike as no value.
 */
#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

// Fixed width and local time without an offset, so stored texts sort by wall-clock time.
QString timestampText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime timestampFromText(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime {};
}

QString rowText(const Json& row, const char* key)
{
    return rowOptionalText(row, key).value_or(QString {});
}

std::optional<QString> rowOptionalText(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    // Numbers and booleans are accepted as their JSON text: 42 gives "42" and true gives "true".
    // Arrays and objects give nullopt.
    if (it->is_number() || it->is_boolean()) {
        return QString::fromStdString(it->dump());
    }
    return std::nullopt;
}

QDateTime rowTime(const Json& row, const char* key)
{
    return timestampFromText(rowText(row, key));
}

std::optional<QDateTime> rowOptionalTime(const Json& row, const char* key)
{
    const std::optional<QString> text = rowOptionalText(row, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime time = timestampFromText(*text);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

Json textValue(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json timeValue(const std::optional<QDateTime>& time)
{
    // An invalid time is stored as null and not as empty text.
    return time && time->isValid() ? Json(timestampText(*time)) : Json(nullptr);
}

bool sameTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Here both times are present or both absent; two absent times count as equal.
    return !a || *a == *b;
}

} // namespace tarvex::clubs
