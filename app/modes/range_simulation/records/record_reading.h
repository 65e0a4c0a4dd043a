#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// Strict readers of the simulation's data files: a required key that is missing or of another type
// throws std::runtime_error naming the key, so one bad entry fails its whole file.
namespace tarvex::simulation::reading
{

const Json& required(const Json& object, const char* key);
QString requiredString(const Json& object, const char* key);
qint64 requiredInteger(const Json& object, const char* key);
double requiredNumber(const Json& object, const char* key);
// Absent or null gives none.
std::optional<QString> optionalString(const Json& object, const char* key);
std::optional<bool> optionalBool(const Json& object, const char* key);
std::optional<qint64> optionalInteger(const Json& object, const char* key);

} // namespace tarvex::simulation::reading
