/*
 * Keeps one shared builder function for the report page and pushes the page it makes, so this code
 * needs no knowledge of the report's own class.
 */
#include "shell/ui/match_report_slot.h"

#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::shell
{

std::function<QWidget*(const MatchReportRequest& request)>& matchReportBuilder()
{
    // Created on first use, so it can be assigned from start-up code in another module whatever
    // the order of static initialisation.
    static std::function<QWidget*(const MatchReportRequest& request)> builder;
    return builder;
}

void openMatchReport(Navigator& navigator, const MatchReportRequest& request)
{
    const auto& builder = matchReportBuilder();
    QWidget* page = builder ? builder(request) : nullptr;
    // A builder that returns null leads to the same placeholder as having no builder.
    navigator.push(page != nullptr ? page : new NotAvailablePage(QStringLiteral("Match report")));
}

} // namespace tarvex::shell
