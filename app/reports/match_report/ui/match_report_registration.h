#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::match_report
{

// Fills the shell's report and certificate slots: every opener of a stored session then shows the Match
// Report, and a completed match its certificate.
void registerMatchReportScreens(shell::ServiceLocator& locator);

} // namespace tarvex::match_report
