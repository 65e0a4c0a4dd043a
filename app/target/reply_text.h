#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::target
{

// A real as the link's log lines show it: the shortest form that reads back
// exactly, a whole number with ".0" (1.0, -2.5), "Infinity" and "NaN" as such.
QString realText(double value);
// QString::number(value, 'f', decimals) (an exact half rounded away from zero), made faster.
QString fixedText(double value, int decimals);

// A reply value as the log lines show it: text as is, numbers as realText (whole
// JSON integers without a point), booleans as true/false, a missing value or
// null as "null", arrays and objects as compact JSON.
QString replyValueText(const Json* value);
QString replyMemberText(const Json& object, const char* key);

// "[ECHO, NAME, MODEL]"
QString replyKeysText(const Json& object);

} // namespace tarvex::target
