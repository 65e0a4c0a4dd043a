#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::competition
{

// A player registered for an event, with the relay and lane of their place in the event's relays.
struct RegistrationRow {
    competition::CompPlayer player;
    std::optional<int> relayNumber;
    std::optional<int> laneNumber;
};

// The event's registered players ordered by relay, lane (a missing one counting 9999), then name.
QCoro::Task<QList<RegistrationRow>> getRegistrationRows(competition::CompetitionRepository& repository,
    competition::Competition competition, competition::CompEvent event);

} // namespace tarvex::competition
