#pragma once

namespace tarvex::reports
{

// Fills the finals list's result PDF slot: the sheet is written into the competition's results
// folder and handed to the share sheet.
void registerFinalsDocuments();

} // namespace tarvex::reports
