#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>

#include <functional>

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::range
{

class ControllerService;
class ControllerDisplayLink;

// The finals session on the range: a lazy FinalsSessionService whose hooks reach the lanes, the
// targets, the lane displays and the operations log, and the controller's finals taps.
void registerFinalsSession(shell::ServiceLocator& locator);
// The TV, lane display and relay sends any final on the range uses (finals::FinalsOutputHooks).
void registerFinalsOutputs(shell::ServiceLocator& locator);
// The controller's finals taps (the lane shot callback, the zero-review reshoot, the shoot-off rows of a
// lane snapshot), set when the controller is built; a display joining a lane makes its place go out again.
void wireControllerFinals(
    shell::ServiceLocator& locator, ControllerService* controller, ControllerDisplayLink* link = nullptr);
// The finals' part of the competition's "sync" action.
std::function<QCoro::Task<int>(competition::Competition)> finalsBackfillOf(shell::ServiceLocator& locator);

} // namespace tarvex::range
