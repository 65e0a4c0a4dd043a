#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/academy_history_slot.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "range/display_link/ui/lane_biometrics_panel.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "platform/secret_store.h"
#include "players/player_repository.h"
#include "players/ui/add_shooter_dialog.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_picker_panel.h"
#include "players/ui/player_session_history_dialog.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/practice_black_boxes.h"
#include "range/controller/relay_resume.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/shot_corrections.h"
#include "range/lane_tools/ui/lane_competition_dialogs.h"
#include "range/lane_tools/ui/lane_detail_panel.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lane_tools/ui/replace_machine_dialog.h"
#include "range/lane_tools/ui/session_complete_flow.h"
#include "range/lane_tools/ui/squads_screen.h"
#include "range/lane_tools/ui/zero_review_prompt.h"
#include "range/lane_tools/ui/zero_review_views.h"
#include "range/lanes/quick_start_all.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "range/registry/range_registry.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "range/firmware/range_ota_batch.h"
#include "range/firmware/ui/range_firmware_update_screen.h"
#include "range/stress/stress_test_service.h"
#include "range/stress/ui/stress_test_panel.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/controller_settings_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/usb_backup/usb_backup_service.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection_health.h"
#include "target/network_scan.h"
#include "training/session_repository.h"
#include "training/ui/practice_sessions_screen.h"
#include "tv/ui/tv_displays_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

const QColor kNoticeRed(0xF8, 0x51, 0x49);
const QColor kNoticeGreen(0x3F, 0xB9, 0x50);
const QColor kUsbNoticeOrange(0xFF, 0x98, 0x00);
const QColor kNoticeGrey(0x21, 0x26, 0x2D);
constexpr int kOpsPort = 11090;
constexpr int kZeroReviewBannerSeconds = 30;
constexpr int kZeroReviewBannerTickMs = 5000;

QCoro::Task<bool> startThroughDashboardLane(QPointer<RangeDashboardPresenter> presenter, int lane);

template <typename T> std::shared_ptr<T> lookupIfRegistered(shell::ServiceLocator& locator)
{
    return locator.isRegistered<T>() ? locator.lookup<T>() : nullptr;
}

QLabel* dialogHeading(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    return title;
}

QPushButton* dialogButton(const QString& text, const QString& name, bool flat, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(flat);
    return button;
}

// The sync of every relay lane with its target's Black Box; empty once the session is gone.
QCoro::Task<QMap<int, int>> manualSyncThroughSession(QPointer<CompSession> session)
{
    if (!session) {
        co_return QMap<int, int>();
    }
    const QMap<int, int> recovered = co_await session->manualSyncAllLanes();
    co_return recovered;
}

} // namespace

RangeDashboardScreen::RangeDashboardScreen(DashboardServices services, Options options, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_options(std::move(options))
    , m_presenter(std::make_unique<RangeDashboardPresenter>(services, m_options.timing))
    , m_displayLink(m_options.displayLink)
{
    setObjectName(QStringLiteral("rangeDashboardScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#rangeDashboardScreen { background: #0D1117; }"));
    QPointer<RangeDashboardScreen> self(this);
    LaneSessionCommands& commands = m_presenter->commands();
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
    commands.setPracticeFinish(
        [self](const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records) {
            if (self) {
                self->showPracticeFinish(finished, records);
            }
        });
    if (auto usb = lookupIfRegistered<UsbBackupService>(shell::ServiceLocator::instance())) {
        m_usbBackup = std::dynamic_pointer_cast<storage::UsbBackupService>(usb);
    }
    buildLayout();
    connect(m_presenter.get(), &RangeDashboardPresenter::changed, this, &RangeDashboardScreen::redraw);
    if (auto stressTest = lookupIfRegistered<stress::StressTestService>(shell::ServiceLocator::instance())) {
        connect(stressTest.get(), &stress::StressTestService::changed, this, &RangeDashboardScreen::redraw);
    }
    connect(m_presenter.get(), &RangeDashboardPresenter::laneSetChanged, this,
        &RangeDashboardScreen::rebuildGrid);
    connect(
        m_presenter.get(), &RangeDashboardPresenter::laneChanged, this, &RangeDashboardScreen::redrawLane);
    connect(m_presenter.get(), &RangeDashboardPresenter::zeroReviewChanged, this,
        [this] { runZeroReviewCard(); });
    connect(m_presenter.get(), &RangeDashboardPresenter::connectionNotice, this,
        [this](const QString& text, bool disconnected) {
            showNotice(text, disconnected ? kNoticeRed : kNoticeGreen, disconnected ? 4000 : 2000);
        });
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
            m_appBar->showCounts(m_services.lanes->activeLaneCount().value(),
                static_cast<int>(m_services.lanes->laneNumbers().size()), connected, tvs, displays);
        });
    }
    watchDisplayLink();
    if (m_usbBackup) {
        connect(m_usbBackup.get(), &storage::UsbBackupService::changed, this, [this] {
            if (m_relayBar) {
                m_relayBar->refresh();
            }
        });
        m_usbBackup->setUsbEventCallback([self](bool connected, QString message) {
            if (self) {
                self->showNotice(
                    message, connected ? kNoticeGreen : kUsbNoticeOrange, connected ? 3000 : 5000);
            }
        });
    }
    fillTargetControls();
    rebuildGrid();
    redraw();
    m_presenter->start();
}

