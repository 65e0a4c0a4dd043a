/*
 * Registers the range's services as lazy singletons and manages the life of the one running
 * controller. Each factory looks up its collaborators when its service is first asked for. Many of
 * the classes take references or raw pointers, so the shared pointers returned also hold those
 * collaborators, through keptWith or a deleter of their own. startControllerService records the
 * controller in a weak slot which the running functions read. leaveCompetitionMode empties that
 * slot, winds the controller down and drops the singletons that hold it, in that order.
 */
#include "range/registry/range_registry.h"

#include "platform/kept_with.h"
#include "range/registry/finals_wiring.h"
#include "range/registry/interrupted_lanes.h"
#include "range/usb_resume/usb_resume_service.h"

#include "competition/competition_documents.h"
#include "competition/competition_repository.h"
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "competition/publishing/competition_cloud_sync.h"
#include "competition/publishing/firebase_push_service.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_seams.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/display_link/controller_display_link.h"
#include "range/firmware/range_ota_batch.h"
#include "range/lane_tools/practice_firebase_sync_service.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_progress_service.h"
#include "range/lane_tools/practice_session_group.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "range/ops/alert_notify.h"
#include "range/ops/ops_log.h"
#include "range/stress/stress_test_service.h"
#include "range/usb_backup/usb_backup_service.h"
#include "reports/competition/report_competition_documents.h"
#include "shell/app_settings_repository.h"
#include "shell/cloud_backend.h"
#include "shell/live_publishing_control.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"
#include "target/connection/keychain_secret_store.h"
#include "target/connection_health.h"
#include "target/network_scan.h"
#include "training/session_repository.h"

#include <QPointer>
#include <QTimer>

