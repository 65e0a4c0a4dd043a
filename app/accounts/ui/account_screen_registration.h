#pragma once

namespace tarvex::accounts
{

// Puts the account chip, the sign-in and account pages and the Management screen into the shell's
// screen builders.
void registerAccountScreens();

} // namespace tarvex::accounts