RangeDashboardScreen::~RangeDashboardScreen()
{
    // Leaving the dashboard ends the published practice as Stop All does; the sync outlives the screen.
    if (m_options.liveSync && m_options.liveSync->groupId()) {
        const std::shared_ptr<PracticeLiveSync> sync = m_options.liveSync;
        [](std::shared_ptr<PracticeLiveSync> held) -> QCoro::Task<> { co_await held->stop(); }(sync);
    }
    disconnect(m_registryConnection);
    if (m_usbBackup) {
        m_usbBackup->setUsbEventCallback({});
    }
    m_presenter->dispose();
    delete m_playersOverlay.data();
}

players::PlayerPickerPanel* RangeDashboardScreen::playersOverlay() const
{
    return m_playersOverlay.data();
}

bool RangeDashboardScreen::isShown() const
{
    return !m_presenter->isDisposed() && shell::isOnNavigator(this);
}

void RangeDashboardScreen::watchDisplayLink()
{
    if (!m_displayLink) {
        return;
    }
    const auto wire = [this] {
        if (!m_displayLink || !m_displayLink->registry()) {
            return;
        }
        disconnect(m_registryConnection);
        // The sync chips follow the registry; a registry change is rare next to shots.
        m_registryConnection
            = connect(m_displayLink->registry(), &LaneDisplayRegistry::changed, this, [this] {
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
                if (!guard || card->findChild<LaneHeadbandChip*>()) {
                    return;
                }
                auto* chip = new LaneHeadbandChip(*guard, card->lane(), card);
                const int lane = card->lane();
                QPointer<LaneCard> owner(card);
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
    if (!m_services.controller) {
        return;
    }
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
    m_presenter->setAutoConnectTick([bar] { return bar && bar->actions().autoConnectStep(); });
    // The Black Box of a lane's practice match on its target.
    QPointer<ControllerService> controller(m_services.controller.get());
    BlackBoxAccess blackBoxes;
    blackBoxes.blackBoxForLane = [controller](int lane) -> target::TargetBlackBox* {
        target::TargetBlackBoxLink* link
            = controller ? controller->practiceBlackBoxes().session(lane) : nullptr;
        return link ? &link->blackBox() : nullptr;
    };
    if (m_services.compSession) {
        QPointer<CompSession> session(m_services.compSession.get());
        blackBoxes.manualSyncAllLanes = [session] { return manualSyncThroughSession(session); };
    }
    m_targetBar->actions().setBlackBoxAccess(std::move(blackBoxes));
}

void RangeDashboardScreen::buildLayout()
{
    DashboardOperations::Parts operations;
    operations.controller = m_services.controller.get();
    operations.lanes = m_services.lanes.get();
    operations.health = m_services.health.get();
    operations.displayLink = m_displayLink;
    operations.testShotWindowMs = m_options.testShotWindowMs;
    operations.closeLaneDisplays = [this] { m_presenter->setShowLaneDisplaysPanel(false); };
    operations.closeOpsMonitor = [this] { m_presenter->setShowOpsMonitor(false); };
    operations.opsPressed = [this] { onAppBarPressed(AppBarControl::opsButton); };
    operations.notice
        = [this](const QString& text, const QColor& colour, int ms) { showNotice(text, colour, ms); };
    m_operations = new DashboardOperations(std::move(operations), this);

    AppBarActions actions;
    actions.home = [this] { runHomeFlow(); };
    actions.pressed = [this](AppBarControl control) { onAppBarPressed(control); };
    actions.moreChosen = [this](const QString& value) { onMoreChosen(value); };
    actions.identityChip = [this](QWidget* parent) -> QWidget* {
        if (!m_services.controller) {
            return nullptr;
        }
        QPointer<ControllerDisplayLink> link = m_displayLink;
        return new ControllerIdentityChip(
            m_services.controller, m_services.settings,
            [link] { return link ? link->server().localIps() : QStringList(); }, parent);
    };
    actions.opsButton = [this](QWidget* parent) { return m_operations->makeOpsButton(parent); };
    m_appBar = new DashboardAppBar(std::move(actions), this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(m_appBar);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    root->addLayout(body, 1);

    auto* laneColumn = new QWidget(this);
    laneColumn->setObjectName(QStringLiteral("laneColumn"));
    m_laneColumn = new QVBoxLayout(laneColumn);
    m_laneColumn->setContentsMargins(0, 0, 0, 0);
    m_laneColumn->setSpacing(0);
    if (m_presenter->isCompetition() && m_services.controller) {
        QPointer<ControllerService> controller(m_services.controller.get());
        m_relayHeader = new RelayClockHeader(
            m_services.controller->relayClock().clockState(),
            relayHeaderLabel(m_services.controller->competitionContext()),
            [controller] {
                if (controller) {
                    controller->relayClock().pauseRelayClock();
                    controller->laneCommands().pauseAllLanes();
                }
            },
            [controller] {
                if (controller) {
                    controller->relayClock().resumeRelayClock();
                    controller->laneCommands().resumeAllLanes();
                }
            },
            laneColumn);
        m_laneColumn->addWidget(m_relayHeader);
    }
    buildRelayParts(m_laneColumn);

    if (m_services.controller) {
        m_laneColumn->addWidget(new ZeroReviewBanner(m_services.controller->zeroReview(),
            std::chrono::seconds(kZeroReviewBannerSeconds), kZeroReviewBannerTickMs, {}, laneColumn));
    }

    if (QWidget* strip = m_operations->makeHealthStrip(laneColumn)) {
        m_laneColumn->addWidget(strip);
    }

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
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, #laneGrid { background: #0D1117; }"));
    m_grid = new LaneGrid(
        [this](int lane) { return inputsFor(lane); }, [this](int lane) { return actionsFor(lane); });
    m_scroll->setWidget(m_grid);
    m_scroll->viewport()->installEventFilter(this);
    m_gridStack->addWidget(m_emptyState);
    m_gridStack->addWidget(m_scroll);
    m_laneColumn->addWidget(m_gridStack, 1);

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
    m_sideRow = side;
    m_tvPanel = new tv::TvDisplaysPanel(m_displayLink ? &m_displayLink->server() : nullptr, m_sidePanel);
    side->addWidget(m_tvPanel);
    m_operations->setSideRow(side);
    body->addWidget(m_sidePanel);
}

void RangeDashboardScreen::showLaneDetail(std::optional<int> lane)
{
    if (m_lanePanel && (!lane || m_lanePanel->lane() != *lane)) {
        delete m_lanePanel.data();
    }
    if (!lane || m_lanePanel) {
        return;
    }
    QPointer<RangeDashboardScreen> self(this);
    const int n = *lane;
    const auto command = [self, n](QCoro::Task<> (LaneSessionCommands::*run)(int)) {
        return [self, n, run] {
            if (self) {
                (self->m_presenter->commands().*run)(n);
            }
        };
    };
    LaneDetailActions actions;
    actions.onClose = [self] {
        if (self) {
            self->m_presenter->clearSelectedLane();
        }
    };
    actions.onStart = command(&LaneSessionCommands::startSessionOnLane);
    actions.onPause = command(&LaneSessionCommands::pauseSessionOnLane);
    actions.onResume = command(&LaneSessionCommands::resumeSessionOnLane);
    actions.onStop = command(&LaneSessionCommands::stopSessionOnLane);
    actions.onSkipSighting = command(&LaneSessionCommands::skipSightingPhaseOnLane);
    actions.onClear = [self, n] {
        if (self) {
            self->clearLane(n);
        }
    };
    actions.onReconnect = [self, n]() -> QCoro::Task<bool> {
        if (!self || !self->m_targetBar) {
            co_return false;
        }
        co_return co_await self->m_targetBar->actions().reconnectLane(n);
    };
    actions.onDisconnect = [self, n] {
        if (self) {
            self->disconnectLane(n);
        }
    };
    actions.onMotorSettings = [self, n] {
        if (self && self->m_services.controller) {
            openMotorDialog(self, *self->m_services.controller, n);
        }
    };
    actions.onReplaceMachine = [self, n] {
        if (self) {
            self->openReplaceMachine(n);
        }
    };
    actions.onCorrectShots = [self, n](const ShotList& matchShots) {
        if (!self) {
            return;
        }
        ShotCorrections* corrections = self->competitionCorrections();
        const LaneState* state = self->m_services.lanes->lanePointer(n);
        if (corrections == nullptr || state == nullptr || !self->m_lanePanel) {
            self->openNotAvailable(QStringLiteral("Shot correction"));
            return;
        }
        runShotCorrection(self->m_lanePanel, *corrections, n, matchShots, state->useDecimal);
    };
    actions.onTransferLane = [self, n] {
        if (!self) {
            return;
        }
        LaneTransfer* transfer = self->competitionTransfer();
        if (transfer == nullptr || !self->m_lanePanel) {
            self->openNotAvailable(QStringLiteral("Lane transfer"));
            return;
        }
        runLaneTransfer(self->m_lanePanel, *transfer, *self->m_services.lanes, n);
    };
    LaneDetailServices services;
    services.lanes = m_services.lanes.get();
    services.controller = m_services.controller.get();
    services.players = m_options.players;
    m_lanePanel
        = new LaneDetailPanel(n, std::move(services), std::move(actions), m_options.laneDetail, m_sidePanel);
    m_lanePanel->setScreenWidth(width());
    m_sideRow->insertWidget(0, m_lanePanel);
}

ShotCorrections* RangeDashboardScreen::competitionCorrections()
{
    if (!m_corrections && m_services.controller) {
        if (auto repository
            = lookupIfRegistered<competition::CompetitionRepository>(shell::ServiceLocator::instance())) {
            m_competitionRepository = repository;
            m_corrections = new ShotCorrections(*m_services.controller, *repository, this);
        }
    }
    return m_corrections;
}

LaneTransfer* RangeDashboardScreen::competitionTransfer()
{
    if (!m_transfer && m_services.controller) {
        shell::ServiceLocator& locator = shell::ServiceLocator::instance();
        if (auto repository = lookupIfRegistered<competition::CompetitionRepository>(locator)) {
            m_competitionRepository = repository;
            m_relayResume = lookupIfRegistered<RelayResume>(locator);
            m_transfer = new LaneTransfer(*m_services.controller, *repository, m_relayResume.get(), {}, this);
        }
    }
    return m_transfer;
}

void RangeDashboardScreen::clearLane(int lane)
{
    m_services.lanes->clearLaneConfig(lane);
    m_presenter->clearSelectedLane();
    debugPrint(QStringLiteral("[Dashboard] Cleared lane %1").arg(lane));
}

void RangeDashboardScreen::disconnectLane(int lane)
{
    const LaneState* state = m_services.lanes->lanePointer(lane);
    if (state == nullptr || !state->targetIp || !m_services.controller) {
        return;
    }
    // Not awaited: the release unlocks the target and closes its socket on its own.
    m_services.controller->links().releaseTarget(*state->targetIp);
    m_services.lanes->setLaneConnected(lane, false);
    if (isShown()) {
        showNotice(QStringLiteral("Disconnected Lane %1").arg(lane), kNoticeGrey, 4000);
        debugPrint(QStringLiteral("[Dashboard] Disconnected lane %1").arg(lane));
    }
}

void RangeDashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_lanePanel) {
        m_lanePanel->setScreenWidth(width());
    }
    const WidthClass now = widthClassFor(width());
    if (now != m_widthClass) {
        m_widthClass = now;
        redraw();
    }
}

bool RangeDashboardScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        m_grid->setLayoutWidth(m_scroll->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void RangeDashboardScreen::rebuildGrid()
{
    const QList<int> lanes = m_presenter->laneNumbers();
    m_grid->setLanes(lanes);
    m_gridStack->setCurrentWidget(lanes.isEmpty() ? m_emptyState : static_cast<QWidget*>(m_scroll));
}

void RangeDashboardScreen::redrawLane(int lane)
{
    m_grid->updateLane(lane);
}

LaneCardInputs RangeDashboardScreen::inputsFor(int lane) const
{
    LaneCardInputs inputs;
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
        for (const Assignment& assignment : m_services.controller->competitionContext().assignments) {
            if (assignment.laneNumber == lane && assignment.bibNumber) {
                inputs.bibNumber = QString::number(*assignment.bibNumber);
            }
        }
    }
    if (inputs.laneState.shooter) {
        inputs.shooterClub = inputs.laneState.shooter->club;
    }
    if (m_displayLink && m_displayLink->registry() && m_displayLink->syncChecker()) {
        inputs.syncChipShown = true;
        inputs.syncStatus = m_displayLink->syncChecker()->laneSyncStatus(lane);
    }
    if (m_services.controller) {
        inputs.zeroReviewPending = !m_services.controller->activeReview(lane).is_null();
    }
    inputs.blackBoxArmed = m_targetBar && m_targetBar->actions().isBlackBoxArmed(lane);
    inputs.canLongPress = competition && inputs.laneState.isSessionActive;
    inputs.canAddShooter = competition && inputs.laneState.connected && !inputs.laneState.shooter
        && !inputs.laneState.isSessionActive;
    return inputs;
}

LaneCardActions RangeDashboardScreen::actionsFor(int lane)
{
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
    actions.onLongPress = [self, lane] {
        if (self && self->m_laneFlows) {
            self->m_laneFlows->markDnf(lane);
        }
    };
    actions.onAddShooter = [self, lane] {
        if (self && self->m_laneFlows) {
            self->m_laneFlows->lateJoin(lane);
        }
    };
    return actions;
}

void RangeDashboardScreen::redraw()
{
    if (m_presenter->isDisposed()) {
        return;
    }
    AppBarView view;
    view.facts.competition = m_presenter->isCompetition();
    view.facts.width = widthClassFor(width());
    view.facts.anySessionActive = m_services.lanes->activeLaneCount().value() > 0;
    view.facts.anyTargetConnected = m_services.lanes->connectedLaneCount().value() > 0;
    LaneDisplayRegistry* registry = m_displayLink ? m_displayLink->registry() : nullptr;
    view.facts.displaySyncReady = registry != nullptr && m_displayLink->syncChecker() != nullptr;
    view.facts.laneDisplayCount = registry ? registry->count() : 0;
    if (auto stressTest = lookupIfRegistered<stress::StressTestService>(shell::ServiceLocator::instance())) {
        view.facts.stressTestRunning = stressTest->isRunning();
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

    showLaneDetail(m_presenter->selectedLane());
    m_tvPanel->setVisible(m_presenter->showTvPanel());
    m_operations->sync(m_presenter->showLaneDisplaysPanel(), m_presenter->showOpsMonitor());
    m_sidePanel->setVisible(m_presenter->selectedLane() || m_presenter->showTvPanel()
        || m_presenter->showLaneDisplaysPanel() || m_presenter->showOpsMonitor());
    showPlayersOverlay(m_presenter->showPlayersPanel());
    if (m_targetBar) {
        m_targetBar->refresh();
    }
}

void RangeDashboardScreen::onAppBarPressed(AppBarControl control)
{
    switch (control) {
    case AppBarControl::players:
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
        onMoreChosen(QStringLiteral("squads"));
        break;
    case AppBarControl::pastSessions:
        onMoreChosen(QStringLiteral("past_sessions"));
        break;
    case AppBarControl::opsBrowser:
        onMoreChosen(QStringLiteral("ops_browser"));
        break;
    case AppBarControl::settings:
        onMoreChosen(QStringLiteral("settings"));
        break;
    case AppBarControl::firmwareUpdate:
        onMoreChosen(QStringLiteral("ota"));
        break;
    case AppBarControl::stressTest:
        onMoreChosen(QStringLiteral("stress"));
        break;
    case AppBarControl::practiceFinals:
        if (competitionDashboardPages().practiceFinals) {
            competitionDashboardPages().practiceFinals(this);
        } else {
            openNotAvailable(QStringLiteral("Practice finals"));
        }
        break;
    case AppBarControl::academyHistory:
        if (const AcademyHistoryOpener& open = academyHistorySheet()) {
            open(this);
        } else {
            openNotAvailable(QStringLiteral("TX Academy history"));
        }
        break;
    case AppBarControl::zeroReviews:
        openZeroReviewLog();
        break;
    case AppBarControl::exitCompetition:
        runExitCompetitionFlow();
        break;
    case AppBarControl::identityChip:
    case AppBarControl::laneCounters:
    case AppBarControl::loadGauge:
    case AppBarControl::more:
        break;
    }
}

void RangeDashboardScreen::onMoreChosen(const QString& value)
{
    if (value == QStringLiteral("squads")) {
        openSquads();
    } else if (value == QStringLiteral("past_sessions")) {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->push(new training::PracticeSessionsScreen);
        }
    } else if (value == QStringLiteral("ops_browser")) {
        openOpsInBrowser();
    } else if (value == QStringLiteral("settings")) {
        openSettings();
    } else if (value == QStringLiteral("ota")) {
        openFirmwareUpdate();
    } else if (value == QStringLiteral("stress")) {
        openStressTest();
    }
}

void RangeDashboardScreen::openStressTest()
{
    auto stressTest = lookupIfRegistered<stress::StressTestService>(shell::ServiceLocator::instance());
    if (!stressTest || !m_services.controller || !m_services.lanes) {
        openNotAvailable(QStringLiteral("Stress test"));
        return;
    }
    auto* panel = new stress::StressTestPanel(stressTest, m_services.lanes, m_services.controller, window());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->open();
}

void RangeDashboardScreen::openFirmwareUpdate()
{
    auto batch = lookupIfRegistered<firmware::RangeOtaBatch>(shell::ServiceLocator::instance());
    if (!batch || !m_services.controller || !m_services.lanes) {
        openNotAvailable(QStringLiteral("Firmware update"));
        return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new firmware::RangeFirmwareUpdateScreen(m_services.controller, m_services.lanes, batch));
    }
}

void RangeDashboardScreen::openNotAvailable(const QString& title)
{
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new shell::NotAvailablePage(title));
    }
}

