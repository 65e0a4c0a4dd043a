#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tarvex::competition
{

// What the relay screens hand on after a change, none of it awaited: the live-results schedule and
// the USB backup. An unset entry does nothing.
struct SchedulePublishing {
    std::function<void()> syncUsbBackup;
    std::function<void(const QString& competitionId, const QList<Json>& dayRows)> publishDaySchedule;
    std::function<void(const QString& competitionId, const RelayGroup& group, const QList<Relay>& relays,
        const QHash<QString, QList<Assignment>>& assignmentsByRelay)>
        pushRelayGroupSchedule;
    std::function<void(const QString& competitionId, const QString& relayGroupId)> deleteRelayGroupFromWeb;
    // Shows (true) or hides the timetable on the public webapp.
    std::function<void(const QString& competitionId, bool release)> releaseSchedule;

    void usbBackup() const
    {
        if (syncUsbBackup) {
            syncUsbBackup();
        }
    }
};

} // namespace tarvex::competition
