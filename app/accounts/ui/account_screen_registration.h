#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::accounts
{

// Puts the account chip, the sign-in and account pages and the Management screen into the shell's
// screen builders.
void registerAccountScreens(shell::ServiceLocator& locator);

} // namespace tarvex::accounts