namespace tarvex::range
{

namespace
{

// Weak, so the slot does not keep the controller alive: once the registry and the other holders
// let go, runningControllerService gives null.
std::weak_ptr<ControllerService>& runningSlot()
{
    static std::weak_ptr<ControllerService> running;
    return running;
}

// Holds default settings until setDisplayLinkSettings replaces them; the ControllerService factory
// hands them to the display link it builds.
WsServerSettings& displayLinkSettingsSlot()
{
    static WsServerSettings settings;
    return settings;
}

// Does not own the link. The deleter of the ControllerService singleton holds it, and this pointer
// turns null by itself when the link is destroyed.
QPointer<ControllerDisplayLink>& displayLinkSlot()
{
    static QPointer<ControllerDisplayLink> link;
    return link;
}

// Gives null when T is not registered. The shared pointer is released on return, so something
// else, as a rule the locator, must keep the object alive while the raw pointer is in use.
template <typename T> T* lookupOrNull(shell::ServiceLocator& locator)
{
    return shell::registeredOrNull<T>(locator).get();
}

// The drive backup reads the competition file, the shot count, the lanes, the timer and the
// publishing target from the range's own services.
std::shared_ptr<UsbBackupService> buildUsbBackup(shell::ServiceLocator& locator)
{
    auto competitions = locator.lookup<competition::CompetitionRepository>();
    auto lanes = locator.lookup<LaneManager>();
    auto timer = locator.lookup<TimerService>();
    // The publisher is optional, unlike the three services above. Without one the backup states an
    // empty database address and publishing off.
    auto publisher = shell::registeredOrNull<competition::FirebasePushService>(locator);
    range::usb_backup::UsbBackupSources sources = competitionBackupSources(*competitions);
    sources.laneCount = [lanes] { return static_cast<int>(lanes->laneNumbers().size()); };
    // Watched rather than owned, so the lambda can test on each call whether the publisher still
    // exists and otherwise answer with the same two keys.
    QPointer<competition::FirebasePushService> publishing = publisher.get();
    sources.publishingTarget = [publishing] {
        if (!publishing) {
            return Json { { "databaseUrl", "" }, { "pushEnabled", false } };
        }
        return Json { { "databaseUrl", publishing->baseUrl().value_or(QString()) },
            { "pushEnabled", publishing->isLivePublishingEnabled() } };
    };
    sources.timerState = [timer] {
        const TimerState& state = timer->state();
        return Json { { "globalPhase", training::toStoredName(state.phase) },
            { "timerRunning", state.isRunning }, { "timerPaused", state.isPaused },
            { "remainingMs", static_cast<qint64>(state.remaining.count()) },
            { "totalMs", static_cast<qint64>(state.total.count()) } };
    };
    sources.tvDisplays = [] {
        // Asked for on each call, not captured. The controller's factory looks up this backup
        // service and its singleton holds it, so a captured controller would form a cycle and
        // neither would be freed.
        std::shared_ptr<ControllerService> controller = runningControllerService();
        return controller ? controller->savedTvConfigs() : Json::array();
    };
    sources.laneTargets = [lanes] {
        QList<std::tuple<int, QString, QString>> targets;
        for (const int lane : lanes->laneNumbers()) {
            // A lane without a state or a target address is still listed, with an empty address.
            // The third field is left empty for each lane.
            const LaneState* state = lanes->lanePointer(lane);
            targets.append({ lane, state && state->targetIp ? *state->targetIp : QString(), QString() });
        }
        return targets;
    };
    // Looked up when an export lands: the operations log is made on its first use.
    sources.stateExported = [&locator] {
        // This reaches back into the locator, which must therefore outlive the backup service.
        // Without an operations log the export goes unrecorded.
        if (OpsLog* ops = lookupOrNull<OpsLog>(locator)) {
            ops->logUsbBackupSynced();
        }
    };
    // The competition repository went into the sources by reference and the publisher is only
    // watched, so both are held together with the service returned here.
    auto usb = std::make_shared<range::usb_backup::UsbBackupService>(
        Paths::removableVolumes(), std::move(sources));
    return keptWith(usb, competitions, lanes, timer, publisher);
}

// Where the live results database's auth token is kept in the system secret store.
constexpr const char* kFirebaseTokenKey = "firebase_auth_token";

// The secret store the locator holds, else the system's.
std::shared_ptr<SecretStore> registeredSecretStore(shell::ServiceLocator& locator)
{
    if (std::shared_ptr<SecretStore> registered = shell::registeredOrNull<SecretStore>(locator)) {
        return registered;
    }
    return std::make_shared<target::KeychainSecretStore>();
}

// The store is not held here: its owner's end ends the read (with no token), so a program that
// closes while the secret service is slow still frees this frame and the store.
QCoro::Task<void> loadStoredFirebaseToken(
    SecretStore* store, QPointer<competition::FirebasePushService> service)
{
    const QString key = QString::fromLatin1(kFirebaseTokenKey);
    // store has to be valid when the read starts and is not touched after the wait. The service
    // may be gone by then, hence the check. When nothing is stored the empty value is still passed
    // on, so the service learns the outcome.
    std::optional<QString> token = co_await store->readSecret(key);
    if (service) {
        service->applyStoredToken(std::move(token));
    }
}

// The cloud publishers: the live results database's configuration (the deployment's base URL, the
// token of the secret store) and the practice group sessions published over it.
void registerPublishingServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<competition::FirebasePushService>([&locator] {
        auto service = std::make_shared<competition::FirebasePushService>();
        std::shared_ptr<SecretStore> secrets = registeredSecretStore(locator);
        const std::optional<shell::CloudOptions> options = shell::CloudBackend::options();
        // Without cloud options the service still exists, configured with no base address.
        service->configureFromDeployment(options ? std::optional(options->databaseUrl) : std::nullopt);
        // The task is not awaited: the factory can hand out the service before its token has been
        // read, and the token is applied when the read ends.
        loadStoredFirebaseToken(secrets.get(), service.get());
        // The store lives as long as the service: the service goes first, then the store, whose
        // end ends a read still under way.
        return keptWith(service, secrets);
    });
    debugPrint(QStringLiteral("[ServiceLocator] FirebasePushService registered"));
    // A second name for the same object: the factory returns the push service, so a switch made
    // through LivePublishingControl acts on the publisher the other services write through.
    locator.registerLazySingleton<shell::LivePublishingControl>(
        [&locator] { return locator.lookup<competition::FirebasePushService>(); });
    // The competition's web copy, through the same client; it replaces the shell's silent one.
    if (locator.isRegistered<competition::CompetitionRepository>()) {
        // Reached only if the competition repository is registered by now, so that registration
        // has to come before this call.
        locator.registerLazySingleton<competition::CompetitionCloudSync>([&locator] {
            auto push = locator.lookup<competition::FirebasePushService>();
            auto repository = locator.lookup<competition::CompetitionRepository>();
            auto preferences = std::make_shared<PreferenceStore>();
            const std::optional<shell::CloudOptions> options = shell::CloudBackend::options();
            auto sync = std::make_shared<competition::CompetitionCloudSync>(*push, *repository,
                preferences.get(), competition::CompetitionSyncTiming {},
                options ? std::optional(options->liveSiteHost) : std::nullopt);
            sync->setFinalsBackfill(finalsBackfillOf(locator));
            // preferences was made in this factory and handed over as a raw pointer. It has no
            // other owner, so leaving it out of this list would end it when the factory returns.
            return keptWith(sync, push, repository, preferences);
        });
        locator.registerLazySingleton<competition::FirebaseCompetitionSyncService>(
            [&locator] { return locator.lookup<competition::CompetitionCloudSync>(); });
    }
    // Looked up during registration, not in the factories: without a database here, none of the
    // practice services below is registered. The factories keep the raw pointer, so the database
    // must outlive them.
    storage::DatabaseHelper* database = lookupOrNull<storage::DatabaseHelper>(locator);
    if (database == nullptr) {
        return;
    }
    locator.registerLazySingleton<PracticeGroupService>(
        [database] { return std::make_shared<PracticeGroupService>(*database); });
    debugPrint(QStringLiteral("[ServiceLocator] PracticeGroupService registered"));
    locator.registerLazySingleton<PracticeTemplateService>(
        [database] { return std::make_shared<PracticeTemplateService>(*database); });
    debugPrint(QStringLiteral("[ServiceLocator] PracticeTemplateService registered"));
    locator.registerLazySingleton<PracticeSessionGroupService>(
        [database] { return std::make_shared<PracticeSessionGroupService>(*database); });
    debugPrint(QStringLiteral("[ServiceLocator] PracticeSessionGroupService registered"));
    // settings is passed as a shared pointer and may be null, while publisher goes in as a raw
    // pointer; that is why only publisher needs keeping.
    locator.registerLazySingleton<PracticeFirebaseSyncService>([&locator] {
        auto publisher = locator.lookup<competition::FirebasePushService>();
        auto settings = shell::registeredOrNull<shell::AppSettingsRepository>(locator);
        auto service = std::make_shared<PracticeFirebaseSyncService>(settings, publisher.get());
        return keptWith(service, publisher);
    });
    debugPrint(QStringLiteral("[ServiceLocator] PracticeFirebaseSyncService registered"));
    locator.registerLazySingleton<shell::PracticeSettingsCache>(
        [&locator] { return locator.lookup<PracticeFirebaseSyncService>(); });
    // Depends on PracticeSessionGroupService, which is registered only with a database, so it
    // belongs after the early return above.
    locator.registerLazySingleton<PracticeLiveSync>([&locator] {
        auto groups = locator.lookup<PracticeSessionGroupService>();
        auto publisher = locator.lookup<PracticeFirebaseSyncService>();
        auto lanes = locator.lookup<LaneManager>();
        auto sync = std::make_shared<PracticeLiveSync>(*groups, *publisher, *lanes);
        return keptWith(sync, groups, publisher, lanes);
    });
}

} // namespace

