/*
 * Supplies the out-of-line defaults: the headband counts as connected only when one was handed in
 * and reports its link, while target set-up forwards to the screen's own hardware sync.
 */
#include "solo/screen/solo_service_hooks.h"

#include "biometrics/band/velorin_band_service.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_hardware_sync.h"

namespace tarvex::solo
{

bool SoloServiceHooks::headbandConnected() const
{
    return m_headband != nullptr && m_headband->isBandConnected();
}

void SoloServiceHooks::syncPlayerHardwareSettings(HomeScreenController& screen)
{
    screen.hardwareSync().syncPlayerHardwareSettings();
}

void SoloServiceHooks::stopAllTrainingModes(HomeScreenController& screen)
{
    screen.hardwareSync().stopAllTrainingModes();
}

QCoro::Task<> SoloServiceHooks::reattachShotReadings(training::Session& session)
{
    (void)session;
    // The co_return makes this empty default a coroutine.
    co_return;
}

} // namespace tarvex::solo
