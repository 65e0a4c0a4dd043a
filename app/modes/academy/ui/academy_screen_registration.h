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

namespace tarvex::academy
{

// Puts the desktop hub and tour into the solo home's slots and the lane Academy into the lane's
// mode views, with one set of Academy services for the run; each page takes the locator's services
// when it opens.
void registerAcademyScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews);

// Puts the Academy's lightbulb gauge on the solo screen's title bar.
void installAdvancedFeaturesGauge(solo::SoloModeEngines& engines);

} // namespace tarvex::academy
