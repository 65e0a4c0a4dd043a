#pragma once

namespace tarvex::shell
{

// A unit cubic Bézier easing curve through (0, 0) and (1, 1) with control
// points (a, b) and (c, d), as animation curves are usually written.
class Cubic
{
public:
    constexpr Cubic(double a, double b, double c, double d)
        : m_a(a)
        , m_b(b)
        , m_c(c)
        , m_d(d)
    {
    }

    // The eased value for progress t; t is first kept between 0 and 1.
    double transform(double t) const;

private:
    double m_a;
    double m_b;
    double m_c;
    double m_d;
};

namespace curves
{
inline constexpr Cubic easeIn { 0.42, 0.0, 1.0, 1.0 };
inline constexpr Cubic easeOut { 0.0, 0.0, 0.58, 1.0 };
inline constexpr Cubic easeInOut { 0.42, 0.0, 0.58, 1.0 };
inline constexpr Cubic easeOutCubic { 0.215, 0.61, 0.355, 1.0 };
inline constexpr Cubic easeInOutCubic { 0.645, 0.045, 0.355, 1.0 };
} // namespace curves

} // namespace tarvex::shell
