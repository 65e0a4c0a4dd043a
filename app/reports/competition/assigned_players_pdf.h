#pragma once

#include "competition/competition_records.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::competition_reports
{

// Writes "Relay_<n>_Assigned_Players.pdf", the shooters of one relay's lanes, into the
// competition's results folder and answers its path.
QCoro::Task<QString> exportAssignedPlayersPdf(competition::CompetitionRepository& repository,
    competition::Competition competition, competition::Relay relay, competition::RelayGroup group);

} // namespace tarvex::competition_reports
