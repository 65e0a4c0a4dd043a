#pragma once

#include <array>
#include <complex>

namespace tarvex::biometrics
{

// The 256-point radix-2 transform of the EEG chain, with its twiddle tables
// made once; no window function is applied.
class EegFft
{
public:
    static constexpr int kSize = 256;
    static constexpr int kBins = kSize / 2;

    EegFft();

    // Magnitudes of bins 0..127 of the 256 real values (oldest first), each divided by 128.
    std::array<double, kBins> magnitudes(const std::array<double, kSize>& values) const;

private:
    std::array<double, kBins> m_cos {};
    std::array<double, kBins> m_sin {};
};

} // namespace tarvex::biometrics
