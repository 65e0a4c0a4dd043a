/*
 * Keeps the state the controller settings dialog shows and passes changes on to the services
 * behind it. load fills the state in one go from the settings repository and the push service; the
 * other operations put the new choice into the state first and hand it to a service afterwards.
 * Repository calls are coroutines, so each works on its own shared pointers and the presenter may
 * be destroyed while one is waiting. Failed calls are logged, and the two saves report them as
 * false.
 */
#include "shell/controller_settings_presenter.h"

#include "platform/debug_log.h"
#include "shell/app_settings_repository.h"
#include "shell/live_publishing_control.h"
#include "shell/practice_settings_cache.h"
#include "shell/service_locator.h"

#ifndef TARVEX_LIVE_RESULTS_SITE
#error "TARVEX_LIVE_RESULTS_SITE must be defined by the build"
#endif

namespace tarvex::shell
{

namespace
{

// Text made of spaces counts as empty: "  " gives none, while " 123 " gives "123".
std::optional<QString> noneWhenEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

} // namespace

ControllerSettingsPresenter::ControllerSettingsPresenter(std::shared_ptr<AppSettingsRepository> repository,
    std::shared_ptr<LivePublishingControl> livePublishing,
    std::shared_ptr<PracticeSettingsCache> practiceCache, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_livePublishing(std::move(livePublishing))
    , m_practiceCache(std::move(practiceCache))
{
}

ControllerSettingsPresenter::~ControllerSettingsPresenter() = default;

int ControllerSettingsPresenter::queuedWrites() const
{
    return m_livePublishing ? m_livePublishing->queuedWriteCount() : 0;
}

QCoro::Task<void> ControllerSettingsPresenter::load()
{
    if (!m_repository) {
        co_return;
    }
    QPointer<ControllerSettingsPresenter> self(this);
    // Held across the wait: the dialog may go away while the load runs.
    const std::shared_ptr<AppSettingsRepository> repository = m_repository;
    // Stays empty when the load throws, which makes the check below leave the state as it was.
    std::optional<AppSettings> settings;
    try {
        settings = co_await repository->loadAppSettings();
    } catch (const std::exception& e) {
        debugLog("ControllerSettingsDialog",
            QStringLiteral("Could not load settings: ") + QString::fromUtf8(e.what()));
    }
    // self has to be tested before any member is used, because the presenter may have been
    // destroyed during the wait.
    if (!self || !settings) {
        co_return;
    }
    // Filled as a copy and assigned once, so stateChanged announces a complete state with loading
    // already cleared.
    ControllerSettingsState next = m_state;
    next.rangeType = settings->rangeType;
    // Without the push service, publishing shows as off with an empty URL and token.
    next.livePublishing = m_livePublishing && m_livePublishing->isLivePublishingEnabled();
    next.databaseUrl = m_livePublishing ? m_livePublishing->baseUrl().value_or(QString()) : QString();
    next.authToken = m_livePublishing ? m_livePublishing->authToken().value_or(QString()) : QString();
    next.practicePublishing = settings->practiceFirebaseEnabled;
    next.practiceUrl = settings->practiceFirebaseUrl.value_or(QString());
    next.livePin = settings->practiceDefaultLivePin.value_or(QString());
    next.loading = false;
    m_state = next;
    Q_EMIT stateChanged();
}

// The new type stays in the state even when the save fails; the caller learns of that only from
// the result. No member is touched after the wait, so no QPointer is needed here.
QCoro::Task<bool> ControllerSettingsPresenter::chooseRangeType(RangeType type)
{
    m_state.rangeType = type;
    Q_EMIT stateChanged();
    if (!m_repository) {
        co_return false;
    }
    const std::shared_ptr<AppSettingsRepository> repository = m_repository;
    bool saved = false;
    try {
        saved = co_await repository->setRangeType(type);
    } catch (const std::exception& e) {
        debugLog("ControllerSettingsDialog",
            QStringLiteral("Could not save the range type: ") + QString::fromUtf8(e.what()));
    }
    co_return saved;
}

void ControllerSettingsPresenter::setLivePublishing(
    bool enabled, const QString& databaseUrl, const QString& authToken)
{
    // The state keeps both texts as typed; only what goes to the service is trimmed.
    m_state.databaseUrl = databaseUrl;
    m_state.authToken = authToken;
    if (m_livePublishing) {
        // Configuring comes before switching on, so the service already has the new URL and token
        // when it is enabled. With a blank URL only the switch is passed on.
        if (enabled && !databaseUrl.trimmed().isEmpty()) {
            m_livePublishing->configureLivePublishing(databaseUrl.trimmed(), authToken.trimmed());
        }
        m_livePublishing->setLivePublishingEnabled(enabled);
    }
    m_state.livePublishing = enabled;
    Q_EMIT stateChanged();
}

// Changes the state without emitting stateChanged. When there is no repository it returns before
// the practice cache is told anything.
QCoro::Task<bool> ControllerSettingsPresenter::savePracticePublishing(
    bool enabled, const QString& url, const QString& livePin)
{
    m_state.practicePublishing = enabled;
    m_state.practiceUrl = url;
    m_state.livePin = livePin;
    if (!m_repository) {
        co_return false;
    }
    QPointer<ControllerSettingsPresenter> self(this);
    const std::shared_ptr<AppSettingsRepository> repository = m_repository;
    // Copied before the wait, so the cache can still be told when the presenter is gone by then.
    const std::shared_ptr<PracticeSettingsCache> practiceCache = m_practiceCache;
    bool saved = false;
    try {
        // Named: temporaries inside a co_await expression are not safe with GCC 12.
        std::optional<QString> storedUrl = noneWhenEmpty(url);
        std::optional<QString> storedPin = noneWhenEmpty(livePin);
        saved = co_await repository->savePracticePublishing(
            enabled, std::move(storedUrl), std::move(storedPin));
    } catch (const std::exception& e) {
        debugLog("ControllerSettingsDialog",
            QStringLiteral("Could not save practice publishing: ") + QString::fromUtf8(e.what()));
    }
    // The publisher outlives the dialog; it must hear of the change either way.
    if (practiceCache) {
        practiceCache->invalidateSettings();
    }
    co_return saved;
}

QString ControllerSettingsPresenter::eventsText(RangeType type)
{
    switch (type) {
    case RangeType::range10m:
        return QStringLiteral("Air Pistol & Air Rifle events");
    case RangeType::range25m:
        return QStringLiteral("Sports Pistol, Standard Pistol, Centre Fire, Rapid Fire");
    case RangeType::range50m:
        return QStringLiteral("Free Pistol, Rifle Prone, Rifle 3P");
    }
    // Reached for a value that no case names.
    return {};
}

QString ControllerSettingsPresenter::liveResultsSite()
{
    return QStringLiteral(TARVEX_LIVE_RESULTS_SITE);
}

QString ControllerSettingsPresenter::practiceLine(bool enabled)
{
    if (!enabled) {
        return QStringLiteral("Off — no data is sent for practice sessions");
    }
    const QString site = liveResultsSite();
    if (site.isEmpty()) {
        return QStringLiteral("Live on the practice page of the live results site");
    }
    QString page = site;
    // Adds the slash only where it is missing: "host/live" and "host/live/" both give "Live at
    // host/live/practice".
    if (!page.endsWith(QLatin1Char('/'))) {
        page += QLatin1Char('/');
    }
    return QStringLiteral("Live at ") + page + QStringLiteral("practice");
}

} // namespace tarvex::shell

#include "moc_controller_settings_presenter.cpp"
