#pragma once

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::shell
{

// A machine whose controller set-up is stored starts straight into the controller; but one whose
// controller was left behind its PIN (the PIN screen shown, or the officer gone back to the door
// choice) must not open without it after a restart, however the process ended. The mark is written
// at once, so a kill right after it still finds it.
void setControllerLocked(PreferenceStore& preferences, bool locked);
bool isControllerLocked(const PreferenceStore& preferences);

} // namespace tarvex::shell
