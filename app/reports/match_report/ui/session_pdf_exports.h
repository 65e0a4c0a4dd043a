#pragma once

#include "analysis/report_coach.h"
#include "reports/session/session_documents.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::match_report
{

class MatchReportScreen;

// The report's values as the session documents read them; generation 1 with its coach context's
// analysis, records and headband focus.
reports::session::SessionReportInput sessionReportInputOf(
    MatchReportScreen& screen, const analysis::ReportCoachParts& parts);

// The multi-page Session Report: generation 1 hands it to the share sheet, generation 2 loads the
// coach and the player's records, saves it to Downloads and shows "Export complete". Never raises.
// The share sheet, the print dialog and "Open Folder" are the actions' (none: the desktop's own).
QCoro::Task<> exportSessionReportPdf(QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts,
    std::shared_ptr<shell::SystemActions> actions);
// The single page: generation 1 offers it to the print dialog and else saves it into the temporary
// folder; generation 2 saves it to Downloads. Never raises.
QCoro::Task<> exportPerformanceReportPdf(QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts,
    std::shared_ptr<shell::SystemActions> actions);
// The first generation's pie-chart analysis: the print dialog, else the temporary folder. Never raises.
QCoro::Task<> exportShotAnalysisPdf(QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts,
    std::shared_ptr<shell::SystemActions> actions);

// Puts the three document actions on the report's buttons; they go to the report's actions.
void wireSessionPdfActions(MatchReportScreen& screen, std::function<analysis::ReportCoachParts()> coachParts);

} // namespace tarvex::match_report
