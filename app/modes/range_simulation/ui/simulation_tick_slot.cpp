#include "modes/range_simulation/ui/simulation_tick_slot.h"

#include "platform/debug_log.h"

namespace tarvex::simulation
{

namespace
{

// TARVEX_SIM_SPEED: how many times faster the runs of this process go (a test of the real
// executable cannot reach its tick source); 1 when unset or not a whole number of at least 1.
int simulationSpeedFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("TARVEX_SIM_SPEED")) {
        return 1;
    }
    bool ok = false;
    const int speed = qEnvironmentVariable("TARVEX_SIM_SPEED").trimmed().toInt(&ok);
    if (!ok || speed < 1) {
        debugPrint(QStringLiteral(
            "[Simulation] TARVEX_SIM_SPEED is not a whole number of at least 1; runs keep their pace"));
        return 1;
    }
    debugPrint(QStringLiteral("[Simulation] runs go %1 times faster (TARVEX_SIM_SPEED)").arg(speed));
    return speed;
}

} // namespace

std::shared_ptr<SimTickSource>& simulationTickSlot()
{
    static std::shared_ptr<SimTickSource> slot
        = std::make_shared<QtSimTickSource>(simulationSpeedFromEnvironment());
    return slot;
}

} // namespace tarvex::simulation
