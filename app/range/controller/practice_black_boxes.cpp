/*
 * Runs a Black Box link for each lane in a practice match and feeds the shots recovered over it
 * into the controller's shot intake. A link sits in m_sessions while its session is open and moves
 * to m_closing for the last count check; offer() passes target messages to both. When a lane with
 * an armed link loses its connection, its live shots are held until recoverAfterReconnect has
 * compared the counts and waited for the promised records. Code that goes on after a wait checks a
 * QPointer first, because this object may be gone by then.
 */
#include "range/controller/practice_black_boxes.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/signal_wait.h"
#include "range/controller/lane_manager.h"
#include "target/range_shot_parser.h"
#include "training/match_mode_titles.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QPointer>

#include <exception>

namespace tarvex::range
{

namespace
{

void practiceLog(int lane, const QString& text)
{
    debugPrint(QStringLiteral("[PracBlackBox L%1] ").arg(lane) + text);
}

// No value means no Black Box: startPracticeBlackBox returns early for finals, unlimited sessions
// and lanes without a session type.
std::optional<training::MatchMode> practiceMatchMode(const LaneState& lane)
{
    if (!lane.sessionType) {
        return std::nullopt;
    }
    switch (*lane.sessionType) {
    case SessionType::match40:
        return training::MatchMode::match40;
    case SessionType::match60:
        return training::MatchMode::match60;
    case SessionType::unlimited:
    case SessionType::finals:
        break;
    }
    return std::nullopt;
}

// Both parameters are taken by value so that the coroutine frame owns them. The caller does not
// await the task, and the link may leave m_sessions while start() is still pending.
QCoro::Task<> openPracticeSession(
    std::shared_ptr<target::TargetBlackBoxLink> session, target::BlackBoxStart start)
{
    co_await session->start(std::move(start));
}

} // namespace

PracticeBlackBoxes::PracticeBlackBoxes(LaneManager& lanes, PreferenceStore& preferences,
    PracticeBlackBoxHooks hooks, target::BlackBoxTiming timing, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_preferences(preferences)
    , m_hooks(std::move(hooks))
    , m_timing(timing)
{
    // Runs on every lane change, not just on lost links, so watchLinks has to cope with being
    // called again for a lane it already holds.
    connect(&m_lanes, &LaneManager::changed, this, [this] { watchLinks(); });
}

PracticeBlackBoxes::~PracticeBlackBoxes()
{
    disposePracticeBlackBoxes();
}

QString PracticeBlackBoxes::targetLabel(int lane) const
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return QString();
    }
    // The MAC is preferred because it stays the same when the target gets another IP address. An
    // empty one counts as missing.
    if (state->deviceInfo && state->deviceInfo->mac && !state->deviceInfo->mac->isEmpty()) {
        return *state->deviceInfo->mac;
    }
    return state->targetIp.value_or(QString());
}

target::TargetBlackBoxLink* PracticeBlackBoxes::session(int lane) const
{
    const auto it = m_sessions.constFind(lane);
    return it == m_sessions.constEnd() ? nullptr : it->get();
}

void PracticeBlackBoxes::startPracticeBlackBox(int lane, training::MatchPhase phase)
{
    if (m_hooks.competitionMode && m_hooks.competitionMode()) {
        return;
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->shooter || !state->eventType) {
        return;
    }
    const std::optional<training::MatchMode> mode = practiceMatchMode(*state);
    if (!mode) {
        return;
    }
    // An earlier link on the lane is cancelled without a closing count check, and its held shots
    // are released before the new link takes its place. Links in m_closing are left to finish.
    if (const auto previous = m_sessions.take(lane)) {
        previous->cancel();
    }
    releaseHold(lane);
    // The callbacks capture this guard instead of a bare this, since a pending coroutine can keep
    // the link alive after this object is destroyed. Sending then reports false and the other
    // callbacks do nothing.
    QPointer<PracticeBlackBoxes> self(this);
    auto send = [self, lane](const Json& command) {
        return self && self->m_hooks.sendToLane && self->m_hooks.sendToLane(lane, command);
    };
    auto session = std::make_shared<target::TargetBlackBoxLink>(std::move(send), targetLabel(lane),
        m_preferences, QStringLiteral("PracBlackBox L%1").arg(lane), m_timing);
    session->setReadArrived([self, lane] {
        if (self && self->m_hooks.readFromLane) {
            self->m_hooks.readFromLane(lane);
        }
    });
    session->setShotHandler([self, lane](const target::BlackBoxShot& shot) {
        if (self) {
            self->takeShot(lane, shot);
        }
    });
    m_sessions.insert(lane, session);

    target::BlackBoxStart start;
    start.eventType = *state->eventType;
    start.matchMode = *mode;
    const qint64 now = m_hooks.nowMs ? m_hooks.nowMs() : QDateTime::currentMSecsSinceEpoch();
    // The start time tells sessions on one lane apart: lane 3 started at 1500 ms gets
    // "prac-3-1500".
    start.competitionId = QStringLiteral("prac-%1-%2").arg(lane).arg(now);
    start.competitionName = training::matchModeTitle(*mode);
    start.shooterName = state->shooter->name;
    start.relay = lane;
    start.phase
        = phase == training::MatchPhase::sighting ? QStringLiteral("SIGHTER") : QStringLiteral("MATCH");
    openPracticeSession(session, std::move(start));
}

