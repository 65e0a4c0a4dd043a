/*
 * Maps each metric and trend series to a fixed, type-qualified text, with one switch per enum and
 * no stored state.
 */
#include "biometrics/band/biometric_metric.h"

namespace tarvex::biometrics
{

QString toText(BiometricMetric metric)
{
    switch (metric) {
    case BiometricMetric::blinkTiming:
        return QStringLiteral("BiometricMetric.blinkTiming");
    case BiometricMetric::cardiacPhase:
        return QStringLiteral("BiometricMetric.cardiacPhase");
    case BiometricMetric::emgSmoothness:
        return QStringLiteral("BiometricMetric.emgSmoothness");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Having no
    // default case lets compilers warn when an enumerator is added without its text.
    return QStringLiteral("BiometricMetric.blinkTiming");
}

QString toText(BiometricTrendSeries series)
{
    switch (series) {
    case BiometricTrendSeries::focus:
        return QStringLiteral("BiometricTrendSeries.focus");
    case BiometricTrendSeries::bpm:
        return QStringLiteral("BiometricTrendSeries.bpm");
    case BiometricTrendSeries::hrv:
        return QStringLiteral("BiometricTrendSeries.hrv");
    case BiometricTrendSeries::emgConsistency:
        return QStringLiteral("BiometricTrendSeries.emgConsistency");
    }
    return QStringLiteral("BiometricTrendSeries.focus");
}

} // namespace tarvex::biometrics
