/*
 * Turns members of a JSON object into C++ values and tells a value that is missing from one of the
 * wrong type. The keyed readers first call member(), which gives a null pointer for "nothing
 * stored"; they answer that with their fallback, or with an empty list or false where they take
 * none. A value of another type ends in a PrefFieldError, except in isTrue. Integers pass through
 * integerOf, which holds them at the int limits instead of letting them wrap.
 */
#include "shell/pref_json_fields.h"

#include <cmath>
#include <limits>

namespace tarvex::shell
{

PrefFieldError::PrefFieldError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace prefjson
{

namespace
{

// A null result also covers an object argument that is no JSON object, so the readers then give
// their fallback; requireObject is what makes that case an error. The pointer leads into the
// object itself and is good only while that object lives unchanged.
const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Since this never returns, a reader can use the value right after its type check. JSON numbers
// share one type name, so a real given to readInt is reported as "expected an integer, found
// number".
[[noreturn]] void wrongType(const char* key, const char* expected, const Json& value)
{
    throw PrefFieldError(QStringLiteral("%1: expected %2, found %3")
                             .arg(QLatin1String(key), QLatin1String(expected), typeName(value)));
}

int saturatedInt(qint64 value)
{
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

int integerOf(const Json& value)
{
    // The unsigned case comes first: a value above the qint64 range would turn negative if it were
    // read as qint64. So 3000000000 gives 2147483647 here and not a wrapped number.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<quint64>();
        return unsignedValue > static_cast<quint64>(std::numeric_limits<int>::max())
            ? std::numeric_limits<int>::max()
            : static_cast<int>(unsignedValue);
    }
    return saturatedInt(value.get<qint64>());
}

} // namespace

QString typeName(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

bool readBool(const Json& object, const char* key, bool fallback)
{
    const Json* value = member(object, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_boolean()) {
        wrongType(key, "a boolean", *value);
    }
    return value->get<bool>();
}

int readInt(const Json& object, const char* key, int fallback)
{
    const Json* value = member(object, key);
    if (!value) {
        return fallback;
    }
    // Unsigned integers count as integers here, but 5.0 is a real and is refused.
    if (!value->is_number_integer()) {
        wrongType(key, "an integer", *value);
    }
    return integerOf(*value);
}

int readNumberAsInt(const Json& object, const char* key, int fallback)
{
    const Json* value = member(object, key);
    if (!value) {
        return fallback;
    }
    if (value->is_number_integer()) {
        return integerOf(*value);
    }
    if (!value->is_number_float()) {
        wrongType(key, "a number", *value);
    }
    // 7.9 gives 7 and -7.9 gives -7. The limits are compared as doubles before the cast, because
    // casting a double outside the int range is undefined.
    const double real = std::trunc(value->get<double>());
    if (real >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (real <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(real);
}

double readReal(const Json& object, const char* key, double fallback)
{
    const Json* value = member(object, key);
    if (!value) {
        return fallback;
    }
    // Integers are accepted too, so a stored 3 reads as 3.0.
    if (!value->is_number()) {
        wrongType(key, "a number", *value);
    }
    return value->get<double>();
}

QString readText(const Json& object, const char* key, const QString& fallback)
{
    const Json* value = member(object, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        wrongType(key, "a text", *value);
    }
    return QString::fromStdString(value->get<std::string>());
}

QStringList readTextList(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        wrongType(key, "a list", *value);
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(value->size()));
    // One element that is no text, null included, fails the whole list; no partial list is
    // returned.
    for (const Json& element : *value) {
        if (!element.is_string()) {
            throw PrefFieldError(QStringLiteral("%1: expected a list of texts, found an element of type %2")
                                     .arg(QLatin1String(key), typeName(element)));
        }
        texts.append(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

bool isTrue(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

void requireObject(const Json& value, const QString& what)
{
    if (!value.is_object()) {
        throw PrefFieldError(QStringLiteral("%1: expected an object, found %2").arg(what, typeName(value)));
    }
}

} // namespace prefjson

} // namespace tarvex::shell
