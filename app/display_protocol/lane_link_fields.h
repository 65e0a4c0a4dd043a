#pragma once

#include "platform/json.h"
#include "platform/whole_number.h"

#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

// How each end of a lane tablet's link reads the fields of what it is sent. The tablet is lenient the
// way its peers write numbers (a whole number may come with a fraction of zero, a null is no value,
// a value it only hands its lane is taken as it came); the controller takes only integers from a
// tablet. A field of the wrong kind throws std::invalid_argument (the controller's std::runtime_error),
// naming its key.
namespace tarvex::display_protocol::lane_link_fields
{

inline const Json* present(const Json& message, const char* key)
{
    const auto found = message.find(key);
    return found == message.end() || found->is_null() ? nullptr : &*found;
}

// Read by the tablet: a whole number, also one written with a fraction of zero; anything else throws.
inline qint64 whole(const Json& message, const char* key, qint64 fallback)
{
    const Json* value = present(message, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15) {
            return static_cast<qint64>(number);
        }
    }
    throw std::invalid_argument(std::string(key) + " is not a whole number");
}

// Read by the tablet: text, or none for a missing key or a null.
inline std::optional<QString> text(const Json& message, const char* key)
{
    const Json* value = present(message, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw std::invalid_argument(std::string(key) + " is not text");
    }
    return QString::fromStdString(value->get<std::string>());
}

// Read by the tablet: a lane number, whole and within what a range can have.
inline int lane(const Json& message, const char* key, int fallback)
{
    const qint64 number = whole(message, key, fallback);
    if (number < 0 || number > 1000000) {
        throw std::invalid_argument(std::string(key) + " is out of range");
    }
    return static_cast<int>(number);
}

// The member as it came (a null too), or none when the message has no such key.
inline const Json* member(const Json& message, const char* key)
{
    const auto found = message.find(key);
    return found == message.end() ? nullptr : &*found;
}

// The value as it came, the fallback (null unless told) when the message has no such key: what the
// tablet hands its lane unread.
inline Json valueOr(const Json& message, const char* key, Json fallback = nullptr)
{
    const Json* value = member(message, key);
    return value == nullptr ? std::move(fallback) : *value;
}

// Read by the tablet: a number made whole, its fraction dropped; anything else throws.
inline qint64 truncated(const Json& value, const char* key)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        return wholeNumber<qint64>(value.get<double>());
    }
    throw std::invalid_argument(std::string(key) + " is not a number");
}

// Read by the tablet: text, the fallback for a missing key or a null.
inline QString textOr(const Json& message, const char* key, const QString& fallback)
{
    return text(message, key).value_or(fallback);
}

// Read by the tablet: a flag, false for a null.
inline bool flag(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_null()) {
        return false;
    }
    throw std::invalid_argument("a flag is not true or false");
}

// Read by the controller: absent gives the fallback; present but not an integer (a null too) throws.
inline qint64 integer(const Json& message, const char* key, qint64 fallback)
{
    const auto found = message.find(key);
    if (found == message.end()) {
        return fallback;
    }
    if (!found->is_number_integer()) {
        throw std::runtime_error(std::string(key) + " is not an integer");
    }
    // Beyond the signed range a plain read would wrap to a negative number.
    if (found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
        return std::numeric_limits<qint64>::max();
    }
    return found->get<qint64>();
}

} // namespace tarvex::display_protocol::lane_link_fields
