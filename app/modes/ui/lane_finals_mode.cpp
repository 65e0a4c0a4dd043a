/*
 * Hands the lane's views a factory that builds a new SoloFinalsMode on each call and keeps the
 * timer source by pointer, without owning it.
 */
#include "modes/ui/lane_finals_mode.h"

#include "lane_display/ui/lane_mode_views.h"
#include "modes/solo_finals_mode.h"

namespace tarvex::modes
{

void installLaneFinalsMode(lane_display::LaneModeViews& laneViews, ModeTimerSource& timers)
{
    ModeTimerSource* source = &timers;
    laneViews.setFinalsMode([source] { return std::make_unique<SoloFinalsMode>(*source); });
}

} // namespace tarvex::modes
