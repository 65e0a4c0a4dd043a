#pragma once

#include "modes/range_simulation/academy_finals_session_service.h"

namespace tarvex::finals
{
struct FinalsOutputHooks;
}
namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::simulation
{

// The engine's outputs over the range's finals sends: the board to the finals TVs, the lane messages
// to the real lanes' displays and their relay copies to the lanes' targets.
AcademyFinalsSessionService::Outputs rangeFinalsOutputs(
    const finals::FinalsOutputHooks& hooks, const QList<int>& realLanes);
// None without a controller on this machine: nothing is pushed then.
AcademyFinalsSessionService::Outputs rangeFinalsOutputs(shell::ServiceLocator& locator, const QList<int>& realLanes);

} // namespace tarvex::simulation
