#pragma once

#include "lane_display/ld_discovery.h"

#include <QList>
#include <QString>

#include <utility>

namespace tarvex::lane_display
{

// The controllers discovery has heard, by address, in the order they were first heard, each with
// the time of its last reply. A repeated reply of the same session changes nothing visible.
class ControllerRegistry
{
public:
    explicit ControllerRegistry(qint64 staleMs = 8000)
        : m_staleMs(staleMs)
    {
    }

    // True when the address is new or its session changed.
    bool record(const LdDiscoveredController& controller, qint64 nowMs);
    // Drops every controller heard more than the stale limit ago; true when one went.
    bool prune(qint64 nowMs);
    void clear() { m_entries.clear(); }
    QList<LdDiscoveredController> controllers() const;
    qint64 staleMs() const { return m_staleMs; }

private:
    struct Entry {
        LdDiscoveredController controller;
        qint64 heardAt = 0;
    };
    qint64 m_staleMs;
    QList<Entry> m_entries;
};

} // namespace tarvex::lane_display
