#pragma once

#include <QString>

namespace tarvex::target
{

// "45s", "3m07s", "1h02m09s" from whole seconds.
QString connectionDurationText(qint64 seconds);

} // namespace tarvex::target
