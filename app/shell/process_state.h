#pragma once

namespace tarvex::shell
{

// The few values that live for the whole process. Everything else is handed
// to its users through constructors.

// Set while the range controller role chosen in this process has not ended.
bool controllerActive();
void setControllerActive(bool active);

// Copies of the finals settings, valid once the settings have loaded; until
// then the settings' own defaults.
bool finalsLdStandingsEnabled();
void setFinalsLdStandingsEnabled(bool enabled);
int finalsChampionHoldSeconds();
void setFinalsChampionHoldSeconds(int seconds);

} // namespace tarvex::shell
