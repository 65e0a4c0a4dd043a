/*
 * Looks up one key at a time and checks its JSON type. The typed readers go through value(), which
 * folds a missing key and null into one case, and report a mismatch through wrongType().
 */
#pragma once

#include "platform/json.h"
#include "platform/whole_number.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

// The strict field reading every TV message and playlist shares: a missing key and a JSON null give
// none, a value of another JSON type throws std::invalid_argument naming the key, integers are
// truncated from any JSON number.
namespace tarvex::display_protocol::fields
{

// The pointer refers into the given object, so that object must outlive it and stay unchanged
// while it is used.
inline const Json* value(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Being noreturn, it lets the callers use the value after their check without a further branch.
[[noreturn]] inline void wrongType(const char* key, const char* kind)
{
    throw std::invalid_argument(std::string(key) + " is not " + kind);
}

// Checks the value itself and not a member of it; "what" takes the place of the key in the error
// text.
inline void requireObject(const Json& value, const char* what)
{
    if (!value.is_object()) {
        wrongType(what, "an object");
    }
}

inline std::optional<int> integer(const Json& object, const char* key)
{
    const Json* found = value(object, key);
    if (found == nullptr) {
        return std::nullopt;
    }
    if (!found->is_number()) {
        wrongType(key, "a number");
    }
    // Read as a double first, so 3.7 is accepted and gives 3.
    return wholeNumber<int>(found->get<double>());
}

inline std::optional<double> real(const Json& object, const char* key)
{
    const Json* found = value(object, key);
    if (found == nullptr) {
        return std::nullopt;
    }
    if (!found->is_number()) {
        wrongType(key, "a number");
    }
    return found->get<double>();
}

inline std::optional<QString> text(const Json& object, const char* key)
{
    const Json* found = value(object, key);
    if (found == nullptr) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        wrongType(key, "text");
    }
    return QString::fromStdString(found->get<std::string>());
}

inline std::optional<bool> flag(const Json& object, const char* key)
{
    const Json* found = value(object, key);
    if (found == nullptr) {
        return std::nullopt;
    }
    if (!found->is_boolean()) {
        wrongType(key, "a flag");
    }
    return found->get<bool>();
}

// Only the list itself is checked; its elements are left to the caller.
inline const Json* list(const Json& object, const char* key)
{
    const Json* found = value(object, key);
    if (found != nullptr && !found->is_array()) {
        wrongType(key, "a list");
    }
    return found;
}

inline const Json* object(const Json& message, const char* key)
{
    const Json* found = value(message, key);
    if (found != nullptr && !found->is_object()) {
        wrongType(key, "an object");
    }
    return found;
}

} // namespace tarvex::display_protocol::fields
