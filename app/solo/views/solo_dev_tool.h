#pragma once

#include "solo/views/solo_maintenance_services.h"
#include "target/console/shot_simulator.h"
#include "target/console/ui/virtual_shot_injector.h"

#include <QPointer>

#include <QCoroTask>

#include <chrono>

class QWidget;

namespace tarvex::solo
{

class HomeScreenController;

// The developer simulator on the solo screen: the "Dev Tool" password, then the injector sheet,
// whose run hands locally built shots to the screen's shot intake. Nothing goes to the target.
void openDevToolPassword(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools);
void openVirtualShotInjector(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools);
// The pace the tools are handed, else the system's random generator and a timer.
target::console::SimulatorPace simulatorPace(const SoloMaintenanceServices& tools);
// Ends when the run has fired its shots or was stopped (LED tap, match end, screen gone).
QCoro::Task<> fireSimulatedShots(QPointer<HomeScreenController> controller, target::console::SimulatorRun run,
    target::console::SimulatorPace pace);
// The phase clock goes on as if the shooter took that long; a clock that would run out restarts at 5:00.
void consumeSimulatedShotTime(HomeScreenController& controller, std::chrono::seconds taken);

} // namespace tarvex::solo
