/*
 * Runs the tablet's networked mode: it loads the saved controller and lane, searches for
 * controllers when none is saved, and owns the display service linked to the chosen one. Choices
 * are written to the preferences and mirrored in m_address and m_lane, which startNetworkedLink
 * reads. Many steps are coroutines, and the setup, its service or its view may go away during a
 * wait, so they hold weak pointers and check again after each risky wait. A service is announced
 * with serviceLeaving before it is disposed, and its deletion is left to the event loop.
 */
#include "lane_display/networked_setup.h"

#include "display_protocol/lane_link_messages.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_cache.h"
#include "lane_display/lane_display_prefs.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/sync_indicator_model.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "storage/database_helper.h"

#include <QDateTime>

namespace tarvex::lane_display
{

namespace
{

void setupLog(const QString& text)
{
    debugLog("NetworkedSetup", text);
}

// The dialog's actions hold the setup only weakly: it may close before they run.
QCoro::Task<> scanAgainVia(QPointer<NetworkedSetup> setup)
{
    if (!setup) {
        co_return;
    }
    co_await setup->scanAgain();
}

QCoro::Task<> applyVia(QPointer<NetworkedSetup> setup, QString address, std::optional<int> lane)
{
    if (!setup) {
        co_return;
    }
    co_await setup->applyControllerChoice(address, lane);
}

} // namespace

// Builds the three status texts and the dot colour from plain values, without touching a
// connection. A missing address or lane shows as a dash: reconnecting on lane 3 without an address
// gives an amber dot, "Controller: —" and "Lane: 3".
ControllerStatus controllerStatusOf(
    LaneDisplayConnState state, const std::optional<QString>& address, std::optional<int> lane)
{
    ControllerStatus status;
    switch (state) {
    case LaneDisplayConnState::offline:
        status.line = QStringLiteral("Controller unreachable");
        status.dot = QStringLiteral("red");
        break;
    case LaneDisplayConnState::reconnecting:
        status.line = QStringLiteral("Disconnected — reconnecting…");
        status.dot = QStringLiteral("amber");
        break;
    case LaneDisplayConnState::live:
        status.line = QStringLiteral("Connected");
        status.dot = QStringLiteral("green");
        break;
    case LaneDisplayConnState::connecting:
        status.line = QStringLiteral("Connecting to Controller…");
        status.dot = QStringLiteral("cyan");
        break;
    case LaneDisplayConnState::idle:
        status.line = QStringLiteral("Idle");
        status.dot = QStringLiteral("dimWhite");
        break;
    }
    status.controllerLine = QStringLiteral("Controller: ") + address.value_or(QStringLiteral("—"));
    status.laneLine = QStringLiteral("Lane: ") + (lane ? QString::number(*lane) : QStringLiteral("—"));
    return status;
}

NetworkedSetup::NetworkedSetup(storage::DatabaseHelper& database, PreferenceStore& preferences,
    NetworkedSetupView& view, ServiceFactory makeService, LdDiscoverySettings discovery, int listRefreshMs,
    QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_preferences(preferences)
    , m_view(view)
    , m_makeService(std::move(makeService))
    , m_discoverySettings(std::move(discovery))
{
    // An empty factory falls back to a plain DisplayStateService, so startNetworkedLink can call
    // m_makeService without testing it.
    if (!m_makeService) {
        m_makeService = [] { return std::make_unique<DisplayStateService>(); };
    }
    m_listRefresh.setInterval(listRefreshMs);
    connect(&m_listRefresh, &QTimer::timeout, this, [this] { pruneControllers(); });
}

NetworkedSetup::~NetworkedSetup()
{
    disposeNetworkedSetup();
}

// Tests m_disposed first, so the view is no longer asked once the setup has been disposed.
bool NetworkedSetup::viewOpen() const
{
    return !m_disposed && m_view.isOpen();
}

void NetworkedSetup::refreshView()
{
    if (viewOpen()) {
        m_view.refresh();
    }
}

// Without a service or a client the state counts as idle, while the saved controller and lane are
// still shown.
ControllerStatus NetworkedSetup::controllerStatus() const
{
    LaneDisplayWS* client = m_service ? m_service->connection().client() : nullptr;
    return controllerStatusOf(client ? client->state() : LaneDisplayConnState::idle, m_address, m_lane);
}

// Loads the saved choices once the database is there, then picks the next step. A controller and a
// lane start the link, and no controller starts the search. A controller without a lane starts
// neither, as the lane still has to be chosen.
QCoro::Task<> NetworkedSetup::initNetworkedSetup()
{
    QPointer<NetworkedSetup> self(this);
    m_tabletId = laneDisplayTabletId(m_preferences);
    storage::Database* db = co_await m_database.database();
    if (!self || m_disposed) {
        co_return;
    }
    // Without a database there is no cache, and startNetworkedLink then returns without
    // connecting.
    if (db != nullptr) {
        m_cache = std::make_unique<LaneDisplayCache>(*db);
    }
    m_address = savedController(m_preferences);
    m_lane = savedDisplayLane(m_preferences);
    m_ready = true;
    if (!viewOpen()) {
        co_return;
    }
    m_view.refresh();
    if (m_address && m_lane) {
        co_await startNetworkedLink();
    } else if (!m_address) {
        co_await startLdDiscovery();
    }
}

qint64 NetworkedSetup::now() const
{
    return m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
}

// Sets the time source and age limit used for listed controllers; an empty function means the
// system clock. The registry is replaced as well, so call this before controllers are recorded.
void NetworkedSetup::setControllerClock(std::function<qint64()> nowMs, qint64 staleMs)
{
    m_now = std::move(nowMs);
    m_registry = ControllerRegistry(staleMs);
}

// The visible list is copied from the registry, and the view refreshed, when record reports true.
// Repeated answers that change nothing therefore cause no redraw.
void NetworkedSetup::addController(const LdDiscoveredController& controller)
{
    if (m_disposed || !m_registry.record(controller, now())) {
        return;
    }
    m_controllers = m_registry.controllers();
    refreshView();
}

// Runs on the list timer, because a controller that falls silent sends nothing that could trigger
// its removal.
void NetworkedSetup::pruneControllers()
{
    if (m_disposed || !m_registry.prune(now())) {
        return;
    }
    m_controllers = m_registry.controllers();
    refreshView();
}

void NetworkedSetup::clearControllers()
{
    m_registry.clear();
    m_controllers.clear();
}

// A search already under way is left alone, so callers need not check first. To restart one,
// stopLdDiscovery has to run before, as scanAgain does.
QCoro::Task<> NetworkedSetup::startLdDiscovery()
{
    if (m_discovery || m_disposed) {
        co_return;
    }
    m_discovery = std::make_unique<LdDiscovery>(m_discoverySettings);
    connect(m_discovery.get(), &LdDiscovery::controllerFound, this,
        [this](const LdDiscoveredController& controller) { addController(controller); });
    m_listRefresh.start();
    m_discovery->start();
    co_return;
}

void NetworkedSetup::stopLdDiscovery()
{
    m_listRefresh.stop();
    if (m_discovery) {
        // Cut off before closing, so an answer or signal arriving during the shutdown no longer
        // reaches this setup.
        m_discovery->disconnect(this);
        m_discovery->close();
        m_discovery.reset();
    }
}

void NetworkedSetup::dropSyncIndicator()
{
    if (m_sync) {
        m_sync->dispose();
        m_sync.reset();
    }
}

// The immediate way to let the service go, without waiting for the disconnect; releaseLink is the
// waiting one. serviceLeaving is emitted while m_service is still set, so listeners can let go of
// a service that still exists.
void NetworkedSetup::dropService()
{
    if (!m_service) {
        return;
    }
    Q_EMIT serviceLeaving();
    DisplayStateService* service = m_service.release();
    service->disconnectDisplay();
    service->dispose();
    service->deleteLater();
}

// Replaces the current link by a fresh one for m_address and m_lane. It needs both, and the cache.
// The old service is disconnected before the new one is made, and the new one becomes m_service
// after connectNetworked has succeeded and the view is still open.
QCoro::Task<> NetworkedSetup::startNetworkedLink()
{
    QPointer<NetworkedSetup> self(this);
    if (m_disposed || !m_address || !m_lane || !m_cache) {
        co_return;
    }
    dropSyncIndicator();
    if (m_service) {
        QPointer<DisplayStateService> old(m_service.get());
        co_await m_service->disconnectDisplay();
        if (!self) {
            co_return;
        }
        // Another call may have released or replaced the service during the wait. It is disposed
        // here just when it is still the one that was disconnected.
        if (old && m_service.get() == old) {
            Q_EMIT serviceLeaving();
            m_service->dispose();
            m_service.release()->deleteLater();
        }
        refreshView();
    }
    std::unique_ptr<DisplayStateService> fresh = m_makeService();
    QPointer<DisplayStateService> service(fresh.get());
    // Copied before the wait, so a choice made meanwhile cannot change the target of the
    // connection being opened.
    const QString address = *m_address;
    const int lane = *m_lane;
    QString failure;
    // The handler just keeps the text. Members are not touched until the check below has shown
    // that this object survived the wait.
    try {
        co_await fresh->connection().connectNetworked(*m_cache, address, lane, m_tabletId);
    } catch (const std::exception& e) {
        failure = tarvex::errorText(e);
    }
    if (!self || !service) {
        co_return;
    }
    if (!failure.isEmpty()) {
        setupLog(QStringLiteral("Could not start the link: ") + failure);
        fresh->dispose();
        if (viewOpen()) {
            m_error = failure;
            m_view.refresh();
        }
        co_return;
    }
    // The view closed while connecting, so nobody would show this service. It is taken down again
    // and never becomes m_service.
    if (!viewOpen()) {
        fresh->disconnectDisplay();
        fresh->dispose();
        fresh.release()->deleteLater();
        co_return;
    }
    if (LaneDisplayWS* client = fresh->connection().client()) {
        m_sync = std::make_unique<SyncIndicatorModel>(client);
    }
    fresh->connection().setTestShotHook([this](const Json& message) {
        if (!viewOpen()) {
            return;
        }
        // The saved lane serves as fallback, or 0 without one. The acknowledgement carries the
        // same lane number that was shown.
        const display_protocol::LaneTestShot shot
            = display_protocol::laneTestShotFromJson(message, m_lane.value_or(0));
        const int shown = shot.lane;
        m_view.showTestShot(shot.decimalScore, shot.ttlMs, shown);
        if (m_service) {
            if (LaneDisplayWS* client = m_service->connection().client()) {
                client->sendTestAck(shown);
            }
        }
    });
    // Another start may have set a service while this one was connecting; the later arrival takes
    // its place.
    if (m_service) {
        dropService();
    }
    m_service = std::move(fresh);
    m_error.clear();
    m_view.refresh();
}

// The first half of the set-up: it saves the controller, ends the search and asks for the lane. No
// link is started here, because the lane may still be missing.
QCoro::Task<> NetworkedSetup::chooseController(QString address)
{
    m_preferences.setString(QString::fromLatin1(lane_display_keys::controller), address);
    m_preferences.sync();
    m_address = address;
    stopLdDiscovery();
    if (viewOpen()) {
        m_view.refresh();
        m_view.askForLane();
    }
    co_return;
}

// Takes the old link down before changing the address. Lane 5 is stored as "5" and the link
// starts. No lane, or one below 1 such as 0, removes the stored lane and leaves the setup
// unlinked, with the controller still saved.
QCoro::Task<> NetworkedSetup::applyControllerChoice(QString address, std::optional<int> lane)
{
    dropSyncIndicator();
    dropService();
    m_preferences.setString(QString::fromLatin1(lane_display_keys::controller), address);
    m_address = address;
    if (viewOpen()) {
        clearControllers();
    }
    if (!lane || *lane < 1) {
        m_preferences.remove(QString::fromLatin1(lane_display_keys::lane));
        m_preferences.sync();
        m_lane.reset();
        refreshView();
        co_return;
    }
    m_preferences.setString(QString::fromLatin1(lane_display_keys::lane), QString::number(*lane));
    m_preferences.sync();
    m_lane = lane;
    m_error.clear();
    refreshView();
    co_await startNetworkedLink();
}

// Opens the settings for an existing client; without one there is nothing to configure. Discovery
// runs while the dialog is open and stops when it closes. The request carries the controllers
// known at the moment of opening.
QCoro::Task<> NetworkedSetup::openControllerSettings()
{
    QPointer<NetworkedSetup> self(this);
    if (!m_service || m_service->connection().client() == nullptr) {
        co_return;
    }
    co_await startLdDiscovery();
    if (!self || !viewOpen()) {
        co_return;
    }
    ConnectionSettingsRequest request;
    request.controllers = m_controllers;
    request.savedHost = controllerHostOf(m_address.value_or(QString()));
    request.lane = m_lane;
    request.client = m_service->connection().client();
    request.leaveNetworkedMode = [self] {
        if (self) {
            self->leaveNetworkedMode();
        }
    };
    request.scanAgain = [self] { return scanAgainVia(self); };
    request.apply = [self](QString address, std::optional<int> lane) {
        return applyVia(self, std::move(address), lane);
    };
    co_await m_view.showConnectionSettingsDialog(request);
    if (!self) {
        co_return;
    }
    stopLdDiscovery();
}

// Stopping first is needed, since startLdDiscovery would otherwise see the running search and
// return. The list is emptied so that it holds new answers alone.
QCoro::Task<> NetworkedSetup::scanAgain()
{
    stopLdDiscovery();
    clearControllers();
    co_await startLdDiscovery();
}

// Waits for the disconnect, then disposes of the service if it is still the same one. If another
// call dropped or replaced it during the wait, that call's result stands and serviceLeaving is not
// emitted a second time here.
QCoro::Task<> NetworkedSetup::releaseLink()
{
    QPointer<NetworkedSetup> self(this);
    dropSyncIndicator();
    if (!m_service) {
        co_return;
    }
    QPointer<DisplayStateService> service(m_service.get());
    co_await m_service->disconnectDisplay();
    if (!self || !service || m_service.get() != service) {
        co_return;
    }
    Q_EMIT serviceLeaving();
    m_service->dispose();
    m_service.release()->deleteLater();
}

void NetworkedSetup::forgetLane()
{
    m_lane.reset();
    m_preferences.remove(QString::fromLatin1(lane_display_keys::lane));
    m_preferences.sync();
}

// Forgets the stored controller and searches anew. With the view closed it ends after the
// preferences, leaving m_address and the list untouched. The lane is kept, and the last error too
// unless clearError is set.
QCoro::Task<> NetworkedSetup::findControllerAgain(bool clearError)
{
    m_preferences.remove(QString::fromLatin1(lane_display_keys::controller));
    m_preferences.sync();
    if (!viewOpen()) {
        co_return;
    }
    clearControllers();
    m_address.reset();
    if (clearError) {
        m_error.clear();
    }
    co_await startLdDiscovery();
    refreshView();
}

// Removes the stored mode, lane and controller and their copies here. A service still held in
// m_service is not dropped by this call.
void NetworkedSetup::leaveNetworkedMode()
{
    for (const char* key :
        { lane_display_keys::mode, lane_display_keys::lane, lane_display_keys::controller }) {
        m_preferences.remove(QString::fromLatin1(key));
    }
    m_preferences.sync();
    m_address.reset();
    m_lane.reset();
}

// Can be called by the owner ahead of the destructor, which calls it again; the second call
// returns at once. Afterwards viewOpen is false, and waiting coroutines that check it or
// m_disposed stop there.
void NetworkedSetup::disposeNetworkedSetup()
{
    if (m_disposed) {
        return;
    }
    stopLdDiscovery();
    dropSyncIndicator();
    dropService();
    clearControllers();
    m_disposed = true;
}

} // namespace tarvex::lane_display

#include "moc_networked_setup.cpp"
