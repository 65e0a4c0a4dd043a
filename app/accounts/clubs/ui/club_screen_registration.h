#pragma once

namespace tarvex::clubs
{

// Puts the club screens in: the account screen's club block and the Management screen's doors.
void registerClubScreens();

} // namespace tarvex::clubs
