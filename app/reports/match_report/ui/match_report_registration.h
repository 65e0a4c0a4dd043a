#pragma once

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::match_report
{

// Puts the Match Report and the certificate page into the pages: every opener of a stored session
// handed them then shows the report, and a completed match its certificate. The pages must not
// outlive the locator.
void registerMatchReportScreens(shell::ServiceLocator& locator, players::ui::MatchReportPages& pages);

} // namespace tarvex::match_report
