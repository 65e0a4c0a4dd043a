/*
 * Moves a number towards its target along an easing curve, driven by an animation clock, and
 * signals each change.
 */
#include "shell/ui/animated_value.h"

#include "shell/ui/animation_clock.h"

namespace tarvex::shell
{

AnimatedValue::AnimatedValue(
    FrameTicker* ticker, qint64 durationMs, Cubic curve, double initial, QObject* parent)
    : QObject(parent)
    , m_clock(new AnimationClock(ticker, durationMs, this))
    , m_curve(curve)
    , m_from(initial)
    , m_to(initial)
    , m_value(initial)
{
    connect(m_clock, &AnimationClock::valueChanged, this, &AnimatedValue::follow);
}

// Compares with the target and not the current value, so repeating a target does not restart the
// run. Retargeting at 4 on the way from 0 to 10 starts from 4, without a jump.
void AnimatedValue::setTarget(double target)
{
    if (target == m_to) {
        return;
    }
    m_from = m_value;
    m_to = target;
    m_clock->reset();
    m_clock->forward(0.0);
}

void AnimatedValue::jumpTo(double value)
{
    m_clock->stop();
    // Equal ends keep any later progress at this value.
    m_from = m_to = value;
    if (value != m_value) {
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }
}

void AnimatedValue::follow(double progress)
{
    const double value = m_from + (m_to - m_from) * m_curve.transform(progress);
    if (value == m_value) {
        return;
    }
    m_value = value;
    Q_EMIT valueChanged(m_value);
}

} // namespace tarvex::shell

#include "moc_animated_value.cpp"
