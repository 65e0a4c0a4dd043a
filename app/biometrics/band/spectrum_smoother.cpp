/*
 * Averages spectra with a ring of values and a running sum per bin, so a call costs the same
 * whatever the depth.
 */
#include "biometrics/band/spectrum_smoother.h"

namespace tarvex::biometrics
{

SpectrumSmoother::Spectrum SpectrumSmoother::smooth(const Spectrum& magnitudes)
{
    if (m_history.empty()) {
        m_history.assign(EegFft::kBins, {});
        m_sums.assign(EegFft::kBins, 0.0);
        m_position = 0;
    }
    Spectrum out {};
    for (int k = 0; k < EegFft::kBins; ++k) {
        double& slot = m_history[k][m_position];
        // The slot still holds the value from five calls ago, which must leave the sum before it
        // is overwritten.
        m_sums[k] += magnitudes[k] - slot;
        slot = magnitudes[k];
        out[k] = m_sums[k] / kDepth;
    }
    m_position = (m_position + 1) % kDepth;
    return out;
}

void SpectrumSmoother::clear()
{
    m_history.clear();
    m_sums.clear();
    m_position = 0;
}

} // namespace tarvex::biometrics
