#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::players::ui
{
struct SoloHomeScreens;
} // namespace tarvex::players::ui

namespace tarvex::historical
{

class ModeHistoryHooks;

// Makes the built-in historical packs readable, registers the two data instances for the run in the
// locator, puts the desktop lobbies into the solo home's Academy mode pages, and has the lane
// display's Academy screen (of laneViews) start the lane instance's load when it opens. Runs after
// the Academy's screens are registered. The desktop lobbies start the modes and open the track
// records that history holds then, so it must outlive them.
void registerHistoricalScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews,
    const ModeHistoryHooks& history, players::ui::SoloHomeScreens& home);

} // namespace tarvex::historical
