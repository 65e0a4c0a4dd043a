/*
 * Puts the detail panel of one chosen lane into the side row and turns the panel's buttons into
 * calls on the presenter, the lane manager, the controller and the dialogs. setSidePanel has to
 * come before the first show with a lane, because show puts the new panel into that row. Each
 * callback is bound to the lane the panel was made for and guards the flow with a QPointer, since
 * it may run after the flow is gone. The shot corrections and the lane transfer are made on first
 * use and then kept for later panels.
 */
#include "range/dashboard/ui/lane_detail_flow.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/shot_corrections.h"
#include "range/lane_tools/ui/lane_competition_dialogs.h"
#include "range/lane_tools/ui/replace_machine_dialog.h"
#include "range/setup/ui/lane_hardware_dialogs.h"
#include "target/network_scan.h"

#include <QBoxLayout>

namespace tarvex::range
{

LaneDetailFlow::LaneDetailFlow(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

void LaneDetailFlow::setSidePanel(QWidget* sidePanel, QBoxLayout* sideRow)
{
    m_sidePanel = sidePanel;
    m_sideRow = sideRow;
}

void LaneDetailFlow::setScreenWidth(int width)
{
    if (m_panel) {
        m_panel->setScreenWidth(width);
    }
}

// With lane 3 showing, show(3) keeps the panel as it is, show(5) deletes it and builds a new one,
// and show(nullopt) only deletes it. The delete sets the QPointer m_panel to null, which is what
// lets the second check tell a kept panel from a removed one.
void LaneDetailFlow::show(std::optional<int> lane)
{
    if (m_panel && (!lane || m_panel->lane() != *lane)) {
        delete m_panel.data();
    }
    if (!lane || m_panel) {
        return;
    }
    QPointer<LaneDetailFlow> self(this);
    const int n = *lane;
    // Wraps a session command, given as a member pointer, into a plain callback for lane n. The
    // returned task is dropped: a QCoro task starts running when it is called and goes on without
    // its Task object.
    const auto command = [self, n](QCoro::Task<> (LaneSessionCommands::*run)(int)) {
        return [self, n, run] {
            if (self) {
                (self->m_parts.presenter->commands().*run)(n);
            }
        };
    };
    LaneDetailActions actions;
    actions.onClose = [self] {
        if (self) {
            self->m_parts.presenter->clearSelectedLane();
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
        // The bar is asked for at each press and not stored, as it may not exist yet when the
        // panel is built. Without one the reconnect reports false.
        TargetControlsBar* bar = self && self->m_parts.targetBar ? self->m_parts.targetBar() : nullptr;
        if (bar == nullptr) {
            co_return false;
        }
        co_return co_await bar->actions().reconnectLane(n);
    };
    actions.onDisconnect = [self, n] {
        if (self) {
            self->disconnectLane(n);
        }
    };
    actions.onMotorSettings = [self, n] {
        if (self && self->m_screen && self->m_parts.controller) {
            openMotorDialog(self->m_screen, *self->m_parts.controller, n);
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
        ShotCorrections* corrections = self->corrections();
        // Looked up at the press, so the correction works with the lane's present decimal setting
        // and not the one from when the panel opened.
        const LaneState* state = self->m_parts.lanes->lanePointer(n);
        if (corrections == nullptr || state == nullptr || !self->m_panel) {
            self->m_parts.notAvailable(QStringLiteral("Shot correction"));
            return;
        }
        runShotCorrection(self->m_panel, *corrections, n, matchShots, state->useDecimal);
    };
    actions.onTransferLane = [self, n] {
        if (!self) {
            return;
        }
        LaneTransfer* transfer = self->transfer();
        if (transfer == nullptr || !self->m_panel) {
            self->m_parts.notAvailable(QStringLiteral("Lane transfer"));
            return;
        }
        runLaneTransfer(self->m_panel, *transfer, *self->m_parts.lanes, n);
    };
    // The services get bare pointers to the lanes and the controller; m_parts holds the shared
    // ownership behind them.
    LaneDetailServices services;
    services.lanes = m_parts.lanes.get();
    services.controller = m_parts.controller.get();
    services.players = m_parts.players;
    m_panel = new LaneDetailPanel(n, std::move(services), std::move(actions), m_parts.timing, m_sidePanel);
    m_panel->setScreenWidth(m_screen ? m_screen->width() : 0);
    m_sideRow->insertWidget(0, m_panel);
}

std::shared_ptr<competition::CompetitionRepository> LaneDetailFlow::competitionRecords() const
{
    if (m_parts.competitionRecords) {
        if (std::shared_ptr<competition::CompetitionRepository> records = m_parts.competitionRecords()) {
            return records;
        }
    }
    return m_parts.competition;
}

// Made on the first call that finds both a controller and competition records. A null result is
// not remembered, so records that turn up later are picked up by the next press.
ShotCorrections* LaneDetailFlow::corrections()
{
    if (!m_corrections && m_parts.controller) {
        if (auto repository = competitionRecords()) {
            m_competitionRepository = repository;
            m_corrections = new ShotCorrections(*m_parts.controller, *repository, this);
        }
    }
    return m_corrections;
}

LaneTransfer* LaneDetailFlow::transfer()
{
    if (!m_transfer && m_parts.controller) {
        if (auto repository = competitionRecords()) {
            m_competitionRepository = repository;
            // Kept in a member because the transfer gets only a bare pointer to it. It may be null
            // when no relay resume is at hand.
            m_relayResume = m_parts.relayResume ? m_parts.relayResume() : nullptr;
            m_transfer = new LaneTransfer(*m_parts.controller, *repository, m_relayResume.get(), {}, this);
            m_transfer->setClearLaneBiometrics(m_parts.clearLaneBiometrics);
        }
    }
    return m_transfer;
}

void LaneDetailFlow::clearLane(int lane)
{
    m_parts.lanes->clearLaneConfig(lane);
    m_parts.presenter->clearSelectedLane();
    debugPrint(QStringLiteral("[Dashboard] Cleared lane %1").arg(lane));
}

void LaneDetailFlow::disconnectLane(int lane)
{
    const LaneState* state = m_parts.lanes->lanePointer(lane);
    if (state == nullptr || !state->targetIp || !m_parts.controller) {
        return;
    }
    // Not awaited: the release unlocks the target and closes its socket on its own.
    m_parts.controller->links().releaseTarget(*state->targetIp);
    // Marked at once, without waiting for the release to finish.
    m_parts.lanes->setLaneConnected(lane, false);
    if (m_parts.shown()) {
        m_parts.notice(QStringLiteral("Disconnected Lane %1").arg(lane), QColor(0x21, 0x26, 0x2D), 4000);
        debugPrint(QStringLiteral("[Dashboard] Disconnected lane %1").arg(lane));
    }
}

QCoro::Task<> LaneDetailFlow::openReplaceMachine(int lane)
{
    HardwareSwapInputs inputs;
    inputs.controller = m_parts.controller.get();
    inputs.lanes = m_parts.lanes.get();
    inputs.scan = m_parts.scan.get();
    inputs.lane = lane;
    if (m_parts.presenter->isCompetition()) {
        inputs.restoreShots = m_parts.restoreShotsToNewTarget;
    }
    // Nothing of the flow is used after this wait, so it may be destroyed while the dialog is
    // open. Any step added below would first need a QPointer check, as the callbacks in show have.
    co_await ReplaceMachineDialog::ask(m_screen, std::move(inputs));
}

} // namespace tarvex::range

#include "moc_lane_detail_flow.cpp"
