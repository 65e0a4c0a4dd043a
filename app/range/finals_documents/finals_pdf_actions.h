#pragma once

namespace tarvex::reports
{

// Fills the finals list's two PDF slots, the result sheet and the detailed report: each is written
// into the competition's results folder and handed to the share sheet.
void registerFinalsDocuments();

} // namespace tarvex::reports
