#pragma once

#include <QCoroTask>

#include <functional>

namespace tarvex::shell
{

// Tears the range controller's services down; supplied by the module that
// owns them. Without one there is nothing of the controller to tear down.
using ControllerTeardown = std::function<QCoro::Task<void>()>;

// Ends the controller session this process started: runs the teardown (a
// failure is logged and ignored) and clears controllerActive. Does nothing
// while controllerActive is false. Never throws.
QCoro::Task<void> endControllerSession(ControllerTeardown teardown);

} // namespace tarvex::shell
