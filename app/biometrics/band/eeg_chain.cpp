/*
 * Filters raw EEG samples one at a time, collects the filtered values in a ring and periodically
 * turns the ring into a focus result by way of spectrum, smoothing and band powers. The caller
 * passes values from filter to append; both keep state, so samples must arrive in order.
 */
#include "biometrics/band/eeg_chain.h"

#include "biometrics/band/band_power_calculator.h"

namespace tarvex::biometrics
{

EegChain::EegChain()
    : m_highPass { -1.99822285, 0.99822443, 0.99911182, -1.99822364, 0.99911182 }
    , m_notch1(mainsNotchSection1())
    , m_notch2(mainsNotchSection2())
    , m_lowPass { -0.51930341, 0.21965398, 0.17508764, 0.35017529, 0.17508764 }
{
}

double EegChain::filter(double raw)
{
    const double high = m_highPass.step(raw);
    const double notched = m_notch2.step(m_notch1.step(high));
    return m_lowPass.step(notched) * kOutputScale;
}

std::optional<FocusMetrics> EegChain::append(double filtered)
{
    if (m_ringSize < EegFft::kSize) {
        m_ring[(m_ringStart + m_ringSize) % EegFft::kSize] = filtered;
        ++m_ringSize;
    } else {
        m_ring[m_ringStart] = filtered;
        m_ringStart = (m_ringStart + 1) % EegFft::kSize;
    }
    ++m_count;
    // The count also runs while the ring fills, so the first result comes at sample 300, not 256.
    if (m_count % kFocusPeriod != 0 || m_ringSize < EegFft::kSize) {
        return std::nullopt;
    }
    std::array<double, EegFft::kSize> ordered {};
    // Unrolls the ring from its oldest value, as the transform needs time order.
    for (int i = 0; i < EegFft::kSize; ++i) {
        ordered[i] = m_ring[(m_ringStart + i) % EegFft::kSize];
    }
    return BandPowerCalculator::focusMetrics(m_smoother.smooth(m_fft.magnitudes(ordered)));
}

} // namespace tarvex::biometrics
