/*
 * Carries out START as one coroutine that may outlive the screen it was started from. The relay,
 * event and competition are copied before the first wait, while players and connected targets are
 * read later from the wizard's live state. After each wait the code checks that the sequence still
 * exists before touching a member, and adds checks of the screen and the session where the next
 * step depends on them. The stored statuses are written before the lanes are loaded, and the
 * load's result decides which message and which closing prompts follow.
 */
#include "range/relay_run/relay_start_sequence.h"

#include "competition/competition_repository.h"
#include "range/relay_run/relay_run_texts.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/lane_display_registry.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace tarvex::range::contest
{

// The parts are moved in, but the state is held by reference, so the wizard's state has to outlive
// this object.
RelayStartSequence::RelayStartSequence(Parts parts, const CompSetupState& state, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_state(state)
{
}

QStringList RelayStartSequence::missingLaneDisplayLines(const QList<competition::Assignment>& shooters) const
{
    QStringList lines;
    range::LaneDisplayRegistry* registry
        = m_parts.services.laneDisplays ? m_parts.services.laneDisplays() : nullptr;
    // Without a registry there is nothing to judge by, so no lane is reported and START goes on
    // without asking.
    if (registry == nullptr) {
        return lines;
    }
    // The injected clock has to count from the same origin as the clients' lastSeenMs, since the
    // two are subtracted below.
    const qint64 now = m_parts.services.laneDisplayClockMs ? m_parts.services.laneDisplayClockMs()
                                                           : QDateTime::currentMSecsSinceEpoch();
    for (const competition::Assignment& shooter : shooters) {
        // Several displays may serve one lane, and the most recently seen one counts. The value -1
        // stands for a lane with no display at all.
        qint64 newest = -1;
        for (const range::LaneDisplayClientPtr& client : registry->clientsForLane(shooter.laneNumber)) {
            newest = std::max(newest, client->lastSeenMs);
        }
        // The division drops part seconds, so a display last seen 30,999 ms ago still passes and
        // one seen 31,000 ms ago is reported.
        if (newest < 0 || (now - newest) / 1000 > 30) {
            lines.append(QStringLiteral("Lane %1 — no Lane Display connected").arg(shooter.laneNumber));
        }
    }
    return lines;
}

QCoro::Task<> RelayStartSequence::run()
{
    // Turns null if this object is destroyed during a wait. It is tested first in each later
    // condition, because m_parts may be read only while the object exists.
    QPointer<RelayStartSequence> self(this);
    const std::optional<competition::Relay> focus = m_parts.focusRelay();
    // This local shared pointer keeps the controller alive through the waits, even if the sequence
    // and its parts go away.
    std::shared_ptr<range::ControllerService> controller = m_parts.services.controller;
    range::CompSession* session = m_parts.services.session ? m_parts.services.session() : nullptr;
    if (!focus || !controller || session == nullptr || !m_state.selectedCompetition) {
        co_return;
    }
    QPointer<range::CompSession> sessionGuard(session);
    const competition::Relay relay = *focus;
    // Every refusal comes before the controller is reset, so it leaves a running relay alone.
    if (relay.status == competition::RelayStatus::active || relay.status == competition::RelayStatus::completed) {
        m_parts.message(relayAlreadyRunningText(relay), SetupMessageKind::warning);
        co_return;
    }
    const QList<competition::Assignment> all = m_state.assignmentsByRelay.value(relay.id);
    if (all.isEmpty()) {
        co_return;
    }
    if (!m_state.selectedEvent) {
        m_parts.message(
            QStringLiteral("No matching event found for this relay group"), SetupMessageKind::error);
        co_return;
    }
    const competition::CompEvent event = *m_state.selectedEvent;
    const competition::Competition competition = *m_state.selectedCompetition;
    QList<competition::Assignment> shooters;
    for (const competition::Assignment& assignment : all) {
        // Shooters marked as not starting are left out of the display check, the lane setup and
        // the load.
        if (assignment.status != competition::AssignmentStatus::dns) {
            shooters.append(assignment);
        }
    }
    const QHash<QString, competition::CompEvent> perPlayer
        = co_await session->resolveMixedWeapon(shooters, competition.id, event.eventType);
    if (!self || m_parts.closed() || !sessionGuard) {
        co_return;
    }
    const QStringList missing = missingLaneDisplayLines(shooters);
    if (!missing.isEmpty()) {
        // Starts as false, so if no confirmation prompt is supplied, a lane without a display
        // stops START.
        bool loadAnyway = false;
        if (m_parts.prompts.confirmMissingLaneDisplays) {
            loadAnyway = co_await m_parts.prompts.confirmMissingLaneDisplays(missing);
        }
        if (!self || m_parts.closed() || !loadAnyway) {
            co_return;
        }
    }
    co_await controller->resetForNewSession();
    if (!self || m_parts.closed() || !sessionGuard) {
        co_return;
    }
    range::LaneManager& lanes = controller->lanes();
    for (const competition::Assignment& shooter : std::as_const(shooters)) {
        const auto player = m_state.playersById.constFind(shooter.playerId);
        const range::LaneState* lane = lanes.lanePointer(shooter.laneNumber);
        // A shooter with an unknown player, or on a lane that is absent or not connected, is not
        // configured here but stays in the list handed to the load below.
        if (player == m_state.playersById.constEnd() || lane == nullptr || !lane->connected) {
            continue;
        }
        // A player with no entry of their own in perPlayer shoots the group's event.
        session->configureLaneFor(
            shooter.laneNumber, *player, perPlayer.value(shooter.playerId, event), competition);
    }
    // Writes a changed copy, and only if the event is not active yet. From here to the load a
    // closed screen no longer ends the run; only the loss of the sequence or the session does.
    if (event.status != competition::CompEventStatus::active) {
        competition::CompEvent stored = event;
        stored.status = competition::CompEventStatus::active;
        co_await m_parts.services.repository->updateCompEvent(stored);
        if (!self) {
            co_return;
        }
    }
    if (competition.status != competition::CompetitionStatus::active) {
        competition::Competition stored = competition;
        stored.status = competition::CompetitionStatus::active;
        co_await m_parts.services.repository->updateCompetition(stored);
        if (!self) {
            co_return;
        }
    }
    competition::Relay loaded = relay;
    // The count comes from the targets connected now, not from the number of shooters.
    loaded.targetCount = static_cast<int>(m_state.connectedTargets.size());
    const int relayCount = m_parts.relayCount(relay);
    // The session may have gone during the two stores above, so it is checked again before use.
    if (!sessionGuard) {
        co_return;
    }
    const range::RelayLoadResult result
        = co_await session->loadRelayIntoLanes(shooters, event, competition, perPlayer, loaded, relayCount);
    if (!self || m_parts.closed()) {
        co_return;
    }
    const int started = static_cast<int>(result.liveLanes.size());
    const int failed = static_cast<int>(result.failures.size());
    // A partial start is a warning and a start with no live lane is an error: 5 live and 1 failed
    // give "5 lanes started, 1 failed" as a warning.
    if (failed > 0) {
        m_parts.message(startCountsMessage(started, failed),
            started == 0 ? SetupMessageKind::error : SetupMessageKind::warning);
    }
    // The USB prompt and the dashboard need at least one live lane. The prompt is awaited first,
    // so the dashboard opens only after it is answered and the wizard is still open.
    if (started > 0 && m_parts.prompts.usbPreStart) {
        co_await m_parts.prompts.usbPreStart();
        if (!self || m_parts.closed()) {
            co_return;
        }
    }
    if (started > 0 && m_parts.prompts.openDashboard) {
        m_parts.prompts.openDashboard();
    }
}

} // namespace tarvex::range::contest

#include "moc_relay_start_sequence.cpp"
