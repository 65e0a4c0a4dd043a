/*
 * Gives mode tests a virtual clock that moves only when advance() is called, so long countdowns
 * pass at once. The returned handle owns its timer, while the clock keeps a weak reference for
 * advance() to search, so destroying the handle cancels the timer. Callbacks run inside advance(),
 * on the test's own thread.
 */
#pragma once

#include "modes/mode_timers.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tarvex::modes::test
{

// A clock the test moves: advance() fires every timer that falls due on the way, in time order.
class ManualModeTimers : public ModeTimerSource
{
public:
    // The interval must be above zero: advance() would otherwise find the timer due again at the
    // same moment and not return.
    std::unique_ptr<ModeTimer> every(std::chrono::milliseconds interval, std::function<void()> fire) override
    {
        return add(interval, true, std::move(fire));
    }
    std::unique_ptr<ModeTimer> after(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        return add(delay, false, std::move(fire));
    }

    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds until = m_now + by;
        for (;;) {
            std::erase_if(m_entries, [](const std::weak_ptr<Entry>& e) { return e.expired(); });
            std::shared_ptr<Entry> next;
            for (const std::weak_ptr<Entry>& weak : m_entries) {
                const std::shared_ptr<Entry> entry = weak.lock();
                // The strict comparison gives equal due times to the timer added first.
                if (entry && entry->due <= until && (!next || entry->due < next->due)) {
                    next = entry;
                }
            }
            if (!next) {
                break;
            }
            // Time stands at the due moment during the callback, so a timer started there counts
            // from it and can still fire within this advance.
            m_now = next->due;
            if (next->repeating) {
                // A 1 s timer advanced by 3 s fires at 1, 2 and 3 s.
                next->due += next->interval;
            } else {
                // Parks a spent one-shot out of reach; pending() skips it by this same value.
                next->due = std::chrono::milliseconds::max();
            }
            // The callback may cancel this very timer: it runs on its own copy.
            const std::function<void()> fire = next->fire;
            // Without this reference the entry dies as soon as the callback destroys its handle.
            next.reset();
            fire();
        }
        m_now = until;
    }
    void advanceSeconds(int seconds) { advance(std::chrono::seconds(seconds)); }
    std::chrono::milliseconds now() const { return m_now; }
    int pending() const
    {
        return static_cast<int>(
            std::count_if(m_entries.begin(), m_entries.end(), [](const std::weak_ptr<Entry>& e) {
                const auto entry = e.lock();
                return entry && entry->due != std::chrono::milliseconds::max();
            }));
    }

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval;
        bool repeating;
        std::function<void()> fire;
    };
    class Handle : public ModeTimer
    {
    public:
        explicit Handle(std::shared_ptr<Entry> entry)
            : m_entry(std::move(entry))
        {
        }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    std::unique_ptr<ModeTimer> add(
        std::chrono::milliseconds interval, bool repeating, std::function<void()> fire)
    {
        auto entry
            = std::make_shared<Entry>(Entry { m_now + interval, interval, repeating, std::move(fire) });
        m_entries.push_back(entry);
        return std::make_unique<Handle>(std::move(entry));
    }

    std::chrono::milliseconds m_now { 0 };
    std::vector<std::weak_ptr<Entry>> m_entries;
};

} // namespace tarvex::modes::test
