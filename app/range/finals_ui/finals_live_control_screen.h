#pragma once

#include "competition/finals/finals_engine_state.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/controller/lane_sync_result.h"
#include "range/finals_ui/lane_targets_panel.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tarvex::shell
{
class AppSettingsRepository;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range
{
class ControllerDisplayLink;
class ControllerService;
class LaneDisplaysPanel;
class OpsButton;
class OpsMonitorPanel;
class ServerLoadGauge;
class TestShotTracker;
} // namespace tarvex::range

namespace tarvex::finals
{
class FinalsSessionService;
class FinalsTvFanout;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

class AnnouncementStyleSelector;
class ChampionHoldCard;
class FinalsConsole;
class FinalsPromptWatchers;
class LdStandingsSwitch;

struct FinalsLiveControlServices {
    std::shared_ptr<finals::FinalsSessionService> session;
    // None without a range controller: the status and target tools are left out.
    std::shared_ptr<range::ControllerService> controller;
    QPointer<range::ControllerDisplayLink> displayLink;
    std::shared_ptr<shell::AppSettingsRepository> settings;
    std::shared_ptr<finals::FinalsTvFanout> fanout;
    // Shots recovered from the targets' Black Boxes, by lane.
    std::function<QCoro::Task<range::LaneSyncResult>()> manualSync;
    std::function<QCoro::Task<>()> leaveCompetitionMode;
    // The target tiles' services, as they stand when the console is built.
    std::function<LaneTargetsServices()> laneTargets;

    static FinalsLiveControlServices registered(shell::ServiceLocator& locator);
};

// The lane the motor and brightness tools act on, and the brightness dialog's lane set.
struct FinalsToolLanes {
    QList<int> connected;
    // The connected finalist lanes (eliminated finalists too), ascending.
    QList<int> finalists;
    std::optional<int> toolLane;
    // No finalist lane is connected: the brightness goes to every lane.
    bool scopeAll = true;
};
FinalsToolLanes finalsToolLanes(const std::optional<finals::FinalsEngineState>& state, QList<int> connected);

// The range officer's screen while a final runs: the console in the middle, the range's status and
// target tools in the title bar, the TV, lane display and operations panels beside it, and the
// prompts of the final over it.
class FinalsLiveControlScreen : public range::contest::CompetitionResultScreen
{
    Q_OBJECT

public:
    FinalsLiveControlScreen(
        FinalsLiveControlServices services, const QString& title, QWidget* parent = nullptr);
    ~FinalsLiveControlScreen() override;

    range::contest::CompetitionTitleBar* titleBar() const { return m_bar; }
    FinalsConsole* console() const { return m_console; }
    FinalsPromptWatchers* watchers() const { return m_watchers; }
    bool autoZoom() const { return m_autoZoom; }
    bool perWindowConfirm() const { return m_perWindowConfirm; }
    bool tvPanelOpen() const { return m_tvColumn != nullptr; }
    bool laneDisplaysPanelOpen() const { return m_laneColumn != nullptr; }
    bool operationsPanelOpen() const { return m_opsPanel != nullptr; }
    QList<QWidget*> sidePanels() const;

    void toggleTvPanel();
    void toggleLaneDisplaysPanel();
    void toggleOperationsPanel();
    QCoro::Task<> manualSync();
    QCoro::Task<> addTime();
    QCoro::Task<> leave();

private:
    void buildTitleBar();
    void redraw();
    void redrawStatus();
    QToolButton* tool(const char* name, shell::KitIcon sign, std::function<void()> action);
    QList<int> connectedLanes() const;
    // The lanes of the finalists' targets that are connected (all connected lanes without finalists).
    FinalsToolLanes toolLanes() const;
    void flipZoom();
    void flipLdStandings(bool on);
    void flipPerWindowConfirm();
    QCoro::Task<> runTest(bool led);
    void notice(const QString& text, const QColor& colour, int durationMs);
    bool isShown() const;

    FinalsLiveControlServices m_services;
    range::contest::CompetitionTitleBar* m_bar;
    QScrollArea* m_consoleArea = nullptr;
    QStackedWidget* m_stack;
    QLabel* m_noFinal;
    FinalsConsole* m_console = nullptr;
    QHBoxLayout* m_body;
    FinalsPromptWatchers* m_watchers = nullptr;
    AnnouncementStyleSelector* m_style = nullptr;
    range::ServerLoadGauge* m_load = nullptr;
    QList<QToolButton*> m_targetTools;
    QToolButton* m_addTime = nullptr;
    QToolButton* m_zoom = nullptr;
    LdStandingsSwitch* m_ld = nullptr;
    QToolButton* m_confirm = nullptr;
    QToolButton* m_laneDisplaysButton = nullptr;
    QToolButton* m_tvButton = nullptr;
    range::OpsButton* m_opsButton = nullptr;
    QWidget* m_tvColumn = nullptr;
    QWidget* m_laneColumn = nullptr;
    range::OpsMonitorPanel* m_opsPanel = nullptr;
    std::unique_ptr<range::TestShotTracker> m_tracker;
    bool m_autoZoom = true;
    bool m_perWindowConfirm = true;
    bool m_leaving = false;
};

} // namespace tarvex::range::finals_ui
