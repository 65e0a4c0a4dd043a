#include "solo/views/solo_screen_registration.h"

#include "audio/announcement_service.h"
#include "platform/preference_store.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "shell/sysfs_battery_service.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/database_solo_flow_records.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

#include <memory>

namespace tarvex::solo
{

namespace
{

// The preferences one screen reads and writes, and the mode hooks its views answer.
class ScreenResources : public QObject
{
public:
    using QObject::QObject;
    std::unique_ptr<PreferenceStore> preferences;
    std::shared_ptr<target::NetworkScan> scan;
    std::shared_ptr<target::SavedDeviceRepo> savedDevices;
    SoloViewHooks hooks;
};

template <typename T> std::shared_ptr<T> lookupOrNull(shell::ServiceLocator& locator)
{
    if (!locator.isRegistered<T>()) {
        return nullptr;
    }
    try {
        return locator.lookup<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

QWidget* buildSoloScreen(
    const training::SessionTimingPreset& preset, const std::optional<training::Session>& resume)
{
    shell::ServiceLocator& locator = shell::ServiceLocator::instance();
    if (!locator.isRegistered<audio::AnnouncementService>()) {
        locator.registerLazySingleton<audio::AnnouncementService>(
            [] { return std::make_shared<audio::AnnouncementService>(); });
    }
    if (!locator.isRegistered<shell::BatteryService>()) {
        locator.registerLazySingleton<shell::BatteryService>(
            [] { return std::make_shared<shell::SysfsBatteryService>(); });
    }

    auto* resources = new ScreenResources;
    resources->preferences = std::make_unique<PreferenceStore>();

    HomeScreenServices services;
    services.preferences = resources->preferences.get();
    services.modeHooks = &resources->hooks;
    services.announcer = lookupOrNull<audio::AnnouncementService>(locator).get();
    // The registered scan and saved devices; kept alive by the screen's resources.
    resources->scan = lookupOrNull<target::NetworkScan>(locator);
    resources->savedDevices = lookupOrNull<target::SavedDeviceRepo>(locator);
    services.networkScan = resources->scan.get();
    services.savedDevices = resources->savedDevices.get();
    if (auto players = lookupOrNull<players::PlayerRepository>(locator)) {
        services.players = players.get();
    }
    if (auto sessions = lookupOrNull<training::SessionStore>(locator)) {
        auto metadata = std::make_shared<training::SessionMetadataStore>(*sessions);
        // A save left to finish in the background keeps both stores alive.
        services.store = std::shared_ptr<SoloStore>(new DatabaseSoloStore(*sessions, *metadata),
            [sessions, metadata](SoloStore* store) { delete store; });
        services.flowRecords = std::shared_ptr<SoloFlowRecords>(
            new DatabaseSoloFlowRecords(*sessions, DatabaseSoloFlowRecords::processPerformanceRecords()),
            [sessions](SoloFlowRecords* records) { delete records; });
    }

    auto* controller = new HomeScreenController(preset, resume, services);
    // Start-up runs before the first build, so the pagers open on the restored series.
    controller->initHomeScreen();
    HomeScreen::Options options;
    options.battery = lookupOrNull<shell::BatteryService>(locator).get();
    auto* screen = new HomeScreen(*controller, options);
    resources->hooks.setScreen(screen);
    // Deleted after the screen's own teardown has disposed the controller.
    controller->setParent(screen);
    resources->setParent(screen);
    return screen;
}

void registerSoloScreen()
{
    shell::setSoloScreenFactory(&buildSoloScreen);
}

} // namespace tarvex::solo