void PracticeBlackBoxes::endPracticeBlackBox(int lane)
{
    const std::shared_ptr<target::TargetBlackBoxLink> session = m_sessions.take(lane);
    // Comes before the counts are read, so that held shots the hook hands on straight away can be
    // part of them.
    releaseHold(lane);
    if (!session) {
        return;
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    const int match = state != nullptr ? static_cast<int>(state->matchShotCount) : 0;
    const int sight = state != nullptr ? static_cast<int>(state->sightingShots.size()) : 0;
    // Its replies still come in through offer() until it is closed.
    m_closing.insert(lane, session);
    // Not awaited. The counts are passed by value because the lane may already be in a new session
    // when the closing goes on.
    closeSession(lane, session, match, sight);
}

QCoro::Task<> PracticeBlackBoxes::closeSession(
    int lane, std::shared_ptr<target::TargetBlackBoxLink> session, int match, int sight)
{
    QPointer<PracticeBlackBoxes> self(this);
    // Read before the wait, so the signal depends on the state in which the closing began. A link
    // not armed at that point closes without practiceEnded.
    const bool wasArmed = session->armed();
    const target::TargetBlackBox::EndResult result = co_await session->end(match, sight);
    // Resent shots also count as success: an ended session whose check was not in sync but brought
    // 2 shots gives true.
    const bool allSynced = result.ended && (result.reconcile.synced || result.reconcile.sent > 0);
    if (!self) {
        co_return;
    }
    // Removes by lane and link, since the lane may have other links closing at the same time.
    m_closing.remove(lane, session);
    if (wasArmed) {
        Q_EMIT practiceEnded(lane, allSynced);
    }
}

void PracticeBlackBoxes::disposePracticeBlackBoxes()
{
    // The tables are emptied before anything is cancelled, so code called back from cancel() finds
    // no session here, and a second call, such as the destructor's, has nothing left to do.
    const auto sessions = std::exchange(m_sessions, {});
    for (const auto& session : sessions) {
        session->cancel();
    }
    const auto closing = std::exchange(m_closing, {});
    for (const auto& session : closing) {
        session->cancel();
    }
    for (const int lane : std::exchange(m_holding, {})) {
        if (m_hooks.releaseLiveShots) {
            m_hooks.releaseLiveShots(lane);
        }
    }
}

bool PracticeBlackBoxes::offer(int lane, const Json& object)
{
    const auto it = m_sessions.constFind(lane);
    if (it != m_sessions.constEnd() && (*it)->handleTargetJson(object)) {
        return true;
    }
    // QMultiHash keeps entries with the same key next to each other, so the walk ends at the first
    // other lane. The open session was asked first; the first link to accept the message ends the
    // search.
    for (auto closing = m_closing.constFind(lane); closing != m_closing.constEnd() && closing.key() == lane;
         ++closing) {
        if ((*closing)->handleTargetJson(object)) {
            return true;
        }
    }
    return false;
}

void PracticeBlackBoxes::sendCompPhase(int lane, const QString& phase)
{
    if (target::TargetBlackBoxLink* link = session(lane)) {
        link->blackBox().sendCompPhase(phase);
    }
}

QCoro::Task<int> PracticeBlackBoxes::recoverAfterReconnect(int lane)
{
    // Held for the exchange: a reset meanwhile takes the session out of the table.
    const std::shared_ptr<target::TargetBlackBoxLink> session = m_sessions.value(lane);
    const LaneState* state = m_lanes.lanePointer(lane);
    if (!session || !session->armed() || state == nullptr) {
        co_return 0;
    }
    QPointer<PracticeBlackBoxes> self(this);
    // A count, not a flag: a second reconnect can start a recovery while the first still waits.
    // With two running, the first to finish leaves 1 and the hold stays; the second removes the
    // entry.
    ++m_recovering[lane];
    // The lane's counts leave out its kept-back live shots: it holds the target's first shots, in order.
    const int match = static_cast<int>(state->matchShots.size());
    const int sight = static_cast<int>(state->sightingShots.size());
    // Taken before the request, because records may arrive while the count check is still pending.
    // With 5 taken so far and 3 promised, the wait ends at 8.
    const int firstRecord = m_recordsTaken.value(lane);
    const target::ReconcileResult result = co_await session->checkCounts(match, sight);
    if (!self) {
        co_return 0;
    }
    // The records follow their count; the live shots kept back meanwhile wait for them.
    co_await awaitRecords(lane, firstRecord, result.sent);
    if (!self) {
        co_return 0;
    }
    if (--m_recovering[lane] <= 0) {
        m_recovering.remove(lane);
    }
    // Must follow the decrement above, as finishHold does nothing while the lane is still listed
    // in m_recovering.
    finishHold(lane);
    co_return result.sent;
}

QCoro::Task<> PracticeBlackBoxes::awaitRecords(int lane, int firstRecord, int sent)
{
    QPointer<PracticeBlackBoxes> self(this);
    QElapsedTimer waited;
    waited.start();
    // Ends when the promised records are in, the lane's session is gone or the time is up. With
    // nothing promised the loop is never entered.
    while (self && m_recordsTaken.value(lane) - firstRecord < sent && m_sessions.contains(lane)
        && waited.elapsed() < m_timing.shotsReplyMs) {
        // Looked up again in each round, since the lane may have changed or gone during the wait.
        const LaneState* state = m_lanes.lanePointer(lane);
        if (state == nullptr || !state->connected) {
            co_return;
        }
        // Gets only the time that is left, so wake-ups caused by other lanes do not stretch the
        // limit: after 400 of 1000 ms, 600 remain.
        co_await SignalWait(m_timing.shotsReplyMs - waited.elapsed())
            .on(this, &PracticeBlackBoxes::recordTaken)
            .on(&m_lanes, &LaneManager::changed);
    }
}

void PracticeBlackBoxes::watchLinks()
{
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it) {
        const int lane = it.key();
        const LaneState* state = m_lanes.lanePointer(lane);
        if (state == nullptr || state->connected || !(*it)->armed() || m_holding.contains(lane)) {
            continue;
        }
        // Entered before the hook runs, so a lane change raised from inside the hook does not hold
        // the lane a second time.
        m_holding.insert(lane);
        practiceLog(lane, QStringLiteral("Link lost: live shots wait for the Black Box check"));
        if (m_hooks.holdLiveShots) {
            m_hooks.holdLiveShots(lane);
        }
    }
}

