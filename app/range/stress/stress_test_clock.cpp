/*
 * Keeps scaled time by multiplying the real time since construction by the speed; timer intervals
 * are divided by it instead.
 */
#include "range/stress/stress_test_clock.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range::stress
{

// A speed of 0 or less counts as 1, so realInterval() never divides by 0.
StressTestClock::StressTestClock(double speed)
    : m_origin(QDateTime::currentDateTime())
    , m_speed(speed > 0.0 ? speed : 1.0)
{
    m_elapsed.start();
}

QDateTime StressTestClock::now() const
{
    if (m_speed == 1.0) {
        return QDateTime::currentDateTime();
    }
    return m_origin.addMSecs(
        static_cast<qint64>(std::llround(static_cast<double>(m_elapsed.elapsed()) * m_speed)));
}

std::chrono::milliseconds StressTestClock::realInterval(std::chrono::milliseconds duration) const
{
    // At speed 3600, 30 minutes become 500 ms; the floor of 1 ms keeps a short duration from
    // becoming a zero-interval timer.
    const double real = static_cast<double>(duration.count()) / m_speed;
    return std::chrono::milliseconds(std::max<qint64>(1, static_cast<qint64>(std::llround(real))));
}

} // namespace tarvex::range::stress
