/*
 * Evaluates an easing curve by bisecting for the curve parameter whose x equals the progress, then
 * returning y at that parameter.
 */
#include "shell/ui/cubic.h"

#include <cmath>

namespace tarvex::shell
{

namespace
{

double bezier(double p1, double p2, double m)
{
    const double inv = 1.0 - m;
    return 3.0 * p1 * inv * inv * m + 3.0 * p2 * inv * m * m + m * m * m;
}

} // namespace

double Cubic::transform(double t) const
{
    // Written negated so that NaN also ends here and yields 0 instead of running through the
    // search.
    if (!(t > 0.0)) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    // x(m) is monotonic on [0, 1], so bisection always finds the parameter.
    double lo = 0.0;
    double hi = 1.0;
    double m = t;
    for (int i = 0; i < 40; ++i) {
        m = 0.5 * (lo + hi);
        const double x = bezier(m_a, m_c, m);
        if (std::abs(x - t) < 1e-9) {
            break;
        }
        if (x < t) {
            lo = m;
        } else {
            hi = m;
        }
    }
    return bezier(m_b, m_d, m);
}

} // namespace tarvex::shell
