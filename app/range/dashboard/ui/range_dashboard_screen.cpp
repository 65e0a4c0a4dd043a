/*
 * Builds the range dashboard: an app bar on top, lane cards below it with side panels beside them,
 * and target controls under the cards. The presenter holds the selection and the flags of the open
 * panels. User actions change it, its signals lead to redraw(), rebuildGrid() or redrawLane(), and
 * those read presenter and services afresh and pass the values to the widgets. Longer tasks run in
 * flow objects, partly as coroutines, so callbacks reach the screen through guarded pointers in
 * case it closes meanwhile. buildRangeDashboardScreen() gathers the services from the locator,
 * several of them optional.
 */
#include "range/dashboard/ui/range_dashboard_screen.h"

#include "competition/competition_repository.h"
#include "platform/secret_store.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_picker_panel.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/practice_black_boxes.h"
#include "range/controller/relay_resume.h"
#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/dashboard_finish_flows.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/dashboard_relay_flow.h"
#include "range/dashboard/ui/dashboard_tools_menu.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/lane_detail_flow.h"
#include "range/dashboard/ui/players_overlay_flow.h"
#include "range/dashboard/ui/quick_start_flow.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ui/lane_biometrics_panel.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "range/display_link/ui/tv_displays_panel.h"
#include "range/firmware/range_ota_batch.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/ui/lane_detail_panel.h"
#include "range/lane_tools/ui/zero_review_prompt.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "range/registry/range_registry.h"
#include "range/stress/stress_test_service.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/app_settings_repository.h"
#include "shell/live_publishing_control.h"
#include "shell/practice_settings_cache.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/ui/connection/connection_icon.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection_health.h"
#include "target/network_scan.h"
#include "training/session_repository.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

const QColor kNoticeRed(0xF8, 0x51, 0x49);
const QColor kNoticeGreen(0x3F, 0xB9, 0x50);
const QColor kUsbNoticeOrange(0xFF, 0x98, 0x00);
// Counted in seconds, while the tick below is in milliseconds: the banner takes the first as
// std::chrono::seconds and the second as a plain number. As set, the 30 seconds span six ticks of
// 5000 ms.
constexpr int kZeroReviewBannerSeconds = 30;
constexpr int kZeroReviewBannerTickMs = 5000;

// The sync of every relay lane with its target's Black Box; empty once the session is gone.
QCoro::Task<LaneSyncResult> manualSyncThroughSession(QPointer<CompSession> session)
{
    // The guarded pointer is a parameter, so the coroutine frame holds its own copy and does not
    // depend on the lambda that started it. A session already deleted gives an empty result
    // instead of a call on a dead object.
    if (!session) {
        co_return LaneSyncResult {};
    }
    co_return co_await session->manualSyncAllLanes();
}

} // namespace

