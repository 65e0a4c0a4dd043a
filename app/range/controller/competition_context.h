#pragma once

#include "range/controller/competition_records.h"

#include <QHash>
#include <QList>

#include <optional>

namespace tarvex::range
{

// The controller's competition fields: the loaded relay and its lanes' events.
struct CompetitionContext {
    bool active = false;
    std::optional<CompetitionInfo> competition;
    std::optional<RelayInfo> relay;
    QList<Assignment> assignments;
    QHash<int, training::EventType> laneEvents;
    std::optional<training::EventType> relayEvent;

    const Assignment* assignmentForLane(int lane) const
    {
        for (const Assignment& assignment : assignments) {
            if (assignment.laneNumber == lane) {
                return &assignment;
            }
        }
        return nullptr;
    }
};

} // namespace tarvex::range
