/*
 * Assembles the relay part of the dashboard's lane column and carries out the tools chosen from
 * its bar. build() needs a controller; it makes the prompts and lane flows in either mode, and the
 * clock header and relay bar for a competition alone. Presses in the bar come back through the
 * host callbacks, which go on to the presenter, the prompts, the lane flows or runTool(). The USB
 * tools are coroutines that hold the backup service by shared pointer, and those that touch this
 * object after a wait check first that it still exists.
 */
#include "range/dashboard/ui/dashboard_relay_flow.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "range/usb_backup/ui/usb_backup_dialogs.h"
#include "range/usb_backup/usb_backup_service.h"

#include <QVBoxLayout>

namespace tarvex::range
{

DashboardRelayFlow::DashboardRelayFlow(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
    // The connection is made before build(), and in practice mode no bar follows at all, so a
    // change in the backup may find m_bar empty.
    if (m_parts.usbBackup) {
        connect(m_parts.usbBackup.get(), &range::usb_backup::UsbBackupService::changed, this, [this] {
            if (m_bar) {
                m_bar->refresh();
            }
        });
    }
}

void DashboardRelayFlow::notice(const QString& text, const QColor& colour, int durationMs) const
{
    if (m_parts.notice) {
        m_parts.notice(text, colour, durationMs);
    }
}

void DashboardRelayFlow::build(QVBoxLayout* laneColumn)
{
    if (!m_parts.controller) {
        return;
    }
    // The layout must already belong to a widget, which becomes the parent of the header and the
    // bar.
    QWidget* column = laneColumn->parentWidget();
    RangeDashboardPresenter* presenter = m_parts.presenter;
    // Guarded rather than shared, so the callbacks that capture it do not keep the controller
    // alive; once it is gone, they do nothing.
    QPointer<ControllerService> controller(m_parts.controller.get());
    if (presenter->isCompetition()) {
        m_header = new RelayClockHeader(
            m_parts.controller->relayClock().clockState(),
            relayHeaderLabel(m_parts.controller->competitionContext()),
            [controller] {
                // Clock and lanes are paused by separate calls, and the resume callback below
                // mirrors the pair; a change to one needs the same change in the other.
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
            column);
        laneColumn->addWidget(m_header);
    }

    const DashboardFlowParts& common = m_parts;
    RelayRunPrompts::Parts prompts;
    // The assignment goes through the base class, so it fills the shared fields alone; what the
    // prompts add of their own is set below.
    static_cast<DashboardFlowParts&>(prompts) = common;
    prompts.actions = m_parts.actions;
    prompts.timing = m_parts.timing;
    m_prompts = new RelayRunPrompts(std::move(prompts), m_screen);
    connect(presenter, &RangeDashboardPresenter::sightingExpiredChanged, m_prompts,
        &RelayRunPrompts::onSightingExpired);
    connect(
        presenter, &RangeDashboardPresenter::relayLanesDone, m_prompts, &RelayRunPrompts::onRelayLanesDone);

    QPointer<DashboardRelayFlow> self(this);
    LaneActionFlows::Parts flows;
    static_cast<DashboardFlowParts&>(flows) = common;
    flows.competition = m_parts.competition;
    flows.notice = [self](const QString& text, const QColor& colour, int ms) {
        if (self) {
            self->notice(text, colour, ms);
        }
    };
    flows.clockUs = m_parts.timing.clockUs;
    m_laneFlows = new LaneActionFlows(std::move(flows), m_screen);

    // Practice mode ends here: it has the prompts and lane flows, but m_bar stays empty.
    if (!presenter->isCompetition()) {
        return;
    }
    // Local copies let the lambdas capture these without capturing this object. They are plain
    // pointers, so the prompts, lane flows and presenter have to outlive the bar's use of them.
    RelayRunPrompts* relayPrompts = m_prompts;
    LaneActionFlows* laneFlows = m_laneFlows;
    QPointer<QWidget> screen = m_screen;
    RelayBarHost host;
    host.selectedLanes = [presenter] { return presenter->selectedLanes(); };
    host.setSelectedLanes = [presenter](const QSet<int>& lanes) { presenter->setSelectedLanes(lanes); };
    // The selection is read at the moment of the press, so lanes picked after build() count.
    host.start = [presenter] { presenter->commands().startReadyLanes(presenter->selectedLanes()); };
    host.pause = [presenter] { presenter->commands().pauseTargetLanes(presenter->selectedLanes()); };
    host.resume = [presenter] { presenter->commands().resumeTargetLanes(presenter->selectedLanes()); };
    host.stop = [presenter] { presenter->commands().stopTargetLanes(presenter->selectedLanes()); };
    host.skipSight
        = [presenter] { presenter->commands().skipSightingTargetLanes(presenter->selectedLanes()); };
    host.toMatch = [laneFlows] { laneFlows->allLanesToPhase(QStringLiteral("MATCH")); };
    host.toSight = [laneFlows] { laneFlows->allLanesToPhase(QStringLiteral("SIGHTER")); };
    const CompetitionDashboardPages* pages = m_parts.pages;
    host.prepareNextRelay = [pages, screen, controller] {
        if (!screen || !controller || !controller->competitionContext().relay) {
            return;
        }
        // The active lanes are gathered at the press: with lanes 3 and 5 active, the sheet is
        // given those two numbers.
        QList<int> active;
        for (const LaneState& lane : controller->lanes().getActiveLanes()) {
            active.append(static_cast<int>(lane.lane));
        }
        openNextRelaySheet(pages, screen, controller->competitionContext().relay->relayGroupId, active);
    };
    host.print = [relayPrompts] { relayPrompts->printRelayReports(); };
    host.endRelay = [relayPrompts] { relayPrompts->runEndRelayDialog(); };
    // The relay bar's "Sync shots with targets": every relay lane against its Black Box.
    host.syncShots = [self] {
        // The target bar is asked for at the press, as the callback may be unset or return null;
        // then the press does nothing.
        TargetControlsBar* bar = self && self->m_parts.targetBar ? self->m_parts.targetBar() : nullptr;
        if (bar) {
            bar->actions().syncAllLanes();
        }
    };
    host.usbBackupActive
        = [self] { return self && self->m_parts.usbBackup && self->m_parts.usbBackup->isUsbBackupActive(); };
    host.tool = [self](const QString& value) {
        if (self) {
            self->runTool(value);
        }
    };
    m_bar = new RelayControlBar(*m_parts.controller, std::move(host), column);
    laneColumn->addWidget(m_bar);
    connect(presenter, &RangeDashboardPresenter::changed, m_bar, &RelayControlBar::refresh);
}

// An unknown value matches no branch and does nothing, and so does brightness or motor_settings
// without a controller. The USB branches start their coroutine without waiting for it, so
// runTool() may return while they are still running.
void DashboardRelayFlow::runTool(const QString& value)
{
    TargetControlsBar* targetBar = m_parts.targetBar ? m_parts.targetBar() : nullptr;
    RangeDashboardPresenter* presenter = m_parts.presenter;
    if (value == QStringLiteral("sync_shots")) {
        if (targetBar) {
            targetBar->actions().syncShotsWithFirmware();
        }
    } else if (value == QStringLiteral("brightness") && m_parts.controller) {
        openLaneBrightness(
            m_screen, *m_parts.controller, presenter->targetLanes(), presenter->selectedLanes());
    } else if (value == QStringLiteral("motor_settings") && m_parts.controller) {
        openLaneMotorSettings(m_screen, *m_parts.controller, presenter->targetLanes());
    } else if (value == QStringLiteral("paper_test")) {
        if (targetBar) {
            targetBar->runPaperTest();
        }
    } else if (value == QStringLiteral("led_test")) {
        if (targetBar) {
            targetBar->runLedTest();
        }
    } else if (value == QStringLiteral("usb_export")) {
        exportToUsbNow();
    } else if (value == QStringLiteral("usb_verify")) {
        verifyUsbSync();
    } else if (value == QStringLiteral("usb_settings")) {
        openUsbSettings();
    }
}

QCoro::Task<> DashboardRelayFlow::verifyUsbSync()
{
    // The shared copy keeps the service alive across both waits, even if this object and its parts
    // go.
    std::shared_ptr<range::usb_backup::UsbBackupService> usb = m_parts.usbBackup;
    if (!usb || !usb->isUsbBackupActive()) {
        co_return;
    }
    QPointer<DashboardRelayFlow> self(this);
    range::usb_backup::UsbSyncCounts counts;
    counts.usbShots = usb->countUsbShots();
    counts.internalShots = co_await usb->countCompetitionShots();
    if (!self || !self->m_screen) {
        co_return;
    }
    counts.driveLabel = usb->driveLabel();
    counts.lastSync = usb->lastSync();
    counts.shotsSynced = usb->shotsSynced();
    const bool resync = co_await range::usb_backup::showUsbSyncVerification(self->m_screen, counts);
    if (!self || !self->m_screen || !resync) {
        co_return;
    }
    // Not awaited: the notice tells that the export has begun, not how it ended.
    usb->exportCompetitionStateToUsb();
    self->notice(QStringLiteral("Resyncing to USB..."), QColor(0xFF, 0x98, 0x00), 4000);
}

QCoro::Task<> DashboardRelayFlow::openUsbSettings()
{
    std::shared_ptr<range::usb_backup::UsbBackupService> usb = m_parts.usbBackup;
    if (!m_screen || !usb) {
        co_return;
    }
    QPointer<ControllerService> live(m_parts.controller.get());
    // The drive switch: the new drive, then the running competition mirrored onto it.
    const auto switchDrive = [usb, live](QString drive) -> QCoro::Task<> {
        const bool selected = co_await usb->selectUsbDrive(drive);
        // The controller may have gone during the wait, hence the test of live; after a failed
        // selection, or with no running competition, nothing is mirrored.
        if (selected && live && live->competitionContext().competition) {
            // Copied because the context may change or drop its competition while the start of the
            // backup is awaited.
            const competition::Competition running = *live->competitionContext().competition;
            co_await usb->startCompetitionBackup(running);
        }
    };
    // Waiting here keeps this frame, and with it switchDrive and its captures, until the settings
    // call is done.
    co_await range::usb_backup::openUsbBackupSettings(m_screen, usb, switchDrive);
}

QCoro::Task<> DashboardRelayFlow::exportToUsbNow()
{
    std::shared_ptr<range::usb_backup::UsbBackupService> usb = m_parts.usbBackup;
    if (!usb || !usb->isUsbBackupActive()) {
        co_return;
    }
    QPointer<DashboardRelayFlow> self(this);
    notice(QStringLiteral("Exporting to USB..."), QColor(0xFF, 0x98, 0x00), 1000);
    co_await usb->exportCompetitionStateToUsb();
    // These steps need just the local service pointer, so they run even if the dashboard closed
    // during the wait; the check of self comes after them because it guards the closing notices
    // alone.
    usb->laneDevicesToUsbState();
    usb->writeUsbTimerState();
    usb->tvDisplaysToUsbState();
    usb->writeUsbFirebasePath();
    if (!self) {
        co_return;
    }
    // A write that failed (the drive pulled or refusing) leaves the backup in error or stopped; the
    // officer must not read that as a finished export.
    if (!usb->isUsbBackupActive() || usb->status() == range::usb_backup::UsbStatus::error) {
        // The reason is added when there is one: "drive full" would give "USB export failed: drive
        // full", while a missing or empty message gives "USB export failed" without the colon.
        const std::optional<QString> why = usb->errorMessage();
        self->notice(QStringLiteral("USB export failed")
                + (why && !why->isEmpty() ? QStringLiteral(": ") + *why : QString()),
            QColor(0xF8, 0x51, 0x49), 4000);
        co_return;
    }
    self->notice(QStringLiteral("Full export to USB complete"), QColor(0x3F, 0xB9, 0x50), 4000);
}

} // namespace tarvex::range

#include "moc_dashboard_relay_flow.cpp"
