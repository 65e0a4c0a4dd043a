#include "solo/screen/solo_service_hooks.h"

#include "biometrics/band/velorin_band_service.h"

namespace tarvex::solo
{

bool SoloServiceHooks::headbandConnected() const
{
    return m_headband != nullptr && m_headband->isBandConnected();
}

QCoro::Task<> SoloServiceHooks::reattachShotReadings(training::Session& session)
{
    (void)session;
    co_return;
}

} // namespace tarvex::solo
