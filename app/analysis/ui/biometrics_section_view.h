#pragma once

#include "analysis/biometric_trend.h"

class QWidget;

namespace tarvex::analysis
{

// The body of "Velorin Biometrics": the table of the 20 newest recordings, a trend chart per measure
// that any recording has, and the newest session's verdicts. None when no recording has a focus, a
// heart rate or a trigger consistency.
QWidget* biometricsSectionView(const BiometricTrend& trend);

} // namespace tarvex::analysis
