#include "composition/service_registry.h"

#include "audio/announcement_service.h"
#include "audio/audio_cue_25m.h"
#include "audio/crowd_fx.h"
#include "audio/finals_voice_backend.h"
#include "audio/pocket_sphinx_recognizer.h"
#include "competition/competition_documents.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "competition/finals/announcer.h"
#include "competition/finals/finals_repository.h"
#include "modes/mode_registration.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/kept_with.h"
#include "platform/preference_store.h"
#include "players/academy_tour_service.h"
#include "players/account_sync_mapper.h"
#include "players/player_auto_backup.h"
#include "players/player_file_biometrics.h"
#include "players/player_file_service.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/tablet_player_store.h"
#include "reports/competition/report_competition_documents.h"
#include "shell/advanced_features_service.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/player_preference_blobs.h"
#include "shell/process_hooks.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/sysfs_battery_service.h"
#include "shell/system_actions.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"
#include "target/device_detection.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "training/session_repository.h"
#include "training/session_store.h"

namespace tarvex::composition
{

// The registry fills the shell's locator with the shell's own services among the others.
using namespace tarvex::shell;
using namespace tarvex::players;

namespace
{

void registryLine(const char* text)
{
    debugPrint(QString::fromUtf8(text));
}

// Started, not awaited: the finals copies are ready shortly after start.
QCoro::Task<void> loadFinalsStandingsSwitch(std::shared_ptr<AppSettingsRepository> settings)
{
    try {
        const AppSettings loaded = co_await settings->loadAppSettings();
        setFinalsLdStandingsEnabled(loaded.finalsLdStandingsEnabled);
        debugPrint(QStringLiteral("[ServiceLocator] finalsLdStandingsEnabled=")
            + boolText(loaded.finalsLdStandingsEnabled));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ServiceLocator] finalsLdStandingsEnabled not loaded: ")
            + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> loadFinalsChampionHold(std::shared_ptr<AppSettingsRepository> settings)
{
    try {
        const AppSettings loaded = co_await settings->loadAppSettings();
        setFinalsChampionHoldSeconds(loaded.finalsChampionHoldSeconds);
        debugPrint(QStringLiteral("[ServiceLocator] finalsChampionHoldSeconds=")
            + QString::number(loaded.finalsChampionHoldSeconds));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ServiceLocator] finalsChampionHoldSeconds not loaded: ")
            + QString::fromUtf8(e.what()));
    }
}

void registerFinalsBlock(ServiceLocator& locator)
{
    if (const std::shared_ptr<AppSettingsRepository> settings
        = registeredOrNull<AppSettingsRepository>(locator)) {
        loadFinalsStandingsSwitch(settings);
        loadFinalsChampionHold(settings);
    }
}

void registerCloudServices(ServiceLocator& locator, const CloudRegistrations& cloud)
{
    try {
        if (!CloudBackend::anyAppExists()) {
            registryLine("[ServiceLocator] Firebase not initialized — auth/cloud disabled");
            return;
        }
        if (cloud) {
            cloud(locator);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ServiceLocator] auth/cloud registration skipped: ")
            + QString::fromStdString(e.what()));
    }
}

} // namespace

