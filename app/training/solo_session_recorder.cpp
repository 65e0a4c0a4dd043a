/*
 * Records a solo session as a chain of coroutine steps. Each public operation wraps a private step
 * in a lambda and hands it to enqueue, which waits for the step before it, runs this one and then
 * lets the next go. m_isActive follows the request at once, while m_recording changes only when a
 * step has its turn, so the two can disagree while steps are waiting. The recorder may be
 * destroyed during a wait, so the code checks a QPointer before it uses members again.
 */
#include "training/solo_session_recorder.h"

#include "platform/debug_log.h"
#include "platform/one_shot_gate.h"
#include "training/session_repository.h"
#include "training/shot_row_decoders.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>
#include <vector>

namespace tarvex::training
{

namespace
{

constexpr char kSoloSessionRecorderTag[] = "SoloSessionRecorder";

// Called after a wait and before members are used again. The exception ends the step and is caught
// in enqueue, which finds the same pointer null and reports nothing.
void requireRecorder(const QPointer<SoloSessionRecorder>& self)
{
    if (!self) {
        throw std::runtime_error("solo session recorder went away");
    }
}

} // namespace

SoloSessionRecorder::SoloSessionRecorder(SessionRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
{
}

SoloSessionRecorder::~SoloSessionRecorder() = default;

// The step is taken by value so that its captures live in this coroutine's frame until it has run.
QCoro::Task<> SoloSessionRecorder::enqueue(Step step)
{
    QPointer<SoloSessionRecorder> self(this);
    // The tail is swapped before the first wait. A QCoro task runs at once up to that point, so
    // the order of the calls fixes the order of the queue: with A, B and C, B waits for A's gate
    // and C for B's.
    const std::shared_ptr<OneShotGate> previous = m_tail;
    const auto mine = std::make_shared<OneShotGate>();
    m_tail = mine;
    if (previous) {
        co_await previous->wait();
    }
    if (!self) {
        // Opened even though nothing ran; otherwise the steps queued behind this one would wait
        // forever.
        mine->open();
        co_return;
    }

    std::optional<QString> failure;
    try {
        co_await step();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (self && failure) {
        debugLog(
            kSoloSessionRecorderTag, QStringLiteral("operation failed: ") + *failure + QLatin1Char('\n'));
        fail(*failure);
    }
    // Opened last, and after a failure too, so the next step runs and already sees what fail()
    // changed.
    mine->open();
}

// Clearing m_recording turns shots and endings still in the queue into no-ops until a later start
// succeeds.
void SoloSessionRecorder::fail(const QString& text)
{
    m_lastError = text;
    m_isActive = false;
    m_recording.reset();
    emit changed();
}

QCoro::Task<> SoloSessionRecorder::start(
    EventType event, MatchMode mode, QString playerId, Json simSourceRef, bool isSimulation)
{
    // Set before the step is queued, so isActive() is true while recording() may still be empty or
    // hold the previous session.
    m_isActive = true;
    m_lastError.reset();
    emit changed();
    // Steps are named before they are awaited: GCC 12 destroys a lambda written inside a co_await
    // expression twice.
    Step step = [this, event, mode, playerId, simSourceRef, isSimulation] {
        return startStep(event, mode, playerId, simSourceRef, isSimulation);
    };
    co_await enqueue(std::move(step));
}

QCoro::Task<> SoloSessionRecorder::recordShot(bool isSighting, Shot shot, int shotIndex)
{
    Step step = [this, isSighting, shot, shotIndex] { return shotStep(isSighting, shot, shotIndex); };
    co_await enqueue(std::move(step));
}

QCoro::Task<> SoloSessionRecorder::complete(std::optional<QList<Shot>> matchShots)
{
    // Shots asked for earlier are still saved: they depend on m_recording, which stays set until
    // the completion step has its turn.
    m_isActive = false;
    emit changed();
    Step step = [this, matchShots] { return completionStep(matchShots); };
    co_await enqueue(std::move(step));
}

QCoro::Task<> SoloSessionRecorder::settled()
{
    // Does nothing itself; its turn comes only when the steps before it have opened their gates.
    Step step = []() -> QCoro::Task<> { co_return; };
    co_await enqueue(std::move(step));
}

QCoro::Task<> SoloSessionRecorder::abandon()
{
    m_isActive = false;
    emit changed();
    Step step = [this] { return abandonStep(); };
    co_await enqueue(std::move(step));
}

QCoro::Task<> SoloSessionRecorder::startStep(
    EventType event, MatchMode mode, QString playerId, Json simSourceRef, bool isSimulation)
{
    QPointer<SoloSessionRecorder> self(this);
    if (m_recording) {
        // Run directly and not through enqueue: a queued step would wait for the gate of this one,
        // which opens only after this one returns.
        co_await completionStep(std::nullopt);
        requireRecorder(self);
    }
    const std::optional<QString> sessionId
        = co_await m_repository.startLaneSession(event, kLane, mode, playerId, simSourceRef, isSimulation);
    requireRecorder(self);
    // Reported here without throwing, so enqueue sees a normal end and does not report it a second
    // time.
    if (!sessionId) {
        fail(QStringLiteral("Could not start a recorded session for ") + playerId);
        debugLog(kSoloSessionRecorderTag,
            QStringLiteral("startLaneSession returned null — solo session for ") + playerId
                + QStringLiteral(" is NOT being recorded"));
        co_return;
    }
    // Set before the signal and the callback, so listeners already find the new session in
    // recording().
    m_recording = SoloRecording {
        .sessionId = *sessionId,
        .playerId = playerId,
        .eventType = event,
        .mode = mode,
        .startedAt = QDateTime::currentDateTime(),
        .simSourceRef = simSourceRef,
        .isSimulation = isSimulation,
    };
    debugLog(kSoloSessionRecorderTag,
        QStringLiteral("recording solo session ") + *sessionId + QStringLiteral(" (") + eventShortName(event)
            + QLatin1Char(' ') + valueName(mode) + QStringLiteral(", lane %1)").arg(kLane));
    emit changed();
    if (onStarted) {
        onStarted(*m_recording);
    }
}

QCoro::Task<> SoloSessionRecorder::shotStep(bool isSighting, Shot shot, int shotIndex)
{
    // True after a failed start or once the session has ended; the shot is then dropped without an
    // error.
    if (!m_recording) {
        co_return;
    }
    QPointer<SoloSessionRecorder> self(this);
    const bool saved = co_await m_repository.saveLaneShot(isSighting, kLane, shot, shotIndex);
    requireRecorder(self);
    // An unsaved shot only sets the error and the recording stays open for the next one. An
    // exception from the repository ends it through fail().
    if (!saved) {
        m_lastError = QStringLiteral("A shot could not be saved");
        emit changed();
    }
}

QCoro::Task<> SoloSessionRecorder::completionStep(std::optional<QList<Shot>> matchShots)
{
    if (!m_recording) {
        co_return;
    }
    QPointer<SoloSessionRecorder> self(this);
    // The handle is copied and cleared before the first wait. A second completion or abandon in
    // the queue then finds nothing to end, and the copy still serves the lookup, the log and the
    // callback.
    const SoloRecording recording = *m_recording;
    m_recording.reset();

    QList<Shot> shots;
    if (matchShots) {
        shots = *matchShots;
    } else {
        const std::optional<Session> session = co_await m_repository.getSession(recording.sessionId);
        requireRecorder(self);
        // If the session is not found the list stays empty and both totals are 0.
        if (session) {
            for (const Series& series : session->series) {
                shots.append(series.shots);
            }
        }
    }
    // Shots that recovery put in place of lost ones never count.
    shots = realShots(shots);
    int total = 0;
    double decimalTotal = 0.0;
    for (const Shot& shot : shots) {
        total += shot.score;
        decimalTotal += shot.decimalScore;
    }

    co_await m_repository.finishLaneSession(kLane, total, decimalTotal);
    requireRecorder(self);
    debugLog(kSoloSessionRecorderTag,
        QStringLiteral("completed ") + recording.sessionId
            + QStringLiteral(": %1 shots, %2 (%3)")
                  .arg(shots.size())
                  .arg(total)
                  .arg(decimalTotal, 0, 'f', 1));
    emit changed();
    if (onCompleted) {
        onCompleted(recording);
    }
}

QCoro::Task<> SoloSessionRecorder::abandonStep()
{
    if (!m_recording) {
        co_return;
    }
    QPointer<SoloSessionRecorder> self(this);
    const SoloRecording recording = *m_recording;
    // Cleared before the wait, as in completionStep, so the session is closed only once.
    m_recording.reset();
    const SessionRepository::AbandonedClose closed = co_await m_repository.closeAbandonedLaneSession(kLane);
    requireRecorder(self);
    // A deleted session emits changed() but does not call onCompleted, since nothing was kept.
    if (closed.deleted) {
        debugLog(kSoloSessionRecorderTag, QStringLiteral("abandoned empty session ") + recording.sessionId);
        emit changed();
        co_return;
    }
    debugLog(kSoloSessionRecorderTag,
        QStringLiteral("abandon with %1 shots — completing ").arg(closed.shots) + recording.sessionId
            + QStringLiteral(" rather than losing them"));
    // The counts and totals come from the repository's answer, as this path never loads the shots.
    // From here it ends like a normal completion, callback included.
    debugLog(kSoloSessionRecorderTag,
        QStringLiteral("completed ") + recording.sessionId
            + QStringLiteral(": %1 shots, %2 (%3)")
                  .arg(closed.shots)
                  .arg(closed.totalScore)
                  .arg(closed.decimalTotal, 0, 'f', 1));
    emit changed();
    if (onCompleted) {
        onCompleted(recording);
    }
}

} // namespace tarvex::training

#include "moc_solo_session_recorder.cpp"
