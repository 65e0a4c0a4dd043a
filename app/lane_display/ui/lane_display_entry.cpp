/*
 * Opens the lane display and decides which of its two modes runs. The registered role builder
 * gathers services and stores into one shared environment and hands it to LaneDisplayEntry. The
 * entry reads the saved mode once and shows either the choice or the resume screen. Both paths end
 * in openModeScreen, which puts DisplayMain or NetworkedModeScreen in the entry's place. The
 * environment travels along as a shared pointer, so the services outlive the entry that brought
 * them.
 */
#include "lane_display/ui/lane_display_entry.h"

#include "biometrics/band/velorin_band_service.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/networked_mode_screen.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "target/connection/keychain_secret_store.h"
#include "target/connection/manual_entry_password.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "target/ui/connection/resume_connection_screen.h"
#include "training/session_repository.h"

#include <QPointer>
#include <QVBoxLayout>
#include <optional>

namespace tarvex::lane_display
{

namespace
{

// The registry's services and this machine's stores, kept alive with the environment.
struct LaneDisplayResources {
    std::unique_ptr<PreferenceStore> preferences;
    std::shared_ptr<target::NetworkScan> scan;
    std::shared_ptr<target::SavedDeviceRepo> savedDevices;
    std::shared_ptr<storage::DatabaseHelper> database;
    std::shared_ptr<training::SessionRepository> sessions;
    std::shared_ptr<biometrics::VelorinBandService> headband;
    std::shared_ptr<SecretStore> secrets;
    // Declared after the secrets it is built on: members are destroyed in reverse order, so the
    // password goes first.
    std::unique_ptr<target::ManualEntryPassword> password;
};

// The environment hands out bare pointers, and the resources object behind them owns what they
// point to. A service that is not registered ends up as null, which users have to check;
// DisplayMain, for one, shows a not-available page without a scan.
LaneDisplayEnvironmentPtr registryEnvironment(
    shell::ServiceLocator& locator, const LaneModeViews& views, DisplayServiceTiming timing)
{
    auto resources = std::make_shared<LaneDisplayResources>();
    resources->preferences = std::make_unique<PreferenceStore>();
    resources->scan = shell::lookupIfRegistered<target::NetworkScan>(locator);
    resources->savedDevices = shell::lookupIfRegistered<target::SavedDeviceRepo>(locator);
    resources->database = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    resources->sessions = shell::lookupIfRegistered<training::SessionRepository>(locator);
    resources->headband = shell::lookupIfRegistered<biometrics::VelorinBandService>(locator);
    // The secret store the registry holds (a test's), else the system's: the same one the range
    // controller's settings write the manual entry password to.
    resources->secrets = shell::lookupIfRegistered<SecretStore>(locator);
    if (!resources->secrets) {
        resources->secrets = std::make_shared<target::KeychainSecretStore>();
    }
    resources->password = std::make_unique<target::ManualEntryPassword>(*resources->secrets);

    auto environment = std::make_shared<LaneDisplayEnvironment>();
    environment->preferences = resources->preferences.get();
    environment->scan = resources->scan.get();
    environment->savedDevices = resources->savedDevices.get();
    environment->database = resources->database.get();
    environment->sessions = resources->sessions.get();
    environment->headband = resources->headband.get();
    environment->manualEntry = resources->password.get();
    environment->actions = shell::registeredSystemActions(locator);
    // Only the address is kept, so the caller's views must live as long as the environment.
    environment->modeViews = &views;
    target::NetworkScan* scan = resources->scan.get();
    biometrics::VelorinBandService* headband = resources->headband.get();
    // Captures the bare pointers, not the environment: a shared pointer to it inside its own
    // member would be a cycle that never frees it. keepAlive below holds what they point to.
    environment->makeService = [scan, headband, timing] {
        auto service = std::make_unique<DisplayStateService>(scan, nullptr, timing);
        service->connection().setHeadband(headband);
        return service;
    };
    // Looked up at each pick, as the registry holds them then.
    environment->practiceProfiles = [&locator] { return PracticeProfileSources::fromRegistry(locator); };
    environment->keepAlive = resources;
    return environment;
}

} // namespace

// Uses makeService when it is set, else a service with just the scan. The result can be null if
// makeService returns null, so that is checked before the finals mode is filled in.
std::unique_ptr<DisplayStateService> LaneDisplayEnvironment::newService() const
{
    std::unique_ptr<DisplayStateService> service
        = makeService ? makeService() : std::make_unique<DisplayStateService>(scan);
    // A service that brings its own finals mode keeps it.
    if (service && modeViews && !service->soloFinalsAdapterFactory) {
        service->soloFinalsAdapterFactory = modeViews->finalsMode();
    }
    return service;
}

qint64 LaneDisplayEnvironment::now() const
{
    // A set nowMs takes the place of the system clock, which counts milliseconds since 1970 in
    // UTC.
    return nowMs ? nowMs() : QDateTime::currentMSecsSinceEpoch();
}

LaneDisplayEntry::LaneDisplayEntry(
    LaneDisplayEnvironmentPtr environment, bool forceModeChoice, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_forceModeChoice(forceModeChoice)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("laneDisplayEntry"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_kind = QStringLiteral("loading");
    // Without a store m_saved keeps no mode, and rebuild then asks for the choice.
    if (m_environment->preferences != nullptr) {
        m_saved = readLaneDisplayPrefs(*m_environment->preferences);
    }
    m_loaded = true;
    rebuild();
}

void LaneDisplayEntry::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A rebuild on show must not read the stored choice again.
    rebuild();
}

bool LaneDisplayEntry::isShown() const
{
    return shell::isOnNavigator(this);
}

void LaneDisplayEntry::rebuild()
{
    // The choice appears when it is forced or nothing was saved. A saved "direct" gives the resume
    // screen, but with forceModeChoice the same value leads to the choice.
    const QString wanted = !m_loaded
        ? QStringLiteral("loading")
        : (m_forceModeChoice || !m_saved.mode ? QStringLiteral("choice") : QStringLiteral("resume"));
    // showEvent calls this again at each show; the same kind keeps its widget, so a resume screen
    // already on display is not started afresh.
    if (m_content && wanted == m_kind) {
        return;
    }
    m_kind = wanted;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    QPointer<LaneDisplayEntry> self(this);
    if (m_kind == QLatin1String("choice")) {
        m_content = new LaneConnectionChoice(
            [self] {
                if (self) {
                    self->chooseConnectionMode(QStringLiteral("direct"));
                }
            },
            [self] {
                if (self) {
                    self->chooseConnectionMode(QStringLiteral("networked"));
                }
            },
            this);
    } else if (m_kind == QLatin1String("resume")) {
        // Safe to dereference, since "resume" is picked only when a mode is saved. The copy lets
        // the callback keep its own value.
        const QString mode = *m_saved.mode;
        const target::ResumeLabels labels = target::resumeLabelsFor(mode, m_saved.lane.value_or(QString()));
        m_content = new target::ResumeConnectionScreen(
            labels.kind, labels.target,
            [self, mode] {
                if (self) {
                    self->openModeScreen(mode);
                }
            },
            [self] {
                if (!self || !self->isShown()) {
                    return;
                }
                if (shell::Navigator* navigator = shell::Navigator::of(self)) {
                    // A fresh entry that is forced to ask. The saved mode stays in the store until
                    // another choice overwrites it.
                    navigator->replace(new LaneDisplayEntry(self->m_environment, true));
                }
            },
            m_environment->resumeDelayMs, this);
    } else {
        m_content = new QWidget(this);
    }
    m_layout->addWidget(m_content);
    m_content->show();
}

QCoro::Task<> LaneDisplayEntry::chooseConnectionMode(QString mode)
{
    // A second tap finds the flag set and does nothing, so one choice is stored and one screen
    // opened.
    if (m_busy) {
        co_return;
    }
    m_busy = true;
    if (m_environment->preferences != nullptr) {
        // Stored before the screen opens, so the next start can offer to resume this mode.
        m_environment->preferences->setString(QString::fromLatin1(lane_display_keys::mode), mode);
        m_environment->preferences->sync();
    }
    openModeScreen(mode);
}

void LaneDisplayEntry::openModeScreen(const QString& mode)
{
    // A resume callback may arrive after the user has left; it must not replace the page that is
    // showing now.
    if (!isShown()) {
        return;
    }
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        return;
    }
    // Any value other than "direct" opens the networked screen, an unknown stored one included.
    if (mode == QLatin1String("direct")) {
        navigator->replace(new DisplayMain(m_environment));
    } else {
        navigator->replace(new NetworkedModeScreen(m_environment));
    }
}

QWidget* buildLaneDisplayEntry(
    shell::ServiceLocator& locator, const LaneModeViews& views, std::optional<DisplayServiceTiming> timing)
{
    // Each call gathers a new environment, so services registered since the last opening are
    // picked up. Without a timing the defaults of DisplayServiceTiming apply.
    return new LaneDisplayEntry(
        registryEnvironment(locator, views, timing.value_or(DisplayServiceTiming {})));
}

void registerLaneDisplayScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    const LaneModeViews& views, std::optional<DisplayServiceTiming> timing)
{
    // The builder runs later, whenever the role is opened, and captures the locator and the views
    // by reference: both must outlive the role screens. The timing is copied.
    roles.laneDisplaySetup
        = [&locator, &views, timing] { return buildLaneDisplayEntry(locator, views, timing); };
}

} // namespace tarvex::lane_display

#include "moc_lane_display_entry.cpp"
