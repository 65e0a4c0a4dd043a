#pragma once

#include <QPointer>

#include <QCoroTask>

namespace tarvex::match_report
{
class MatchReportScreen;
}

namespace tarvex::reports
{

// Fills the Match Report's "Match Video" action with the film screen.
void registerMatchVideo();

// Assembles the report's session into film data and opens the film screen, or says why not.
QCoro::Task<void> openMatchVideo(QPointer<match_report::MatchReportScreen> report);

} // namespace tarvex::reports
