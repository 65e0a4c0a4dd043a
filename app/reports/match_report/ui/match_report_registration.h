#pragma once

namespace tarvex::match_report
{

// Fills the shell's report slot: every opener of a stored session then shows the Match Report.
void registerMatchReportScreens();

} // namespace tarvex::match_report
