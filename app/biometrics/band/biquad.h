#pragma once

namespace tarvex::biometrics
{

// One second-order section in direct form II. The headband's filters are
// cascades of these with fixed coefficients for 500 samples a second.
struct Biquad {
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double w1 = 0.0;
    double w2 = 0.0;

    double step(double x)
    {
        const double w = x - a1 * w1 - a2 * w2;
        const double y = b0 * w + b1 * w1 + b2 * w2;
        w2 = w1;
        w1 = w;
        return y;
    }

    void clear()
    {
        w1 = 0.0;
        w2 = 0.0;
    }
};

// The 48 to 52 Hz band-stop that both the EEG and the ECG chain use.
inline Biquad mainsNotchSection1()
{
    return { -1.56858163, 0.96424138, 0.96508099, -1.56202714, 0.96508099 };
}

inline Biquad mainsNotchSection2()
{
    return { -1.61100358, 0.96592171, 1.0, -1.61854514, 1.0 };
}

} // namespace tarvex::biometrics
