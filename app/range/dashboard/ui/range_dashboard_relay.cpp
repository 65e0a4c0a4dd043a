// The competition side of the dashboard: the relay bar, its prompts and the lane action flows.
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/usb_backup/ui/usb_backup_dialogs.h"
#include "range/usb_backup/usb_backup_service.h"

#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

QCoro::Task<> verifyUsbSync(
    QPointer<RangeDashboardScreen> screen, std::shared_ptr<storage::UsbBackupService> usb)
{
    if (!usb || !usb->isUsbBackupActive()) {
        co_return;
    }
    storage::UsbSyncCounts counts;
    counts.usbShots = usb->countUsbShots();
    counts.internalShots = co_await usb->countCompetitionShots();
    if (!screen) {
        co_return;
    }
    counts.driveLabel = usb->driveLabel();
    counts.lastSync = usb->lastSync();
    counts.shotsSynced = usb->shotsSynced();
    const bool resync = co_await storage::showUsbSyncVerification(screen, counts);
    if (!screen || !resync) {
        co_return;
    }
    usb->exportCompetitionStateToUsb();
    screen->showNotice(QStringLiteral("Resyncing to USB..."), QColor(0xFF, 0x98, 0x00), 4000);
}

QCoro::Task<> openUsbSettings(QPointer<RangeDashboardScreen> screen,
    std::shared_ptr<storage::UsbBackupService> usb, std::shared_ptr<ControllerService> controller)
{
    if (!screen || !usb) {
        co_return;
    }
    QPointer<ControllerService> live(controller.get());
    // The drive switch: the new drive, then the running competition mirrored onto it.
    const auto switchDrive = [usb, live](QString drive) -> QCoro::Task<> {
        const bool selected = co_await usb->selectUsbDrive(drive);
        if (selected && live && live->competitionContext().competition) {
            const competition::Competition running = *live->competitionContext().competition;
            co_await usb->startCompetitionBackup(running);
        }
    };
    co_await storage::openUsbBackupSettings(screen, usb, switchDrive);
}

} // namespace

