/*
 * Gathers the services a solo screen needs from the locator, builds the controller and the screen
 * over them, and puts that builder and the resume hooks into the shell's routes. Most services are
 * optional: a lookup that finds nothing leaves a null pointer, which is passed on as it is. The
 * controller works on raw pointers, so a resources object holds the owning ones and becomes a
 * child of the screen. Order matters in the builder: the services are filled first, then the
 * controller is started, and only then is the screen created and made the parent of both.
 */
#include "solo/views/solo_screen_registration.h"

#include "analysis/records/rag_service.h"
#include "audio/announcement_service.h"
#include "audio/speech_recognizer.h"
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/recording/training_biometrics_recorder.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "players/academy_tour_service.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "shell/advanced_features_service.h"
#include "shell/battery_service.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/shell_routes.h"
#include "solo/screen/database_solo_flow_records.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/headband_service_hooks.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_resume.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "storage/database_helper.h"
#include "target/connection/keychain_secret_store.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/sta_setup_store.h"
#include "target/device_detection.h"
#include "target/firmware/ota_service.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "training/session_metadata_store.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <memory>

namespace tarvex::solo
{

namespace
{

// A completed save goes to the account sync through the process hooks, when account sync exists.
// One hooks object for the screen: the headband recording and the account's session push.
class AppServiceHooks : public HeadbandServiceHooks
{
public:
    // The recorder and the helper are borrowed and may be null when they are not registered; only
    // the process hooks are shared.
    AppServiceHooks(biometrics::TrainingBiometricsRecorder* recorder, storage::DatabaseHelper* helper,
        std::shared_ptr<const shell::ProcessHooks> processHooks)
        : HeadbandServiceHooks(recorder, helper)
        , m_processHooks(std::move(processHooks))
    {
    }
    // True only when the hooks object exists and its push function is set, so registered hooks
    // with an empty push count as no account sync.
    bool accountSyncRegistered() const override
    {
        return m_processHooks && static_cast<bool>(m_processHooks->accountSessionPush);
    }
    void pushCompletedSession(const QString& sessionId, const QString& playerId) override
    {
        // This test also guards the call below: without it a null hooks pointer would be followed,
        // or an empty function called. With no account sync the completed session is simply not
        // pushed.
        if (accountSyncRegistered()) {
            m_processHooks->accountSessionPush(sessionId, playerId);
        }
    }

private:
    std::shared_ptr<const shell::ProcessHooks> m_processHooks;
};

// The preferences one screen reads and writes, and the mode hooks its views answer.
class ScreenResources : public QObject
{
public:
    // The engines are handed on by address, not copied, so they have to outlive this object.
    explicit ScreenResources(const SoloModeEngines& engines)
        : hooks(&engines)
    {
    }
    // Members are destroyed in reverse order of declaration. The preferences stand first because
    // staSetup is built on a reference to them and must be gone before they are.
    std::unique_ptr<PreferenceStore> preferences;
    SoloViewHooks hooks;
    // The registered services the screen uses, kept alive with it.
    std::shared_ptr<audio::AnnouncementService> announcer;
    std::shared_ptr<audio::SpeechRecognizer> recogniser;
    std::shared_ptr<shell::BatteryService> battery;
    std::shared_ptr<target::NetworkScan> scan;
    std::shared_ptr<target::SavedDeviceRepo> savedDevices;
    std::shared_ptr<target::DeviceDetection> detection;
    std::shared_ptr<shell::AdvancedFeaturesService> advancedFeatures;
    std::shared_ptr<biometrics::TrainingBiometricsRecorder> headbandRecorder;
    std::shared_ptr<storage::DatabaseHelper> database;
    // Built on raw pointers to headbandRecorder and database, so it is declared after both and
    // destroyed before them.
    std::unique_ptr<AppServiceHooks> serviceHooks;
    std::shared_ptr<biometrics::VelorinBandService> headband;
    // The password and the station set-up both refer to this store; keep it declared above them.
    std::unique_ptr<target::KeychainSecretStore> secrets;
    std::unique_ptr<target::ManualEntryPassword> password;
    std::unique_ptr<target::StaSetupStore> staSetup;
    std::shared_ptr<target::firmware::OtaService> ota;
};

} // namespace

QWidget* buildSoloScreen(shell::ServiceLocator& locator, const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume, const SoloModeEngines& engines,
    const players::PlayerPages* pages)
{

    // Has no parent until the screen exists; the setParent() call near the end gives it its owner.
    auto* resources = new ScreenResources(engines);
    resources->preferences = std::make_unique<PreferenceStore>();
    resources->announcer = shell::lookupIfRegistered<audio::AnnouncementService>(locator);
    resources->recogniser = shell::lookupIfRegistered<audio::SpeechRecognizer>(locator);
    resources->battery = shell::lookupIfRegistered<shell::BatteryService>(locator);
    resources->scan = shell::lookupIfRegistered<target::NetworkScan>(locator);
    resources->savedDevices = shell::lookupIfRegistered<target::SavedDeviceRepo>(locator);
    resources->detection = shell::lookupIfRegistered<target::DeviceDetection>(locator);
    resources->advancedFeatures = shell::lookupIfRegistered<shell::AdvancedFeaturesService>(locator);
    resources->headband = shell::lookupIfRegistered<biometrics::VelorinBandService>(locator);
    // The secrets must exist before the next two objects, which take references to them.
    resources->secrets = std::make_unique<target::KeychainSecretStore>();
    resources->password = std::make_unique<target::ManualEntryPassword>(*resources->secrets);
    resources->staSetup
        = std::make_unique<target::StaSetupStore>(*resources->preferences, *resources->secrets);

    resources->headbandRecorder = shell::lookupIfRegistered<biometrics::TrainingBiometricsRecorder>(locator);
    resources->database = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    const std::shared_ptr<const shell::ProcessHooks> processHooks
        = shell::lookupIfRegistered<shell::ProcessHooks>(locator);
    // The process hooks are a local share here: the service hooks keep one copy, and the flow
    // records further down are given the same object.
    resources->serviceHooks = std::make_unique<AppServiceHooks>(
        resources->headbandRecorder.get(), resources->database.get(), processHooks);

    // The service pointers taken with get() below are borrowed from resources, which must
    // therefore live at least as long as the controller that receives them.
    HomeScreenServices services;
    services.serviceHooks = resources->serviceHooks.get();
    services.preferences = resources->preferences.get();
    services.modeHooks = &resources->hooks;
    services.announcer = resources->announcer.get();
    services.recogniser = resources->recogniser.get();
    services.networkScan = resources->scan.get();
    services.savedDevices = resources->savedDevices.get();
    services.headband = resources->headband.get();
    // One firmware update service for the application: it outlives the screens, so an update
    // that runs on goes on showing its progress in a sheet opened later.
    auto ota = shell::lookupIfRegistered<target::firmware::OtaService>(locator);
    // The first screen to get here creates the service, with registered timings or the default
    // ones, and registers it. The next screen finds that instance in the lookup above and skips
    // this block, so timings registered later no longer change it.
    if (!ota) {
        auto timings = shell::lookupIfRegistered<target::firmware::OtaTimings>(locator);
        ota = std::make_shared<target::firmware::OtaService>(
            timings ? *timings : target::firmware::OtaTimings {});
        locator.registerInstance<target::firmware::OtaService>(ota);
    }
    resources->ota = ota;
    services.connectionServices.firmwareUpdate = ota.get();
    services.connectionServices.detection = resources->detection.get();
    // A registered record paces the target's hardware settings (tests shorten it).
    if (auto timings = shell::lookupIfRegistered<HardwareSyncTimings>(locator)) {
        // Copied by value: a record registered after this point affects only screens built later.
        services.timings.hardwareSync = *timings;
    }
    // A registered record paces the screen's clocks and completion delays (tests shorten them).
    if (auto timings = shell::lookupIfRegistered<SoloFlowTimings>(locator)) {
        services.flowTimings = *timings;
    }
    // The controller's services get the raw pointer, while the screen's options take the shared
    // one further down.
    const auto playerList = shell::lookupIfRegistered<players::PlayerRepository>(locator);
    services.players = playerList.get();
    // Resolved at each call rather than now, through a reference to the locator, which has to
    // outlive the controller.
    services.autoBackup = [&locator] { return players::registeredAutoBackup(locator); };
    if (auto sessions = shell::lookupIfRegistered<training::SessionStore>(locator)) {
        // Without a registered session store this whole block is skipped, and both store and
        // flowRecords stay as HomeScreenServices sets them by default.
        auto metadata = std::make_shared<training::SessionMetadataStore>(*sessions);
        // A save left to finish in the background keeps both stores alive.
        services.store = std::shared_ptr<SoloStore>(new DatabaseSoloStore(*sessions, *metadata),
            [sessions, metadata](SoloStore* store) { delete store; });
        // The deleter's captured share keeps the session store alive until the records object that
        // refers to it has been deleted.
        services.flowRecords = std::shared_ptr<SoloFlowRecords>(
            new DatabaseSoloFlowRecords(*sessions, DatabaseSoloFlowRecords::processPerformanceRecords(processHooks),
                shell::lookupIfRegistered<analysis::RagService>(locator)),
            [sessions](SoloFlowRecords* records) { delete records; });
    }

    // Also starts without a parent, and receives the mode hooks before there is a screen for them
    // to answer for.
    auto* controller = new HomeScreenController(preset, resume, services);
    // Start-up runs before the first build, so the pagers open on the restored series.
    controller->initHomeScreen();
    HomeScreen::Options options;
    options.battery = resources->battery.get();
    options.password = resources->password.get();
    options.staSetup = resources->staSetup.get();
    options.advancedFeatures = resources->advancedFeatures.get();
    options.players = playerList;
    options.tour = shell::lookupIfRegistered<players::AcademyTourService>(locator);
    options.pages = pages;
    options.reports = players::ui::registeredMatchReportPages(locator);
    // Looked up at each use, as the registry holds them then.
    options.maintenance.secrets = [&locator] { return shell::lookupIfRegistered<SecretStore>(locator); };
    // The return type is spelled out because the two returns, a value and nullopt, have different
    // types and could not be deduced.
    options.maintenance.simulatorPace = [&locator]() -> std::optional<target::console::SimulatorPace> {
        if (auto registered = shell::lookupIfRegistered<target::console::SimulatorPace>(locator)) {
            return *registered;
        }
        return std::nullopt;
    };
    // Asks the locator again at each use, unlike resources->database, which stays the helper found
    // when the screen was built.
    options.maintenance.database
        = [&locator] { return shell::lookupIfRegistered<storage::DatabaseHelper>(locator); };
    options.maintenance.actions = shell::registeredSystemActions(locator);
    auto* screen = new HomeScreen(*controller, options);
    // The hooks get their screen only here, so mode hooks that run during initHomeScreen() have
    // none yet.
    resources->hooks.setScreen(screen);
    // Deleted after the screen's own teardown has disposed the controller.
    controller->setParent(screen);
    // Parented after the controller on purpose: QObject deletes its children in the order they
    // were added, so the controller goes first, while the services it points to still exist.
    resources->setParent(screen);
    return screen;
}

void registerSoloScreen(shell::ServiceLocator& locator, const SoloModeEngines& engines,
    const players::PlayerPages& pages, shell::ShellRoutes& routes)
{
    // Each call of the route builds a new screen with its own controller and resources; what
    // screens share comes from the locator. The captures are references, so nothing is copied
    // here.
    routes.soloScreen = [&locator, &engines, &pages](const training::SessionTimingPreset& preset,
                            const std::optional<training::Session>& resume) {
        return buildSoloScreen(locator, preset, resume, engines, &pages);
    };
    shell::SoloResumeHooks hooks;
    // The parameters are taken by value so that they live in the coroutine's frame and stay valid
    // across the wait, even when the caller's own objects are gone.
    hooks.latestInProgress = [&locator](QString playerId,
                                 training::MatchMode mode) -> QCoro::Task<std::optional<training::Session>> {
        // Taken before the first wait: the closure may be gone by the end.
        auto store = shell::lookupIfRegistered<training::SessionStore>(locator);
        if (!store) {
            // No session store gives the same answer as no unfinished session.
            co_return std::nullopt;
        }
        // Refers to the store held by the local above it; both stay in the coroutine frame until
        // the awaited lookup has finished.
        SoloResume resume(*store);
        co_return co_await resume.latestInProgressSession(std::move(playerId), mode);
    };
    // Follows the same rule as the hook above, looking up the store before waiting. Only the
    // session's id is used, and without a store the task ends having changed nothing.
    hooks.abandon = [&locator](training::Session session) -> QCoro::Task<> {
        auto store = shell::lookupIfRegistered<training::SessionStore>(locator);
        if (store) {
            SoloResume resume(*store);
            co_await resume.abandonSession(session.id);
        }
    };
    routes.soloResume = std::move(hooks);
}

} // namespace tarvex::solo
