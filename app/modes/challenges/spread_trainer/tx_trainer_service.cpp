/*
 * Judges each shot against the stage's minimum and turns a finished run into a win or loss on the
 * player's ladder, with certificates where earned. startSession or restoreUnfinishedSession makes
 * a run active, processShot extends it, and completeSession decides the result and passes it to
 * endSession, which moves the ladder. State is written to the database first and published in
 * memory afterwards, so a write that throws leaves the old state in place. Coroutines that use the
 * object after a database wait hold a QPointer, because the service can be destroyed while they
 * are suspended.
 */
#include "modes/challenges/spread_trainer/tx_trainer_service.h"

#include "platform/debug_log.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <QPointer>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace tarvex::modes
{

namespace
{

// For messages only; judging uses the raw value. A score of 8.96 against 9.0 is RED, yet it prints
// as "9.0 < 9.0".
QString one(double value)
{
    return QString::number(value, 'f', 1);
}

void trainerDebug(const QString& line)
{
    debugPrint(QStringLiteral("[TXTrainerService] ") + line);
}

// Champion runs take the minimum from their criteria, other stages from the stage table. Both
// sources hold the same champion minimum for each event (air rifle 10.0 in both). Keep them equal,
// because certificates and scoreBinaryShot read only the table.
double minimumOf(const TXTrainerSession& run)
{
    if (const std::optional<ChampionCriteria> criteria = championCriteriaFor(run.stage, run.eventType)) {
        return criteria->minPerShot;
    }
    return shotMinimumFor(run.eventType, run.stage);
}

} // namespace

// The braces are filled by position: read, insert, update. The base class reaches this ladder's
// progress rows through them.
TXTrainerService::TXTrainerService(
    storage::DatabaseHelper& database, ChallengeServiceKind kind, QObject* parent)
    : RunLadderService(database, kind, "TXTrainerService", QStringLiteral("VO Rerurav"),
        { &storage::DatabaseHelper::getTrainerProgress, &storage::DatabaseHelper::insertTrainerProgress,
            &storage::DatabaseHelper::updateTrainerProgress },
        parent)
{
}

TXTrainerService::~TXTrainerService() = default;

// newTrainerProgress is handed over as the factory for a player and event that have no ladder yet.
QCoro::Task<bool> TXTrainerService::initialize(QString playerId, training::EventType event)
{
    return loadProgress(
        playerId, event, QStringLiteral("EventType.") + training::valueName(event), newTrainerProgress);
}

QCoro::Task<bool> TXTrainerService::startSession(QString trainingSessionId, TXTrainerStage stage)
{
    return startLadderRun(trainingSessionId, stage,
        { createTrainerSession, &storage::DatabaseHelper::insertTrainerSession, {},
            [](const TXTrainerSession& run) {
                return QStringLiteral("Started VO Rerurav session: ") + run.id;
            } });
}

// Await one shot before sending the next. Each call copies the active run before its database
// wait, so an overlapping call would start from the same totalShots and one of the two shots would
// be lost. A failure comes back as a result without a score, not as an exception.
QCoro::Task<TXTrainerShotResult> TXTrainerService::processShot(training::Shot shot)
{
    // Taken before the first suspension. It turns null if the service is destroyed during the
    // wait, and members must not be touched after that.
    QPointer<TXTrainerService> self(this);
    try {
        // Thrown inside the try, so a missing run takes the same path as a failed write.
        if (!m_activeSession) {
            throw std::runtime_error("No active VO Rerurav session");
        }
        // Work on a copy: if the update below throws, the active run still has its old counts and
        // the same shot can be sent again under the same number.
        TXTrainerSession run = *m_activeSession;
        const double score = shot.decimalScore;
        const double minimum = minimumOf(run);
        // The bound is inclusive: with a minimum of 9.0, 9.0 is GREEN and 8.9 is RED. The finite
        // check is needed for infinity, which would otherwise pass the comparison.
        const bool green = std::isfinite(score) && score >= minimum;
        const int number = run.totalShots + 1;
        trainerDebug(
            QStringLiteral("Shot %1: %2 vs ≥%3 → %4")
                .arg(number)
                .arg(one(score), one(minimum), green ? QStringLiteral("GREEN") : QStringLiteral("RED")));
        run.shotScores.append(score);
        run.shotResults.append(green);
        run.totalShots = number;
        if (green) {
            run.successfulShots += 1;
        } else {
            run.failedShots += 1;
            // Each RED overwrites the reason, so until the run ends it names the latest failed
            // shot, for example "Shot 12: 8.4 < 9.0".
            run.failureReason = QStringLiteral("Shot %1: %2 < %3").arg(number).arg(one(score), one(minimum));
        }
        co_await m_database.updateTrainerSession(run.toMap());
        // The shot is already stored here, but there is no service left to publish it. The empty
        // result has no score, so processed() is false.
        if (!self) {
            co_return TXTrainerShotResult {};
        }
        setActiveSession(run);
        TXTrainerShotResult result;
        result.score = score;
        result.threshold = minimum;
        if (green) {
            // Only the RED that brings failedShots to 1 ends the game. Later ones are still
            // counted and saved, but raise no second dialog. A run restored with one failed shot
            // therefore gets the "Additional failed shot" message on its next RED. The run stays
            // active here; ending it is up to the caller.
            result.passed = true;
        } else if (run.failedShots == 1) {
            log(QStringLiteral("🚨 GAME OVER - First failed shot detected: %1 < %2 (run %3, failed %4)")
                    .arg(one(score), one(minimum), run.id)
                    .arg(run.failedShots));
            result.gameOver = true;
            result.showGameOverDialog = true;
            result.message = run.stage == TXTrainerStage::champion
                ? QStringLiteral("Shot failed Champion per-shot requirement")
                : QStringLiteral("Shot failed to meet threshold");
        } else {
            result.message = QStringLiteral("Additional failed shot");
        }
        co_return result;
    } catch (const std::exception& e) {
        if (self) {
            trainerDebug(QStringLiteral("❌ processShot ERROR: ") + errorText(e) + QLatin1Char('\n'));
        }
        TXTrainerShotResult failure;
        // The dialog flag stays false for both kinds, and without a score the caller can tell this
        // from a real RED.
        failure.gameOver = m_kind == ChallengeServiceKind::desktop;
        failure.message = QStringLiteral("Error processing shot: ") + errorText(e);
        co_return failure;
    }
}

// Decides success from the counts in the active run and returns notRecorded for any exception,
// including one thrown by endSession. The number of shots is not compared with the length of the
// match, so call this only once the match is over.
QCoro::Task<ChallengeCompletion> TXTrainerService::completeSession()
{
    QPointer<TXTrainerService> self(this);
    trainerDebug(QStringLiteral("completeSession() called"));
    try {
        if (!m_activeSession) {
            trainerDebug(QStringLiteral("❌ No active session! Throwing."));
            throw std::runtime_error("No active VO Rerurav session");
        }
        const TXTrainerSession run = *m_activeSession;
        // The second condition matters for a run without shots, which also has no failed ones and
        // would otherwise count as perfect.
        const bool perShot = run.failedShots == 0 && run.totalShots > 0;
        bool success = perShot;
        // Champion needs the total as well as every shot GREEN. In air pistol sixty nines make 540
        // and fail against 585, while 45 tens and 15 nines make exactly 585 and pass.
        if (const std::optional<ChampionCriteria> criteria = championCriteriaFor(run.stage, run.eventType)) {
            const double total = criteria->decimalScoring ? run.decimalTotal() : run.integerTotal();
            const bool totalPassed = total >= criteria->minTotal;
            success = perShot && totalPassed;
            log(QStringList { QStringLiteral("Champion Mode Completion Check:"),
                QStringLiteral("  Per-shot check: ")
                    + (perShot ? QStringLiteral("PASS") : QStringLiteral("FAIL")),
                QStringLiteral("  Total check: %1 (%2 vs ≥%3)")
                    .arg(totalPassed ? QStringLiteral("PASS") : QStringLiteral("FAIL"),
                        criteria->formatValue(total), criteria->formatValue(criteria->minTotal)),
                QStringLiteral("  Decimal total: %1, integer total: %2")
                    .arg(one(run.decimalTotal()), QString::number(run.integerTotal(), 'f', 0)),
                QStringLiteral("  Overall: ")
                    + (success ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED")) }
                    .join(QLatin1Char('\n')));
        }
        log(QStringLiteral(
            "VO Rerurav summary: shots %1, successful %2, failed %3, decimal total %4, stage %5, "
            "practice %6, success %7")
                .arg(run.totalShots)
                .arg(run.successfulShots)
                .arg(run.failedShots)
                .arg(one(run.decimalTotal()), challengeStageLabel(run.stage),
                    run.isPracticeMode ? QStringLiteral("true") : QStringLiteral("false"),
                    success ? QStringLiteral("true") : QStringLiteral("false")));
        // An exception here skips the return below, so success or failure is reported only after
        // endSession has returned normally.
        co_await endSession(success,
            success ? QStringLiteral("Perfect session completed")
                    : QStringLiteral("Session completed with failures"));
        co_return success ? ChallengeCompletion::success : ChallengeCompletion::failure;
    } catch (const std::exception& e) {
        if (self) {
            trainerDebug(QStringLiteral("❌ completeSession ERROR: ") + errorText(e) + QLatin1Char('\n'));
        }
        co_return ChallengeCompletion::notRecorded;
    }
}

// Closes the active run and moves the ladder through the base class. It throws instead of
// returning quietly when there is nothing to close, which completeSession turns into notRecorded.
QCoro::Task<> TXTrainerService::endSession(bool isSuccess, QString reason)
{
    trainerDebug(QStringLiteral("_endSession(isSuccess=%1, reason=%2)")
                     .arg(isSuccess ? QStringLiteral("true") : QStringLiteral("false"), reason));
    // Both are needed: the run holds the result and the progress is the ladder that the result
    // moves.
    if (!m_activeSession || !m_progress) {
        trainerDebug(QStringLiteral("❌ _endSession: session or progress is null, returning"));
        // Nothing was written: the caller must not show this as a result.
        throw std::runtime_error("No active VO Rerurav session or progress");
    }
    // The base class runs the sequence; this call supplies the trainer's parts: how the run row is
    // saved, how the ended run is published, what to log for the ladder move and how verification
    // differences are reported.
    const std::optional<LadderRunEnd<TXTrainerSession, TXTrainerStage>> end = co_await endLadderRun(isSuccess,
        reason,
        LadderRunEnding<TXTrainerSession, TXTrainerStage> { &storage::DatabaseHelper::updateTrainerSession,
            true, [this](const TXTrainerSession& ended) { setActiveSession(ended); },
            [this](const TXTrainerSession& run, const LadderMove<TXTrainerStage>& move) {
                // beatBest carries the previous best streak, not the new one, which is why it
                // fills the "was" slot.
                if (move.beatBest) {
                    log(QStringLiteral("🏆 NEW PERSONAL BEST! Stage: %1, Streak: %2 (was: %3)")
                            .arg(training::valueName(run.stage))
                            .arg(move.streak)
                            .arg(*move.beatBest));
                }
                if (move.advancedTo) {
                    log(advancementLine(
                        QStringLiteral("🎉🎉🎉 STAGE ADVANCEMENT! 🎉🎉🎉\n   Completed: %1 (%2/%3 wins)\n   "
                                       "Advanced to: %4\n   Total wins: %5\n   New stage requires: %6 wins"),
                        run.stage, move));
                }
            },
            [](const QStringList& differences) {
                trainerDebug(
                    QStringLiteral("❌ DB VERIFICATION FAILED: ") + differences.join(QStringLiteral("; ")));
            } });
    if (!end) {
        co_return;
    }
    const TXTrainerProgress& next = end->move.next;
    // Published only once verified, so a failed save never shows as a new ladder.
    publishRunEnd(*end);
    // Emitted after publishRunEnd, so a slot that reads the service finds the new ladder.
    Q_EMIT statusChanged();
    log(endedLine(QStringLiteral("VO Rerurav session ended: %1, streak %2, wins %3, losses %4, stage %5"),
        isSuccess, next));
}

// Works on the run and progress passed in, not on the active ones. progressAfter must be the
// ladder after this run, because the wins and streak checked below have to include it. Nothing
// earned and a caught error both give an empty answer.
QCoro::Task<std::optional<TXTrainerCertificate>> TXTrainerService::issueTrainerCertificate(
    TXTrainerSession run, TXTrainerProgress progressAfter, std::optional<QString> playerPhotoPath)
{
    QPointer<TXTrainerService> self(this);
    try {
        if (!allShotsFired(run)) {
            co_return std::nullopt;
        }
        if (!run.isSuccess || run.isPracticeMode) {
            log(QStringLiteral("No certificate - session not successful or is practice mode"));
            co_return std::nullopt;
        }
        CertificateFrame frame = certificateFrame(run, progressAfter, run.successfulShots, playerPhotoPath);
        const double championMinimum = shotMinimumFor(run.eventType, TXTrainerStage::champion);

        if (run.stage == TXTrainerStage::champion) {
            // At champion the streak decides, not the number of wins; the wins are only logged.
            const int streak = progressAfter.currentStreak;
            if (!olympicStreak(streak)) {
                log(QStringLiteral("Champion progress: %1/10 (no certificate stored)").arg(frame.wins));
                co_return std::nullopt;
            }
            TXTrainerCertificate olympic = olympicCertificate(
                frame.base, TXTrainerCertificateType::olympicCompletion, frame.journey, frame.epochMs);
            olympic.threshold = championMinimum;
            co_await storeCertificate(olympic);
            // The certificate is a local of the coroutine, so it can still be returned when the
            // service is gone; only the log line needs the object.
            if (self) {
                log(QStringLiteral("🏆 OLYMPIC CERTIFICATE GENERATED and saved!"));
            }
            co_return olympic;
        }
        std::optional<TXTrainerCertificate> answer;
        const int required = challengeRequiredWins(run.stage);
        // Equality, not "at least": if a stage required 5 wins, the fifth would earn the
        // certificate and the fourth and sixth would not.
        if (frame.wins == required) {
            TXTrainerCertificate earned = stageCertificate(
                frame.base, TXTrainerCertificateType::stageCompletion, run.stage, required, frame.epochMs);
            earned.threshold = shotMinimumFor(run.eventType, run.stage);
            co_await storeCertificate(earned);
            // Without the service the unlock step below cannot run, so the saved stage certificate
            // is returned at once.
            if (!self) {
                co_return earned;
            }
            log(QStringLiteral("✅ Stage completion certificate saved: ") + challengeStageLabel(run.stage));
            answer = earned;
        } else {
            log(QStringLiteral("Stage progress: %1/%2 (no certificate)").arg(frame.wins).arg(required));
        }
        // Only the run that actually unlocked champion earns the unlock certificate.
        TXTrainerCertificate unlockBase = frame.base;
        // The unlock certificate shows the champion minimum, not that of the stage just shot.
        unlockBase.threshold = championMinimum;
        const std::optional<TXTrainerCertificate> unlock
            = co_await storeUnlockCertificate(run, unlockBase, TXTrainerCertificateType::championUnlock,
                frame.journey, frame.epochMs, QStringLiteral("⭐ Champion Unlock certificate also saved!"));
        // A run that earns both returns the stage certificate; the unlock certificate is then only
        // stored.
        co_return answer ? answer : unlock;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to generate certificate: ") + errorText(e));
        }
        co_return std::nullopt;
    }
}

// Errors are logged and not passed on, so the caller has to look at the service's state to see
// whether a run is active.
QCoro::Task<> TXTrainerService::restoreUnfinishedSession(QString trainingSessionId)
{
    QPointer<TXTrainerService> self(this);
    log(QStringLiteral("Restoring VO Rerurav session: ") + trainingSessionId);
    try {
        const std::optional<Json> row = co_await m_database.getTrainerSessionOf(trainingSessionId);
        if (!self) {
            co_return;
        }
        if (!row) {
            log(QStringLiteral("No VO Rerurav session found for: ") + trainingSessionId);
            co_return;
        }
        // fromMap throws on a damaged row. That happens before anything is published, so the
        // previous active run is left as it was.
        const TXTrainerSession run = TXTrainerSession::fromMap(*row);
        setActiveSession(run);
        setSessionActive(true);
        // Player and event come from the saved row, so the ladder belongs to the restored run.
        co_await initialize(run.playerId, run.eventType);
        if (self) {
            log(QStringLiteral("VO Rerurav session restored successfully"));
        }
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to restore VO Rerurav session: ") + errorText(e));
        }
    }
}

// Does nothing until a ladder is loaded. The active run is not touched.
QCoro::Task<> TXTrainerService::recordTimerExpiry()
{
    if (!m_progress) {
        co_return;
    }
    QPointer<TXTrainerService> self(this);
    // The loss is computed into a new value and published only after the write. If the write
    // throws, m_progress is unchanged and a second try records the same single loss, not two.
    const TXTrainerProgress next = ladderAfterTimeout(*m_progress);
    co_await m_database.updateTrainerProgress(next.toMap());
    if (self) {
        setProgress(next);
    }
}

// Drops the run and the active flag together; the loaded ladder is not reset here.
void TXTrainerService::clearTrainerSession()
{
    setActiveSession(std::nullopt);
    setSessionActive(false);
}

// An empty list can mean no ladder loaded, no certificates or a failed read; the caller cannot
// tell them apart.
QCoro::Task<QList<TXTrainerCertificate>> TXTrainerService::getCertificates()
{
    QList<TXTrainerCertificate> certificates;
    if (!m_progress) {
        co_return certificates;
    }
    // A failed read or a row that no longer decodes gives no list at all: the page then shows the
    // ladder without achievements rather than a list that silently lacks some of them.
    try {
        const QList<Json> rows = co_await m_database.getTrainerCertificates(
            m_progress->playerId, training::toStoredName(m_progress->eventType));
        for (const Json& row : rows) {
            certificates.append(certificateFromMap(row));
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("Failed to get certificates: ") + errorText(e));
        // Returns a fresh list on purpose: if the third of five rows fails to decode, the two
        // already collected are dropped too.
        co_return QList<TXTrainerCertificate> {};
    }
    co_return certificates;
}

// Needs no active run: stage name, event and score are enough. Only the per-shot minimum counts,
// so a champion shot can be GREEN here in a run whose total later fails.
bool TXTrainerService::scoreBinaryShot(
    bool enabled, const QString& stageName, std::optional<training::EventType> event, double score)
{
    if (!enabled || stageName.isEmpty()) {
        return false;
    }
    const training::EventType scoredEvent = event.value_or(training::EventType::airPistol10m);
    debugPrint(QStringLiteral("VE Divodavodo Binary Scoring: score=%1, stage=%2, event=%3")
                   .arg(training::realText(score), stageName, training::valueName(scoredEvent)));
    const TXTrainerStage stage
        = challengeStageNamed<TXTrainerStage>(stageName, true).value_or(TXTrainerStage::beginner);
    const double minimum = shotMinimumFor(scoredEvent, stage);
    const bool green = score >= minimum;
    debugPrint(QStringLiteral("   Threshold: ") + training::realText(minimum));
    debugPrint(QStringLiteral("   Result: ")
        + (green ? QStringLiteral("🟢 GREEN (Score 1)") : QStringLiteral("🔴 RED (Score 0)")));
    return green;
}

} // namespace tarvex::modes

#include "moc_tx_trainer_service.cpp"
