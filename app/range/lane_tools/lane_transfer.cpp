/*
 * Moves a competition shooter from one lane to another in the middle of a session.
 * executeLaneTransfer checks its needs, records the move in the repository and only then changes
 * lanes: it sets up the new lane, dates its start back to match the time left, restores and copies
 * the shots, and clears the old lane near the end. Up to the recording a failed check refuses the
 * transfer; afterwards a failed step is noted through failedStep and the rest still runs. The free
 * functions supply the reasons, the candidate lanes and the phase lengths.
 */
#include "range/lane_tools/lane_transfer.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_resume.h"
#include "range/controller/target_links.h"
#include "range/ops/ops_log.h"

#include <QDateTime>

#include <algorithm>
#include <exception>

namespace tarvex::range
{

namespace
{

constexpr qint64 kUsPerSecond = 1000000;

void transferLine(const QString& text)
{
    debugPrint(QStringLiteral("[Transfer] ") + text);
}

// Fits only returns made before a lane is changed, because its text promises that nothing was
// transferred.
LaneTransferResult refusedTransfer(const QString& why)
{
    return LaneTransferResult { false, why + QStringLiteral(" \u2014 nothing was transferred") };
}

} // namespace

QStringList laneTransferReasons()
{
    return { QStringLiteral("Equipment Failure"), QStringLiteral("Target Malfunction"),
        QStringLiteral("Range Officer Decision"), QStringLiteral("Other") };
}

// A lane qualifies only when it is connected, idle and without a shot of either kind, so a
// finished session that still holds shots keeps its lane off the list.
QList<int> transferCandidateLanes(const LaneManager& lanes, int sourceLane)
{
    QList<int> candidates;
    for (const LaneState& state : lanes.allLanes()) {
        if (state.connected && state.lane != sourceLane && !state.isSessionActive && state.matchShots.empty()
            && state.sightingShots.empty()) {
            candidates.append(static_cast<int>(state.lane));
        }
    }
    return candidates;
}

SessionType transferSessionType(training::MatchMode matchType)
{
    switch (matchType) {
    case training::MatchMode::match40:
        return SessionType::match40;
    case training::MatchMode::finals:
    case training::MatchMode::txFinalsComp:
    case training::MatchMode::shadowFinals:
        return SessionType::finals;
    // Every mode not named above is run as match60.
    default:
        return SessionType::match60;
    }
}

// Full length of a phase, from which executeLaneTransfer works out how much has already been used.
// Unlimited has no sighting time and a whole day, 86400 s, for the match.
qint64 transferPhaseSeconds(SessionType sessionType, training::MatchPhase phase)
{
    const bool sighting = phase == training::MatchPhase::sighting;
    switch (sessionType) {
    case SessionType::unlimited:
        return sighting ? 0 : 86400;
    case SessionType::match40:
        return sighting ? 900 : 3000;
    case SessionType::match60:
        return sighting ? 900 : 4500;
    case SessionType::finals:
        return sighting ? 300 : 2700;
    }
    return 0;
}

// An empty clock falls back to nowMicros, so m_nowUs can be called without a test. resume may be
// null; the transfer then reports the restore as a failed step.
LaneTransfer::LaneTransfer(ControllerService& controller, competition::CompetitionRepository& repository,
    RelayResume* resume, Clock nowUs, QObject* parent)
    : QObject(parent)
    , m_controller(&controller)
    , m_repository(&repository)
    , m_resume(resume)
    , m_nowUs(nowUs ? std::move(nowUs) : Clock(nowMicros))
{
}

// Notes the step and returns, so the caller carries on. The debug line is written in any case, the
// ops log entry only while the controller exists.
void LaneTransfer::failedStep(int lane, const QString& step, QStringList& failures)
{
    failures.append(step);
    transferLine(QStringLiteral("step failed on lane %1: %2").arg(lane).arg(step));
    if (m_controller) {
        OpsEvent event;
        event.timestamp = QDateTime::currentDateTime();
        event.type = OpsEventType::juryCorrection;
        event.severity = OpsEventSeverity::warning;
        event.lane = lane;
        event.message = QStringLiteral("Lane transfer step failed: ") + step;
        m_controller->opsLog().addOpsEvent(event);
    }
}

// Takes its arguments by value because the coroutine can outlive the call: a reference could
// dangle after the first co_await.
QCoro::Task<LaneTransferResult> LaneTransfer::executeLaneTransfer(
    std::optional<QString> authorizedBy, int fromLane, QString reason, int toLane)
{
    // This object can be destroyed while the coroutine waits, so after a co_await self has to be
    // tested before any member, m_controller included.
    QPointer<LaneTransfer> self(this);
    if (!m_controller || !m_repository) {
        co_return refusedTransfer(QStringLiteral("The range controller is not running"));
    }
    LaneManager& lanes = m_controller->lanes();
    // Everything the transfer needs is checked before the first write or send.
    const std::optional<LaneState> source = lanes.getLane(fromLane);
    // source is a snapshot: the clock, shots and shooter used further down come from it, even
    // after the old lane has been cleared.
    if (!source) {
        co_return refusedTransfer(QStringLiteral("Lane %1 no longer exists").arg(fromLane));
    }
    const std::optional<competition::Assignment> assignment = m_controller->assignmentForLane(fromLane);
    if (!assignment || !assignment->id) {
        co_return refusedTransfer(QStringLiteral("Lane %1 has no relay assignment").arg(fromLane));
    }
    const std::optional<competition::CompEvent> event = m_controller->getLaneContext(fromLane);
    if (!event) {
        transferLine(QStringLiteral("no event for lane %1 during transfer \u2014 aborting").arg(fromLane));
        co_return refusedTransfer(QStringLiteral("Lane %1 has no competition event").arg(fromLane));
    }
    if (!source->shooter) {
        transferLine(QStringLiteral("fromState.shooter is null \u2014 aborting"));
        co_return refusedTransfer(QStringLiteral("Lane %1 has no shooter").arg(fromLane));
    }
    if (!lanes.hasLane(toLane)) {
        co_return refusedTransfer(QStringLiteral("Lane %1 is not on the range").arg(toLane));
    }
    // Read once, so the time left and the new start time are reckoned from the same instant.
    const qint64 now = m_nowUs();
    const qint64 remainingUs = source->remainingTime(now);
    const qint64 assignmentId = *assignment->id;
    const int shotsFired = static_cast<int>(source->matchShots.size());
    const double score = source->totalScore;
    const qint64 remainingMs = remainingUs / 1000;
    const std::optional<QString> by = authorizedBy && !authorizedBy->trimmed().isEmpty()
        ? std::optional<QString>(authorizedBy->trimmed())
        : std::nullopt;
    const bool recorded = co_await m_repository->recordLaneTransfer(
        assignmentId, fromLane, toLane, shotsFired, score, reason, by, remainingMs);
    if (!self || !m_controller) {
        co_return LaneTransferResult {};
    }
    // The last point at which the transfer can be refused; from the next step on nothing is rolled
    // back.
    if (!recorded) {
        co_return refusedTransfer(QStringLiteral("The transfer could not be recorded"));
    }

    QStringList failures;
    if (!m_controller->links().sendToLane(fromLane, Json { { "COMP_END", 1 } })) {
        failedStep(fromLane, QStringLiteral("COMP_END to the old target"), failures);
    }
    const SessionType sessionType = transferSessionType(event->matchType);
    const std::optional<competition::Competition>& competition
        = m_controller->competitionContext().competition;
    const bool decimal = competition && competition->useDecimalScoringForAR;
    const RuleSet ruleSet = event->ruleSet == competition::RuleSet::nr ? RuleSet::nr : RuleSet::issf;
    lanes.configureLane(toLane, *source->shooter, event->eventType, sessionType, ruleSet, decimal);
    m_controller->setLaneContext(toLane, *event);
    m_controller->moveAssignmentToLane(assignmentId, toLane);

    const training::MatchPhase phase = source->phase;
    const qint64 durationUs = transferPhaseSeconds(sessionType, phase) * kUsPerSecond;
    // In a match40 match phase of 3000 s with 1200 s left, 1800 s are used up, so the session
    // starts 1800 s in the past and the clock carries on. The lower bound of 0 keeps the start out
    // of the future when more time is left than the phase lasts.
    const qint64 elapsedUs = std::max<qint64>(0, durationUs - remainingUs);
    lanes.startLaneSession(toLane, phase, now - elapsedUs);
    // Paused only after the start, so that there is a running timer to pause.
    if (source->isPaused) {
        lanes.pauseLaneTimer(toLane);
    }

    if (m_resume) {
        try {
            const bool restored = co_await m_resume->restoreShotsToNewTarget(toLane);
            if (!self || !m_controller) {
                co_return LaneTransferResult {};
            }
            if (!restored) {
                failedStep(toLane, QStringLiteral("restore of the shots onto the new target"), failures);
            }
        } catch (const std::exception& e) {
            // transferLine is a free function and may run before the test of self; failedStep uses
            // members and has to wait for it.
            transferLine(QStringLiteral("Restore to new target failed: ") + QString::fromUtf8(e.what()));
            if (!self || !m_controller) {
                co_return LaneTransferResult {};
            }
            failedStep(toLane, QStringLiteral("restore of the shots onto the new target"), failures);
        }
    } else {
        failedStep(toLane, QStringLiteral("restore of the shots onto the new target"), failures);
    }
    const Json phaseCommand { { "COMP_PHASE",
        phase == training::MatchPhase::match ? QStringLiteral("MATCH") : QStringLiteral("SIGHTER") } };
    if (!m_controller->links().sendToLane(toLane, phaseCommand)) {
        failedStep(toLane, QStringLiteral("COMP_PHASE to the new target"), failures);
    }
    m_controller->laneCommands().sendSessionConfig(toLane, true);
    // Sighters and match shots go in separately, since the flag tells addShot which kind it is
    // given.
    for (const training::Shot& shot : source->sightingShots) {
        lanes.addShot(toLane, shot, true);
    }
    for (const training::Shot& shot : source->matchShots) {
        lanes.addShot(toLane, shot, false);
    }
    lanes.clearLaneConfig(fromLane);
    // The callback is optional; when it is unset, the old lane is cleared without it.
    if (m_clearLaneBiometrics) {
        m_clearLaneBiometrics(fromLane);
    }

    const QString name = source->shooter->name;
    // A false result here is no refusal: the move has been carried out, and the text names the
    // steps that failed.
    if (!failures.isEmpty()) {
        co_return LaneTransferResult { false,
            QStringLiteral("Transferred %1 from Lane %2 \u2192 Lane %3, but these steps failed: %4")
                .arg(name)
                .arg(fromLane)
                .arg(toLane)
                .arg(failures.join(QStringLiteral(", "))) };
    }
    co_return LaneTransferResult { true,
        QStringLiteral("Transferred %1 from Lane %2 \u2192 Lane %3").arg(name).arg(fromLane).arg(toLane) };
}

} // namespace tarvex::range

#include "moc_lane_transfer.cpp"
