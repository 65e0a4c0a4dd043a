#pragma once

namespace tarvex::training
{

// The one rule for turning a computed score into the one-decimal score a shot
// shows: cut to one decimal place, never rounded up (10.39 is 10.3, 9.95 is 9.9).
// Noise of the floating-point arithmetic that produced the score (10.3 computed
// as 10.299999999999999) does not cost the shooter a tenth.
double truncateDecimalScore(double score);

// A total of one-decimal scores as the tenths it is: a sum of doubles drifts (391.99999999999994
// for 392.0, 247.2000000000001), so every total that is shown, sent or stored goes through here.
double decimalTotalInTenths(double total);

// The whole-ring score of a truncated decimal score (10.8 gives 10).
int integerScoreOf(double decimalScore);

} // namespace tarvex::training
