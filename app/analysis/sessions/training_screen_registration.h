#pragma once

namespace tarvex::training
{

// Puts the stored-session browser by mode in as the solo home's "Load Sessions" page.
void registerTrainingScreens();

} // namespace tarvex::training
