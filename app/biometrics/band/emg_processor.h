#pragma once

#include "biometrics/band/biquad.h"

#include <array>

namespace tarvex::biometrics
{

// What one EMG sample gave.
struct EmgSample {
    double envelope = 0.0;
    double quality = 0.0;
};

// The trigger finger's muscle activity: an eight-pole band-pass (about 75 to
// 150 Hz), a 16-value rectified average as the envelope and a slow power
// estimate as the signal quality.
class EmgProcessor
{
public:
    EmgProcessor();

    EmgSample step(double raw);
    void reset();

private:
    std::array<Biquad, 4> m_sections;
    std::array<double, 16> m_rectified {};
    double m_rectifiedSum = 0.0;
    int m_position = 0;
    double m_power = 0.0;
};

} // namespace tarvex::biometrics
