#pragma once

namespace tarvex::competition
{

// Puts the competitions list in as the role chooser's competitions screen.
void registerCompetitionScreens();

} // namespace tarvex::competition
