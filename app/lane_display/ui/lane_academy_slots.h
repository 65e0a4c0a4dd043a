#pragma once

#include "lane_display/academy_session_context.h"
#include "lane_display/ui/lane_display_environment.h"

#include <QCoroTask>

#include <functional>

class QWidget;

namespace tarvex::shell
{
class Navigator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

class DisplayStateService;

// The lane display's Academy screen; the Academy puts its builder into the lane's mode views when
// the application starts, the lane display never links it. Without one the waiting screen's TX
// ACADEMY opens "TX Academy is not available yet.".
using SoloAcademyBuilder
    = std::function<QWidget*(DisplayStateService& service, LaneDisplayEnvironmentPtr environment)>;

// Opens a lane Academy mode's page on the navigator and completes when it closed: true when it
// closed with a result (the mode was played). The lane modes put theirs into the mode views.
using AcademyModeLauncher = std::function<QCoro::Task<bool>(
    shell::Navigator& navigator, const AcademySessionContext& context, const QString& modeKey)>;

} // namespace tarvex::lane_display
