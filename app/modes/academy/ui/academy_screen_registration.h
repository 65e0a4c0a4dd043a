#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::solo
{
struct SoloModeEngines;
}

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::academy
{

// Puts the desktop hub, tour and training module pages into the solo home's pages and the lane
// Academy into the lane's mode views, with one set of Academy services for the run, which open the
// modes' pages out of the same player pages; each page takes the locator's services when it opens.
void registerAcademyScreens(
    shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews, players::PlayerPages& pages);

// Puts the Academy's lightbulb gauge on the solo screen's title bar.
void installAdvancedFeaturesGauge(solo::SoloModeEngines& engines);

} // namespace tarvex::academy
