#include "biometrics/biometrics_registry.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/data/analysis_seam_sources.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/player_file_section.h"
#include "biometrics/recording/training_biometrics_recorder.h"
#include "platform/kept_with.h"
#include "platform/preference_store.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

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
    // The solo screen's recording of the band, one for the application over the shared database.
    locator.registerLazySingleton<TrainingBiometricsRecorder>([&locator] {
        auto band = locator.lookup<VelorinBandService>();
        auto helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
        auto recorder = std::make_shared<TrainingBiometricsRecorder>(
            QPointer<storage::DatabaseHelper>(helper.get()), *band);
        return keptWith(recorder, band, helper);
    });
    // The analysis screens' focus rows, with caches of their own for each analysis service.
    locator.registerFactory<analysis::HeadbandFocusRows>([&locator] {
        auto helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
        auto rows = std::make_shared<AnalysisFocusRows>(QPointer<storage::DatabaseHelper>(helper.get()));
        return keptWith(rows, helper);
    });
    // The analysis screens' headband sources, over the recording readers.
    locator.registerLazySingleton<analysis::BiometricSources>([&locator] {
        auto helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
        auto sources = std::make_shared<HeadbandAnalysisSources>(QPointer<storage::DatabaseHelper>(helper.get()));
        return keptWith(sources, helper);
    });
    // Player files carry each session's headband recording and the shots' focus and blink.
    locator.registerLazySingleton<players::PlayerFileBiometrics>([&locator] {
        auto helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
        auto biometrics = std::make_shared<HeadbandPlayerFileBiometrics>(QPointer<storage::DatabaseHelper>(helper.get()));
        return keptWith(biometrics, helper);
    });
}

} // namespace tarvex::biometrics
