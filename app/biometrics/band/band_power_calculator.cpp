/*
 * Turns a magnitude spectrum into five band shares plus focus and distraction, all in percent of
 * the summed band energies.
 */
#include "biometrics/band/band_power_calculator.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

double BandPowerCalculator::bandEnergy(const std::array<double, EegFft::kBins>& spectrum, double loHz, double hiHz)
{
    // Edges are floored to the bin they fall in. A low edge that floors to 0 starts at bin 1, and
    // the upper clamp keeps the loop inside the array.
    const int first = std::max(static_cast<int>(std::floor(loHz / kBinWidth)), 1);
    const int last = std::min(static_cast<int>(std::floor(hiHz / kBinWidth)), EegFft::kBins - 1);
    double energy = 0.0;
    for (int k = first; k <= last; ++k) {
        energy += spectrum[k] * spectrum[k];
    }
    return energy;
}

FocusMetrics BandPowerCalculator::focusMetrics(const std::array<double, EegFft::kBins>& spectrum)
{
    const double delta = bandEnergy(spectrum, 0.5, 4.0);
    const double theta = bandEnergy(spectrum, 4.0, 8.0);
    const double alpha = bandEnergy(spectrum, 8.0, 12.0);
    const double beta = bandEnergy(spectrum, 12.0, 30.0);
    const double gamma = bandEnergy(spectrum, 30.0, 45.0);
    const double total = delta + theta + alpha + beta + gamma;
    FocusMetrics metrics;
    // Without energy the shares would be zero divided by zero, so the default metrics go back.
    if (total == 0.0) {
        return metrics;
    }
    // Beta plus gamma of 30 in a total of 120 gives focus 25 and distraction 75.
    metrics.focus = 100.0 * (beta + gamma) / total;
    metrics.distraction = 100.0 * (delta + theta + alpha) / total;
    metrics.delta = 100.0 * delta / total;
    metrics.theta = 100.0 * theta / total;
    metrics.alpha = 100.0 * alpha / total;
    metrics.beta = 100.0 * beta / total;
    metrics.gamma = 100.0 * gamma / total;
    return metrics;
}

} // namespace tarvex::biometrics
