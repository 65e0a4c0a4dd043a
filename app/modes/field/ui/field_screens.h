#pragma once

namespace tarvex::field
{

// The field modes' pages into the application: the mode session history behind the lobbies' "Track
// Record" (Vidovu Rizod's included) and the result pages a stored session reopens.
void installFieldScreens();
void uninstallFieldScreens();

} // namespace tarvex::field