void PracticeBlackBoxes::finishHold(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    // Down again: the next link's check brings what the target fired, the kept-back shots with it.
    if (m_recovering.contains(lane) || (state != nullptr && !state->connected && m_sessions.contains(lane))) {
        return;
    }
    // Also reached for a disconnected lane whose session has ended, as no later check would bring
    // its shots.
    releaseHold(lane);
}

void PracticeBlackBoxes::releaseHold(int lane)
{
    // remove() is true only for a lane that was held, so the hook runs once per hold and callers
    // need not test first. The entry goes even when no hook is set.
    if (m_holding.remove(lane) && m_hooks.releaseLiveShots) {
        m_hooks.releaseLiveShots(lane);
    }
}

void PracticeBlackBoxes::takeShot(int lane, const target::BlackBoxShot& shot)
{
    // Counted whether the lane takes it or not: a recovery waits for the records, not for the lane.
    ++m_recordsTaken[lane];
    Q_EMIT recordTaken(lane);
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->eventType || !m_hooks.addShotToLane) {
        return;
    }
    Json raw { { "x", shot.x }, { "y", shot.y } };
    // A timestamp that is not a number is left out instead of being handed to the parser.
    if (shot.ts.is_number()) {
        raw["ts"] = shot.ts;
    }
    if (shot.sighter) {
        raw["type"] = "sighter";
    }
    // A live report of this very shot kept back while the link was being checked: the record puts it
    // in its place instead, once.
    if (m_holding.contains(lane) && m_hooks.dropHeldShotAt && m_hooks.dropHeldShotAt(lane, shot.x, shot.y)) {
        practiceLog(lane, QStringLiteral("Live shot %1 taken from its record").arg(shot.number));
    }
    // The zero-based place the shot will take among its own kind: with 12 match shots in the lane,
    // a recovered match shot gets 12, however many sighting shots there are.
    const int index = static_cast<int>(shot.sighter ? state->sightingShots.size() : state->matchShots.size());
    try {
        const training::Shot parsed = target::shotFromJsonWithEventType(raw, *state->eventType, index);
        practiceLog(
            lane, QStringLiteral("Recovered shot %1 (sighter=%2)").arg(shot.number).arg(shot.sighter));
        m_hooks.addShotToLane(lane, parsed, raw, shot.sighter);
    } catch (const std::exception& error) {
        practiceLog(lane, QStringLiteral("Recovered shot not read: ") + errorText(error));
    }
}

} // namespace tarvex::range

#include "moc_practice_black_boxes.cpp"
