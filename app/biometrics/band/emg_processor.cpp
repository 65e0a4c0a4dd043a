/*
 * Runs each raw EMG sample through four cascaded filter sections, then derives a short moving
 * average of its size and a slow power estimate that is mapped to a 0 to 1 quality.
 */
#include "biometrics/band/emg_processor.h"

#include <cmath>

namespace tarvex::biometrics
{

EmgProcessor::EmgProcessor()
{
    reset();
}

void EmgProcessor::reset()
{
    m_sections = { Biquad { 0.05159732, 0.36347401, 0.01856301, 0.03712602, 0.01856301 },
        Biquad { -0.53945795, 0.39764934, 1.0, -2.0, 1.0 }, Biquad { 0.47319594, 0.70744137, 1.0, 2.0, 1.0 },
        Biquad { -1.00211112, 0.74520226, 1.0, -2.0, 1.0 } };
    m_rectified.fill(0.0);
    m_rectifiedSum = 0.0;
    m_position = 0;
    m_power = 0.0;
}

EmgSample EmgProcessor::step(double raw)
{
    double b = raw;
    for (Biquad& section : m_sections) {
        b = section.step(b);
    }
    const double rectified = std::abs(b);
    // The slot still holds the value from 16 samples ago, so it must be subtracted before it is
    // overwritten.
    m_rectifiedSum += rectified - m_rectified[m_position];
    m_rectified[m_position] = rectified;
    m_position = (m_position + 1) % static_cast<int>(m_rectified.size());
    // At 500 samples a second this follows with a time constant of about 0.4 s.
    m_power = 0.995 * m_power + 0.005 * b * b;

    EmgSample sample;
    sample.envelope = m_rectifiedSum / 16.0;
    if (m_power <= 1.0) {
        sample.quality = 0.0;
    } else if (m_power >= 100.0) {
        sample.quality = 1.0;
    } else {
        // A power of 50.5 gives 49.5 / 99 = 0.5.
        sample.quality = (m_power - 1.0) / 99.0;
    }
    return sample;
}

} // namespace tarvex::biometrics
