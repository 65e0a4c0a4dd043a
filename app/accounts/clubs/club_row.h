#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::clubs
{

// Local wall-clock ISO-8601 with milliseconds and no zone: the one form of every club timestamp,
// so that comparing two of them as texts orders them in time.
QString timestampText(const QDateTime& time);
// The local time the text names; invalid for text of another form.
QDateTime timestampFromText(const QString& text);

// Reading a row map: texts and numbers as text; missing and null read as empty or absent.
QString rowText(const Json& row, const char* key);
std::optional<QString> rowOptionalText(const Json& row, const char* key);
QDateTime rowTime(const Json& row, const char* key);
std::optional<QDateTime> rowOptionalTime(const Json& row, const char* key);

// Writing: an absent value is null.
Json textValue(const std::optional<QString>& text);
Json timeValue(const std::optional<QDateTime>& time);

// Equality of optional timestamps by instant.
bool sameTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

} // namespace tarvex::clubs
