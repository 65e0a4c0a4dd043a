#pragma once

#include "lane_display/academy_session_context.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

class ModeTimerSource;

// The lane launcher's Zirav Ov page: the stage chooser, and on a chosen stage the lane's solo
// session with a Zirav Ov run of that stage, over the given database (none: the chooser shows no
// progress and no run starts) and on the given clock. True when a run was started.
QCoro::Task<bool> openCatchMeLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers);

} // namespace tarvex::modes
