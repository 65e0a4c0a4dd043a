#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::clubs
{

// Puts the club screens in: the account screen's club block and the Management screen's doors.
void registerClubScreens(shell::ServiceLocator& locator);

} // namespace tarvex::clubs
