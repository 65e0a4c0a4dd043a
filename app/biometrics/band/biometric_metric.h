#pragma once

#include <QString>

namespace tarvex::biometrics
{

// The per-shot measures of the analysis views, in index order.
enum class BiometricMetric { blinkTiming, cardiacPhase, emgSmoothness };

// The series of the biometric trend charts, in index order.
enum class BiometricTrendSeries { focus, bpm, hrv, emgConsistency };

// "BiometricMetric." / "BiometricTrendSeries." followed by the value's name.
QString toText(BiometricMetric metric);
QString toText(BiometricTrendSeries series);

} // namespace tarvex::biometrics
