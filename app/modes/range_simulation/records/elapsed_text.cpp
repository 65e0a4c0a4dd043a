/*
 * Formats milliseconds as zero-padded minutes and seconds, without an hours field.
 */
#include "modes/range_simulation/records/elapsed_text.h"

#include <algorithm>

namespace tarvex::simulation
{

QString formatMinSec(qint64 ms)
{
    // Negative times count as 0, and the division truncates: 59999 gives 00:59.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tarvex::simulation
