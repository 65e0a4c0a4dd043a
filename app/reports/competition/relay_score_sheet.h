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

// The signed scoresheets of one relay: two fixed A4 pages per assignment, in the competition's
// results folder.
class RelayScoreSheet
{
public:
    explicit RelayScoreSheet(competition::CompetitionRepository& repository);

    // Writes "Relay_<n>_Scoresheets.pdf" and answers its path; an assignment whose pages fail gets
    // an error page, a failure of the folder or the file reaches the caller.
    QCoro::Task<QString> generateRelayScoresheets(
        competition::Competition competition, competition::Relay relay, competition::RelayGroup group);

private:
    competition::CompetitionRepository* m_repository;
};

} // namespace tarvex::competition_reports
