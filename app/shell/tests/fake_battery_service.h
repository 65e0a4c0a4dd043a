#pragma once

#include "shell/battery_service.h"

#include <QList>

namespace tarvex::shell::test
{

// A battery whose readings the test sets: each level read takes the next
// queued reading (the last one repeats); none reads as unreadable.
class FakeBatteryService : public BatteryService
{
public:
    using BatteryService::BatteryService;

    void queueLevels(const QList<std::optional<int>>& levels) { m_levels += levels; }
    void setState(BatteryState state)
    {
        if (state == m_state) {
            return;
        }
        m_state = state;
        if (stateWatches() > 0) {
            Q_EMIT batteryStateChanged(state);
        }
    }

    std::optional<int> batteryLevel() override
    {
        ++levelReads;
        if (m_levels.isEmpty()) {
            return m_last;
        }
        m_last = m_levels.takeFirst();
        return m_last;
    }
    BatteryState batteryState() override { return m_state; }

    int levelReads = 0;

protected:
    void stateWatchWanted(bool) override { }

private:
    QList<std::optional<int>> m_levels;
    std::optional<int> m_last;
    BatteryState m_state = BatteryState::unknown;
};

} // namespace tarvex::shell::test