// The options argument is moved into m_options, so the initialisers after it read m_options and
// not the argument. Members are initialised in the order of their declaration, which means
// m_options has to stay declared before m_presenter and m_displayLink.
RangeDashboardScreen::RangeDashboardScreen(DashboardServices services, Options options, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_options(std::move(options))
    , m_presenter(std::make_unique<RangeDashboardPresenter>(services, m_options.timing))
    , m_displayLink(m_options.displayLink)
{
    setObjectName(QStringLiteral("rangeDashboardScreen"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set. The
    // selector below names the object, so the object name and the selector must change together,
    // and child widgets do not take on the colour.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#rangeDashboardScreen { background: #0D1117; }"));
    QPointer<RangeDashboardScreen> self(this);
    LaneSessionCommands& commands = m_presenter->commands();
    // The commands live in the presenter and may call back after an await, when the screen could
    // be gone. Each callback therefore tests the guarded pointer first; without a screen the
    // answer here is false.
    commands.setShown([self] { return self && self->isShown(); });
    commands.setNotice([self](const QString& text, const QColor& colour, int ms) {
        if (self) {
            self->showNotice(text, colour, ms);
        }
    });
    commands.setBeforePracticeFinish([self]() -> QCoro::Task<> {
        if (self) {
            co_await self->stopPracticeLiveSync();
        }
    });
    // m_finish does not exist yet at this point; buildFlows() creates it further down. The lambda
    // reads the member when it is called, so setting the callback this early is fine as long as no
    // practice finishes during construction.
    commands.setPracticeFinish(
        [self](const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records) {
            if (self) {
                self->m_finish->showPracticeFinish(finished, records);
            }
        });
    // The flows come first because buildLayout() already calls into them, for instance to put the
    // relay's widgets in the lane column and to hand over the side panel. What the flows need from
    // the layout, such as the app bar, they fetch through lambdas at the time of use.
    buildFlows();
    buildLayout();
    connect(m_presenter.get(), &RangeDashboardPresenter::changed, this, &RangeDashboardScreen::redraw);
    if (m_options.stressTest) {
        connect(m_options.stressTest.get(), &stress::StressTestService::changed, this,
            &RangeDashboardScreen::redraw);
    }
    connect(m_presenter.get(), &RangeDashboardPresenter::laneSetChanged, this,
        &RangeDashboardScreen::rebuildGrid);
    connect(
        m_presenter.get(), &RangeDashboardPresenter::laneChanged, this, &RangeDashboardScreen::redrawLane);
    connect(m_presenter.get(), &RangeDashboardPresenter::zeroReviewChanged, this,
        [this] { runZeroReviewCard(); });
    // A lost link stays on screen for 4000 ms in red, a restored one for 2000 ms in green. The
    // sign is drawn by a callback because the ink is known only to the snack bar.
    connect(m_presenter.get(), &RangeDashboardPresenter::connectionNotice, this,
        [this](const QString& text, bool disconnected) {
            // Led by the Wi-Fi sign of the link's state, in the ink of the notice's text.
            if (!isShown()) {
                return;
            }
            const target::ConnectionIcon sign
                = disconnected ? target::ConnectionIcon::wifiOff : target::ConnectionIcon::wifi;
            shell::SnackBarMessenger::of(this)->showSnackBarWithPicture(text,
                disconnected ? kNoticeRed : kNoticeGreen, disconnected ? 4000 : 2000,
                [sign](const QColor& ink) { return target::connectionIcon(sign, ink, 18).pixmap(18, 18); });
        });
    // The scan service is optional. Without it the scan buttons do nothing and the app bar shows
    // no running scan.
    if (m_services.scan) {
        connect(
            m_services.scan.get(), &target::NetworkScan::statusChanged, this, &RangeDashboardScreen::redraw);
    }
    if (m_services.lanes) {
        connect(m_services.lanes.get(), &LaneManager::changed, this, [this] {
            const int connected = m_services.lanes->connectedLaneCount().value();
            const int tvs = m_displayLink ? m_displayLink->tvClientCount() : 0;
            const int displays
                = m_displayLink && m_displayLink->registry() ? m_displayLink->registry()->count() : 0;
            // Run on every shot: the lane count is read without listing every lane.
            const int active = m_services.lanes->activeLaneCount().value();
            // Only the counters are updated here, which is cheap enough for every shot. The full
            // redraw() below is kept for the rarer case that an item has to be enabled or
            // disabled.
            m_appBar->showCounts(active, m_services.lanes->laneCount(), connected, tvs, displays);
            // What the bar's and the More menu's items are enabled by: a lane that connects or drops
            // by itself, or a session that starts or stops, changes what they offer.
            const std::pair<bool, bool> facts { connected > 0, active > 0 };
            // The pair must keep the order in which redraw() stores it: connected first, active
            // second. Going from 3 connected lanes to 2 leaves it equal and costs no redraw; going
            // from 1 to 0 flips the first value and redraws the bar and the panels.
            if (facts != m_barLaneFacts) {
                redraw();
            }
        });
    }
    // If the link is already wired, this call redraws at once, before the target controls exist.
    // That works because redraw() and inputsFor() both test m_targetBar before using it.
    watchDisplayLink();
    if (m_options.usbBackup) {
        // The backup service is shared and can outlive the screen, so the callback guards its
        // pointer, and the destructor replaces it with an empty one.
        m_options.usbBackup->setUsbEventCallback([self](bool connected, QString message) {
            if (self) {
                self->showNotice(
                    message, connected ? kNoticeGreen : kUsbNoticeOrange, connected ? 3000 : 5000);
            }
        });
    }
    // Needs the slot widget that buildLayout() creates. The grid is then filled and the first full
    // redraw done with the target bar in place.
    fillTargetControls();
    rebuildGrid();
    redraw();
    // Comes last, so that whatever the presenter signals from now on finds its slots connected and
    // the widgets built.
    m_presenter->start();
}

RangeDashboardScreen::~RangeDashboardScreen()
{
    // Leaving the dashboard ends the published practice as Stop All does; the sync outlives the screen.
    if (m_options.liveSync && m_options.liveSync->groupId()) {
        const std::shared_ptr<PracticeLiveSync> sync = m_options.liveSync;
        // The lambda captures nothing and takes the sync as a parameter: parameters are kept in
        // the coroutine frame, while captures would vanish with this temporary lambda. The frame's
        // shared pointer keeps the sync alive until stop() has finished, although nobody waits for
        // the task.
        [](std::shared_ptr<PracticeLiveSync> held) -> QCoro::Task<> { co_await held->stop(); }(sync);
    }
    // Qt would cut this connection by itself only in the base class destructor, when the members
    // its lambda uses are already destroyed. It is therefore cut here, while they still exist.
    disconnect(m_registryConnection);
    if (m_options.usbBackup) {
        m_options.usbBackup->setUsbEventCallback({});
    }
    // From here on isShown() is false and redraw() returns at once, so a late callback changes
    // nothing on a screen that is being torn down. The flows are children of this widget and are
    // deleted only by the base destructor, which is why the next line can still call one.
    m_presenter->dispose();
    m_playersFlow->dismiss();
}

players::PlayerPickerPanel* RangeDashboardScreen::playersOverlay() const
{
    return m_playersFlow->overlay();
}

LaneDetailPanel* RangeDashboardScreen::laneDetailPanel() const
{
    return m_laneDetail->panel();
}

RelayClockHeader* RangeDashboardScreen::relayClockHeader() const
{
    return m_relay->clockHeader();
}

RelayControlBar* RangeDashboardScreen::relayControlBar() const
{
    return m_relay->bar();
}

RelayRunPrompts* RangeDashboardScreen::relayPrompts() const
{
    return m_relay->prompts();
}

// Can be null, so the card actions test the result before they use it.
LaneActionFlows* RangeDashboardScreen::laneActionFlows() const
{
    return m_relay->laneFlows();
}

bool RangeDashboardScreen::isShown() const
{
    // A guarded pointer still finds the screen while its destructor runs, since Qt clears such
    // pointers only in the base classes. The test for a disposed presenter covers that stretch;
    // the navigator test covers a screen that is alive but not the one in view.
    return !m_presenter->isDisposed() && shell::isOnNavigator(this);
}

void RangeDashboardScreen::watchDisplayLink()
{
    if (!m_displayLink) {
        return;
    }
    // Runs at once or later, when the link reports that it is wired, so it tests link and registry
    // itself. It may also run more than once: the old registry connection is dropped first,
    // otherwise one registry change would be handled twice.
    const auto wire = [this] {
        if (!m_displayLink || !m_displayLink->registry()) {
            return;
        }
        disconnect(m_registryConnection);
        // The sync chips follow the registry; a registry change is rare next to shots.
        m_registryConnection
            = connect(m_displayLink->registry(), &LaneDisplayRegistry::changed, this, [this] {
                  // The checker is fetched at each change rather than captured, so the handler
                  // never keeps an old pointer. Cards get their new sync status directly; the
                  // redraw after the loop brings the app bar's display count up to date.
                  LaneSyncChecker* checker = m_displayLink ? m_displayLink->syncChecker() : nullptr;
                  for (int lane : m_grid->lanes()) {
                      if (LaneCard* card = m_grid->card(lane); card && checker) {
                          card->setSyncStatus(checker->laneSyncStatus(lane));
                      }
                  }
                  redraw();
              });
        // Each lane card shows its tablet's headband; a tap opens the lane's panel.
        if (LaneBiometricsHub* hub = m_displayLink->biometricsHub()) {
            QPointer<LaneBiometricsHub> guard(hub);
            m_grid->setCardDecorator([this, guard](LaneCard* card) {
                // A card may be handed to the decorator again. The search for an existing chip
                // keeps it from getting a second one, and once the hub is gone no chip is added.
                if (!guard || card->findChild<LaneHeadbandChip*>()) {
                    return;
                }
                auto* chip = new LaneHeadbandChip(*guard, card->lane(), card);
                const int lane = card->lane();
                QPointer<LaneCard> owner(card);
                // The shooter's name is read from the card at the tap, not when the chip is made,
                // so the panel is opened with the shooter who is on the lane now. A lane without a
                // shooter passes no name.
                chip->onTap = [this, guard, lane, owner] {
                    if (!guard || !owner) {
                        return;
                    }
                    const LaneState& state = owner->inputs().laneState;
                    showLaneBiometricsPanel(this, *guard, lane,
                        state.shooter ? std::optional<QString>(state.shooter->name) : std::nullopt);
                };
            });
        }
        // The cards may have been drawn before the registry existed, when inputsFor() left the
        // sync chip out. Updating them all makes it appear without waiting for a lane to change.
        m_grid->updateAll();
        redraw();
    };
    if (m_displayLink->isWired()) {
        wire();
    } else {
        connect(m_displayLink, &ControllerDisplayLink::wired, this, wire);
    }
}

void RangeDashboardScreen::fillTargetControls()
{
    // Without a controller the slot stays empty and m_targetBar is never set here. That is why its
    // users test it first.
    if (!m_services.controller) {
        return;
    }
    // The host's callbacks hold the plain pointer because the screen owns the presenter and the
    // bar sits inside the screen. Only the quick start goes through the guarded screen pointer, as
    // it calls the screen itself.
    RangeDashboardPresenter* presenter = m_presenter.get();
    QPointer<RangeDashboardScreen> self(this);
    TargetControlsHost host;
    host.selectedLanes = [presenter] { return presenter->selectedLanes(); };
    host.toggleSelectAllLanes = [presenter] { presenter->toggleSelectAllLanes(); };
    host.selectedTargetIps = [presenter] { return presenter->selectedTargetIps(); };
    host.toggleTargetSelection
        = [presenter](const QString& address) { presenter->toggleTargetSelection(address); };
    host.toggleSelectAllTargets = [presenter](const QList<target::DiscoveredDevice>& listed) {
        presenter->toggleSelectAllTargets(listed);
    };
    host.clearSelectedTargetIps = [presenter] { presenter->clearSelectedTargetIps(); };
    host.availableTargetsExpanded = [presenter] { return presenter->availableTargetsExpanded(); };
    host.toggleAvailableTargetsExpanded = [presenter] { presenter->toggleAvailableTargetsExpanded(); };
    host.autoZoom = [presenter] { return presenter->autoZoom(); };
    host.toggleAutoZoom = [presenter] { presenter->setAutoZoom(!presenter->autoZoom()); };
    host.quickStartTargetLanes = [self] {
        if (self) {
            self->quickStartTargetLanes();
        }
    };
    // The selected lanes are read at the press, not when the bar is built, so this command and the
    // three after it act on the selection of that moment.
    host.pauseTargetLanes
        = [presenter] { presenter->commands().pauseTargetLanes(presenter->selectedLanes()); };
    host.resumeTargetLanes
        = [presenter] { presenter->commands().resumeTargetLanes(presenter->selectedLanes()); };
    host.skipSightingTargetLanes
        = [presenter] { presenter->commands().skipSightingTargetLanes(presenter->selectedLanes()); };
    host.stopTargetLanes = [presenter] { presenter->commands().stopTargetLanes(presenter->selectedLanes()); };
    TargetControlsParts parts;
    parts.controller = m_services.controller.get();
    parts.scan = m_services.scan.get();
    parts.manualEntry = m_options.manualEntry.get();
    parts.host = std::move(host);
    m_targetBar = fillTargetControlsSlot(m_targetControlsSlot, std::move(parts));
    QPointer<TargetControlsBar> bar(m_targetBar);
    // The presenter asks the bar for each auto-connect step. With the bar gone the answer is
    // false, so no step is taken through a deleted widget.
    m_presenter->setAutoConnectTick([bar] { return bar && bar->actions().autoConnectStep(); });
    // The Black Box of a lane's practice match on its target.
    QPointer<ControllerService> controller(m_services.controller.get());
    BlackBoxAccess blackBoxes;
    // The link is looked up on each call, since a lane's practice session comes and goes. A lane
    // without one, or a controller that is gone, gives null, which the caller has to expect.
    blackBoxes.blackBoxForLane = [controller](int lane) -> target::TargetBlackBox* {
        target::TargetBlackBoxLink* link
            = controller ? controller->practiceBlackBoxes().session(lane) : nullptr;
        return link ? &link->blackBox() : nullptr;
    };
    // buildRangeDashboardScreen() supplies a competition session only while a competition is
    // active. In practice both sync functions therefore stay empty, and only the lookup per lane
    // is set.
    if (m_services.compSession) {
        QPointer<CompSession> session(m_services.compSession.get());
        blackBoxes.manualSyncAllLanes = [session] { return manualSyncThroughSession(session); };
        blackBoxes.manualSyncLanes = [session]() -> QCoro::Task<QMap<int, int>> {
            // An empty map stands for a session that ended before the call, so the caller awaits a
            // normal result and needs no special case.
            if (!session) {
                co_return QMap<int, int>();
            }
            co_return co_await session->manualSyncLanes();
        };
    }
    m_targetBar->actions().setBlackBoxAccess(std::move(blackBoxes));
}

void RangeDashboardScreen::buildFlows()
{
    QPointer<RangeDashboardScreen> self(this);
    // These small guards are copied into several flows. Each copy has its own guarded pointer, so
    // a flow that resumes after the screen has closed sees "not shown" and its notices are
    // dropped.
    const auto shown = [self] { return self && self->isShown(); };
    const auto notice = [self](const QString& text, const QColor& colour, int ms) {
        if (self) {
            self->showNotice(text, colour, ms);
        }
    };
    // A getter and not the pointer itself: the bar is made in fillTargetControls(), long after the
    // flows. A pointer copied now would miss it.
    const auto targetBar = [self]() -> TargetControlsBar* { return self ? self->m_targetBar : nullptr; };
    RangeDashboardPresenter* presenter = m_presenter.get();

    DashboardToolsMenu::Parts tools;
    tools.presenter = presenter;
    tools.controller = m_services.controller;
    tools.lanes = m_services.lanes;
    tools.settings = m_services.settings;
    tools.livePublishing = m_options.livePublishing;
    tools.practiceCache = m_options.practiceCache;
    tools.players = m_options.players;
    tools.sessions = m_services.sessions;
    tools.squads = m_options.squads;
    tools.stressTest = m_options.stressTest;
    tools.otaBatch = m_options.otaBatch;
    tools.manualEntry = m_options.manualEntry;
    tools.actions = m_options.actions;
    tools.pages = m_options.pages;
    tools.shown = shown;
    m_tools = new DashboardToolsMenu(std::move(tools), this);
    // Taken after the menu has been created. The lambda below copies this pointer, so with the two
    // steps swapped it would hold null for good and the "not available" page would never open. The
    // lane detail and finish flows both use it.
    QPointer<DashboardToolsMenu> toolsMenu(m_tools);
    const auto notAvailable = [toolsMenu](const QString& title) {
        if (toolsMenu) {
            toolsMenu->openNotAvailable(title);
        }
    };

    LaneDetailFlow::Parts detail;
    detail.presenter = presenter;
    detail.controller = m_services.controller;
    detail.lanes = m_services.lanes;
    detail.scan = m_services.scan;
    detail.players = m_options.players;
    detail.timing = m_options.laneDetail;
    detail.competitionRecords = m_options.competitionRecords;
    detail.competition = m_services.competition;
    detail.relayResume = m_options.relayResume;
    detail.restoreShotsToNewTarget = m_options.restoreShotsToNewTarget;
    // Copies the link into the lambda, so clearing does not go through the screen. Without a link
    // or a biometrics hub there is nothing to clear and the call does nothing.
    detail.clearLaneBiometrics = [link = m_displayLink](int lane) {
        if (link && link->biometricsHub()) {
            link->biometricsHub()->clearLaneBiometrics(lane);
        }
    };
    detail.targetBar = targetBar;
    detail.notAvailable = notAvailable;
    detail.shown = shown;
    detail.notice = notice;
    m_laneDetail = new LaneDetailFlow(std::move(detail), this);

    PlayersOverlayFlow::Parts players;
    players.presenter = presenter;
    players.controller = m_services.controller;
    players.lanes = m_services.lanes;
    players.players = m_options.players;
    players.sessions = m_services.sessions;
    players.reports = m_options.reports;
    // The app bar is built after this flow, so its players button is looked up when the overlay
    // needs its anchor. Null means that there is no bar to anchor to.
    players.anchor = [self]() -> QWidget* {
        return self && self->m_appBar ? self->m_appBar->control(AppBarControl::players) : nullptr;
    };
    players.notice = notice;
    m_playersFlow = new PlayersOverlayFlow(std::move(players), this);

    QuickStartFlow::Parts quickStart;
    quickStart.presenter = presenter;
    quickStart.controller = m_services.controller;
    quickStart.players = m_options.players;
    quickStart.squads = m_options.squads;
    quickStart.templates = m_options.templates;
    quickStart.liveSync = m_options.liveSync;
    quickStart.shown = shown;
    quickStart.notice = notice;
    m_quickStart = new QuickStartFlow(std::move(quickStart), this);

    DashboardRelayFlow::Parts relay;
    relay.screen = this;
    relay.presenter = presenter;
    relay.controller = m_services.controller;
    relay.compSession = m_services.compSession;
    relay.shown = shown;
    relay.competition = m_services.competition;
    relay.actions = m_options.actions;
    relay.timing = m_options.relayPrompts;
    relay.usbBackup = m_options.usbBackup;
    relay.targetBar = targetBar;
    relay.notice = notice;
    relay.pages = m_options.pages;
    m_relay = new DashboardRelayFlow(std::move(relay), this);

    DashboardFinishFlows::Parts finish;
    finish.presenter = presenter;
    finish.controller = m_services.controller;
    finish.lanes = m_services.lanes;
    finish.actions = m_options.actions;
    finish.leaveCompetitionMode = m_options.leaveCompetitionMode;
    finish.notAvailable = notAvailable;
    finish.shown = shown;
    finish.pages = m_options.pages;
    m_finish = new DashboardFinishFlows(std::move(finish), this);
}

void RangeDashboardScreen::buildLayout()
{
    DashboardOperations::Parts operations;
    operations.controller = m_services.controller.get();
    operations.lanes = m_services.lanes.get();
    operations.health = m_services.health.get();
    operations.displayLink = m_displayLink;
    operations.testShotWindowMs = m_options.testShotWindowMs;
    // The panels do not hide themselves. Closing one clears the presenter's flag, and redraw()
    // then hides it, which keeps the flag, the highlighted button and the panel in step.
    operations.closeLaneDisplays = [this] { m_presenter->setShowLaneDisplaysPanel(false); };
    operations.closeOpsMonitor = [this] { m_presenter->setShowOpsMonitor(false); };
    // Takes the same path as a press in the app bar, so the button opens the monitor when it is
    // closed and closes it when it is open.
    operations.opsPressed = [this] { onAppBarPressed(AppBarControl::opsButton); };
    operations.notice
        = [this](const QString& text, const QColor& colour, int ms) { showNotice(text, colour, ms); };
    m_operations = new DashboardOperations(std::move(operations), this);

    AppBarActions actions;
    actions.home = [this] { runHomeFlow(); };
    actions.pressed = [this](AppBarControl control) { onAppBarPressed(control); };
    actions.moreChosen = [this](const QString& value) { m_tools->choose(value); };
    // Without a controller there is no identity to show, and the bar gets null in place of a chip.
    // The addresses are asked for through a function, so the chip can read the current ones each
    // time.
    actions.identityChip = [this](QWidget* parent) -> QWidget* {
        if (!m_services.controller) {
            return nullptr;
        }
        QPointer<ControllerDisplayLink> link = m_displayLink;
        return new ControllerIdentityChip(
            m_services.controller, m_services.settings,
            [link] { return link ? link->tabletAddresses() : QStringList(); }, parent);
    };
    actions.opsButton = [this](QWidget* parent) { return m_operations->makeOpsButton(parent); };
    m_appBar = new DashboardAppBar(std::move(actions), this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(m_appBar);
    // The side panels have fixed widths: with several open on a small window the row needs more room
    // than the window has, and scrolls sideways instead of growing the window off the screen.
    auto* bodyArea = new QScrollArea(this);
    bodyArea->setObjectName(QStringLiteral("dashboardBody"));
    bodyArea->setFrameShape(QFrame::NoFrame);
    // The row is stretched to the viewport while there is room. Once the minimum widths inside it
    // add up to more than the window offers, it keeps that width and the area scrolls.
    bodyArea->setWidgetResizable(true);
    auto* bodyRow = new QWidget(bodyArea);
    bodyRow->setObjectName(QStringLiteral("dashboardBodyRow"));
    auto* body = new QHBoxLayout(bodyRow);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    bodyArea->setWidget(bodyRow);
    // The screen's own face shows through, as it did before the row could scroll.
    bodyArea->viewport()->setAutoFillBackground(false);
    bodyRow->setAutoFillBackground(false);
    root->addWidget(bodyArea, 1);

    auto* laneColumn = new QWidget(this);
    laneColumn->setObjectName(QStringLiteral("laneColumn"));
    // Two of the smallest cards side by side: squeezed below that, a card's words run into each other.
    laneColumn->setMinimumWidth(2 * laneCardWidth(0) + kLaneGridSpacing + 2 * kLaneGridMargin);
    m_laneColumn = new QVBoxLayout(laneColumn);
    m_laneColumn->setContentsMargins(0, 0, 0, 0);
    m_laneColumn->setSpacing(0);
    // The column is filled from top to bottom, so the order of the calls is the order on screen:
    // relay widgets, zero review banner, health strip, lane grid, target controls.
    m_relay->build(m_laneColumn);

    if (m_services.controller) {
        m_laneColumn->addWidget(new ZeroReviewBanner(m_services.controller->zeroReview(),
            std::chrono::seconds(kZeroReviewBannerSeconds), kZeroReviewBannerTickMs, {}, laneColumn));
    }

    // The strip is optional: null means there is none, and the column simply goes on with the
    // grid.
    if (QWidget* strip = m_operations->makeHealthStrip(laneColumn)) {
        m_laneColumn->addWidget(strip);
    }

    // Holds the empty state and the scrolling grid as two pages, of which rebuildGrid() picks one.
    m_gridStack = new QStackedWidget(laneColumn);
    m_emptyState = new QWidget(m_gridStack);
    m_emptyState->setObjectName(QStringLiteral("noLanesState"));
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->addStretch(1);
    auto* sensor = new QLabel(QStringLiteral("◉"), m_emptyState);
    sensor->setStyleSheet(QStringLiteral("color: #6E7681; font-size: 48px;"));
    auto* none = new QLabel(QStringLiteral("No lanes connected"), m_emptyState);
    none->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));
    auto* hint = new QLabel(QStringLiteral("Scan the network to discover targets"), m_emptyState);
    hint->setStyleSheet(QStringLiteral("color: #8B949E;"));
    auto* scan = new QPushButton(QStringLiteral("START SCAN"), m_emptyState);
    scan->setObjectName(QStringLiteral("startScanButton"));
    scan->setStyleSheet(shell::primaryButtonTextStyle());
    // The casts give the list a single element type. Labels and a button mixed in one braced list
    // would leave the loop without a type to deduce.
    for (QWidget* widget : { static_cast<QWidget*>(sensor), static_cast<QWidget*>(none),
             static_cast<QWidget*>(hint), static_cast<QWidget*>(scan) }) {
        empty->addWidget(widget, 0, Qt::AlignHCenter);
    }
    empty->addStretch(1);
    connect(scan, &QPushButton::clicked, this, [this] {
        if (m_services.scan) {
            m_services.scan->startScan();
        }
    });
    m_scroll = new QScrollArea(m_gridStack);
    m_scroll->setObjectName(QStringLiteral("laneGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The grid is laid out to the viewport's width by eventFilter(), so it scrolls only up and
    // down.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, #laneGrid { background: #0D1117; }"));
    // The grid keeps no lane data of its own source: it asks inputsFor() for what a card shows and
    // actionsFor() for what a card does. It gets no parent here because setWidget() below hands it
    // to the scroll area, which then owns it.
    m_grid = new LaneGrid(
        [this](int lane) { return inputsFor(lane); }, [this](int lane) { return actionsFor(lane); });
    m_scroll->setWidget(m_grid);
    // Installed only after m_grid is set, since eventFilter() uses the grid without testing it.
    m_scroll->viewport()->installEventFilter(this);
    m_gridStack->addWidget(m_emptyState);
    m_gridStack->addWidget(m_scroll);
    // The stretch factor gives the grid the height that is left over, while the widgets above and
    // below it keep their own.
    m_laneColumn->addWidget(m_gridStack, 1);

    // An empty placeholder that fixes the place of the target controls under the grid.
    // fillTargetControls() fills it later, or leaves it empty when there is no controller.
    m_targetControlsSlot = new QWidget(laneColumn);
    m_targetControlsSlot->setObjectName(QStringLiteral("targetControlsSlot"));
    auto* slotLayout = new QVBoxLayout(m_targetControlsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_laneColumn->addWidget(m_targetControlsSlot);
    body->addWidget(laneColumn, 1);

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("dashboardSidePanels"));
    auto* side = new QHBoxLayout(m_sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    m_laneDetail->setSidePanel(m_sidePanel, side);
    // Without a display link the panel is still created, with a null server, so redraw() can show
    // or hide it without a test.
    m_tvPanel = new range::TvDisplaysPanel(m_displayLink ? &m_displayLink->server() : nullptr, m_sidePanel);
    side->addWidget(m_tvPanel);
    m_operations->setSideRow(side);
    body->addWidget(m_sidePanel);
}

void RangeDashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_laneDetail->setScreenWidth(width());
    const WidthClass now = widthClassFor(width());
    // The app bar arranges itself by width class, not by exact width. Dragging the window edge
    // within one class therefore causes no redraw; only crossing into another class does. The lane
    // detail above gets each new width all the same.
    if (now != m_widthClass) {
        m_widthClass = now;
        redraw();
    }
}

bool RangeDashboardScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the viewport and not the screen, because the room for the cards also changes when a
    // side panel opens or a scroll bar appears while the window keeps its size. The event is
    // passed on afterwards, so normal resizing still takes place.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        m_grid->setLayoutHeight(m_scroll->viewport()->height());
        m_grid->setLayoutWidth(m_scroll->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void RangeDashboardScreen::rebuildGrid()
{
    const QList<int> lanes = m_presenter->laneNumbers();
    m_grid->setLanes(lanes);
    // With no lanes the page with the scan button is shown, otherwise the grid. The cast gives
    // both branches of the condition the same type.
    m_gridStack->setCurrentWidget(lanes.isEmpty() ? m_emptyState : static_cast<QWidget*>(m_scroll));
}

void RangeDashboardScreen::redrawLane(int lane)
{
    m_grid->updateLane(lane);
}

LaneCardInputs RangeDashboardScreen::inputsFor(int lane) const
{
    LaneCardInputs inputs;
    // A lane without a state in the lane manager still gets a card, filled with the default state
    // for its number.
    if (const LaneState* state = m_services.lanes->lanePointer(lane)) {
        inputs.laneState = *state;
    } else {
        inputs.laneState = LaneState::forLane(lane);
    }
    inputs.isFocused = m_presenter->selectedLane() == lane;
    inputs.isChecked = m_presenter->selectedLanes().contains(lane);
    inputs.autoZoom = m_presenter->autoZoom();
    const bool competition = m_presenter->isCompetition();
    if (competition && m_services.controller) {
        // The loop does not stop at the first match: if a lane had two assignments with bib
        // numbers, the later one would win. An assignment without a bib number leaves an earlier
        // one in place.
        for (const Assignment& assignment : m_services.controller->competitionContext().assignments) {
            if (assignment.laneNumber == lane && assignment.bibNumber) {
                inputs.bibNumber = QString::number(*assignment.bibNumber);
            }
        }
    }
    if (inputs.laneState.shooter) {
        inputs.shooterClub = inputs.laneState.shooter->club;
    }
    // The chip needs both the registry and the checker. Until both exist it stays hidden, which is
    // why wiring the display link updates all cards.
    if (m_displayLink && m_displayLink->registry() && m_displayLink->syncChecker()) {
        inputs.syncChipShown = true;
        inputs.syncStatus = m_displayLink->syncChecker()->laneSyncStatus(lane);
    }
    if (m_services.controller) {
        inputs.zeroReviewPending = !m_services.controller->activeReview(lane).is_null();
    }
    inputs.blackBoxArmed = m_targetBar && m_targetBar->actions().isBlackBoxArmed(lane);
    inputs.canLongPress = competition && inputs.laneState.isSessionActive;
    // A late shooter can be added only in a competition, on a connected lane that has neither a
    // shooter nor a running session. A connected, empty lane 4 offers it; once it has a shooter or
    // its session runs, the offer goes away. It also never meets the long press above, which needs
    // a running session.
    inputs.canAddShooter = competition && inputs.laneState.connected && !inputs.laneState.shooter
        && !inputs.laneState.isSessionActive;
    return inputs;
}

LaneCardActions RangeDashboardScreen::actionsFor(int lane)
{
    // The actions keep the lane's number and a guarded pointer, never a pointer to a card or a
    // lane state, so they stay valid when the grid replaces its cards.
    QPointer<RangeDashboardScreen> self(this);
    LaneCardActions actions;
    actions.onTap = [self, lane] {
        if (self) {
            self->m_presenter->selectLane(lane);
        }
    };
    actions.onToggleCheck = [self, lane] {
        if (self) {
            self->m_presenter->toggleLaneSelection(lane);
        }
    };
    actions.onSyncChip = [self, lane] {
        if (self && self->m_displayLink && self->m_displayLink->syncChecker()) {
            self->m_displayLink->syncChecker()->checkLane(lane);
        }
    };
    actions.onBlackBoxSync = [self, lane] {
        if (self && self->m_targetBar) {
            self->m_targetBar->actions().blackBoxSyncLane(lane);
        }
    };
    // Marks the lane as DNF. The card offers it by canLongPress, which inputsFor() sets only for a
    // running session in a competition; this callback does not test that again.
    actions.onLongPress = [self, lane] {
        if (self && self->laneActionFlows()) {
            self->laneActionFlows()->markDnf(lane);
        }
    };
    actions.onAddShooter = [self, lane] {
        if (self && self->laneActionFlows()) {
            self->laneActionFlows()->lateJoin(lane);
        }
    };
    return actions;
}

void RangeDashboardScreen::redraw()
{
    // Signals from the shared services can still arrive after the presenter has been disposed.
    // Nothing may be drawn from it any more then.
    if (m_presenter->isDisposed()) {
        return;
    }
    AppBarView view;
    view.facts.competition = m_presenter->isCompetition();
    view.facts.width = widthClassFor(width());
    view.facts.anySessionActive = m_services.lanes->activeLaneCount().value() > 0;
    view.facts.anyTargetConnected = m_services.lanes->connectedLaneCount().value() > 0;
    // Remembers what the bar was last drawn with, so that the lane manager's handler can tell
    // whether its next change matters to the bar. The order, connected before active, is the one
    // the handler compares with.
    m_barLaneFacts = { view.facts.anyTargetConnected, view.facts.anySessionActive };
    LaneDisplayRegistry* registry = m_displayLink ? m_displayLink->registry() : nullptr;
    // A registry that is not null implies a link that is not null, so the checker can be asked
    // without testing the link again.
    view.facts.displaySyncReady = registry != nullptr && m_displayLink->syncChecker() != nullptr;
    view.facts.laneDisplayCount = registry ? registry->count() : 0;
    if (m_options.stressTest) {
        view.facts.stressTestRunning = m_options.stressTest->isRunning();
    }
    view.rangeType = m_presenter->rangeType();
    view.playersHighlighted = m_presenter->showPlayersPanel();
    view.laneDisplaysHighlighted = m_presenter->showLaneDisplaysPanel();
    view.tvHighlighted = m_presenter->showTvPanel();
    view.scanning = m_services.scan && m_services.scan->isScanning();
    view.liveLanes = m_services.lanes->activeLaneCount().value();
    view.knownLanes = static_cast<int>(m_services.lanes->laneNumbers().size());
    view.tvCount = m_displayLink ? m_displayLink->tvClientCount() : 0;
    view.connectedTargets = m_services.lanes->connectedLaneCount().value();
    m_appBar->show(view);

    m_laneDetail->show(m_presenter->selectedLane());
    m_tvPanel->setVisible(m_presenter->showTvPanel());
    m_operations->sync(m_presenter->showLaneDisplaysPanel(), m_presenter->showOpsMonitor());
    // The side row is hidden as a whole when nothing in it is open, and then takes no width from
    // the lanes. One of the four is enough to show it: a selected lane, the TV panel, the lane
    // displays or the ops monitor. The players overlay does not count, as it has a flow of its
    // own.
    m_sidePanel->setVisible(m_presenter->selectedLane() || m_presenter->showTvPanel()
        || m_presenter->showLaneDisplaysPanel() || m_presenter->showOpsMonitor());
    m_playersFlow->sync(m_presenter->showPlayersPanel());
    if (m_targetBar) {
        m_targetBar->refresh();
    }
}

void RangeDashboardScreen::onAppBarPressed(AppBarControl control)
{
    switch (control) {
    case AppBarControl::players:
        // Panel buttons only flip a flag in the presenter. Showing, hiding and highlighting is the
        // work of redraw(), so a new panel needs its line there as well as a case here.
        m_presenter->setShowPlayersPanel(!m_presenter->showPlayersPanel());
        break;
    case AppBarControl::scan:
        if (m_services.scan) {
            m_services.scan->startScan();
        }
        break;
    case AppBarControl::laneDisplays:
        m_presenter->setShowLaneDisplaysPanel(!m_presenter->showLaneDisplaysPanel());
        break;
    case AppBarControl::tvDisplays:
        m_presenter->setShowTvPanel(!m_presenter->showTvPanel());
        break;
    case AppBarControl::opsButton:
        m_presenter->setShowOpsMonitor(!m_presenter->showOpsMonitor());
        break;
    case AppBarControl::syncAllDisplays:
        if (m_displayLink && m_displayLink->syncChecker()) {
            m_displayLink->syncChecker()->checkAll();
        }
        break;
    case AppBarControl::squads:
        // Uses the same string keys as the items of the More menu, so both ways end in the same
        // action. A key changed here has to be changed in DashboardToolsMenu too.
        m_tools->choose(QStringLiteral("squads"));
        break;
    case AppBarControl::pastSessions:
        m_tools->choose(QStringLiteral("past_sessions"));
        break;
    case AppBarControl::opsBrowser:
        m_tools->choose(QStringLiteral("ops_browser"));
        break;
    case AppBarControl::settings:
        m_tools->choose(QStringLiteral("settings"));
        break;
    case AppBarControl::firmwareUpdate:
        m_tools->choose(QStringLiteral("ota"));
        break;
    case AppBarControl::stressTest:
        m_tools->choose(QStringLiteral("stress"));
        break;
    case AppBarControl::practiceFinals:
        m_finish->openPracticeFinals();
        break;
    case AppBarControl::academyHistory:
        m_tools->openAcademyHistory();
        break;
    case AppBarControl::zeroReviews:
        m_tools->openZeroReviewLog();
        break;
    case AppBarControl::exitCompetition:
        runExitCompetitionFlow();
        break;
    // These controls have no action in this handler. They are listed instead of covered by a
    // default, so that a compiler can warn when a new control is added and not handled.
    case AppBarControl::identityChip:
    case AppBarControl::laneCounters:
    case AppBarControl::loadGauge:
    case AppBarControl::more:
        break;
    }
}

void RangeDashboardScreen::showNotice(const QString& text, const QColor& colour, int durationMs)
{
    // A notice that comes while another page is in front is dropped, not kept for later.
    if (!isShown()) {
        return;
    }
    shell::SnackBarMessenger::of(this)->showSnackBar(text, colour, durationMs);
}

QCoro::Task<> RangeDashboardScreen::runZeroReviewCard()
{
    QPointer<RangeDashboardScreen> self(this);
    // A copy of the shared pointer, because the prompt below takes the controller by reference and
    // may stay open for long. It keeps the controller alive even if the screen and its services go
    // away during the wait.
    std::shared_ptr<ControllerService> controller = m_services.controller;
    if (!controller || !isShown() || m_presenter->reviewDialogOpen) {
        co_return;
    }
    // Allows one card at a time. Each change of the zero reviews calls this method, and calls that
    // come while a card is open end at the test above.
    m_presenter->reviewDialogOpen = true;
    const bool shown = co_await runZeroReviewPrompt(window(), *controller);
    // After the wait the screen may have been deleted, so members are reached only through the
    // guarded pointer. The flag needs no reset in that case, since it went away with the
    // presenter.
    if (!self) {
        co_return;
    }
    self->m_presenter->reviewDialogOpen = false;
    // A review that came while the card was closing gets its own card.
    if (shown && controller->zeroReview().head()) {
        self->runZeroReviewCard();
    }
}

// This method and those after it hand back the flow's own task and are no coroutines themselves,
// so awaiting them is the same as awaiting the flow.
QCoro::Task<> RangeDashboardScreen::runHomeFlow()
{
    return m_finish->runHomeFlow();
}

QCoro::Task<> RangeDashboardScreen::runExitCompetitionFlow()
{
    return m_finish->runExitCompetitionFlow();
}

QCoro::Task<> RangeDashboardScreen::exportToUsbNow()
{
    return m_relay->exportToUsbNow();
}

QCoro::Task<> RangeDashboardScreen::quickStartTargetLanes()
{
    return m_quickStart->quickStartTargetLanes();
}

QCoro::Task<> RangeDashboardScreen::startLanesFromMatrix(MatrixStarts starts)
{
    return m_quickStart->startLanesFromMatrix(std::move(starts));
}

QCoro::Task<> RangeDashboardScreen::startPracticeLiveSync(int laneCount)
{
    return m_quickStart->startPracticeLiveSync(laneCount);
}

// The presenter's commands also await this before a practice is finished, through the callback set
// in the constructor.
QCoro::Task<> RangeDashboardScreen::stopPracticeLiveSync()
{
    return m_quickStart->stopPracticeLiveSync();
}

QCoro::Task<> openQuickStartAllDialog(RangeDashboardScreen* screen, QList<LaneState> lanes)
{
    // Opens the dialog without an existing screen flow. With a null screen the task ends at once
    // and no lane is started.
    if (screen == nullptr) {
        co_return;
    }
    co_await QuickStartFlow::runCompactDialog(
        screen, &screen->presenter(), screen->playerRepository(), std::move(lanes));
}

QWidget* buildRangeDashboardScreen(shell::ServiceLocator& locator, const CompetitionDashboardPages* pages)
{
    DashboardServices services;
    services.controller = startControllerService(locator);
    services.lanes = shell::registeredOrNull<LaneManager>(locator);
    // The lane manager is the one service the screen cannot do without, since redraw() and the
    // cards read it without a test. The caller has to be ready for null.
    if (!services.lanes) {
        return nullptr;
    }
    services.scan = shell::registeredOrNull<target::NetworkScan>(locator);
    services.sessions = shell::registeredOrNull<training::SessionRepository>(locator);
    services.settings = shell::registeredOrNull<shell::AppSettingsRepository>(locator);
    services.health = shell::registeredOrNull<target::ConnectionHealth>(locator);
    services.practiceProgress = shell::registeredOrNull<PracticeProgressService>(locator);
    // The session and the repository are passed on only while a competition is active. A practice
    // dashboard gets null for both, even when they are registered.
    if (services.controller && services.controller->competitionContext().active) {
        services.compSession = shell::registeredOrNull<CompSession>(locator);
        services.competition = shell::registeredOrNull<competition::CompetitionRepository>(locator);
    }
    RangeDashboardScreen::Options options;
    options.displayLink = runningDisplayLink();
    options.players = shell::registeredOrNull<players::PlayerRepository>(locator);
    options.reports = players::ui::registeredMatchReportPages(locator);
    options.squads = shell::registeredOrNull<PracticeGroupService>(locator);
    options.templates = shell::registeredOrNull<PracticeTemplateService>(locator);
    options.liveSync = shell::registeredOrNull<PracticeLiveSync>(locator);
    // Over the secret store the locator holds (a test's), else the system's.
    if (std::shared_ptr<SecretStore> secrets = shell::registeredOrNull<SecretStore>(locator)) {
        // ManualEntryPassword is built on a reference to the store. The deleter captures the
        // store's shared pointer, so the store lives at least as long as the password object,
        // whoever releases it last.
        options.manualEntry
            = std::shared_ptr<target::ManualEntryPassword>(new target::ManualEntryPassword(*secrets),
                [secrets](target::ManualEntryPassword* password) { delete password; });
    }
    // Looked up at each use: leaving the range session drops the relay resume for a new one.
    options.restoreShotsToNewTarget = [&locator](int lane) -> QCoro::Task<bool> {
        // The local shared pointer stays in the coroutine frame and keeps this relay resume alive
        // through the await, even if the locator drops it meanwhile. With none registered the
        // answer is false, meaning that no shots were restored.
        std::shared_ptr<RelayResume> resume = shell::registeredOrNull<RelayResume>(locator);
        if (!resume) {
            co_return false;
        }
        co_return co_await resume->restoreShotsToNewTarget(lane);
    };
    if (auto usb = shell::registeredOrNull<UsbBackupService>(locator)) {
        // The locator holds the service under a more general type. If the registered object is of
        // another kind the cast gives null, and the screen runs without USB backup and its
        // notices.
        options.usbBackup = std::dynamic_pointer_cast<range::usb_backup::UsbBackupService>(usb);
    }
    options.stressTest = shell::registeredOrNull<stress::StressTestService>(locator);
    options.livePublishing = shell::registeredOrNull<shell::LivePublishingControl>(locator);
    options.practiceCache = shell::registeredOrNull<shell::PracticeSettingsCache>(locator);
    // Looked up again at each call, like the other lookups below, so that a service registered or
    // replaced later is found. The lambdas hold a reference to the locator, which must therefore
    // outlive the screen.
    options.otaBatch = [&locator] { return shell::registeredOrNull<firmware::RangeOtaBatch>(locator); };
    options.competitionRecords
        = [&locator] { return shell::registeredOrNull<competition::CompetitionRepository>(locator); };
    options.relayResume = [&locator] { return shell::registeredOrNull<RelayResume>(locator); };
    options.leaveCompetitionMode = [&locator] { return leaveCompetitionMode(locator); };
    options.actions = shell::registeredSystemActions(locator);
    options.pages = pages;
    // The new screen has no parent, so the caller takes it over and has to delete it or place it
    // in a widget tree.
    return new RangeDashboardScreen(std::move(services), std::move(options));
}

void registerRangeDashboard(
    shell::RoleScreens& roles, shell::ServiceLocator& locator, const CompetitionDashboardPages& pages)
{
    // Stores a factory and builds nothing yet; each call makes a new screen. Locator and pages are
    // captured by reference, so both must stay alive for as long as the role screens may call it.
    roles.rangeDashboard = [&locator, &pages] { return buildRangeDashboardScreen(locator, &pages); };
}

} // namespace tarvex::range

#include "moc_range_dashboard_screen.cpp"
