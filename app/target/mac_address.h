#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// "AA:BB:CC:DD:EE:FF" from any spelling of six hex pairs (colons, hyphens,
// dots or blanks between them, either case); none for anything else. A value
// that is not empty but not a MAC is logged.
std::optional<QString> normalizeMac(const Json* value);

} // namespace tarvex::target