void RangeDashboardScreen::openSquads()
{
    if (!m_options.squads) {
        openNotAvailable(QStringLiteral("Squads"));
        return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new SquadsScreen(m_options.squads, m_options.players));
    }
}

QCoro::Task<> RangeDashboardScreen::openReplaceMachine(int lane)
{
    HardwareSwapInputs inputs;
    inputs.controller = m_services.controller.get();
    inputs.lanes = m_services.lanes.get();
    inputs.scan = m_services.scan.get();
    inputs.lane = lane;
    if (m_presenter->isCompetition()) {
        inputs.restoreShots = m_options.restoreShotsToNewTarget;
    }
    co_await ReplaceMachineDialog::ask(this, std::move(inputs));
}

void RangeDashboardScreen::openZeroReviewLog()
{
    shell::Navigator* nav = shell::Navigator::of(this);
    if (nav == nullptr || !m_services.controller) {
        return;
    }
    ControllerService& controller = *m_services.controller;
    // The loaded competition's reviews, else those of this controller run.
    ZeroReviewLogPanel::Filter filter = controller.controllerId();
    if (const std::optional<competition::Competition>& loaded = controller.competitionContext().competition) {
        if (const std::optional<qint64> id = training::integerId(loaded->id)) {
            filter = *id;
        }
    }
    nav->push(new ZeroReviewLogPanel(&controller.zeroReviewLog(), filter));
}