void RangeDashboardScreen::buildRelayParts(QVBoxLayout* laneColumn)
{
    if (!m_services.controller) {
        return;
    }
    QPointer<RangeDashboardScreen> self(this);
    RangeDashboardPresenter* presenter = m_presenter.get();
    const auto shown = [self] { return self && self->isShown(); };

    DashboardFlowParts common;
    common.screen = this;
    common.presenter = presenter;
    common.controller = m_services.controller;
    common.compSession = m_services.compSession;
    common.shown = shown;

    RelayRunPrompts::Parts prompts;
    static_cast<DashboardFlowParts&>(prompts) = common;
    prompts.actions = m_options.actions;
    prompts.timing = m_options.relayPrompts;
    m_relayPrompts = new RelayRunPrompts(std::move(prompts), this);
    connect(presenter, &RangeDashboardPresenter::sightingExpiredChanged, m_relayPrompts,
        &RelayRunPrompts::onSightingExpired);
    connect(presenter, &RangeDashboardPresenter::relayLanesDone, m_relayPrompts,
        &RelayRunPrompts::onRelayLanesDone);

    LaneActionFlows::Parts flows;
    static_cast<DashboardFlowParts&>(flows) = common;
    flows.competition = m_services.competition;
    flows.notice = [self](const QString& text, const QColor& colour, int ms) {
        if (self) {
            self->showNotice(text, colour, ms);
        }
    };
    flows.clockUs = m_options.relayPrompts.clockUs;
    m_laneFlows = new LaneActionFlows(std::move(flows), this);

    if (!presenter->isCompetition()) {
        return;
    }
    RelayRunPrompts* relayPrompts = m_relayPrompts;
    LaneActionFlows* laneFlows = m_laneFlows;
    QPointer<ControllerService> controller(m_services.controller.get());
    RelayBarHost host;
    host.selectedLanes = [presenter] { return presenter->selectedLanes(); };
    host.setSelectedLanes = [presenter](const QSet<int>& lanes) { presenter->setSelectedLanes(lanes); };
    host.start = [presenter] { presenter->commands().startReadyLanes(presenter->selectedLanes()); };
    host.pause = [presenter] { presenter->commands().pauseTargetLanes(presenter->selectedLanes()); };
    host.resume = [presenter] { presenter->commands().resumeTargetLanes(presenter->selectedLanes()); };
    host.stop = [presenter] { presenter->commands().stopTargetLanes(presenter->selectedLanes()); };
    host.skipSight
        = [presenter] { presenter->commands().skipSightingTargetLanes(presenter->selectedLanes()); };
    host.toMatch = [laneFlows] { laneFlows->allLanesToPhase(QStringLiteral("MATCH")); };
    host.toSight = [laneFlows] { laneFlows->allLanesToPhase(QStringLiteral("SIGHTER")); };
    host.prepareNextRelay = [self, controller] {
        if (!self || !controller || !controller->competitionContext().relay) {
            return;
        }
        QList<int> active;
        for (const LaneState& lane : controller->lanes().getActiveLanes()) {
            active.append(static_cast<int>(lane.lane));
        }
        openNextRelaySheet(self, controller->competitionContext().relay->relayGroupId, active);
    };
    host.print = [relayPrompts] { relayPrompts->printRelayReports(); };
    host.endRelay = [relayPrompts] { relayPrompts->runEndRelayDialog(); };
    host.syncShots = [self] {
        if (self) {
            self->onRelayTool(QStringLiteral("sync_shots"));
        }
    };
    host.usbBackupActive
        = [self] { return self && self->m_usbBackup && self->m_usbBackup->isUsbBackupActive(); };
    host.tool = [self](const QString& value) {
        if (self) {
            self->onRelayTool(value);
        }
    };
    m_relayBar = new RelayControlBar(*m_services.controller, std::move(host), laneColumn->parentWidget());
    laneColumn->addWidget(m_relayBar);
    connect(presenter, &RangeDashboardPresenter::changed, m_relayBar, &RelayControlBar::refresh);
}

void RangeDashboardScreen::onRelayTool(const QString& value)
{
    if (value == QStringLiteral("sync_shots")) {
        if (m_targetBar) {
            m_targetBar->actions().syncAllLanes();
        }
    } else if (value == QStringLiteral("brightness") && m_services.controller) {
        openLaneBrightness(
            this, *m_services.controller, m_presenter->targetLanes(), m_presenter->selectedLanes());
    } else if (value == QStringLiteral("motor_settings") && m_services.controller) {
        openLaneMotorSettings(this, *m_services.controller, m_presenter->targetLanes());
    } else if (value == QStringLiteral("paper_test")) {
        if (m_targetBar) {
            m_targetBar->runPaperTest();
        }
    } else if (value == QStringLiteral("led_test")) {
        if (m_targetBar) {
            m_targetBar->runLedTest();
        }
    } else if (value == QStringLiteral("usb_export")) {
        exportToUsbNow();
    } else if (value == QStringLiteral("usb_verify")) {
        verifyUsbSync(this, m_usbBackup);
    } else if (value == QStringLiteral("usb_settings")) {
        openUsbSettings(this, m_usbBackup, m_services.controller);
    }
}

QCoro::Task<> RangeDashboardScreen::exportToUsbNow()
{
    std::shared_ptr<storage::UsbBackupService> usb = m_usbBackup;
    if (!usb || !usb->isUsbBackupActive()) {
        co_return;
    }
    QPointer<RangeDashboardScreen> self(this);
    showNotice(QStringLiteral("Exporting to USB..."), QColor(0x58, 0xA6, 0xFF), 1000);
    co_await usb->exportCompetitionStateToUsb();
    usb->laneDevicesToUsbState();
    usb->writeUsbTimerState();
    usb->tvDisplaysToUsbState();
    usb->writeUsbFirebasePath();
    if (self) {
        showNotice(QStringLiteral("Full export to USB complete"), QColor(0x3F, 0xB9, 0x50), 4000);
    }
}

} // namespace tarvex::range
