#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tarvex::shell
{

// A stored preference value that is present but of the wrong type.
class PrefFieldError : public std::runtime_error
{
public:
    explicit PrefFieldError(const QString& message);
};

// Field readers shared by the preference records. Each returns the fallback
// when the key is absent or null and throws PrefFieldError when the value is
// present but cannot be read as asked.
namespace prefjson
{

// The object's own type name for messages: "object", "array", "string", ...
QString typeName(const Json& value);

bool readBool(const Json& object, const char* key, bool fallback);
// Only a JSON integer; a real or any other type is an error.
int readInt(const Json& object, const char* key, int fallback);
// Any number; reals are truncated towards zero and kept within int range.
int readNumberAsInt(const Json& object, const char* key, int fallback);
double readReal(const Json& object, const char* key, double fallback);
QString readText(const Json& object, const char* key, const QString& fallback);
QStringList readTextList(const Json& object, const char* key);
// True only for the boolean true; never an error.
bool isTrue(const Json& object, const char* key);
// Throws unless the value is an object.
void requireObject(const Json& value, const QString& what);

} // namespace prefjson

} // namespace tarvex::shell
