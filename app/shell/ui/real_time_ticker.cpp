/*
 * Emits tick() with the time since construction from a timer that runs only while frames are
 * wanted and the ticker is not muted; both setters end in updateTimer(), which applies that rule.
 */
#include "shell/ui/real_time_ticker.h"

namespace tarvex::shell
{

namespace
{
constexpr int kFrameIntervalMs = 16;
}

RealTimeTicker::RealTimeTicker(QObject* parent)
    : FrameTicker(parent)
{
    m_clock.start();
    m_frameTimer.setInterval(kFrameIntervalMs);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { Q_EMIT tick(elapsedMs()); });
}

qint64 RealTimeTicker::elapsedMs() const
{
    return m_clock.elapsed();
}

// A negative delay counts as zero, and Qt drops the call if context is destroyed first.
void RealTimeTicker::callAfter(qint64 delayMs, QObject* context, std::function<void()> action)
{
    // Delays are plain time, not frames: they also run while muted.
    QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(0, delayMs)), context,
        [action = std::move(action)] { action(); });
}

void RealTimeTicker::setMuted(bool muted)
{
    m_muted = muted;
    updateTimer();
}

void RealTimeTicker::framesWanted(bool wanted)
{
    m_wanted = wanted;
    updateTimer();
}

void RealTimeTicker::updateTimer()
{
    const bool run = m_wanted && !m_muted;
    // Starting an active QTimer would begin its interval again and delay the next frame.
    if (run && !m_frameTimer.isActive()) {
        m_frameTimer.start();
    } else if (!run) {
        m_frameTimer.stop();
    }
}

} // namespace tarvex::shell

#include "moc_real_time_ticker.cpp"
