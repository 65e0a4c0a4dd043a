#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players::ui
{
struct SoloHomeScreens;
}

namespace tarvex::analysis
{

// Puts the stored-session browser by mode in as the solo home's "Load Sessions" page.
void registerTrainingScreens(shell::ServiceLocator& locator, players::ui::SoloHomeScreens& home);

} // namespace tarvex::analysis