void RangeDashboardScreen::openOpsInBrowser()
{
    shell::systemActions()->openUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(kOpsPort)));
}

QCoro::Task<> RangeDashboardScreen::openSettings()
{
    QPointer<RangeDashboardScreen> self(this);
    co_await shell::showControllerSettingsDialog(
        this, m_services.settings,
        [self] {
            if (self && self->isShown()) {
                if (shell::Navigator* nav = shell::Navigator::of(self)) {
                    nav->replace(new shell::RangeUseChooser);
                }
            }
        },
        [self](shell::RangeType type) {
            if (self) {
                self->m_presenter->setRangeType(type);
            }
        },
        [password = m_options.manualEntry](QString typed) -> QCoro::Task<bool> {
            const std::shared_ptr<target::ManualEntryPassword> store
                = password ? password : target::ManualEntryPassword::overSystemKeychain();
            co_return co_await store->set(std::move(typed));
        });
}

void RangeDashboardScreen::showNotice(const QString& text, const QColor& colour, int durationMs)
{
    if (!isShown()) {
        return;
    }
    shell::SnackBarMessenger::of(this)->showSnackBar(text, colour, durationMs);
}

void RangeDashboardScreen::showPlayersOverlay(bool shown)
{
    if (!shown) {
        // Its own buttons close it: it goes once their handlers have returned.
        if (m_playersOverlay) {
            m_playersOverlay->hide();
            m_playersOverlay->deleteLater();
            m_playersOverlay = nullptr;
        }
        return;
    }
    if (m_playersOverlay) {
        return;
    }
    QWidget* anchor = m_appBar->control(AppBarControl::players);
    std::shared_ptr<players::PlayerRepository> repository = m_options.players;
    if (anchor == nullptr || !repository) {
        return;
    }
    QPointer<RangeDashboardScreen> self(this);
    players::PlayerPickerPanel::Callbacks callbacks;
    callbacks.onClose = [self] {
        if (self) {
            self->m_presenter->setShowPlayersPanel(false);
        }
    };
    callbacks.onAssignToLane = [self](const players::Player& player) {
        if (self) {
            self->assignPlayer(player);
        }
    };
    callbacks.onViewSessions = [self](const players::Player& player) {
        if (!self) {
            return;
        }
        self->m_presenter->setShowPlayersPanel(false);
        players::PlayerSessionHistoryDialog::open(self, player, self->m_services.sessions);
    };
    callbacks.onAddNew = [self] {
        if (!self) {
            return;
        }
        self->m_presenter->setShowPlayersPanel(false);
        players::AddShooterDialog::open(self, [self](const players::Player& player) {
            if (self) {
                self->addPlayer(player);
            }
        });
    };
    m_playersOverlay = new players::PlayerPickerPanel(
        anchor, rangeDistanceMetres(m_presenter->rangeType()), std::move(callbacks), repository);
    m_playersOverlay->setObjectName(QStringLiteral("playersOverlay"));
    m_playersOverlay->show();
    m_playersOverlay->raise();
}

