#pragma once

#include <QString>

namespace tarvex
{

// The value with a fixed number of decimals, rounded half away from zero on its shortest decimal
// form, so 2.675 gives "2.68" and 0.05 gives "0.1" (binary rounding would give "2.67" and "0.0").
// A result that rounds to zero carries no minus sign; a value that is not finite reads as 0.
QString fixedDecimalText(double value, int decimals);

} // namespace tarvex
