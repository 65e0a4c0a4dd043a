/*
 * Counts watch holders and calls stateWatchWanted() when the first arrives and when the last
 * leaves; a surplus release is ignored.
 */
#include "shell/battery_service.h"

namespace tarvex::shell
{

void BatteryService::acquireStateWatch()
{
    if (++m_watches == 1) {
        stateWatchWanted(true);
    }
}

void BatteryService::releaseStateWatch()
{
    if (m_watches == 0) {
        return;
    }
    if (--m_watches == 0) {
        stateWatchWanted(false);
    }
}

} // namespace tarvex::shell

#include "moc_battery_service.cpp"