QCoro::Task<> RangeDashboardScreen::assignPlayer(players::Player player)
{
    const std::optional<int> lane = m_presenter->selectedLane();
    if (!lane) {
        showNotice(QStringLiteral("Select a lane first to assign this player"), kNoticeGrey, 2000);
        co_return;
    }
    const std::optional<LaneState> state = m_services.lanes->getLane(*lane);
    const SessionType type = state && state->sessionType ? *state->sessionType : SessionType::unlimited;
    if (m_services.controller) {
        controllerLaneCommands(*m_services.controller)
            .assignShooterToLane(*lane, player, players::primaryEventType(player), type);
    }
    m_presenter->setShowPlayersPanel(false);
}

QCoro::Task<> RangeDashboardScreen::addPlayer(players::Player player)
{
    QPointer<RangeDashboardScreen> self(this);
    std::shared_ptr<players::PlayerRepository> repository = m_options.players;
    if (!repository) {
        co_return;
    }
    const std::optional<players::Player> stored = co_await repository->createPlayer(player);
    if (self && stored) {
        self->showNotice(QStringLiteral("Added %1").arg(stored->name), kNoticeGreen, 4000);
    }
}

QCoro::Task<> RangeDashboardScreen::runZeroReviewCard()
{
    QPointer<RangeDashboardScreen> self(this);
    std::shared_ptr<ControllerService> controller = m_services.controller;
    if (!controller || !isShown() || m_presenter->reviewDialogOpen) {
        co_return;
    }
    m_presenter->reviewDialogOpen = true;
    const bool shown = co_await runZeroReviewPrompt(window(), *controller);
    if (!self) {
        co_return;
    }
    self->m_presenter->reviewDialogOpen = false;
    // A review that came while the card was closing gets its own card.
    if (shown && controller->zeroReview().head()) {
        self->runZeroReviewCard();
    }
}

