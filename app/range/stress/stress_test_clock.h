#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <chrono>

namespace tarvex::range::stress
{

// The time a stress test counts with: the wall clock, or one that runs a given number of times
// faster, so that hours of burn-in pass in seconds. Its timers are started with real intervals.
class StressTestClock
{
public:
    explicit StressTestClock(double speed = 1.0);

    QDateTime now() const;
    // The wall-clock interval of a timer that is due after duration of this clock's time.
    std::chrono::milliseconds realInterval(std::chrono::milliseconds duration) const;
    double speed() const { return m_speed; }

private:
    QDateTime m_origin;
    QElapsedTimer m_elapsed;
    double m_speed;
};

} // namespace tarvex::range::stress
