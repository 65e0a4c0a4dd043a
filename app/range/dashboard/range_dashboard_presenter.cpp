/*
 * Holds the dashboard's view state and turns changes in the lanes, the controller and the target
 * connections into signals. The constructor builds the session commands and watches the lanes,
 * start() adds the controller and health listeners, the scan and the reconnect timer, and
 * dispose() takes the hooks down. A change to one lane is signalled as laneChanged with its
 * number, while wider state goes out as changed. Once m_disposed is set, late callbacks emit
 * nothing and command flows see the dashboard as no longer shown.
 */
#include "range/dashboard/range_dashboard_presenter.h"

#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "shell/app_settings_repository.h"
#include "target/connection_health.h"
#include "target/discovered_device.h"
#include "target/network_scan.h"
#include "target/connection_toast.h"
#include "training/session_repository.h"

#include <algorithm>

namespace tarvex::range
{

QString connectionEventNotice(const target::ConnectionEvent& event)
{
    return target::ConnectionToast::forEvent(event).text;
}

// The lane manager is required, as it is dereferenced here without a test. The controller may be
// null, and then the commands get an empty port and no relay clock.
RangeDashboardPresenter::RangeDashboardPresenter(
    DashboardServices services, DashboardTiming timing, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_timing(timing)
{
    LaneCommandPort port
        = m_services.controller ? controllerLaneCommands(*m_services.controller) : LaneCommandPort {};
    m_commands = std::make_unique<LaneSessionCommands>(
        *m_services.lanes, std::move(port), m_services.sessions.get());
    m_commands->setCompetitionMode([this] { return isCompetition(); });
    // Ties the command flows to this object's life: after dispose() they stop at their next shown
    // test, even if the presenter still exists.
    m_commands->setShown([this] { return !m_disposed; });
    m_commands->setPracticeProgress(m_services.practiceProgress.get());
    if (m_services.controller) {
        // The clock functions keep a QPointer, so calling them after the controller is gone does
        // nothing.
        QPointer<ControllerService> controller(m_services.controller.get());
        m_commands->setRelayClock(
            [controller] {
                if (controller) {
                    controller->relayClock().pauseRelayClock();
                }
            },
            [controller] {
                if (controller) {
                    controller->relayClock().resumeRelayClock();
                }
            });
    }
    m_laneReconnectTimer.setInterval(m_timing.laneReconnectMs);
    connect(&m_laneReconnectTimer, &QTimer::timeout, this, &RangeDashboardPresenter::runAutoConnectTick);
    m_lanesConnection = connect(
        m_services.lanes.get(), &LaneManager::changed, this, &RangeDashboardPresenter::onLanesChanged);
    // The lane numbers and the set version are recorded as the baseline for onLanesChanged, so the
    // first ordinary lane update is not taken for a new lane set.
    m_knownLanes = laneNumbers();
    m_knownLaneSet = m_services.lanes->laneSetVersion();
    for (int lane : m_knownLanes) {
        watchLane(lane);
    }
}

RangeDashboardPresenter::~RangeDashboardPresenter()
{
    dispose();
}

// Works once: a second call, or a call after dispose(), does nothing. m_started also tells
// dispose() which hooks exist to be removed.
void RangeDashboardPresenter::start()
{
    if (m_started || m_disposed) {
        return;
    }
    m_started = true;
    if (m_services.health) {
        QPointer<RangeDashboardPresenter> self(this);
        m_services.health->setOnEvent([self](const target::ConnectionEvent& event) {
            if (self && !self->m_disposed) {
                Q_EMIT self->connectionNotice(connectionEventNotice(event),
                    event.eventType == target::ConnectionEventType::disconnected);
            }
        });
    }
    watchController();
    // The task is not awaited; the range type arrives later through setRangeType, which signals
    // the change.
    loadRangeType();
    if (!isCompetition() && m_services.scan) {
        // Not awaited: the list fills as answers arrive.
        m_services.scan->startScan();
    }
    m_laneReconnectTimer.start();
    relayEndPromptShown = false;
}

// May be called more than once, and the destructor calls it too. The flag is set before anything
// is unhooked, so a callback arriving in between is ignored.
void RangeDashboardPresenter::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_laneReconnectTimer.stop();
    // Only start() installs the handler, so a presenter that was never started leaves the
    // service's handler as it is.
    if (m_started && m_services.health) {
        m_services.health->setOnEvent({});
    }
    unwatchController();
    disconnect(m_lanesConnection);
    unwatchAll();
}

// Connects the review queue and the two relay clock values. The listener ids are kept because
// unwatchController needs them to remove the same listeners.
void RangeDashboardPresenter::watchController()
{
    ControllerService* controller = m_services.controller.get();
    if (controller == nullptr) {
        return;
    }
    QPointer<RangeDashboardPresenter> self(this);
    m_zeroReviewConnection = connect(&controller->zeroReview(), &ZeroReviewQueue::changed, this,
        &RangeDashboardPresenter::onZeroReviewChanged);
    m_sightingExpiredListener
        = controller->relayClock().sightingExpired().addListener([self](const bool& expired) {
              if (self && !self->m_disposed) {
                  Q_EMIT self->sightingExpiredChanged(expired);
              }
          });
    m_expiredLanesListener = controller->relayClock().expiredLanes().addListener(
        [self](const QMap<int, training::MatchPhase>& lanes) {
            if (self && !self->m_disposed) {
                Q_EMIT self->relayLanesDone(lanes.keys());
            }
        });
}

void RangeDashboardPresenter::unwatchController()
{
    ControllerService* controller = m_services.controller.get();
    // Without start() the ids were never assigned, so there is nothing valid to remove.
    if (controller == nullptr || !m_started) {
        return;
    }
    disconnect(m_zeroReviewConnection);
    controller->relayClock().sightingExpired().removeListener(m_sightingExpiredListener);
    controller->relayClock().expiredLanes().removeListener(m_expiredLanesListener);
}

// Compares the pending lanes with the last known set in both directions. Going from {2, 4} to {4,
// 6} signals lanes 6 and 2 but not 4, whose mark stays.
void RangeDashboardPresenter::onZeroReviewChanged()
{
    if (m_disposed) {
        return;
    }
    const QList<int>& pending = m_services.controller->zeroReview().pendingLanes();
    const QSet<int> now(pending.cbegin(), pending.cend());
    // Only the lanes whose review mark comes or goes redraw.
    for (int lane : (now - m_reviewLanes) + (m_reviewLanes - now)) {
        Q_EMIT laneChanged(lane);
    }
    m_reviewLanes = now;
    Q_EMIT zeroReviewChanged();
}

// Without a settings repository the range type stays as it was. The presenter is tested after the
// wait because loading may outlast it.
QCoro::Task<> RangeDashboardPresenter::loadRangeType()
{
    QPointer<RangeDashboardPresenter> self(this);
    if (!m_services.settings) {
        co_return;
    }
    const shell::AppSettings settings = co_await m_services.settings->loadAppSettings();
    if (self && !self->m_disposed) {
        self->setRangeType(settings.rangeType);
    }
}

// Without a controller the dashboard counts as being in practice mode.
bool RangeDashboardPresenter::isCompetition() const
{
    return m_services.controller && m_services.controller->competitionContext().active;
}

void RangeDashboardPresenter::setRangeType(shell::RangeType type)
{
    if (m_rangeType != type) {
        m_rangeType = type;
        Q_EMIT changed();
    }
}

// Sorted, because onLanesChanged compares two of these lists with == and a mere change of order
// must not look like a new lane set.
QList<int> RangeDashboardPresenter::laneNumbers() const
{
    QList<int> numbers = m_services.lanes->laneNumbers();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Zoom affects each lane's drawing, so every known lane is signalled besides the general change.
// Setting the same value again signals nothing.
void RangeDashboardPresenter::setAutoZoom(bool on)
{
    if (m_autoZoom == on) {
        return;
    }
    m_autoZoom = on;
    for (int lane : m_knownLanes) {
        Q_EMIT laneChanged(lane);
    }
    Q_EMIT changed();
}

void RangeDashboardPresenter::setShowPlayersPanel(bool shown)
{
    m_showPlayersPanel = shown;
    Q_EMIT changed();
}

void RangeDashboardPresenter::setShowTvPanel(bool shown)
{
    m_showTvPanel = shown;
    Q_EMIT changed();
}

void RangeDashboardPresenter::setShowLaneDisplaysPanel(bool shown)
{
    m_showLaneDisplaysPanel = shown;
    Q_EMIT changed();
}

void RangeDashboardPresenter::setShowOpsMonitor(bool shown)
{
    m_showOpsMonitor = shown;
    Q_EMIT changed();
}

// Signals the lane that loses the selection and the one that gains it. Choosing the selected lane
// again signals it once. This single lane is separate from the set in m_selectedLanes.
void RangeDashboardPresenter::selectLane(int lane)
{
    const std::optional<int> previous = m_selectedLane;
    m_selectedLane = lane;
    if (previous && *previous != lane) {
        Q_EMIT laneChanged(*previous);
    }
    Q_EMIT laneChanged(lane);
    Q_EMIT changed();
}

void RangeDashboardPresenter::clearSelectedLane()
{
    const std::optional<int> previous = m_selectedLane;
    m_selectedLane.reset();
    if (previous) {
        Q_EMIT laneChanged(*previous);
    }
    Q_EMIT changed();
}

void RangeDashboardPresenter::toggleLaneSelection(int lane)
{
    // remove() reports whether the lane was in the set, so one lookup decides between taking it
    // out and adding it.
    if (!m_selectedLanes.remove(lane)) {
        m_selectedLanes.insert(lane);
    }
    Q_EMIT laneChanged(lane);
    Q_EMIT changed();
}

// Any existing selection is cleared first. With lanes 1 to 4 connected and only lane 3 selected,
// one call empties the set and the next selects all four.
void RangeDashboardPresenter::toggleSelectAllLanes()
{
    const QSet<int> before = m_selectedLanes;
    if (m_selectedLanes.isEmpty()) {
        for (const LaneState& lane : m_services.lanes->getConnectedLanes()) {
            m_selectedLanes.insert(static_cast<int>(lane.lane));
        }
    } else {
        m_selectedLanes.clear();
    }
    // The union of the old and new sets reaches lanes that were dropped as well as those that were
    // added.
    for (int lane : before + m_selectedLanes) {
        Q_EMIT laneChanged(lane);
    }
    Q_EMIT changed();
}

void RangeDashboardPresenter::setSelectedLanes(const QSet<int>& lanes)
{
    const QSet<int> before = m_selectedLanes;
    m_selectedLanes = lanes;
    for (int lane : before + m_selectedLanes) {
        Q_EMIT laneChanged(lane);
    }
    Q_EMIT changed();
}

// Unlike the lane toggle, a partial selection grows to the full list: with 2 of 5 listed targets
// selected, one call selects all 5 and the next clears them.
void RangeDashboardPresenter::toggleSelectAllTargets(const QList<target::DiscoveredDevice>& listed)
{
    if (m_selectedTargetIps.size() == listed.size()) {
        m_selectedTargetIps.clear();
    } else {
        m_selectedTargetIps.clear();
        for (const target::DiscoveredDevice& device : listed) {
            m_selectedTargetIps.insert(device.ip);
        }
    }
    Q_EMIT changed();
}

bool RangeDashboardPresenter::isTargetSelected(const target::DiscoveredDevice& device) const
{
    return m_selectedTargetIps.contains(device.ip);
}

void RangeDashboardPresenter::toggleTargetSelection(const QString& address)
{
    if (!m_selectedTargetIps.remove(address)) {
        m_selectedTargetIps.insert(address);
    }
    Q_EMIT changed();
}

void RangeDashboardPresenter::clearSelectedTargetIps()
{
    m_selectedTargetIps.clear();
    Q_EMIT changed();
}

void RangeDashboardPresenter::toggleAvailableTargetsExpanded()
{
    m_availableTargetsExpanded = !m_availableTargetsExpanded;
    Q_EMIT changed();
}

void RangeDashboardPresenter::onLanesChanged()
{
    // Every shot changes the lane table: only a new lane set is worth reading every lane for.
    const quint64 version = m_services.lanes->laneSetVersion();
    if (m_knownLaneSet == version) {
        return;
    }
    const QList<int> now = laneNumbers();
    // The version moved but the numbers are the same, so it is only recorded, sparing later calls
    // this comparison.
    if (now == m_knownLanes) {
        m_knownLaneSet = version;
        return;
    }
    for (int lane : m_knownLanes) {
        if (!now.contains(lane)) {
            // Dropping the entry also lets the lane be watched again if it returns, since the loop
            // below skips lanes that still have one.
            m_laneListeners.remove(lane);
            m_selectedLanes.remove(lane);
            if (m_selectedLane == lane) {
                m_selectedLane.reset();
            }
        }
    }
    for (int lane : now) {
        if (!m_laneListeners.contains(lane)) {
            watchLane(lane);
        }
    }
    // The new set is stored before the signals go out, so a slot that asks for lanes already sees
    // the current ones.
    m_knownLanes = now;
    m_knownLaneSet = version;
    Q_EMIT laneSetChanged();
    Q_EMIT changed();
}

// A lane without an observable gets no map entry, so the next change of the lane set tries it
// again. The callback passes on only the lane number, not the state.
void RangeDashboardPresenter::watchLane(int lane)
{
    ObservableValue<LaneState>* observable = m_services.lanes->laneObservable(lane);
    if (observable == nullptr) {
        return;
    }
    QPointer<RangeDashboardPresenter> self(this);
    m_laneListeners.insert(lane, observable->addListener([self, lane](const LaneState&) {
        if (self && !self->m_disposed) {
            Q_EMIT self->laneChanged(lane);
        }
    }));
}

void RangeDashboardPresenter::unwatchAll()
{
    for (auto it = m_laneListeners.cbegin(); it != m_laneListeners.cend(); ++it) {
        // A lane that has left the registry may have no observable any more, so its entry is just
        // cleared.
        if (ObservableValue<LaneState>* observable = m_services.lanes->laneObservable(it.key())) {
            observable->removeListener(it.value());
        }
    }
    m_laneListeners.clear();
}

// The callback returns false when no more attempts are wanted, and the timer then stays stopped
// because start() does not run twice. With no callback set, the tick does nothing and the timer
// runs on.
void RangeDashboardPresenter::runAutoConnectTick()
{
    if (m_autoConnectTick && !m_autoConnectTick()) {
        m_laneReconnectTimer.stop();
    }
}

} // namespace tarvex::range

#include "moc_range_dashboard_presenter.cpp"
