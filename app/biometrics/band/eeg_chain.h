#pragma once

#include "biometrics/band/biquad.h"
#include "biometrics/band/eeg_fft.h"
#include "biometrics/band/focus_metrics.h"
#include "biometrics/band/spectrum_smoother.h"

#include <array>
#include <optional>

namespace tarvex::biometrics
{

// The EEG filters (0.1 Hz high-pass, mains notch, 90 Hz low-pass scaled by
// 1/2048), the ring of the newest 256 filtered values and the focus
// computation every 50 samples. Made afresh at every connect.
class EegChain
{
public:
    static constexpr int kFocusPeriod = 50;
    static constexpr double kOutputScale = 1.0 / 2048.0;

    EegChain();

    // The filtered value of one raw sample.
    double filter(double raw);
    // Appends a filtered value; a focus result when one is due (every 50th sample once 256 are held).
    std::optional<FocusMetrics> append(double filtered);

    int sampleCount() const { return m_count; }

private:
    Biquad m_highPass;
    Biquad m_notch1;
    Biquad m_notch2;
    Biquad m_lowPass;
    std::array<double, EegFft::kSize> m_ring {};
    int m_ringStart = 0;
    int m_ringSize = 0;
    int m_count = 0;
    EegFft m_fft;
    SpectrumSmoother m_smoother;
};

} // namespace tarvex::biometrics
