#include "reports/match_report/ui/match_report_registration.h"

#include "analysis/report_coach.h"
#include "reports/match_report/ui/certificate_page.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/service_locator.h"
#include "shell/ui/match_report_slot.h"

namespace tarvex::match_report
{

void registerMatchReportScreens()
{
    shell::matchReportBuilder() = [](const shell::MatchReportRequest& request) -> QWidget* {
        return new MatchReportScreen(request, analysis::reportCoachParts(shell::ServiceLocator::instance()));
    };
    shell::certificateBuilder()
        = [](const shell::CertificateRequest& request) -> QWidget* { return new CertificatePage(request); };
}

} // namespace tarvex::match_report
