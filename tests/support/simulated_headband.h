#pragma once

#include "biometrics/band/velorin_band_service.h"
#include "platform/ble/simulated_band.h"
#include "platform/preference_store.h"
#include "tests/support/event_loop.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace tarvex::test
{

// A headband service on the simulated band, its link's waits a hundredth of
// their length (or the given share), with a preference file of its own. Header-only, so only the
// tests that use the headband link it.
struct SimulatedHeadband {
    explicit SimulatedHeadband(
        ble::SimulatedBandOptions options = {}, PreferenceStore* preferences = nullptr, double timing = 0.01)
        : ownPreferences(preferences == nullptr
                ? std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("band.ini")))
                : nullptr)
        , preferences(preferences != nullptr ? preferences : ownPreferences.get())
    {
        options.advertiseAfterMs = 5;
        auto central = std::make_unique<ble::SimulatedBandCentral>(options);
        band = central.get();
        service = std::make_unique<biometrics::VelorinBandService>(
            std::move(central), this->preferences, biometrics::VelorinBandTiming { timing });
    }

    bool scan()
    {
        QCoro::waitFor(service->startBandScan(15000));
        return waitUntil([this] { return !service->foundDevices().isEmpty(); }, 2000);
    }

    bool connect() { return scan() && QCoro::waitFor(service->connectBand(service->foundDevices().first())); }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> ownPreferences;
    PreferenceStore* preferences;
    ble::SimulatedBandCentral* band = nullptr;
    std::unique_ptr<biometrics::VelorinBandService> service;
};

} // namespace tarvex::test
