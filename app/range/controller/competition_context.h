#pragma once

#include "competition/competition_records.h"
#include "training/event_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::range
{

using competition::Assignment;
using competition::CompPlayer;
using competition::CompShot;

// The controller's competition fields: the loaded relay and its lanes' events.
struct CompetitionContext {
    bool active = false;
    std::optional<competition::Competition> competition;
    std::optional<competition::Relay> relay;
    QList<Assignment> assignments;
    QHash<int, training::EventType> laneEvents;
    std::optional<training::EventType> relayEvent;
    // The relay's event and the events of lanes that shoot another one; their types are
    // relayEvent and laneEvents.
    std::optional<competition::CompEvent> event;
    QHash<int, competition::CompEvent> laneCompEvents;
    int relayCount = 0;
    // The relay's shooters by player id: a lane's published name before its shooter is on the lane
    // (a resume publishes the relay before it restores the lanes).
    QHash<QString, QString> playerNames;

    // The lane's shooter as published: the shooter on the lane, else the relay's player on it, else
    // "Lane <n>".
    QString publishedShooterName(int lane, const QString& laneShooter) const
    {
        if (!laneShooter.isEmpty()) {
            return laneShooter;
        }
        const Assignment* assignment = assignmentForLane(lane);
        const QString player = assignment != nullptr ? playerNames.value(assignment->playerId) : QString();
        return player.isEmpty() ? QStringLiteral("Lane %1").arg(lane) : player;
    }

    // The event a lane shoots: its own when it shoots another one than the relay, else the relay's.
    std::optional<competition::CompEvent> eventForLane(int lane) const
    {
        const auto own = laneCompEvents.constFind(lane);
        return own != laneCompEvents.constEnd() ? std::optional<competition::CompEvent>(*own) : event;
    }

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
