#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"

namespace tarvex::target
{

// The one reader of a lane target's shot object on the range: position in
// millimetres (the stored y has its sign inverted), miss flag (the lower-case
// `miss` decides when present), time from `ts` in epoch milliseconds (now
// without it), kind from `type` ("sighter" makes a sighting shot), and the
// score of the event cut to one decimal. Throws std::invalid_argument for an
// object whose `x`, `y` or `ts` is missing or of the wrong type, or whose
// position is more than a metre from the centre (no position on any target).
training::Shot shotFromJsonWithEventType(const Json& object, training::EventType event, int index);

} // namespace tarvex::target
