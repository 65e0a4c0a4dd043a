#pragma once

#include "biometrics/band/eeg_fft.h"
#include "biometrics/band/focus_metrics.h"

#include <array>

namespace tarvex::biometrics
{

// Band energies of a smoothed spectrum and the focus values made from them.
// Neighbouring bands share their edge bins; bin 0 is never used.
class BandPowerCalculator
{
public:
    static constexpr double kRate = 500.0;
    static constexpr double kBinWidth = kRate / EegFft::kSize;

    // The sum of squared magnitudes of the bins from lo to hi Hz, both inclusive.
    static double bandEnergy(const std::array<double, EegFft::kBins>& spectrum, double loHz, double hiHz);
    static FocusMetrics focusMetrics(const std::array<double, EegFft::kBins>& spectrum);
};

} // namespace tarvex::biometrics
