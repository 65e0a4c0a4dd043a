#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range::finals_ui
{
struct FinalsScreens;
} // namespace tarvex::range::finals_ui

namespace tarvex::range
{

// Fills the finals list's two PDF slots of screens, the result sheet and the detailed report: each
// is written into the competition's results folder and handed to the share sheet.
void registerFinalsDocuments(shell::ServiceLocator& locator, range::finals_ui::FinalsScreens& screens);

} // namespace tarvex::range
