#pragma once

#include "platform/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// Value conversions shared by the record readers and writers. Stored rows are
// read tolerantly: numbers may come as integers, reals or texts.
namespace tarvex::training
{

// Local ISO-8601 text without a zone, always with milliseconds.
QString isoText(const QDateTime& time);
// Null for an invalid time.
Json isoJson(const QDateTime& time);
Json isoJson(const std::optional<QDateTime>& time);

// Any ISO-8601 date-time (a blank may stand for the 'T'; a zone is converted
// to local time); nothing when the text is not one.
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// An ISO-8601 date, or the date part of a date-time.
std::optional<QDate> parseIsoDate(const QString& text);

// The largest distance from the epoch a stored time may have, either side.
inline constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000;
std::optional<QDateTime> dateTimeFromEpochMs(qint64 ms);
Json epochMsJson(const std::optional<QDateTime>& time);

// A real from a real, an integer or a text holding one; nothing otherwise.
std::optional<double> tryReal(const Json& value);
double toReal(const Json& value, double fallback = 0.0);
// An integer from an integer, a real (truncated toward zero) or a text holding
// an integer; nothing otherwise.
std::optional<qint64> tryInteger(const Json& value);
qint64 toInteger(const Json& value, qint64 fallback = 0);

// Stored flags count as set only when they are exactly the integer 1.
bool isIntegerOne(const Json& value);

// Member lookup that treats a non-object as empty; null when missing.
const Json& member(const Json& object, const char* key);
bool hasMember(const Json& object, const char* key);
// The text under key; a RecordError naming the key when it is not a text.
QString requiredText(const Json& row, const char* key);

// A fresh random identifier (a UUID without braces).
QString newRandomId();
// A span in whole seconds, truncated.
qint64 wholeSeconds(std::chrono::milliseconds span);

// The text form of any value: a string as it is, anything else as JSON text.
QString textOf(const Json& value);
// A real as its shortest round-trip text, with ".0" on whole numbers.
QString realText(double value);

} // namespace tarvex::training
