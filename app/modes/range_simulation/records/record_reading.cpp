/*
 * Reads typed values out of JSON objects. Each reader goes through presentValue, which treats an
 * absent key and a null alike; the required readers turn that into an exception, the optional ones
 * into an empty optional. A present value of the wrong type throws from the typed readers of both
 * families.
 */
#include "modes/range_simulation/records/record_reading.h"

#include <stdexcept>
#include <string>

namespace tarvex::simulation::reading
{

namespace
{

// Does not return, so callers may use the value straight after their check.
[[noreturn]] void fail(const char* key, const char* what)
{
    throw std::runtime_error(std::string("\"") + key + "\" " + what);
}

// The pointer leads into the given object, so it holds only while that object lives unchanged.
const Json* presentValue(const Json& object, const char* key)
{
    // Without this check a bare number or list would be reported as lacking the key, or pass as an
    // absent optional.
    if (!object.is_object()) {
        throw std::runtime_error("entry is not an object");
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

} // namespace

const Json& required(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        fail(key, "is missing");
    }
    return *value;
}

QString requiredString(const Json& object, const char* key)
{
    const Json& value = required(object, key);
    if (!value.is_string()) {
        fail(key, "is not a string");
    }
    return QString::fromStdString(value.get<std::string>());
}

qint64 requiredInteger(const Json& object, const char* key)
{
    const Json& value = required(object, key);
    // A number written with a decimal point is refused even when whole, such as 3.0.
    if (!value.is_number_integer()) {
        fail(key, "is not an integer");
    }
    return value.get<qint64>();
}

double requiredNumber(const Json& object, const char* key)
{
    const Json& value = required(object, key);
    // Integers are accepted too: 10 reads as 10.0.
    if (!value.is_number()) {
        fail(key, "is not a number");
    }
    return value.get<double>();
}

std::optional<QString> optionalString(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Only absence gives none; a number under this key throws.
    if (!value->is_string()) {
        fail(key, "is not a string");
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> optionalBool(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        fail(key, "is not a boolean");
    }
    return value->get<bool>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number_integer()) {
        fail(key, "is not an integer");
    }
    return value->get<qint64>();
}

} // namespace tarvex::simulation::reading
