/*
 * Turns the ticks of a frame ticker into a value between 0 and 1. The run methods all go through
 * start(), which notes the start value and time; onTick() then works the value out afresh from the
 * time elapsed, so late or skipped ticks do not slow a run. Going from idle to running takes one
 * hold on the ticker's frames, and stop() or the destructor gives it back.
 */
#include "shell/ui/animation_clock.h"

#include "shell/ui/frame_ticker.h"

#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

// onTick() divides by the duration, so zero or a negative one is raised to 1 ms.
AnimationClock::AnimationClock(FrameTicker* ticker, qint64 durationMs, QObject* parent)
    : QObject(parent)
    , m_ticker(ticker)
    , m_durationMs(std::max<qint64>(1, durationMs))
{
    if (m_ticker) {
        connect(m_ticker, &FrameTicker::tick, this, &AnimationClock::onTick);
    }
}

AnimationClock::~AnimationClock()
{
    if (isAnimating() && m_ticker) {
        m_ticker->releaseFrames();
    }
}

void AnimationClock::forward(double from)
{
    start(Mode::forward, from);
}

void AnimationClock::forward()
{
    start(Mode::forward, m_value);
}

void AnimationClock::reverse()
{
    start(Mode::reverse, m_value);
}

void AnimationClock::repeat()
{
    start(Mode::repeat, 0.0);
}

void AnimationClock::repeat(double from)
{
    start(Mode::repeat, from);
}

void AnimationClock::repeatReversing()
{
    start(Mode::repeatReversing, m_value);
}

void AnimationClock::stop()
{
    if (!isAnimating()) {
        return;
    }
    m_mode = Mode::idle;
    if (m_ticker) {
        m_ticker->releaseFrames();
    }
}

void AnimationClock::reset()
{
    stop();
    setValue(0.0);
}

void AnimationClock::setValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == m_value) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged(m_value);
}

void AnimationClock::start(Mode mode, double from)
{
    if (!m_ticker) {
        return;
    }
    const bool wasAnimating = isAnimating();
    m_mode = mode;
    m_startValue = std::clamp(from, 0.0, 1.0);
    m_startMs = m_ticker->elapsedMs();
    // A restart in mid-run keeps the hold it has; a second one would never be released.
    if (!wasAnimating) {
        m_ticker->acquireFrames();
    }
    setValue(m_startValue);
    // A run that starts at its end finishes here without a tick.
    if (mode == Mode::forward && m_startValue >= 1.0) {
        stop();
        Q_EMIT completed();
    } else if (mode == Mode::reverse && m_startValue <= 0.0) {
        stop();
    }
}

void AnimationClock::onTick(qint64 now)
{
    if (!isAnimating()) {
        return;
    }
    const double progressed = double(now - m_startMs) / double(m_durationMs);
    if (m_mode == Mode::repeat) {
        // Starting at 0.25, after 0.9 of a duration, 1.15 wraps to 0.15.
        setValue(std::fmod(m_startValue + progressed, 1.0));
        return;
    }
    if (m_mode == Mode::repeatReversing) {
        // One cycle is two durations: up from 0 to 1, then down again.
        const double phase = std::fmod(m_startValue + progressed, 2.0);
        // A phase of 1.3 is on the way down and gives 0.7.
        setValue(phase <= 1.0 ? phase : 2.0 - phase);
        return;
    }
    if (m_mode == Mode::reverse) {
        const double value = m_startValue - progressed;
        if (value <= 0.0) {
            stop();
            setValue(0.0);
            return;
        }
        setValue(value);
        return;
    }
    const double value = m_startValue + progressed;
    if (value >= 1.0) {
        // Stopping first lets listeners of the last value see the clock idle.
        stop();
        setValue(1.0);
        Q_EMIT completed();
        return;
    }
    setValue(value);
}

} // namespace tarvex::shell

#include "moc_animation_clock.cpp"
