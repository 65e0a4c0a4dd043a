#include "platform/json.h"

#include <cmath>

#include <stdexcept>

namespace tarvex
{

bool jsonNestingWithin(const char* first, const char* last, int limit)
{
    int depth = 0;
    bool inString = false;
    for (const char* at = first; at != last; ++at) {
        const char c = *at;
        if (inString) {
            if (c == '\\' && at + 1 != last) {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json parseJson(const QByteArray& text)
{
    const char* first = text.constData();
    const char* last = first + text.size();
    if (!jsonNestingWithin(first, last)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(first, last, nullptr, false);
}

Json parseJsonOrThrow(const std::string& text)
{
    if (!jsonNestingWithin(text.data(), text.data() + text.size())) {
        throw std::runtime_error("nested too deep");
    }
    return Json::parse(text);
}

Json parseJson(const QString& text)
{
    return parseJson(text.toUtf8());
}

QString jsonText(const Json& value, int indent)
{
    return QString::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString jsonString(const Json& object, const char* key, const QString& fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return fallback;
    }
    return QString::fromStdString(it->get<std::string>());
}

qint64 jsonInt(const Json& object, const char* key, qint64 fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_float()) {
        // A float beyond every integer (1e308, infinity, NaN) has no integer to truncate to:
        // converting it would be undefined behaviour.
        const double value = it->get<double>();
        constexpr double limit = 9223372036854775808.0; // 2^63
        return std::isfinite(value) && value > -limit && value < limit ? static_cast<qint64>(value)
                                                                        : fallback;
    }
    return fallback;
}

double jsonDouble(const Json& object, const char* key, double fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return fallback;
    }
    return it->get<double>();
}

bool jsonBool(const Json& object, const char* key, bool fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number_integer()) {
        return it->get<qint64>() != 0;
    }
    return fallback;
}

const Json* jsonMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace tarvex

bool QtPrivate::QEqualityOperatorForType<tarvex::Json, true>::equals(const QMetaTypeInterface*, const void* a,
                                                                    const void* b)
{
    return *static_cast<const tarvex::Json*>(a) == *static_cast<const tarvex::Json*>(b);
}

bool QtPrivate::QLessThanOperatorForType<tarvex::Json, true>::lessThan(const QMetaTypeInterface*, const void* a,
                                                                      const void* b)
{
    return *static_cast<const tarvex::Json*>(a) < *static_cast<const tarvex::Json*>(b);
}
