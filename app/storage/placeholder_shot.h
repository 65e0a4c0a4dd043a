#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::storage
{

// Session recovery rebuilds lost series with placeholder shots (centre, 10 / 10.9) so that the
// session can be listed and resumed. They stand for shots whose values are lost, so they must never
// count as real shots: each carries this text in its `undo_reason` column (a real shot leaves it NULL
// unless it was undone), and every reader that totals, averages or analyses shots leaves them out.
inline constexpr char kPlaceholderShotReason[] = "recovery_placeholder";

// A `shots` row (a map with its columns) that recovery wrote as a placeholder.
bool isPlaceholderShot(const Json& shotRow);

// SQL condition that holds for every shot except the placeholders, for a WHERE clause over `shots`
// (optionally through a table alias). It contains no argument.
QString realShotCondition(const QString& alias = {});

// The placeholder row for a series, at the given time.
Json placeholderShotRow(const QString& seriesId, qint64 timestampMs);

} // namespace tarvex::storage