QCoro::Task<> RangeDashboardScreen::runHomeFlow()
{
    QPointer<RangeDashboardScreen> self(this);
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        window(),
        [](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("returnHomeDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            column->addWidget(dialogHeading(QStringLiteral("Return to home?"), content));
            auto* text = new QLabel(
                QStringLiteral(
                    "This ends the current range session and returns to the mode selection screen."),
                content);
            text->setWordWrap(true);
            column->addWidget(text);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            QPushButton* cancel
                = dialogButton(QStringLiteral("CANCEL"), QStringLiteral("homeCancel"), true, content);
            QPushButton* home
                = dialogButton(QStringLiteral("HOME"), QStringLiteral("homeConfirm"), false, content);
            row->addWidget(cancel);
            row->addWidget(home);
            column->addLayout(row);
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            QObject::connect(home, &QPushButton::clicked, where, [where] { where->close(true); });
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    if (!self || !self->isShown() || !answer || !answer->toBool()) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(self)) {
        nav->replace(new shell::RangeUseChooser);
    }
    // The screen is on its way out: nothing of it is touched from here on.
    co_await leaveCompetitionMode(shell::ServiceLocator::instance());
}

QCoro::Task<> RangeDashboardScreen::runExitCompetitionFlow()
{
    QPointer<RangeDashboardScreen> self(this);
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        window(),
        [](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("exitCompetitionDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            column->addWidget(dialogHeading(QStringLiteral("Exit Competition Mode"), content));
            auto* text
                = new QLabel(QStringLiteral("This will end the active relay and exit competition mode. All "
                                            "saved scores will be preserved."),
                    content);
            text->setWordWrap(true);
            column->addWidget(text);
            column->addWidget(new QLabel(QStringLiteral("Type EXIT to confirm:"), content));
            auto* field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("exitConfirmField"));
            column->addWidget(field);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            QPushButton* cancel
                = dialogButton(QStringLiteral("CANCEL"), QStringLiteral("exitCancel"), true, content);
            QPushButton* confirm
                = dialogButton(QStringLiteral("CONFIRM"), QStringLiteral("exitConfirm"), false, content);
            row->addWidget(cancel);
            row->addWidget(confirm);
            column->addLayout(row);
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            QObject::connect(confirm, &QPushButton::clicked, where, [where, field] {
                if (exitConfirmationMatches(field->text())) {
                    where->close(true);
                }
            });
            return content;
        },
        false);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    if (!self || !answer || !answer->toBool()) {
        co_return;
    }
    co_await leaveCompetitionMode(shell::ServiceLocator::instance());
    if (!self || !self->isShown()) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(self)) {
        nav->replaceAll(new shell::RangeUseChooser);
    }
}

