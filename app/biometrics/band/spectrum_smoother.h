#pragma once

#include "biometrics/band/eeg_fft.h"

#include <array>
#include <vector>

namespace tarvex::biometrics
{

// The mean of the last five spectra, bin by bin. The histories start at zero
// with the first spectrum, so the first four results are damped.
class SpectrumSmoother
{
public:
    static constexpr int kDepth = 5;
    using Spectrum = std::array<double, EegFft::kBins>;

    Spectrum smooth(const Spectrum& magnitudes);
    void clear();

private:
    // Per bin: the last five values and their running sum; one shared position.
    std::vector<std::array<double, kDepth>> m_history;
    std::vector<double> m_sums;
    int m_position = 0;
};

} // namespace tarvex::biometrics
