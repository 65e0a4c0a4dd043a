#pragma once

#include <utility>

#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/ui/lane_grid.h"
#include "range/dashboard/ui/relay_run_prompts.h"
#include "range/lane_tools/quick_start_matrix_model.h"
#include "range/lane_tools/ui/lane_detail_panel.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerPickerPanel;
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::shell
{
class LivePublishingControl;
class PracticeSettingsCache;
struct RoleScreens;
class ServiceLocator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range::usb_backup
{
class UsbBackupService;
}

namespace tarvex::range::firmware
{
class RangeOtaBatch;
}

namespace tarvex::range::stress
{
class StressTestService;
}

namespace tarvex::target
{
class ManualEntryPassword;
}

namespace tarvex::range
{

class ControllerDisplayLink;
class DashboardAppBar;
class DashboardFinishFlows;
class DashboardOperations;
class DashboardRelayFlow;
class DashboardToolsMenu;
class LaneActionFlows;
class LaneDetailFlow;
class PlayersOverlayFlow;
class PracticeGroupService;
class PracticeLiveSync;
class PracticeTemplateService;
class QuickStartFlow;
class RelayResume;
class RelayClockHeader;
class RelayControlBar;
class TargetControlsBar;

// The range controller's main screen: the app bar, the lane column (relay
// clock header in competition mode, the lane grid, the target controls slot)
// and the side panels, with the Players overlay over it all. It lays out and
// forwards; the presenter holds the state, and one object per flow runs what the
// bars and panels start: the lane detail panel, the Players overlay, the Quick
// Start, the relay side, the tools menu and the ends of the range session.
class RangeDashboardScreen : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        DashboardTiming timing {};
        // The display link whose registry, sync checker and TV count the screen shows.
        ControllerDisplayLink* displayLink = nullptr;
        std::shared_ptr<players::PlayerRepository> players;
        // Where the players' past sessions open their reports; none opens the "not available" page.
        std::shared_ptr<const players::ui::MatchReportPages> reports;
        LaneDetailTiming laneDetail {};
        // The share sheet of the practice documents (the application's when empty).
        std::shared_ptr<shell::SystemActions> actions;
        RelayPromptTiming relayPrompts {};
        // How long the test shot's acknowledgements are counted.
        int testShotWindowMs = 6000;
        // Squads, the matrix's templates and the live practice publishing; each may be absent.
        std::shared_ptr<PracticeGroupService> squads;
        std::shared_ptr<PracticeTemplateService> templates;
        std::shared_ptr<PracticeLiveSync> liveSync;
        // The password behind "Add Manual", set in the settings dialog (the system's when empty).
        std::shared_ptr<target::ManualEntryPassword> manualEntry;
        // The competition session's restore of a lane's shots onto its replaced target.
        std::function<QCoro::Task<bool>(int lane)> restoreShotsToNewTarget;
        // The drive backup whose notices the screen shows and whose tools the relay bar has.
        std::shared_ptr<range::usb_backup::UsbBackupService> usbBackup;
        std::shared_ptr<stress::StressTestService> stressTest;
        // The settings dialog's cloud push and practice publisher parts; left out when null.
        std::shared_ptr<shell::LivePublishingControl> livePublishing;
        std::shared_ptr<shell::PracticeSettingsCache> practiceCache;
        // Services built on their first lookup: asked for only when a flow needs them.
        std::function<std::shared_ptr<firmware::RangeOtaBatch>()> otaBatch;
        // The competition records of the lane panel's corrections and transfer (the injected
        // services' when this gives none).
        std::function<std::shared_ptr<competition::CompetitionRepository>()> competitionRecords;
        std::function<std::shared_ptr<RelayResume>()> relayResume;
        // Ends the range session and competition mode after Home or Exit; nothing to end when empty.
        std::function<QCoro::Task<>()> leaveCompetitionMode;
        // The pages other modules bring to the dashboard; the application owns them.
        const CompetitionDashboardPages* pages = nullptr;
    };

    RangeDashboardScreen(DashboardServices services, Options options, QWidget* parent = nullptr);
    ~RangeDashboardScreen() override;

    RangeDashboardPresenter& presenter() { return *m_presenter; }
    DashboardAppBar* appBar() const { return m_appBar; }
    LaneGrid* laneGrid() const { return m_grid; }
    QWidget* emptyState() const { return m_emptyState; }
    // The target controls bar goes here.
    QWidget* targetControlsSlot() const { return m_targetControlsSlot; }
    // The bar in the slot; none without a controller.
    TargetControlsBar* targetControlsBar() const { return m_targetBar; }
    // The selected lane's detail panel; none while no lane is selected.
    LaneDetailPanel* laneDetailPanel() const;
    QWidget* sidePanel() const { return m_sidePanel; }
    RelayClockHeader* relayClockHeader() const;
    // The competition relay bar; none outside competition mode.
    RelayControlBar* relayControlBar() const;
    RelayRunPrompts* relayPrompts() const;
    LaneActionFlows* laneActionFlows() const;
    // The Lane Displays panel, the operations monitor and button, the health strip.
    DashboardOperations* operations() const { return m_operations; }
    players::PlayerPickerPanel* playersOverlay() const;
    WidthClass widthClass() const { return m_widthClass; }
    players::PlayerRepository* playerRepository() const { return m_options.players.get(); }

    // The flows the bars and panels start.
    QCoro::Task<> runHomeFlow();
    // The review card of the lane at the head of the zero-score queue, one at a time.
    QCoro::Task<> runZeroReviewCard();
    QCoro::Task<> runExitCompetitionFlow();
    QCoro::Task<> exportToUsbNow();
    QCoro::Task<> quickStartTargetLanes();
    // The matrix's starts, then the practice group session published live (practice mode only).
    QCoro::Task<> startLanesFromMatrix(MatrixStarts starts);
    QCoro::Task<> startPracticeLiveSync(int laneCount);
    QCoro::Task<> stopPracticeLiveSync();
    void showNotice(const QString& text, const QColor& colour, int durationMs);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildFlows();
    void redraw();
    void rebuildGrid();
    void redrawLane(int lane);
    LaneCardInputs inputsFor(int lane) const;
    LaneCardActions actionsFor(int lane);
    void onAppBarPressed(AppBarControl control);
    void watchDisplayLink();
    void fillTargetControls();
    bool isShown() const;

    DashboardServices m_services;
    Options m_options;
    std::unique_ptr<RangeDashboardPresenter> m_presenter;
    QPointer<ControllerDisplayLink> m_displayLink;
    WidthClass m_widthClass = WidthClass::narrow;
    DashboardAppBar* m_appBar = nullptr;
    QVBoxLayout* m_laneColumn = nullptr;
    QStackedWidget* m_gridStack = nullptr;
    QWidget* m_emptyState = nullptr;
    QScrollArea* m_scroll = nullptr;
    LaneGrid* m_grid = nullptr;
    QWidget* m_targetControlsSlot = nullptr;
    TargetControlsBar* m_targetBar = nullptr;
    QWidget* m_sidePanel = nullptr;
    QWidget* m_tvPanel = nullptr;
    DashboardOperations* m_operations = nullptr;
    LaneDetailFlow* m_laneDetail = nullptr;
    PlayersOverlayFlow* m_playersFlow = nullptr;
    QuickStartFlow* m_quickStart = nullptr;
    DashboardRelayFlow* m_relay = nullptr;
    DashboardToolsMenu* m_tools = nullptr;
    DashboardFinishFlows* m_finish = nullptr;
    QMetaObject::Connection m_registryConnection;
    // Whether a lane is connected and whether a session runs, as the bar was last drawn with.
    std::pair<bool, bool> m_barLaneFacts { false, false };
};

// Puts the dashboard in as the range-use chooser's "Practice" screen, over the locator's services and
// opening the pages of pages (both outlive it).
void registerRangeDashboard(
    shell::RoleScreens& roles, shell::ServiceLocator& locator, const CompetitionDashboardPages& pages);
// The dashboard over the services of the locator (the controller started on first use); none
// for pages leaves every page another module brings not available.
QWidget* buildRangeDashboardScreen(
    shell::ServiceLocator& locator, const CompetitionDashboardPages* pages = nullptr);

// The compact Quick Start dialog for the lanes; each chosen lane is assigned through the controller and
// started through the dashboard's own start (with its training record).
QCoro::Task<> openQuickStartAllDialog(RangeDashboardScreen* screen, QList<LaneState> lanes);

} // namespace tarvex::range