QCoro::Task<void> runServiceLocator(ServiceLocator& locator, CloudRegistrations cloud)
{
    registryLine("[ServiceLocator] Initializing services...");

    // The boot gate has usually made the one helper already; the registry holds it and hands it
    // out. The built-in players are seeded with these blobs when the file is created.
    const std::shared_ptr<storage::DatabaseHelper> database = applicationDatabaseHelper(locator);
    prepareDatabaseHelper(*database);
    co_await database->database();
    co_await database->logDatabaseStats();
    registryLine("[ServiceLocator] Database initialized");
    // The desktop's own actions, unless a test put its recorder in first.
    if (!locator.isRegistered<SystemActions>()) {
        locator.registerInstance<SystemActions>(makeDesktopSystemActions());
    }

    locator.registerLazySingleton<players::PlayerRepository>([&locator] {
        return std::make_shared<players::PlayerRepository>(*locator.lookup<storage::DatabaseHelper>());
    });
    registryLine("[ServiceLocator] PlayerRepository registered");
    // The Academy tour's memory that the home, the Academy hub and the tour share.
    locator.registerLazySingleton<AcademyTourService>([&locator] {
        return std::make_shared<AcademyTourService>(locator.lookup<storage::DatabaseHelper>(), true);
    });
    modes::registerModeServices(locator);
    // The lane tablet's local profiles: one store and one open file for the process.
    locator.registerLazySingleton<players::TabletPlayerStore>(
        [] { return std::make_shared<players::TabletPlayerStore>(); });

    // The write side of the training records, one per database helper.
    locator.registerLazySingleton<training::SessionStore>([&locator] {
        return std::make_shared<training::SessionStore>(*locator.lookup<storage::DatabaseHelper>());
    });
    locator.registerLazySingleton<training::SessionRepository>([&locator] {
        auto store = locator.lookup<training::SessionStore>();
        auto players = locator.lookup<players::PlayerRepository>();
        // The hooks the root put in; their members are read at each completed session.
        std::shared_ptr<const ProcessHooks> hooks = lookupIfRegistered<ProcessHooks>(locator);
        auto repository = std::make_shared<training::SessionRepository>(
            *store, *players,
            [hooks] {
                return hooks ? training::SessionCompletedHook(hooks->afterSessionCompleted)
                             : training::SessionCompletedHook();
            },
            [hooks](const QString& sessionId, const QString& playerId) {
                if (hooks && hooks->accountSessionPush) {
                    hooks->accountSessionPush(sessionId, playerId);
                }
            });
        repository->setOpenSessionLedger(std::make_shared<PreferenceStore>());
        // The repository holds its collaborators by reference; keep them alive with it.
        return keptWith(repository, store, players);
    });
    registryLine("[ServiceLocator] SessionRepository registered");

    locator.registerLazySingleton<players::AccountSyncMapper>([&locator] {
        auto players = locator.lookup<players::PlayerRepository>();
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto mapper = std::make_shared<players::AccountSyncMapper>(*players, *helper);
        return keptWith(mapper, players, helper);
    });
    registryLine("[ServiceLocator] AccountSyncMapper registered");
    locator.registerLazySingleton<players::PlayerTransferService>([&locator] {
        auto mapper = locator.lookup<players::AccountSyncMapper>();
        auto players = locator.lookup<players::PlayerRepository>();
        // The headband's part of player files, when the headband subsystem registered one.
        auto biometrics = lookupIfRegistered<players::PlayerFileBiometrics>(locator);
        auto transfer = std::make_shared<players::PlayerTransferService>(*mapper, *players, biometrics);
        return keptWith(transfer, mapper, players);
    });
    registryLine("[ServiceLocator] PlayerTransferService registered");
    // The competition tables have one reader and writer for the whole application.
    locator.registerLazySingleton<competition::CompetitionRepository>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto repository = std::make_shared<competition::CompetitionRepository>(*helper);
        return keptWith(repository, helper);
    });
    registryLine("[ServiceLocator] CompetitionRepository registered");
    // The finals tables have one reader and writer too: the finals screens, the session and the
    // competition file share it.
    locator.registerLazySingleton<finals::FinalsRepository>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto repository = std::make_shared<finals::FinalsRepository>(*helper);
        return keptWith(repository, helper);
    });
    registryLine("[ServiceLocator] FinalsRepository registered");
    // The finals announcer holds the loaded final's style; its voice and tones are the finals backend's.
    locator.registerLazySingleton<audio::FinalsVoiceBackend>(
        [] { return std::make_shared<audio::FinalsVoiceBackend>(); });
    locator.registerLazySingleton<finals::Announcer>([&locator] {
        auto backend = locator.lookup<audio::FinalsVoiceBackend>();
        auto announcer = std::make_shared<finals::Announcer>(*backend);
        return keptWith(announcer, backend);
    });
    registryLine("[ServiceLocator] Announcer registered");
    // Until the cloud module takes over: a web copy that publishes nothing.
    locator.registerLazySingleton<competition::FirebaseCompetitionSyncService>(
        [] { return std::make_shared<competition::FirebaseCompetitionSyncService>(); });
    registryLine("[ServiceLocator] FirebaseCompetitionSyncService registered");
    locator.registerLazySingleton<competition::CompetitionDocuments>([&locator] {
        return std::make_shared<competition_reports::ReportCompetitionDocuments>(
            locator.lookup<competition::CompetitionRepository>());
    });
    // Player files and their automatic backup, one of each for the application.
    locator.registerLazySingleton<players::PlayerFileService>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        auto players = locator.lookup<players::PlayerRepository>();
        auto store = locator.lookup<training::SessionStore>();
        auto biometrics = lookupIfRegistered<players::PlayerFileBiometrics>(locator);
        auto files = std::make_shared<players::PlayerFileService>(*helper, *players, *store, biometrics);
        return keptWith(files, players, store, helper);
    });
    locator.registerLazySingleton<players::PlayerAutoBackup>([&locator] {
        auto files = locator.lookup<players::PlayerFileService>();
        auto preferences = std::make_shared<PreferenceStore>();
        auto backup = std::make_shared<players::PlayerAutoBackup>(*files, *preferences);
        return keptWith(backup, files, preferences);
    });

    co_await applicationSettingsRepository(locator)->ensureAppSettingsTable();
    registryLine("[ServiceLocator] AppSettingsRepository registered");
    // The unlocked state of the hardware tools lasts as long as this registration, the run.
    locator.registerLazySingleton<AdvancedFeaturesService>([database] {
        return std::make_shared<AdvancedFeaturesService>(
            QString(), [database] { return database->database(); });
    });

    // The one scan and its saved devices; the application owns both.
    auto savedDevices = std::make_shared<target::SavedDeviceRepo>(*database);
    auto scan = std::make_shared<target::NetworkScan>(savedDevices.get());
    locator.registerInstance<target::SavedDeviceRepo>(keptWith(savedDevices, database));
    locator.registerInstance<target::NetworkScan>(keptWith(scan, savedDevices));
    registryLine("[ServiceLocator] NetworkScanService registered");
    // The connected target's identity, fed by the solo link.
    locator.registerLazySingleton<target::DeviceDetection>(
        [] { return std::make_shared<target::DeviceDetection>(); });

    locator.registerLazySingleton<target::ConnectionHealth>([&locator] {
        return std::make_shared<target::ConnectionHealth>(locator.lookup<storage::DatabaseHelper>().get());
    });
    registryLine("[ServiceLocator] ConnectionHealthService registered");

    // The process-wide voice, microphone, battery and 25 m cues: every screen shares one of each.
    locator.registerLazySingleton<audio::AnnouncementService>(
        [] { return std::make_shared<audio::AnnouncementService>(); });
    registryLine("[ServiceLocator] AnnouncementService registered");
    locator.registerLazySingleton<audio::SpeechRecognizer>(
        [] { return std::make_shared<audio::PocketSphinxRecognizer>(); });
    registryLine("[ServiceLocator] PocketSphinxRecognizer registered");
    locator.registerLazySingleton<BatteryService>([] { return std::make_shared<SysfsBatteryService>(); });
    registryLine("[ServiceLocator] BatteryService registered");
    locator.registerLazySingleton<audio::AudioCue25m>([] { return std::make_shared<audio::AudioCue25m>(); });
    registryLine("[ServiceLocator] AudioCue25m registered");
    // The single crowd sound player of the range finals; its level is read once from the preferences.
    locator.registerLazySingleton<audio::CrowdFx>([] {
        auto preferences = std::make_shared<PreferenceStore>();
        auto crowd = std::make_shared<audio::CrowdFx>(*preferences);
        crowd->restoreLevel();
        return keptWith(crowd, preferences);
    });
    registryLine("[ServiceLocator] CrowdFx registered");

    registerFinalsBlock(locator);

    registerCloudServices(locator, cloud);

    registryLine("[ServiceLocator] All services initialized");
    co_return;
}

} // namespace tarvex::composition
