/*
 * Moves simulated time forward in frame-sized steps. Each step first sets the clock, then runs the
 * queued calls that have fallen due, and last emits a tick if frames are requested, so a tick sees
 * the effects of those calls.
 */
#include "shell/ui/manual_ticker.h"

#include <algorithm>

namespace tarvex::shell
{

// A frame of at least 1 ms is needed: with 0 the loop in advanceTo() would never reach its target.
ManualTicker::ManualTicker(QObject* parent, qint64 frameMs)
    : FrameTicker(parent)
    , m_frameMs(std::max<qint64>(1, frameMs))
{
}

void ManualTicker::callAfter(qint64 delayMs, QObject* context, std::function<void()> action)
{
    // A zero or negative delay is due at the current time but still waits for the next step of the
    // clock; nothing runs from here.
    m_calls.append(Call { m_now + std::max<qint64>(0, delayMs), m_nextOrder++, context, std::move(action) });
}

void ManualTicker::advance(qint64 ms)
{
    advanceTo(m_now + ms);
}

void ManualTicker::advanceTo(qint64 timeMs)
{
    while (m_now < timeMs) {
        // The last step is cut short to land on the target: from 0 to 40 with 16 ms frames the
        // clock reads 16, 32, 40. A call due at 20 therefore runs when it reads 32.
        m_now = std::min(timeMs, m_now + m_frameMs);
        runDueCalls();
        if (frameRequests() > 0) {
            Q_EMIT tick(m_now);
        }
    }
}

int ManualTicker::pendingCalls() const
{
    return int(m_calls.size());
}

void ManualTicker::runDueCalls()
{
    for (;;) {
        // Calls due at the same time run in the order they were queued.
        auto due = std::min_element(m_calls.begin(), m_calls.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        if (due == m_calls.end() || due->due > m_now) {
            return;
        }
        // Taken out of the list before it runs, because the action may queue further calls and so
        // invalidate the iterator. The search then starts again, so a new call without delay runs
        // in this same pass.
        Call call = std::move(*due);
        m_calls.erase(due);
        // A call whose context has been deleted, or was null from the start, is dropped without
        // running.
        if (call.context) {
            call.action();
        }
    }
}

} // namespace tarvex::shell

#include "moc_manual_ticker.cpp"