QCoro::Task<> RangeDashboardScreen::quickStartTargetLanes()
{
    const QList<LaneState> lanes = m_presenter->targetLanes();
    if (lanes.isEmpty()) {
        co_return;
    }
    const QSize window = this->window() ? this->window()->size() : size();
    if (std::min(window.width(), window.height()) < kQuickStartMatrixMinSide) {
        co_await openQuickStartAllDialog(this, lanes);
        co_return;
    }
    QPointer<RangeDashboardScreen> self(this);
    QuickStartMatrixServices matrixServices { m_options.templates, m_options.players, m_options.squads };
    const shell::RangeType range = m_presenter->rangeType();
    const std::optional<MatrixStarts> starts
        = co_await QuickStartMatrix::ask(this, range, lanes, matrixServices);
    if (!self || !starts || starts->isEmpty() || !self->isShown()) {
        co_return;
    }
    co_await self->startLanesFromMatrix(*starts);
}

QCoro::Task<> RangeDashboardScreen::startLanesFromMatrix(MatrixStarts starts)
{
    if (!m_services.controller) {
        co_return;
    }
    QPointer<RangeDashboardScreen> self(this);
    QuickStartLaneSteps steps = controllerQuickStartSteps(*m_services.controller);
    QPointer<RangeDashboardPresenter> guarded(m_presenter.get());
    steps.start
        = [guarded](int lane, training::MatchPhase) { return startThroughDashboardLane(guarded, lane); };
    const int started = co_await range::startLanesFromMatrix(std::move(starts), std::move(steps));
    if (!self || started == 0) {
        co_return;
    }
    showNotice(matrixStartNotice(started), kNoticeGreen, 2000);
    // Not awaited: publishing runs beside the range.
    startPracticeLiveSync(started);
}

