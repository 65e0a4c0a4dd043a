#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::accounts
{

struct ClubScreenSlots;

// Puts the account chip, the sign-in and account pages and the Management screen into the shell's
// screen builders; they show the club screens of clubScreens, which outlives them.
void registerAccountScreens(
    shell::RoleScreens& screens, shell::ServiceLocator& locator, const ClubScreenSlots& clubScreens);

} // namespace tarvex::accounts
