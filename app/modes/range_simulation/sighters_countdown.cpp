/*
 * Counts the sighters' time down on a one-second timer from the tick source. Stopping keeps the
 * elapsed time and a later start goes on from it, but once finished the countdown cannot be
 * started again.
 */
#include "modes/range_simulation/sighters_countdown.h"

namespace tarvex::simulation
{

SightersCountdown::SightersCountdown(SimTickSource& ticks, std::function<void()> finished, QObject* parent)
    : QObject(parent)
    , m_finishedAction(std::move(finished))
    , m_timer(ticks.makeTimer(1000, [this] { step(); }))
{
}

SightersCountdown::~SightersCountdown() = default;

void SightersCountdown::start()
{
    if (m_running || m_finished) {
        return;
    }
    m_running = true;
    m_timer->start();
    Q_EMIT changed();
}

void SightersCountdown::stop()
{
    m_running = false;
    m_timer->stop();
    Q_EMIT changed();
}

void SightersCountdown::step()
{
    if (!m_running) {
        return;
    }
    m_elapsedMs += 1000;
    if (m_elapsedMs >= kLengthMs) {
        // The state is final and the timer stopped before listeners and then the finished action
        // run, so both see 0 ms remaining and isFinished() true.
        m_elapsedMs = kLengthMs;
        m_running = false;
        m_finished = true;
        m_timer->stop();
        Q_EMIT changed();
        if (m_finishedAction) {
            m_finishedAction();
        }
        return;
    }
    Q_EMIT changed();
}

} // namespace tarvex::simulation

#include "moc_sighters_countdown.cpp"
