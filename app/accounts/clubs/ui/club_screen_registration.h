#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::accounts
{
struct ClubScreenSlots;
} // namespace tarvex::accounts

namespace tarvex::clubs
{

// Puts the club screens in: the account screen's club block and the Management screen's doors
// into screenSlots.
void registerClubScreens(shell::ServiceLocator& locator, accounts::ClubScreenSlots& screenSlots);

} // namespace tarvex::clubs
