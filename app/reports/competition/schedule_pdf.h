#pragma once

#include "competition/competition_documents.h"

#include <QString>

#include <optional>

#include <QCoroTask>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::competition_reports
{

// The day planner's three schedule documents: the day overview, the relay reporting sheets and
// the team schedules.
namespace SchedulePdf
{

// 30 minutes before the scheduled time, "HH:mm"; "-" without one.
QString reportingTime(const std::optional<QString>& scheduledTime);

// The team of a player by "club", "state" or (any other grouping) "district".
QString teamKeyOf(const competition::CompPlayer& player, const QString& grouping);

QCoro::Task<competition::CompetitionDocuments::SharedDocument> buildScheduleDocument(
    competition::CompetitionRepository& repository, competition::Competition competition,
    competition::CompetitionDocuments::ScheduleRequest request);

} // namespace SchedulePdf

} // namespace tarvex::competition_reports
