#pragma once

#include <QString>
#include <chrono>

namespace tarvex::shell
{

// "1h 2m 5s": whole hours, then the minutes and seconds left over, without
// leading zeros.
QString formatDurationHms(std::chrono::microseconds duration);

// "10.4" with decimalOnly, else "10 (10.4)"; the decimal score always with one
// digit after the point.
QString formatScoreLabel(int score, bool decimalOnly, double decimalScore);

// "40/60"; the count alone when the total is 999 or more (open-ended).
QString formatCountOfTotal(int total, int count);

} // namespace tarvex::shell
