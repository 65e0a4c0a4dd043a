#include "composition/composition_root.h"

#include "accounts/account_registry.h"
#include "accounts/clubs/club_registry.h"
#include "analysis/analysis_registry.h"
#include "biometrics/biometrics_registry.h"
#include "composition/application_screens.h"
#include "composition/service_registry.h"
#include "modes/range_simulation/range_final_rows.h"
#include "platform/app_logger.h"
#include "platform/buffered_debug_output.h"
#include "platform/debug_log.h"
#include "platform/descriptor_limit.h"
#include "players/player_transfer_service.h"
#include "players/ui/match_report_slot.h"
#include "range/display_link/display_link_port.h"
#include "range/registry/range_registry.h"
#include "reports/match_film/frame_encoder_client.h"
#include "reports/session/session_analysis_documents.h"
#include "shell/application_services.h"
#include "shell/lifecycle_handler.h"
#include "shell/migration_diagnostics_share.h"
#include "shell/migration_ui_controller.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/startup.h"
#include "shell/system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/desktop_picker_dialogs.h"
#include "shell/ui/migration_view.h"
#include "shell/ui/navigator.h"
#include "storage/academy_runs_left_open.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/migration_backup_service.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>

namespace tarvex::composition
{

using namespace shell;

namespace {

QVBoxLayout* contentLayout(QWidget* area)
{
    if (auto* existing = qobject_cast<QVBoxLayout*>(area->layout())) {
        return existing;
    }
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void showStartupFailure(QWidget* area, const QString& error)
{
    auto* label = new QLabel(QStringLiteral("Tarvex Quillon could not start.\n\n") + error, area);
    label->setObjectName(QStringLiteral("startupFailure"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    contentLayout(area)->addWidget(label);
}

// On standard output whatever the logging rules, so that whoever started the window knows where its
// records go.
void printDataLocations(const storage::DatabaseHelper& helper)
{
    QString database;
    try {
        database = helper.databasePath();
    } catch (const std::exception& e) {
        database = QString::fromStdString(e.what());
    }
    const QString line = QStringLiteral("Tarvex Quillon: database %1, log files %2 and %3\n")
                             .arg(database, AppLogger::appLogPath(), AppLogger::sessionLogPath());
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

CompositionRoot::CompositionRoot(ServiceLocator& locator)
    : m_locator(locator)
    , m_routes(&m_ownRoutes)
    , m_processHooks(std::make_shared<ProcessHooks>())
    , m_reportPages(std::make_shared<players::ui::MatchReportPages>())
{
}

CompositionRoot::CompositionRoot(ServiceLocator& locator, ShellRoutes& routes)
    : m_locator(locator)
    , m_routes(&routes)
    , m_processHooks(std::make_shared<ProcessHooks>())
    , m_reportPages(std::make_shared<players::ui::MatchReportPages>())
{
}

void CompositionRoot::registerScreens()
{
    registerApplicationScreens(m_locator, *m_routes, m_laneModeViews, m_soloModeEngines, m_desk, m_modes,
        m_playerPages, m_reportPages, m_analysis);
}

QCoro::Task<void> CompositionRoot::registerServices()
{
    ServiceLocator& locator = m_locator;
    // First, so that the registry's builders and the screens find the hooks the modules fill below.
    locator.registerInstance<ProcessHooks>(m_processHooks);
    co_await runServiceLocator(locator, [hooks = m_processHooks](ServiceLocator& registry) {
        accounts::registerAccountCloudServices(registry, *hooks);
    });
    accounts::registerAccountServices(locator);
    clubs::registerClubServices(locator);
    range::registerRangeServices(locator);
    if (const std::optional<quint16> port = range::displayLinkPortFromEnvironment()) {
        range::WsServerSettings displayLink;
        displayLink.port = *port;
        range::setDisplayLinkSettings(displayLink);
    }
    biometrics::registerBiometricsServices(locator);
    analysis::registerAnalysisServices(locator, *m_processHooks);
    reports::session::registerAnalysisDocuments(locator);
    // Ending the controller role (the role chooser, the range use chooser) leaves competition mode.
    m_routes->controllerTeardown = [registry = &m_locator] { return range::leaveCompetitionMode(*registry); };
    // The controller service starts with the controller role.
    m_processHooks->onControllerActivated = [registry = &m_locator] { range::startControllerService(*registry); };
}

QCoro::Task<AppRoot*> CompositionRoot::run(channel::HostInterface host)
{
    QPointer<QWidget> area = host.contentArea;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applyDarkTheme(*app);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installDesktopPickerDialogs();

    startCloudBackend();
    const long descriptors = raiseDescriptorLimit();
    debugPrint(QStringLiteral("[startup] Open file limit: %1")
                   .arg(descriptors < 0 ? QStringLiteral("unlimited") : QString::number(descriptors)));
    // The desktop SQLite binding is the only one; wake lock, orientation and
    // system bars have no meaning for a desktop window.

    // The application's one database helper, held by the registry; the boot gate opens it first.
    const std::shared_ptr<storage::DatabaseHelper> database = applicationDatabaseHelper(m_locator);
    prepareDatabaseHelper(*database);

    // The migration screens exist only when the boot gate asks for them, and go when the root view comes.
    QPointer<MigrationUiController> migration;
    QPointer<MigrationView> migrationView;
    BootDependencies deps;
    deps.database = database;
    // The desktop's own actions, unless a test put its recorder in first; the registry hands them on.
    ServiceLocator& registry = m_locator;
    if (!registry.isRegistered<SystemActions>()) {
        registry.registerInstance<SystemActions>(makeDesktopSystemActions());
    }
    const std::shared_ptr<SystemActions> actions = registry.lookup<SystemActions>();
    deps.controller = [&migration, &migrationView, area, actions]() -> MigrationUiController* {
        if (!migration && area) {
            migration = new MigrationUiController(
                [actions](const QString& report) { return shareMigrationDiagnostics(report, *actions); }, area);
            migrationView = new MigrationView(*migration, area);
            contentLayout(area)->addWidget(migrationView);
            migrationView->show();
        }
        return migration.data();
    };

    AppRoot* root = nullptr;
    StartupHooks hooks;
    hooks.postMigrationSafetyNet = [&registry]() -> QCoro::Task<void> {
        try {
            auto transfer = registry.lookup<players::PlayerTransferService>();
            storage::MigrationBackupService backup;
            const storage::PlayerFileBackupResult saved
                = co_await backup.backupPlayerFiles([transfer] { return transfer->exportAllPlayersToFiles(); });
            debugPrint(QStringLiteral("[main] post-migration .txplayer safety net: %1 saved, %2 failed")
                           .arg(saved.saved.size())
                           .arg(saved.failed)
                + (saved.error ? QStringLiteral(" (") + *saved.error + QLatin1Char(')') : QString()));
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("[main] post-migration .txplayer export skipped: ") + QString::fromStdString(e.what()));
        }
    };
    hooks.runRegistry = [this] { return registerServices(); };
    hooks.recoverSessions = [database] {
        // The helper travels as an argument, so the frame holds it whatever becomes of the hook.
        return [](std::shared_ptr<storage::DatabaseHelper> helper) -> QCoro::Task<void> {
            // No range final outlives its controller, so rows still in progress were left by one that
            // stopped: they are closed as abandoned (a championship run's rows stay for its resume).
            try {
                storage::Database* db = co_await helper->database();
                const simulation::RangeFinalRowsClosed done = simulation::RangeFinalRows::closeInterrupted(*db);
                if (done.removed + done.closed > 0) {
                    debugPrint(QStringLiteral("[startup] Closed an interrupted range final's rows: %1 removed without "
                                              "shots, %2 kept as abandoned")
                                   .arg(done.removed)
                                   .arg(done.closed));
                }
            } catch (const std::exception& e) {
                debugPrint(QStringLiteral("[startup] Closing interrupted range final rows failed: ")
                    + QString::fromStdString(e.what()));
            }
            // Nor is an Academy run resumed: one the last run of the application left open ends now.
            try {
                storage::Database* db = co_await helper->database();
                const storage::AcademyRunsClosed done = storage::closeAcademyRunsLeftOpen(*db);
                if (done.removed + done.completed > 0) {
                    debugPrint(QStringLiteral(
                        "[startup] Closed the Academy runs left open: %1 removed without shots, "
                        "%2 completed with their shots")
                                   .arg(done.removed)
                                   .arg(done.completed));
                }
            } catch (const std::exception& e) {
                debugPrint(QStringLiteral("[startup] Closing the Academy runs left open failed: ")
                    + QString::fromStdString(e.what()));
            }
            co_await recoverSessionsAtStartup(*helper);
        }(database);
    };
    hooks.showRoot = [&root, &migration, &migrationView, &registry, routes = m_routes, area, database,
                         messenger = host.messenger, processHooks = std::shared_ptr<const ProcessHooks>(m_processHooks)](
                         const BootHandoff& handoff) {
        if (!area) {
            return;
        }
        if (migrationView) {
            migrationView->hide();
            migrationView->deleteLater();
        }
        if (migration) {
            migration->dispose();
            migration->deleteLater();
        }
        // The film writer is reached over the messenger the host handed in, one client for the process.
        registry.registerInstance(std::make_shared<reports::FrameEncoderClient>(messenger));
        root = new AppRoot(migrationSummaryText(handoff.result), messenger,
            applicationSettingsRepository(registry), *routes, area);
        root->navigator()->setProcessHooks(processHooks);
        root->lifecycle().addExitStep([] { return range::releaseTargetsForExit(); });
        if (area->window() != nullptr) {
            area->window()->setWindowTitle(QString::fromLatin1(AppRoot::kTitle));
        }
        contentLayout(area)->addWidget(root);
        if (handoff.afterFirstFrame) {
            root->runAfterFirstFrame([action = handoff.afterFirstFrame] { action(); });
        }
        root->show();
        printDataLocations(*database);
    };

    try {
        co_await runBootAndRegistry(hooks, deps);
    } catch (const std::exception& e) {
        const QString error = QString::fromStdString(e.what());
        AppLogger::log(QStringLiteral("Start-up failed: ") + error, QStringLiteral("main"), LogLevel::critical);
        if (area) {
            showStartupFailure(area, error);
        }
        co_return nullptr;
    }
    co_return root;
}

void CompositionRoot::start(const channel::HostInterface& host)
{
    registerScreens();
    // Owned by the application object: it writes the last lines when the application goes.
    new BufferedDebugOutput(QCoreApplication::instance());
    // The services go with the application object, newest first, while Qt still stands: left to the
    // process's exit they would be destroyed in no set order, after Qt's own globals (the logging
    // categories their last lines reach among them) and after collaborators they hold by reference.
    // A post routine takes no state, and the process has one root.
    static ServiceLocator* registry = nullptr;
    registry = &m_locator;
    qAddPostRoutine([] { registry->reset(); });
    AppLogger::initialize();
    // Started, not awaited: the task keeps itself alive until it completes.
    [](CompositionRoot& root, channel::HostInterface h) -> QCoro::Task<void> { co_await root.run(h); }(*this, host);
}

QCoro::Task<AppRoot*> runApplication(ServiceLocator& locator, ShellRoutes& routes, channel::HostInterface host)
{
    CompositionRoot root(locator, routes);
    co_return co_await root.run(host);
}

}  // namespace tarvex::composition