// Call this after the database, the competition repository and any CompetitionDocuments of the
// program's own are registered, because their presence is tested during the call and decides what
// is added. The factories capture the locator by reference and run later, so it must outlive the
// services.
void registerRangeServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<LaneManager>([] { return std::make_shared<LaneManager>(); });
    debugPrint(QStringLiteral("[ServiceLocator] LaneManager registered"));
    // With no database registered the log is given a null pointer instead of failing to be built.
    locator.registerLazySingleton<OpsLog>(
        [&locator] { return std::make_shared<OpsLog>(lookupOrNull<storage::DatabaseHelper>(locator)); });
    debugPrint(QStringLiteral("[ServiceLocator] OperationsLogService registered"));
    // The operators' alerts: credentials in the secret store (the system's, unless one is registered).
    locator.registerLazySingleton<AlertNotify>([&locator] {
        auto preferences = std::make_shared<PreferenceStore>();
        std::shared_ptr<SecretStore> secrets = registeredSecretStore(locator);
        auto alerts = std::make_shared<AlertNotify>(*preferences, *secrets, AlertDeployment::load());
        return keptWith(alerts, preferences, secrets);
    });
    locator.registerLazySingleton<TimerService>([] { return std::make_shared<TimerService>(); });
    debugPrint(QStringLiteral("[ServiceLocator] TimerService registered"));
    locator.registerLazySingleton<SessionService>([&locator] {
        auto lanes = locator.lookup<LaneManager>();
        auto timer = locator.lookup<TimerService>();
        auto opsLog = locator.lookup<OpsLog>();
        auto session = std::make_shared<SessionService>(*lanes, *timer, opsLog.get());
        return keptWith(session, lanes, timer, opsLog);
    });
    debugPrint(QStringLiteral("[ServiceLocator] SessionService registered"));
    locator.registerLazySingleton<UsbBackupService>([&locator] {
        auto usb = buildUsbBackup(locator);
        // Printed when the service is first looked up, not during registration as with the
        // messages around it.
        debugPrint(QStringLiteral("[ServiceLocator] UsbBackupService registered"));
        return usb;
    });
    // The controller's live writes go through the one push service; its failures and retries go
    // into the operations log.
    locator.registerLazySingleton<LivePublishing>([&locator] {
        auto push = locator.lookup<competition::FirebasePushService>();
        // Attached before the live writer is made, so that failures of its first writes are
        // already reported.
        range::contest::reportPublishingFailures(*push, *locator.lookup<OpsLog>());
        auto live = std::make_shared<range::contest::ControllerLivePublishing>(*push);
        return keptWith(live, push);
    });
    // The stress test is the controller's stress seam: the controller counts into its records.
    locator.registerLazySingleton<stress::StressTestService>([&locator] {
        auto opsLog = locator.lookup<OpsLog>();
        auto stressTest = std::make_shared<stress::StressTestService>(*opsLog);
        return keptWith(stressTest, opsLog);
    });
    // The cast shares ownership with the concrete service. What the controller counts through this
    // type and what is read through stress::StressTestService are therefore one set of records; a
    // separate instance here would split them.
    locator.registerLazySingleton<StressTestService>([&locator] {
        return std::static_pointer_cast<StressTestService>(locator.lookup<stress::StressTestService>());
    });
    debugPrint(QStringLiteral("[ServiceLocator] StressTestService registered"));
    // The batch firmware update is the controller's OTA seam: the controller pauses while it runs.
    locator.registerLazySingleton<firmware::RangeOtaBatch>(
        [] { return std::make_shared<firmware::RangeOtaBatch>(); });
    // Again one object under two types: an update started through RangeOtaBatch is the one the
    // controller sees through OtaService.
    locator.registerLazySingleton<OtaService>([&locator] {
        return std::static_pointer_cast<OtaService>(locator.lookup<firmware::RangeOtaBatch>());
    });
    // Documents registered earlier stay in place; the report-based ones serve only when there are
    // none.
    if (!locator.isRegistered<competition::CompetitionDocuments>()) {
        locator.registerLazySingleton<competition::CompetitionDocuments>([&locator] {
            return std::make_shared<competition_reports::ReportCompetitionDocuments>(
                locator.lookup<competition::CompetitionRepository>());
        });
    }
    locator.registerLazySingleton<ControllerService>([&locator] {
        // The order below is fixed by what needs what: collaborators first, then the alert hooks
        // and the display link, then the controller, and last the steps that need a finished
        // controller.
        ControllerParts parts;
        auto lanes = locator.lookup<LaneManager>();
        auto opsLog = locator.lookup<OpsLog>();
        auto competition = locator.lookup<competition::CompetitionRepository>();
        auto usb = locator.lookup<UsbBackupService>();
        auto live = locator.lookup<LivePublishing>();
        auto stress = locator.lookup<StressTestService>();
        auto ota = locator.lookup<OtaService>();
        auto session = locator.lookup<SessionService>();
        auto documents = locator.lookup<competition::CompetitionDocuments>();
        auto alerts = locator.lookup<AlertNotify>();
        // The operations log may outlive the alerts, so both of its hooks go through this pointer
        // and do nothing once the alerts are gone.
        QPointer<AlertNotify> alertTarget = alerts.get();
        opsLog->setAlertNotifier([alertTarget](std::optional<int> lane, const QString& message) {
            if (alertTarget) {
                alertTarget->notifyOperators(lane, message);
            }
        });
        opsLog->setAlertRateReset([alertTarget] {
            if (alertTarget) {
                alertTarget->resetAlertLimits();
            }
        });
        // The display link is the shot road's fan-out; it starts once the controller exists.
        auto displays = std::make_shared<ControllerDisplayLink>(
            *lanes, *opsLog, lookupOrNull<storage::DatabaseHelper>(locator), displayLinkSettingsSlot());
        // Filled before any controller is marked as running, which is why runningDisplayLink also
        // asks for a running controller.
        displayLinkSlot() = displays.get();
        parts.lanes = lanes.get();
        parts.opsLog = opsLog.get();
        // The parts from lookupOrNull are null when unregistered. The deleter below does not hold
        // them, so their other owners must keep them alive as long as the controller.
        parts.sessions = lookupOrNull<training::SessionRepository>(locator);
        parts.database = lookupOrNull<storage::DatabaseHelper>(locator);
        parts.settings = lookupOrNull<shell::AppSettingsRepository>(locator);
        parts.health = lookupOrNull<target::ConnectionHealth>(locator);
        parts.scan = lookupOrNull<target::NetworkScan>(locator);
        parts.competition = competition.get();
        parts.usbBackup = usb.get();
        parts.livePublishing = live.get();
        parts.stressTest = stress.get();
        parts.ota = ota.get();
        parts.displays = displays.get();
        parts.session = session.get();
        parts.documents = documents.get();
        parts.alerts = alerts.get();
        auto service = std::make_shared<ControllerService>(parts);
        // The controller takes the link in its parts, so the link has to exist first and can learn
        // of the controller only now.
        displays->attach(*service);
        wireControllerFinals(locator, service.get(), displays.get());
        // Once the controller is in the registry: a relay or final it stopped in shows on its tablets.
        QTimer::singleShot(0, service.get(), [&locator] { showInterruptedLanes(locator); });
        // The service holds its collaborators by reference; keep them alive with it.
        return std::shared_ptr<ControllerService>(service.get(),
            [service, lanes, opsLog, competition, usb, live, stress, ota, displays, session, documents,
                alerts](ControllerService*) mutable {
                // The pointer handed out has the controller's address, but this lambda owns it.
                // The link is disposed first, while the controller it was attached to still
                // exists. The controller goes next, with its collaborators still held by the
                // captures. The alert hooks are cleared last, so anything logged while the
                // controller ends can still raise an alert.
                displays->dispose();
                service.reset();
                opsLog->setAlertNotifier({});
                opsLog->setAlertRateReset({});
            });
    });
    debugPrint(QStringLiteral("[ServiceLocator] ControllerService registered"));
    // Tested at registration, as with the other practice services: a database registered later
    // does not bring this service in.
    if (storage::DatabaseHelper* database = lookupOrNull<storage::DatabaseHelper>(locator)) {
        locator.registerLazySingleton<PracticeProgressService>(
            [database] { return std::make_shared<PracticeProgressService>(*database); });
        debugPrint(QStringLiteral("[ServiceLocator] PracticeProgressService registered"));
    }
    registerPublishingServices(locator);
    locator.registerLazySingleton<CompSession>([&locator] {
        auto controller = locator.lookup<ControllerService>();
        auto competition = locator.lookup<competition::CompetitionRepository>();
        auto session = std::make_shared<CompSession>(
            *controller, competition.get(), lookupOrNull<storage::DatabaseHelper>(locator));
        // The session holds the controller through keptWith. A strong pointer in the controller's
        // slots would close a cycle and keep both alive after leaveCompetitionMode drops them.
        QPointer<CompSession> weak = session.get();
        CompetitionSlots hooks;
        hooks.setTargetPhase = [weak](const QString& phase, int lane) {
            if (weak) {
                weak->setTargetPhase(phase, lane);
            }
        };
        hooks.stopSync = [weak] {
            if (weak) {
                weak->stopPeriodicSync();
            }
        };
        // Installed when the session is first looked up; building the controller alone does not
        // set these slots.
        controller->setCompetitionSlots(std::move(hooks));
        return keptWith(session, controller, competition);
    });
    debugPrint(QStringLiteral("[ServiceLocator] CompetitionSessionService registered"));
    // The resume of a relay the controller was running when it stopped (the set-up screen's recovery).
    locator.registerLazySingleton<RelayResume>([&locator] {
        // Building this service also builds the controller and the competition session if they do
        // not exist yet, and then holds both. leaveCompetitionMode must therefore drop it along
        // with them, or the controller would live on.
        auto controller = locator.lookup<ControllerService>();
        auto session = locator.lookup<CompSession>();
        auto competition = locator.lookup<competition::CompetitionRepository>();
        auto resume = std::make_shared<RelayResume>(*controller, *session, competition.get());
        return keptWith(resume, controller, session, competition);
    });
    registerFinalsSession(locator);
    // The resume of a competition from a drive backup, on this machine's controller.
    locator.registerLazySingleton<UsbResumeService>([&locator] {
        shell::ServiceLocator* where = &locator;
        auto competition = locator.lookup<competition::CompetitionRepository>();
        // The cast gives null if the registered backup service is of another type, and
        // parts.usbBackup is then null.
        auto usb = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(
            locator.lookup<UsbBackupService>());
        auto publishing = shell::registeredOrNull<shell::LivePublishingControl>(locator);
        auto timer = locator.lookup<TimerService>();
        UsbResumeParts parts;
        parts.repository = competition.get();
        // The controller, the session and the relay resume are passed as lookups because
        // leaveCompetitionMode drops them while this service stays registered; stored pointers
        // would be dead after the first session. Asking for the controller goes through
        // startControllerService, so it also marks it as running.
        parts.controller = [where] { return startControllerService(*where).get(); };
        parts.session = [where] { return lookupOrNull<CompSession>(*where); };
        parts.relayResume = [where] { return lookupOrNull<RelayResume>(*where); };
        parts.usbBackup = usb.get();
        parts.publishing = publishing.get();
        parts.timer = timer.get();
        auto resume = std::make_shared<UsbResumeService>(std::move(parts));
        debugPrint(QStringLiteral("[ServiceLocator] UsbResumeService registered"));
        return keptWith(resume, competition, usb, publishing, timer);
    });
}

