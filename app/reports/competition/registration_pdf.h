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

// The registration lists of one match: the internal one with every personal field for officials,
// the public one with the noticeboard fields.
namespace RegistrationPdf
{

// Writes "<event file stem>_Registration_Internal.pdf" or "..._Public.pdf" into the competition's
// results folder and answers its path.
QCoro::Task<QString> exportRegistrationPdf(competition::CompetitionRepository& repository,
    competition::Competition competition, competition::CompEvent event, bool internal);

// The match number, else the short label.
QString registrationTitleStem(const competition::CompEvent& event);

} // namespace RegistrationPdf

} // namespace tarvex::competition_reports
