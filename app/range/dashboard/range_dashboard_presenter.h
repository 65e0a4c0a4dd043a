#pragma once

#include "range/controller/lane_state.h"
#include "range/dashboard/lane_session_commands.h"
#include "shell/range_type.h"
#include "target/connection_event.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::shell
{
class AppSettingsRepository;
} // namespace tarvex::shell

namespace tarvex::target
{
class ConnectionHealth;
class NetworkScan;
struct DiscoveredDevice;
} // namespace tarvex::target

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::range
{

class CompSession;
class ControllerService;
class LaneManager;

// The services the dashboard works with; the screen resolves them once.
struct DashboardServices {
    std::shared_ptr<ControllerService> controller;
    std::shared_ptr<LaneManager> lanes;
    std::shared_ptr<target::NetworkScan> scan;
    std::shared_ptr<training::SessionRepository> sessions;
    std::shared_ptr<shell::AppSettingsRepository> settings;
    std::shared_ptr<target::ConnectionHealth> health;
    std::shared_ptr<PracticeProgressService> practiceProgress;
    // The competition dialogue with the targets and the competition records; a loaded relay's.
    std::shared_ptr<CompSession> compSession;
    std::shared_ptr<competition::CompetitionRepository> competition;
};

struct DashboardTiming {
    int laneReconnectMs = 10000;
};

// "Lane 3 DISCONNECTED (RSSI: -71 dBm) — SESSION ACTIVE", "Lane 3 RECONNECTED (down 12s, 2 shots recovered)".
QString connectionEventNotice(const target::ConnectionEvent& event);

// The state of the range dashboard and its flows: the selections, the range
// type, the panels shown, the lane reconnect timer and the lane session
// commands. The screen lays it out; a change of one lane reaches only that
// lane (laneChanged), the grid is rebuilt only when lanes come or go.
class RangeDashboardPresenter : public QObject
{
    Q_OBJECT

public:
    explicit RangeDashboardPresenter(
        DashboardServices services, DashboardTiming timing = {}, QObject* parent = nullptr);
    ~RangeDashboardPresenter() override;

    const DashboardServices& services() const { return m_services; }
    LaneManager& lanes() { return *m_services.lanes; }
    LaneSessionCommands& commands() { return *m_commands; }

    // Creation steps after the screen is built: settings, scan in practice mode, the timer.
    void start();
    // Timers stopped and every callback and listener removed; safe to call twice.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    bool isCompetition() const;
    shell::RangeType rangeType() const { return m_rangeType; }
    void setRangeType(shell::RangeType type);

    // Lane numbers held by the lane registry, ascending.
    QList<int> laneNumbers() const;

    std::optional<int> selectedLane() const { return m_selectedLane; }
    const QSet<int>& selectedLanes() const { return m_selectedLanes; }
    const QSet<QString>& selectedTargetIps() const { return m_selectedTargetIps; }
    bool availableTargetsExpanded() const { return m_availableTargetsExpanded; }
    bool autoZoom() const { return m_autoZoom; }
    void setAutoZoom(bool on);
    bool showPlayersPanel() const { return m_showPlayersPanel; }
    bool showTvPanel() const { return m_showTvPanel; }
    bool showLaneDisplaysPanel() const { return m_showLaneDisplaysPanel; }
    bool showOpsMonitor() const { return m_showOpsMonitor; }
    void setShowPlayersPanel(bool shown);
    void setShowTvPanel(bool shown);
    void setShowLaneDisplaysPanel(bool shown);
    void setShowOpsMonitor(bool shown);

    void selectLane(int lane);
    void clearSelectedLane();
    void toggleLaneSelection(int lane);
    void toggleSelectAllLanes();
    void setSelectedLanes(const QSet<int>& lanes);
    void toggleSelectAllTargets(const QList<target::DiscoveredDevice>& listed);
    bool isTargetSelected(const target::DiscoveredDevice& device) const;
    void toggleTargetSelection(const QString& address);
    void clearSelectedTargetIps();
    void toggleAvailableTargetsExpanded();

    // Guards of the prompts the relay flows raise, so none opens twice. A connect in
    // progress is the target actions' own flag.
    bool reviewDialogOpen = false;
    bool autoStartPromptActive = false;
    bool relayEndPromptShown = false;

    // The connected target lanes the bulk commands act on.
    QList<LaneState> targetLanes() const { return m_commands->targetLanes(m_selectedLanes); }

    // The 10 s reconnect step; it answers whether a lane is still missing (false cancels the timer).
    void setAutoConnectTick(std::function<bool()> tick) { m_autoConnectTick = std::move(tick); }
    bool isLaneReconnectTimerActive() const { return m_laneReconnectTimer.isActive(); }

Q_SIGNALS:
    // Something other than a single lane changed: the screen redraws its bars and panels.
    void changed();
    // Lanes were added or removed: the grid is rebuilt.
    void laneSetChanged();
    // One lane's state or selection changed: only its card redraws.
    void laneChanged(int lane);
    void connectionNotice(const QString& text, bool disconnected);
    // The controller's relay notifiers, passed on while the dashboard lives: the
    // relay prompts answer them.
    void zeroReviewChanged();
    void sightingExpiredChanged(bool expired);
    void relayLanesDone(const QList<int>& lanes);

private:
    QCoro::Task<> loadRangeType();
    void onLanesChanged();
    void watchLane(int lane);
    void unwatchAll();
    void runAutoConnectTick();
    void watchController();
    void unwatchController();
    void onZeroReviewChanged();

    DashboardServices m_services;
    DashboardTiming m_timing;
    std::unique_ptr<LaneSessionCommands> m_commands;
    shell::RangeType m_rangeType = shell::RangeType::range10m;
    std::optional<int> m_selectedLane;
    QSet<int> m_selectedLanes;
    QSet<QString> m_selectedTargetIps;
    bool m_availableTargetsExpanded = true;
    bool m_autoZoom = true;
    bool m_showPlayersPanel = false;
    bool m_showTvPanel = false;
    bool m_showLaneDisplaysPanel = false;
    bool m_showOpsMonitor = false;
    QTimer m_laneReconnectTimer;
    std::function<bool()> m_autoConnectTick;
    QList<int> m_knownLanes;
    // The lane manager's lane-set version m_knownLanes was read at.
    std::optional<quint64> m_knownLaneSet;
    QHash<int, int> m_laneListeners;
    QMetaObject::Connection m_lanesConnection;
    QMetaObject::Connection m_zeroReviewConnection;
    int m_sightingExpiredListener = 0;
    int m_expiredLanesListener = 0;
    QSet<int> m_reviewLanes;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace tarvex::range
