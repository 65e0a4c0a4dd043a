/*
 * Holds back zero scores for an officer's decision and connects lane shots to a running final. The
 * intake asks a gate about each shot; a held shot gets a number, a log row and a notice to the
 * lane and its display. Resolving the hold comes back through a callback that records the
 * decision, announces it and may allow a refire. Two maps keyed by lane, for the shot number and
 * the log row, tie the two halves together. The log writes are coroutines that nobody waits for,
 * so a decision can arrive before its row exists.
 */
#include "range/controller/controller_service.h"

#include "display_protocol/lane_finals_messages.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"

#include <QPointer>

namespace tarvex::range
{

namespace
{

void reviewLog(const QString& text)
{
    debugLog("ControllerService", text);
}

// Only deleteReshoot is sent as "reshoot"; any other action is sent as "accept".
QString wireDecision(training::ZeroReviewAction action)
{
    return action == training::ZeroReviewAction::deleteReshoot ? QStringLiteral("reshoot")
                                                               : QStringLiteral("accept");
}

} // namespace

// Must run before shots arrive that may need review. The gate returns true when it has taken the
// shot into the hold, and false when the intake should carry on with it.
void ControllerService::wireZeroReview()
{
    m_intake->setHoldGate([this](int lane, const training::Shot& shot, const Json& raw, bool isSighting) {
        // A zero is reviewed only where it is scored for a result (a competition relay or a final);
        // a practice lane records it at once. A lane that already holds keeps its order.
        const LaneState* state = m_lanes.lanePointer(lane);
        const bool scoredForResult
            = m_competition.active || (state != nullptr && state->sessionType == SessionType::finals);
        if (!scoredForResult && !m_zeroReview.hasHold(lane)) {
            return false;
        }
        if (!m_zeroReview.shouldHold(lane, shot)) {
            return false;
        }
        m_zeroReview.hold(lane, shot, raw, isSighting);
        return true;
    });
    m_zeroReview.setOnHold([this](const ZeroReviewHold& hold) { onZeroReviewHeld(hold); });
    m_zeroReview.setOnResolved([this](const ZeroReviewHold& hold, training::ZeroReviewAction action) {
        onZeroReviewResolved(hold, action);
    });
}

void ControllerService::setZeroReviewEnabled(bool enabled)
{
    // Lanes that hold keep queueing: only new holds follow the switch.
    m_zeroReview.setEnabled(enabled);
    m_intake->setZeroReviewEnabled(enabled);
}

// Gives JSON null when the lane holds nothing. A hold without a stored number shows 0.
Json ControllerService::activeReview(int lane) const
{
    const std::optional<ZeroReviewHold> hold = m_zeroReview.activeHold(lane);
    if (!hold) {
        return nullptr;
    }
    return Json { { "shotNum", m_zeroReviewShotByLane.value(lane, 0) }, { "isSighting", hold->isSighting } };
}

// Only passes the decision on; the messages and the log update follow in onZeroReviewResolved,
// through the callback set in wireZeroReview.
void ControllerService::resolveZeroReview(int lane, training::ZeroReviewAction action)
{
    m_zeroReview.resolve(lane, action);
}

void ControllerService::onZeroReviewHeld(const ZeroReviewHold& hold)
{
    const int lane = hold.lane;
    const LaneState* state = m_lanes.lanePointer(lane);
    // Sighting and match shots are numbered apart: a held match zero on a lane with 12 match shots
    // becomes shot 13, however many sighters were fired. A lane without state starts at 1.
    const int before = state == nullptr
        ? 0
        : static_cast<int>(hold.isSighting ? state->sightingShots.size() : state->matchShots.size());
    m_opsLog.logZeroScore(lane, hold.isSighting, before);
    // The held shot's own number: the one it takes on the lane when it is accepted.
    const int shotNumber = before + 1;
    // The row is written without being awaited, so a slow or failing log does not delay the
    // notices below. The lane's state is passed as a copy because the lane can change meanwhile.
    recordZeroReviewHold(
        hold, state != nullptr ? std::optional<LaneState>(*state) : std::nullopt, shotNumber);
    m_zeroReviewShotByLane.insert(lane, shotNumber);
    target::RelayMessage message;
    message.type = target::RelayMessageType::zeroReviewHold;
    message.lane = lane;
    message.data = Json { { "shotNum", shotNumber }, { "isSighting", hold.isSighting } };
    sendRelayLine(message);
    m_displays.sendLaneDisplayMessage(
        lane, display_protocol::laneReviewHoldToJson({ lane, shotNumber, hold.isSighting }));
    Q_EMIT changed();
}

// Hold and lane are taken by value so that they outlive the caller while the insert is awaited.
QCoro::Task<> ControllerService::recordZeroReviewHold(
    ZeroReviewHold hold, std::optional<LaneState> lane, int shotNumber)
{
    QPointer<ControllerService> self(this);
    try {
        training::ZeroReviewEntry entry;
        // An active competition takes precedence over the lane's session type, so a finals lane
        // within one is logged as COMPETITION.
        const bool competition = m_competition.active && m_competition.competition;
        if (competition) {
            entry.mode = QStringLiteral("COMPETITION");
            entry.competitionId = training::integerId(m_competition.competition->id);
            if (m_competition.relay) {
                entry.relayNumber = m_competition.relay->relayNumber;
            }
        } else if (lane && lane->sessionType == SessionType::finals) {
            entry.mode = QStringLiteral("FINALS");
        } else {
            entry.mode = QStringLiteral("PRACTICE");
        }
        entry.lane = hold.lane;
        entry.shotNumber = shotNumber;
        entry.isSighting = hold.isSighting;
        entry.x = hold.shot.x;
        entry.y = hold.shot.y;
        entry.sensors = training::parseSensorTimings(hold.raw);
        entry.sessionId = m_controllerId;
        if (lane && lane->shooter) {
            entry.playerName = lane->shooter->name;
            entry.playerId = training::integerId(lane->shooter->id);
        }
        const qint64 rowId = co_await m_zeroReviewLog.insertPendingReview(std::move(entry));
        // The service may be destroyed during the wait; the guard must be checked before any
        // member is touched.
        if (!self) {
            co_return;
        }
        // A decision made while the row was written has nothing to update.
        if (m_zeroReview.hasHold(hold.lane) && m_zeroReview.activeHold(hold.lane)->heldAt == hold.heldAt) {
            m_zeroReviewRowByLane.insert(hold.lane, rowId);
        }
    } catch (const std::exception& e) {
        if (self) {
            reviewLog(QStringLiteral("recordHold failed: ") + errorText(e));
        }
    }
}

void ControllerService::onZeroReviewResolved(const ZeroReviewHold& hold, training::ZeroReviewAction action)
{
    const int lane = hold.lane;
    // There is no row here if the insert failed or has not finished yet; the decision is then
    // announced without being logged.
    if (const auto row = m_zeroReviewRowByLane.constFind(lane); row != m_zeroReviewRowByLane.constEnd()) {
        // The id is copied out first, because erasing invalidates the iterator.
        const qint64 rowId = *row;
        m_zeroReviewRowByLane.erase(row);
        // Values are passed as parameters instead of captures: parameters are kept in the
        // coroutine's frame, whereas captures would vanish with the temporary lambda at the end of
        // this statement.
        [](QPointer<ControllerService> self, training::ZeroReviewLog& log, qint64 id,
            training::ZeroReviewAction decided) -> QCoro::Task<> {
            try {
                co_await log.recordReviewDecision(id, decided);
            } catch (const std::exception& e) {
                if (self) {
                    reviewLog(QStringLiteral("recordDecision failed: ") + errorText(e));
                }
            }
        }(QPointer<ControllerService>(this), m_zeroReviewLog, rowId, action);
    }
    // Reads and removes the number in one step, so it cannot carry over to the lane's next hold.
    const int shotNum = m_zeroReviewShotByLane.take(lane);
    const QString decision = wireDecision(action);
    target::RelayMessage message;
    message.type = target::RelayMessageType::zeroReviewResolved;
    message.lane = lane;
    message.data = Json { { "shotNum", shotNum }, { "decision", decision } };
    sendRelayMessage(message);
    m_displays.sendLaneDisplayMessage(
        lane, display_protocol::laneReviewResolvedToJson({ lane, shotNum, decision }));
    // A refire is allowed only for a reshoot during a running final. Both slots are tested first,
    // since calling an empty std::function throws.
    if (action == training::ZeroReviewAction::deleteReshoot && m_finals.hasCurrentFinal
        && m_finals.hasCurrentFinal() && m_finals.allowRefire) {
        try {
            m_finals.allowRefire(lane);
        } catch (const std::exception& e) {
            reviewLog(QStringLiteral("finals reshoot tap error: ") + errorText(e));
        }
    }
    Q_EMIT changed();
}

} // namespace tarvex::range

namespace tarvex::range
{

// Without onFinalsShot no handler is installed, and one installed earlier stays in place. That
// handler reads m_finals at each shot, so replacing the slots takes effect at once.
void ControllerService::setFinalsSlots(FinalsSlots finals)
{
    m_finals = std::move(finals);
    if (!m_finals.onFinalsShot) {
        return;
    }
    m_lanes.setOnShot([this](int lane, const training::Shot& shot, bool isSighting) {
        // Checked again for each shot, because the slots can be replaced and a final can start or
        // end after installation.
        if (!m_finals.onFinalsShot || !m_finals.hasCurrentFinal || !m_finals.hasCurrentFinal()) {
            return;
        }
        // The lane keeps its shot whatever the final makes of it.
        try {
            // The origin is asked for inside the shot callback, so that the final receives the
            // shot together with its target number and whether it came from a record.
            const ControllerShotIntake::ShotInHand origin = m_intake->shotInHand(lane);
            m_finals.onFinalsShot(lane, shot, isSighting, origin.targetN, origin.fromRecord);
        } catch (const std::exception& e) {
            reviewLog(QStringLiteral("Finals tap error (ignored): ") + errorText(e));
        }
    });
}

} // namespace tarvex::range
