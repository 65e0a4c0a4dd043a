#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::finals
{
struct FinalsScreens;
} // namespace tarvex::finals

namespace tarvex::range
{

// Fills the finals list's two PDF slots of screens, the result sheet and the detailed report: each
// is written into the competition's results folder and handed to the share sheet.
void registerFinalsDocuments(shell::ServiceLocator& locator, finals::FinalsScreens& screens);

} // namespace tarvex::range
