#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The per-stage maps of a challenge's progress record, kept by stage position (beginner, amateur,
// pro, champion). All three stage challenges store them the same way.
namespace tarvex::modes
{

using StageCounts = std::array<int, 4>;
using StageDates = std::array<std::optional<QDateTime>, 4>;

// The stored key of each position, in the order every map is written.
QString stageKeyAt(std::size_t position);

// Null, empty text or unreadable text give zeros for all four stages; a missing or null key gives 0.
// Any present value that is not an integer zeroes the whole map.
StageCounts parseStageCountMap(const Json& column);
// With fillBeginner, a missing beginner date (or the fallback of an unreadable map) is now.
StageDates parseStageDateMap(const Json& column, bool fillBeginner);
QString stageCountMapToJson(const StageCounts& counts);
QString stageDateMapToJson(const StageDates& dates);

// Null, or blank text, or text that is no ISO date-time: none.
std::optional<QDateTime> parseOptionalDate(const Json& value);

} // namespace tarvex::modes
