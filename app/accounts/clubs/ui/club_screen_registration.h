#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::accounts
{
struct ClubScreenSlots;
} // namespace tarvex::accounts

namespace tarvex::players
{
struct PlayerPages;
} // namespace tarvex::players

namespace tarvex::clubs
{

// Puts the club screens in: the account screen's club block and the Management screen's doors
// into screenSlots, the profile's club card and the players hub's club tabs into pages. The player
// views the club screens open build out of the same pages, which outlive every such screen.
void registerClubScreens(
    shell::ServiceLocator& locator, accounts::ClubScreenSlots& screenSlots, players::PlayerPages& pages);

} // namespace tarvex::clubs
