#include "biometrics/biometrics_registry.h"

#include "biometrics/band/velorin_band_service.h"
#include "platform/preference_store.h"
#include "shell/service_locator.h"

namespace tarvex::biometrics
{

void registerBiometricsServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<VelorinBandService>([] {
        auto preferences = std::make_shared<PreferenceStore>();
        return std::shared_ptr<VelorinBandService>(
            new VelorinBandService(ble::makeBleCentral(), preferences.get()),
            [preferences](VelorinBandService* service) { delete service; });
    });
}

} // namespace tarvex::biometrics
