#pragma once

#include "lane_display/lane_practice.h"
#include "lane_display/ui/lane_display_environment.h"

#include <functional>

class QWidget;

namespace tarvex::lane_display
{

class DisplayStateService;

// The tablet's practice pieces, as the waiting screen and the main screen open them.
// The practice setup below the waiting card of a tablet running alone.
QWidget* buildStandalonePanel(
    DisplayStateService& service, const LaneDisplayEnvironmentPtr& environment, QWidget* parent);
// Pushes the list of practice snapshots on top of context's screen.
void openPracticeSnapshots(QWidget* context, const LaneDisplayEnvironmentPtr& environment);
// Pushes the profile picker; picked runs only when a profile was picked.
void openPracticeProfilePicker(QWidget* context, const LaneDisplayEnvironmentPtr& environment,
    std::function<void(const PracticeShooter&)> picked);

} // namespace tarvex::lane_display
