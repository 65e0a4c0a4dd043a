/*
 * Supplies the finals with wall time and with a ticker that wraps a QTimer, which needs a running
 * event loop to tick.
 */
#include "competition/finals/finals_clock.h"

#include <QDateTime>

namespace tarvex::finals
{

namespace
{

class QTimerTicker : public FinalsTicker
{
public:
    explicit QTimerTicker(std::function<void()> tick)
    {
        m_timer.setInterval(1000);
        // With the timer as context, the callback runs in the timer's thread and the connection
        // ends with the timer.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
    }
    ~QTimerTicker() override { m_timer.stop(); }

    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

qint64 SystemFinalsClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::unique_ptr<FinalsTicker> SystemFinalsClock::makeTicker(std::function<void()> tick)
{
    return std::make_unique<QTimerTicker>(std::move(tick));
}

} // namespace tarvex::finals