QCoro::Task<> RangeDashboardScreen::startPracticeLiveSync(int laneCount)
{
    if (m_presenter->isCompetition() || !m_options.liveSync) {
        co_return;
    }
    const std::shared_ptr<PracticeLiveSync> sync = m_options.liveSync;
    co_await sync->start(laneCount);
}

QCoro::Task<> RangeDashboardScreen::stopPracticeLiveSync()
{
    if (!m_options.liveSync) {
        co_return;
    }
    const std::shared_ptr<PracticeLiveSync> sync = m_options.liveSync;
    co_await sync->stop();
}

void RangeDashboardScreen::showPracticeFinish(
    const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records)
{
    if (!isShown()) {
        return;
    }
    debugPrint(QStringLiteral("[Dashboard] Practice range finished: %1 lanes").arg(finished.size()));
    SessionSummaryScreen::Services summary;
    summary.controller = m_services.controller;
    summary.lanes = m_services.lanes;
    summary.actions = m_options.actions;
    runSessionCompleteFlow(this, finished, records, m_presenter->rangeType(), std::move(summary));
}

namespace
{

QCoro::Task<bool> startThroughDashboardLane(QPointer<RangeDashboardPresenter> presenter, int lane)
{
    if (presenter) {
        co_await presenter->commands().startSessionOnLane(lane);
    }
    co_return presenter && presenter->lanes().lanePointer(lane) != nullptr
        && presenter->lanes().lanePointer(lane)->isSessionActive;
}

} // namespace

QCoro::Task<> openQuickStartAllDialog(RangeDashboardScreen* screen, QList<LaneState> lanes)
{
    if (screen == nullptr || !screen->presenter().services().controller) {
        co_return;
    }
    QList<int> numbers;
    for (const LaneState& lane : lanes) {
        numbers.append(static_cast<int>(lane.lane));
    }
    RangeDashboardPresenter* presenter = &screen->presenter();
    QuickStartLaneSteps steps = controllerQuickStartSteps(*presenter->services().controller);
    QPointer<RangeDashboardPresenter> guarded(presenter);
    steps.start
        = [guarded](int lane, training::MatchPhase) { return startThroughDashboardLane(guarded, lane); };
    co_await runQuickStartAll(
        screen, numbers, presenter->rangeType(), screen->playerRepository(), std::move(steps));
}

QWidget* buildRangeDashboardScreen()
{
    shell::ServiceLocator& locator = shell::ServiceLocator::instance();
    DashboardServices services;
    services.controller = startControllerService(locator);
    services.lanes = lookupIfRegistered<LaneManager>(locator);
    if (!services.lanes) {
        return nullptr;
    }
    services.scan = lookupIfRegistered<target::NetworkScan>(locator);
    services.sessions = lookupIfRegistered<training::SessionRepository>(locator);
    services.settings = lookupIfRegistered<shell::AppSettingsRepository>(locator);
    services.health = lookupIfRegistered<target::ConnectionHealth>(locator);
    services.practiceProgress = lookupIfRegistered<PracticeProgressService>(locator);
    if (services.controller && services.controller->competitionContext().active) {
        services.compSession = lookupIfRegistered<CompSession>(locator);
        services.competition = lookupIfRegistered<competition::CompetitionRepository>(locator);
    }
    RangeDashboardScreen::Options options;
    options.displayLink = runningDisplayLink();
    options.players = lookupIfRegistered<players::PlayerRepository>(locator);
    options.squads = lookupIfRegistered<PracticeGroupService>(locator);
    options.templates = lookupIfRegistered<PracticeTemplateService>(locator);
    options.liveSync = lookupIfRegistered<PracticeLiveSync>(locator);
    // Over the secret store the locator holds (a test's), else the system's.
    if (std::shared_ptr<SecretStore> secrets = lookupIfRegistered<SecretStore>(locator)) {
        options.manualEntry
            = std::shared_ptr<target::ManualEntryPassword>(new target::ManualEntryPassword(*secrets),
                [secrets](target::ManualEntryPassword* password) { delete password; });
    }
    options.restoreShotsToNewTarget = [](int lane) -> QCoro::Task<bool> {
        std::shared_ptr<RelayResume> resume
            = lookupIfRegistered<RelayResume>(shell::ServiceLocator::instance());
        if (!resume) {
            co_return false;
        }
        co_return co_await resume->restoreShotsToNewTarget(lane);
    };
    return new RangeDashboardScreen(std::move(services), std::move(options));
}

void registerRangeDashboard()
{
    shell::roleScreens().rangeDashboard = [] { return buildRangeDashboardScreen(); };
}

} // namespace tarvex::range

#include "moc_range_dashboard_screen.cpp"
