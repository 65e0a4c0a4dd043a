#pragma once

#include "lane_display/academy_session_context.h"

#include <QCoroTask>

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::modes
{

// The lane launcher's Zirav Ov page: the stage chooser, and on a chosen stage the lane's solo
// session with a Zirav Ov run of that stage. True when a run was started.
QCoro::Task<bool> openCatchMeLanePage(shell::Navigator& navigator, const lane_display::AcademySessionContext& context);

} // namespace tarvex::modes
