#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range
{

// Fills the finals list's two PDF slots, the result sheet and the detailed report: each is written
// into the competition's results folder and handed to the share sheet.
void registerFinalsDocuments(shell::ServiceLocator& locator);

} // namespace tarvex::range
