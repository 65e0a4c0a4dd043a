#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::range
{

class ControllerService;

// The finals session on the range: a lazy FinalsSessionService whose hooks reach the lanes, the
// targets, the lane displays and the operations log, and the controller's finals taps.
void registerFinalsSession(shell::ServiceLocator& locator);
// The controller's finals taps (the lane shot callback, the zero-review reshoot, the shoot-off rows of a
// lane snapshot), set when the controller is built.
void wireControllerFinals(shell::ServiceLocator& locator, ControllerService* controller);

} // namespace tarvex::range
