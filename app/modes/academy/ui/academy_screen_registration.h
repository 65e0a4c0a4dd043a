#pragma once

namespace tarvex::academy
{

// Puts the desktop hub and tour into the solo home's slots and the lane Academy into the lane
// display's, with one set of Academy services for the run.
void registerAcademyScreens();

} // namespace tarvex::academy
