#pragma once

#include "shell/app_settings.h"

#include <QCoroTask>
#include <QPointer>

namespace tarvex::shell
{

class LaunchScreen;

// Puts the first screen of the start in place of the launch screen: the door
// choice on a first launch and for the controller and training roles, the
// role's own screen for the lane and TV displays. Stops when the launch
// screen is no longer shown.
QCoro::Task<void> launchRouter(AppSettings settings, QPointer<LaunchScreen> launch);

} // namespace tarvex::shell
