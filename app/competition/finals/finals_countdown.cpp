/*
 * Keeps the seconds of a window and tells the lanes about them. The ticker only calls onTick; the
 * count moves when the owner calls step() and goes out when it calls broadcast(). Setting a time
 * stops the ticks, so run() has to follow set().
 */
#include "competition/finals/finals_countdown.h"

#include "display_protocol/lane_finals_messages.h"

#include <utility>

namespace tarvex::finals
{

FinalsCountdown::FinalsCountdown(
    FinalsClock& clock, std::function<void()> onTick, FinalsCountdownOutputs outputs)
    : m_ticker(clock.makeTicker(std::move(onTick)))
    , m_outputs(std::move(outputs))
{
}

FinalsCountdown::~FinalsCountdown()
{
    m_ticker->stop();
}

void FinalsCountdown::set(int seconds)
{
    m_ticker->stop();
    m_remaining = seconds;
}

void FinalsCountdown::run()
{
    m_ticker->start();
}

void FinalsCountdown::stop()
{
    m_ticker->stop();
    m_remaining = 0;
}

void FinalsCountdown::halt()
{
    m_ticker->stop();
}

FinalsCountdown::Tick FinalsCountdown::step()
{
    // A tick that arrives after the count has ended gives idle, so one count reports expired once.
    if (m_remaining <= 0) {
        m_ticker->stop();
        return Tick::idle;
    }
    --m_remaining;
    if (m_remaining == 0) {
        m_ticker->stop();
        return Tick::expired;
    }
    return Tick::running;
}

void FinalsCountdown::clear()
{
    m_ticker->stop();
    m_remaining = 0;
    m_label.clear();
    m_saved.reset();
}

void FinalsCountdown::broadcast(const FinalsEngineState& state) const
{
    const bool open = !state.armedLanes.isEmpty() && !state.isPaused;
    // A count at 0 goes out as 0 while the window is open and as -1 once it is shut. As -1 is
    // below 10, it passes the relay test too: a 250 s window is relayed at 250, 245 and so on to
    // 10, then 9 down to 0 and -1.
    const int value = m_remaining < 1 && !open ? -1 : m_remaining;
    // The target link is slow: every 5 s, then every second of the last 10.
    const bool relay = value <= 10 || value % 5 == 0;
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.eliminated) {
            continue;
        }
        if (m_outputs.toLaneDisplays) {
            m_outputs.toLaneDisplays(
                entry.lane, display_protocol::laneFinalsTimerToJson({ entry.lane, value, m_label }));
        }
        if (relay && m_outputs.relayToLane) {
            m_outputs.relayToLane(entry.lane, QStringLiteral("FINALS_TIMER"),
                Json { { "remaining", value }, { "label", m_label } });
        }
    }
}

} // namespace tarvex::finals
