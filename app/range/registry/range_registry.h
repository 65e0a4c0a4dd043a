#pragma once

#include "range/display_link/ws_server.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range
{

class ControllerService;
class ControllerDisplayLink;

// Registers the range controller's services after the shell's: the lane
// registry, the operations log, the seams that later subsystems fill (each
// with a default that does nothing) and the controller service itself, built
// lazily. Needs the database, training, settings, health and scan services.
void registerRangeServices(shell::ServiceLocator& locator);

// Builds (on first use) and starts the controller service; the controller role calls it.
std::shared_ptr<ControllerService> startControllerService(shell::ServiceLocator& locator);
// The controller service when it was started in this process.
std::shared_ptr<ControllerService> runningControllerService();

// The address and ports the controller's display link server is built with (the
// protocol's by default); set before the controller starts. A process value, not a hook: the
// start reads the port from its environment and a test points it at a free port, and the
// registry builds the controller (and its server) lazily on the controller role's first use.
void setDisplayLinkSettings(WsServerSettings settings);
// The display link of the running controller service, when there is one.
ControllerDisplayLink* runningDisplayLink();

// Leaves the range session (Home, Exit Competition): the running controller is reset, its display link
// server stopped, the controller disposed and dropped from the locator, so the next range session builds
// it afresh. Each step's failure is logged and the next one runs.
QCoro::Task<void> leaveCompetitionMode(shell::ServiceLocator& locator);

// The application's exit step in the controller role: releases every target.
QCoro::Task<void> releaseTargetsForExit();

} // namespace tarvex::range
