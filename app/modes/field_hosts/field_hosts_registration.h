#pragma once

namespace tarvex::field
{

// Puts the desktop field modes into the solo shooting screen and lets the TX Finals, Zive Da and
// Championship Sim lobbies start them.
void installFieldModeHosts();
void uninstallFieldModeHosts();

} // namespace tarvex::field