// Builds the controller if it does not exist yet and marks it as running. A plain lookup builds it
// too but leaves the slot empty, so runningControllerService would still give null. Without a
// registration this gives null and leaves the slot as it was.
std::shared_ptr<ControllerService> startControllerService(shell::ServiceLocator& locator)
{
    std::shared_ptr<ControllerService> service = shell::registeredOrNull<ControllerService>(locator);
    if (!service) {
        return nullptr;
    }
    runningSlot() = service;
    return service;
}

// Null until startControllerService has run, and again from the moment leaveCompetitionMode
// begins. The pointer returned keeps the controller alive while it is held, so callers should not
// store it.
std::shared_ptr<ControllerService> runningControllerService()
{
    return runningSlot().lock();
}

// Call this before the controller is first looked up, since the settings are handed over when its
// display link is built.
void setDisplayLinkSettings(WsServerSettings settings)
{
    displayLinkSettingsSlot() = std::move(settings);
}

// The pointer does not own the link, so it should be fetched again after any wait.
ControllerDisplayLink* runningDisplayLink()
{
    return runningControllerService() ? displayLinkSlot().data() : nullptr;
}

// Ends the session in steps: the new-session reset, the controller's reset, the link server's
// stop, its disposal and then the release of the singletons. A standard exception in one of the
// first four is logged and the next still runs. The local shared pointer keeps the controller
// alive across the wait.
QCoro::Task<void> leaveCompetitionMode(shell::ServiceLocator& locator)
{
    std::shared_ptr<ControllerService> service = runningControllerService();
    if (!service) {
        co_return;
    }
    // At once: a second call while this one runs finds nothing to leave.
    runningSlot().reset();
    // For plain calls only. The reset for a new session is awaited, which this lambda cannot do,
    // so it has its own try block below.
    const auto step = [](const char* name, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[RangeRegistry] %1 failed: %2")
                           .arg(QString::fromLatin1(name), QString::fromUtf8(error.what())));
        }
    };
    try {
        co_await service->resetForNewSession();
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[RangeRegistry] reset for new session failed: ")
            + QString::fromUtf8(error.what()));
    }
    step("reset", [&service] { service->resetController(); });
    step("display link stop", [] {
        if (ControllerDisplayLink* link = displayLinkSlot().data()) {
            link->server().stopWsServer();
        }
    });
    step("dispose", [&service] { service->dispose(); });
    // Emptied again because a call to startControllerService during the wait above would have put
    // this same controller back, and by now it is disposed.
    runningSlot().reset();
    // The competition session holds the controller: it goes first.
    locator.resetLazySingleton<RelayResume>();
    locator.resetLazySingleton<CompSession>();
    // Released before the registry's own hold, so that the next line can free the controller and
    // run its deleter. Kept, it would put that off until this coroutine's frame ends.
    service.reset();
    locator.resetLazySingleton<ControllerService>();
    debugPrint(QStringLiteral("[RangeRegistry] Left the range session"));
}

// Does nothing without a running controller. Unlike leaveCompetitionMode it leaves the slot and
// the singletons as they are, so this is for the program's end and not for starting another
// session.
QCoro::Task<void> releaseTargetsForExit()
{
    std::shared_ptr<ControllerService> service = runningControllerService();
    if (service) {
        co_await service->shutdownForExit();
        // Last, the display link server stops.
        if (ControllerDisplayLink* link = displayLinkSlot().data()) {
            link->server().stopWsServer();
        }
    }
}

} // namespace tarvex::range
