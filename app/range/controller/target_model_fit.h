#pragma once

#include "platform/json.h"
#include "shell/range_type.h"

#include <QString>

namespace tarvex::range
{

// Which target model suits which range, and the lock state a target's status reports.

// "Model 2 (25m/50m Target)"; empty for a number outside 1 to 4.
QString targetModelLabel(qint64 model);
// A MODEL outside 1 to 4 suits every range.
bool isModelCompatible(qint64 model, shell::RangeType range);
// "10m Range", "25m Range", "50m Range".
QString rangeLabel(shell::RangeType range);
// A status reply whose owner is gone: CTRL_LOCKED true and CTRL_GRACE true or "true".
bool isStaleLockReply(const Json& reply);

} // namespace tarvex::range
