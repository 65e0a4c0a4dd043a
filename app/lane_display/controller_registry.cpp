/*
 * Keeps one entry for each controller address and drops those not heard for too long. The caller
 * passes the time in, so record() and prune() must be given the same clock.
 */
#include "lane_display/controller_registry.h"

#include <algorithm>

namespace tarvex::lane_display
{

bool ControllerRegistry::record(const LdDiscoveredController& controller, qint64 nowMs)
{
    for (Entry& entry : m_entries) {
        if (entry.controller.ip == controller.ip) {
            // Compared before the entry is overwritten. New details of the same session are
            // stored, though the call returns false.
            const bool changed = entry.controller.sessionId != controller.sessionId;
            entry.controller = controller;
            entry.heardAt = nowMs;
            return changed;
        }
    }
    m_entries.append({ controller, nowMs });
    return true;
}

bool ControllerRegistry::prune(qint64 nowMs)
{
    const auto before = m_entries.size();
    // At a limit of 8000 ms an entry 8000 ms old stays and one of 8001 ms goes.
    m_entries.removeIf([&](const Entry& entry) { return nowMs - entry.heardAt > m_staleMs; });
    return m_entries.size() != before;
}

QList<LdDiscoveredController> ControllerRegistry::controllers() const
{
    QList<LdDiscoveredController> all;
    all.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        all.append(entry.controller);
    }
    return all;
}

} // namespace tarvex::lane_display
