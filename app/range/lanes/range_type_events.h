#pragma once

#include "shell/range_type.h"
#include "training/event_type.h"

#include <QList>

namespace tarvex::range
{

// The events a range offers, in the order the range's screens list them.
QList<training::EventType> eventsForRangeType(shell::RangeType type);
// The three range types in their order on screen.
QList<shell::RangeType> allRangeTypes();

} // namespace tarvex::range
