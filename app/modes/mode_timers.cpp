/*
 * Backs the modes' timer interface with QTimer: each handle owns one running timer, started in its
 * constructor and stopped when the handle is dropped.
 */
#include "modes/mode_timers.h"

#include <QTimer>

namespace tarvex::modes
{

namespace
{

class LoopTimer : public ModeTimer
{
public:
    LoopTimer(std::chrono::milliseconds interval, bool repeating, std::function<void()> fire)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(!repeating);
        m_timer->setInterval(interval);
        // The timer is its own context object, so the callback is released together with it. The
        // callback must not rely on anything that can go before the handle does.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(fire));
        m_timer->start();
    }
    // A timer is often cancelled from its own callback: the QTimer goes once that has returned.
    ~LoopTimer() override
    {
        m_timer->stop();
        m_timer->deleteLater();
    }
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

private:
    QTimer* m_timer;
};

} // namespace

std::unique_ptr<ModeTimer> LoopTimerSource::every(
    std::chrono::milliseconds interval, std::function<void()> fire)
{
    return std::make_unique<LoopTimer>(interval, true, std::move(fire));
}

std::unique_ptr<ModeTimer> LoopTimerSource::after(std::chrono::milliseconds delay, std::function<void()> fire)
{
    return std::make_unique<LoopTimer>(delay, false, std::move(fire));
}

ModeTimerSource& loopTimerSource()
{
    // Built on the first call and shared from then on; it holds no state of its own.
    static LoopTimerSource source;
    return source;
}

} // namespace tarvex::modes
