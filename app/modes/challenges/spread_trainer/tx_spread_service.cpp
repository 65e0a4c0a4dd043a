/*
 * Measures the spread of a run's shots against its stage threshold and moves the player's ladder
 * when the run is won or lost. The calls follow an order: initialize loads the ladder,
 * startSpreadSession opens a run, processShot takes the shots one by one, and completeSession
 * closes a run that never breached; a breach closes it from within processShot. Certificates come
 * last, since they are judged on the ladder after the win. Changes to a run are made on a copy,
 * stored, and only then made active, so memory doesn't run ahead of the database.
 */
#include "modes/challenges/spread_trainer/tx_spread_service.h"

#include "training/shot_group_stats.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <QPointer>
#include <QStringList>

#include <stdexcept>

namespace tarvex::modes
{

namespace
{

// For texts only; the verdict compares unrounded values. A spread of 40.04 against a threshold of
// 40.0 is over, though both are written as 40.0.
QString mm1(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

TXSpreadService::TXSpreadService(
    storage::DatabaseHelper& database, ChallengeServiceKind kind, QObject* parent)
    : RunLadderService(database, kind, "TXSpreadService", QStringLiteral("DI Vedevu"),
        { &storage::DatabaseHelper::getSpreadProgress, &storage::DatabaseHelper::insertSpreadProgress,
            &storage::DatabaseHelper::updateSpreadProgress },
        parent)
{
}

TXSpreadService::~TXSpreadService() = default;

QCoro::Task<bool> TXSpreadService::initialize(QString playerId, training::EventType event)
{
    return loadProgress(playerId, event, training::toStoredName(event), newSpreadProgress);
}

QCoro::Task<bool> TXSpreadService::startSpreadSession(QString trainingSessionId, TXSpreadStage stage)
{
    return startLadderRun(trainingSessionId, stage,
        { createSpreadSession, &storage::DatabaseHelper::insertSpreadSession,
            [this] {
                // Called once the new run's row is stored, so a refused or failed start leaves the
                // earlier shots alone. Shots left over here would be measured as part of the new
                // run's group.
                m_seriesShots.clear();
                m_allShots.clear();
            },
            [](const TXSpreadSession& run) {
                return QStringLiteral("Started DI Vedevu session: %1, threshold: %2mm")
                    .arg(run.id, training::realText(run.spreadThreshold));
            } });
}

// Records and judges one shot. Calls must not overlap: each one counts on from the active run and
// puts its copy back after a wait, so two at once would give both shots the same number and lose
// one. Any exception becomes a failure result, which callers must tell apart from a breach.
QCoro::Task<TXSpreadShotResult> TXSpreadService::processShot(training::Shot shot)
{
    QPointer<TXSpreadService> self(this);
    try {
        if (!m_activeSession) {
            throw std::runtime_error("No active DI Vedevu session");
        }
        TXSpreadSession run = *m_activeSession;
        const int before = run.totalShots;
        // Both count from zero. With ten shots to a series and 23 shots recorded, the new shot has
        // seriesIndex 2 and position 3, and is reported as shot 4 of series 3.
        const int seriesIndex = before / TXSpreadSession::kShotsPerSeries;
        const int position = before % TXSpreadSession::kShotsPerSeries;
        QList<training::Shot> group = m_allShots;
        group.append(shot);
        QList<training::Shot> series = m_seriesShots.value(seriesIndex);
        series.append(shot);
        // Measured over every shot of the run so far, not just this series. A new series gives no
        // fresh start: one wide shot early on stays in the group until the run ends.
        const double spread = training::groupSizeMm(group, false);
        const double threshold = run.spreadThreshold;
        // A spread equal to the threshold still passes.
        const bool exceeded = spread > threshold;

        run.totalShots = before + 1;
        run.shotScores.append(shot.decimalScore);
        co_await m_database.updateSpreadSession(run.toMap());
        if (!self) {
            co_return TXSpreadShotResult::failure();
        }
        // Only a recorded shot joins the group, so a failed write never measures the next shot
        // against more shots than the run counts.
        m_allShots = group;
        m_seriesShots.insert(seriesIndex, series);
        setActiveSession(run);

        TXSpreadShotResult result;
        result.spread = spread;
        result.exceeded = exceeded;
        result.seriesIndex = seriesIndex;
        result.shotInSeries = position + 1;
        result.threshold = threshold;
        if (exceeded) {
            log(QStringLiteral("GAME OVER! Spread %1mm exceeded threshold %2mm at Series %3, Shot %4")
                    .arg(mm1(spread), mm1(threshold))
                    .arg(seriesIndex + 1)
                    .arg(position + 1));
            // endSession is not handed the run, so the place of the breach is put on the active
            // run and stored before the run is ended. The series is kept counting from zero, the
            // shot counting from one.
            run.failedSeriesIndex = seriesIndex;
            run.failedAtShot = position + 1;
            setActiveSession(run);
            co_await m_database.updateSpreadSession(run.toMap());
            if (!self) {
                co_return TXSpreadShotResult::failure();
            }
            co_await endSession(false,
                QStringLiteral("Spread exceeded threshold at Series %1, Shot %2 (%3mm > %4mm)")
                    .arg(seriesIndex + 1)
                    .arg(position + 1)
                    .arg(mm1(spread), mm1(threshold)));
            if (!self) {
                co_return TXSpreadShotResult::failure();
            }
            result.gameOver = true;
        } else if (position == TXSpreadSession::kShotsPerSeries - 1) {
            // This figure covers the series' own shots and is only kept for the record; the
            // verdict has already been made on the whole group. The last shot of a series that
            // breaches takes the branch above, so that series is never reported as complete.
            const double seriesSpread = series.size() >= 2 ? training::groupSizeMm(series, false) : 0.0;
            co_await processSpreadSeries(seriesIndex, seriesSpread);
            if (!self) {
                co_return TXSpreadShotResult::failure();
            }
            result.seriesComplete = true;
            result.seriesRecorded = true;
        }
        co_return result;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to process shot: ") + errorText(e));
        }
        co_return TXSpreadShotResult::failure();
    }
}

// Adds a finished series to the active run. It starts from m_activeSession, so processShot must
// have made the run with the last shot active first, or this write would store the older shot
// count.
QCoro::Task<> TXSpreadService::processSpreadSeries(int seriesIndex, double seriesSpread)
{
    if (!m_activeSession) {
        co_return;
    }
    QPointer<TXSpreadService> self(this);
    TXSpreadSession run = *m_activeSession;
    run.seriesSpreads.append(seriesSpread);
    // Recorded as passed without a test, because processShot comes here only when the series' last
    // shot left the whole group within the threshold.
    run.seriesResults.append(true);
    run.seriesPassed = static_cast<int>(run.seriesResults.count(true));
    run.seriesFailed = static_cast<int>(run.seriesResults.count(false));
    co_await m_database.updateSpreadSession(run.toMap());
    if (!self) {
        co_return;
    }
    setActiveSession(run);
    log(QStringLiteral("Series %1/6 completed: spread=%2mm, threshold=%3mm, PASS (%4 passed, %5 failed)")
            .arg(seriesIndex + 1)
            .arg(mm1(seriesSpread), mm1(run.spreadThreshold))
            .arg(run.seriesPassed)
            .arg(run.seriesFailed));
}

// Closes the run as won and checks neither the shots nor the spread itself: the caller must come
// here only after the last shot of a run without a breach. An error while saving gives
// notRecorded, so the caller can tell a lost save from a win.
QCoro::Task<ChallengeCompletion> TXSpreadService::completeSession()
{
    QPointer<TXSpreadService> self(this);
    try {
        if (!m_activeSession) {
            throw std::runtime_error("No active DI Vedevu session");
        }
        const TXSpreadSession run = *m_activeSession;
        QStringList spreads;
        for (double spread : run.seriesSpreads) {
            spreads.append(mm1(spread) + QStringLiteral("mm"));
        }
        const QString rule(41, QChar(0x2501));
        log(QStringList { rule, QStringLiteral("DI VEDEVU SESSION COMPLETION"), rule,
            QStringLiteral("   Total Shots: %1/60").arg(run.totalShots),
            QStringLiteral("   All 6 series CLEAN"),
            QStringLiteral("   Threshold: %1mm").arg(mm1(run.spreadThreshold)),
            QStringLiteral("   Spreads: ") + spreads.join(QStringLiteral(", ")), QString(),
            QStringLiteral("RESULT: MATCH PASSED!"), rule }
                .join(QLatin1Char('\n')));
        co_await endSession(
            true, QStringLiteral("All 6 series clean! Threshold: %1mm").arg(mm1(run.spreadThreshold)));
        co_return ChallengeCompletion::success;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to complete session: ") + errorText(e));
        }
        co_return ChallengeCompletion::notRecorded;
    }
}

// Ends the run for a win and for a loss alike. The ended run is set as the active one, not
// cleared, which lets the screen still read its stage, threshold and shot count for the outcome.
QCoro::Task<> TXSpreadService::endSession(bool isSuccess, QString reason)
{
    const std::optional<LadderRunEnd<TXSpreadSession, TXSpreadStage>> end = co_await endLadderRun(isSuccess,
        reason,
        LadderRunEnding<TXSpreadSession, TXSpreadStage> { &storage::DatabaseHelper::updateSpreadSession,
            false, [this](const TXSpreadSession& ended) { setActiveSession(ended); },
            [this](const TXSpreadSession& run, const LadderMove<TXSpreadStage>& move) {
                // beatBest holds the best streak from before this run, which the line prints as
                // the old value.
                if (move.beatBest) {
                    log(QStringLiteral("NEW PERSONAL BEST! Stage: %1, Streak: %2 (was: %3)")
                            .arg(challengeStageLabel(run.stage))
                            .arg(move.streak)
                            .arg(*move.beatBest));
                }
                if (move.advancedTo) {
                    log(advancementLine(
                        QStringLiteral("STAGE ADVANCEMENT!\n   Completed: %1 (%2/%3 wins)\n   Advanced to: "
                                       "%4\n   Total wins: %5\n   New streak: 0/%6"),
                        run.stage, move));
                }
            },
            [this](const QStringList& differences) {
                log(QStringLiteral("DB VERIFICATION FAILED:\n  ") + differences.join(QStringLiteral("\n  ")));
            } });
    // With no end to report, nothing is published and the ladder in memory stays as it was.
    if (!end) {
        co_return;
    }
    const TXSpreadProgress& next = end->move.next;
    logVerified(end->saved);
    // Published only once verified, so a failed save never shows as a new ladder.
    publishRunEnd(*end);
    Q_EMIT statusChanged();
    log(endedLine(
        QStringLiteral("DI Vedevu session ended: %1\n  Updated Progress - Current Streak: %2\n  Updated "
                       "Progress - Total Wins: %3\n  Updated Progress - Total Losses: %4\n  Updated "
                       "Progress - Current Stage: %5"),
        isSuccess, next));
}

// Gives the certificate to show for a won run, or none. progressAfter must be the ladder with this
// win already counted, since its wins and streak decide what is earned. Run and ladder are taken
// by value, so the waits for storage can't change them halfway.
QCoro::Task<std::optional<TXTrainerCertificate>> TXSpreadService::issueSpreadCertificate(
    TXSpreadSession run, TXSpreadProgress progressAfter, std::optional<QString> playerPhotoPath)
{
    QPointer<TXSpreadService> self(this);
    try {
        if (!allShotsFired(run)) {
            co_return std::nullopt;
        }
        if (!run.isSuccess) {
            log(QStringLiteral("No certificate - session not successful"));
            co_return std::nullopt;
        }
        CertificateFrame frame = certificateFrame(run, progressAfter, run.seriesPassed, playerPhotoPath);
        frame.base.threshold = run.spreadThreshold;

        // Champion runs earn only the Olympic certificate, and only at a streak that olympicStreak
        // accepts. They never reach the stage and unlock certificates below.
        if (run.stage == TXSpreadStage::champion) {
            const int streak = progressAfter.currentStreak;
            if (!olympicStreak(streak)) {
                co_return std::nullopt;
            }
            const TXTrainerCertificate olympic = olympicCertificate(frame.base,
                TXTrainerCertificateType::txSpreadOlympicCompletion, frame.journey, frame.epochMs);
            co_await storeCertificate(olympic);
            if (self) {
                log(QStringLiteral("OLYMPIC GROUPER CERTIFICATE GENERATED!"));
            }
            // Returned even if the service went during the wait, because the certificate is
            // already stored.
            co_return olympic;
        }
        std::optional<TXTrainerCertificate> answer;
        const int required = challengeRequiredWins(run.stage);
        // Equal, not at least: if a stage needs 3 wins, the third earns the certificate and a
        // fourth on the same stage doesn't earn it again.
        if (frame.wins == required) {
            // The cast relies on both stage enums giving the same stage the same value.
            const TXTrainerCertificate earned
                = stageCertificate(frame.base, TXTrainerCertificateType::txSpreadStageCompletion,
                    static_cast<TXTrainerStage>(run.stage), required, frame.epochMs);
            co_await storeCertificate(earned);
            // Returns early because the unlock step below still needs the service.
            if (!self) {
                co_return earned;
            }
            log(QStringLiteral("Stage completion certificate saved: ") + challengeStageLabel(run.stage));
            answer = earned;
        }
        // Only the run that actually unlocked champion earns the unlock certificate.
        const std::optional<TXTrainerCertificate> unlock = co_await storeUnlockCertificate(run, frame.base,
            TXTrainerCertificateType::txSpreadChampionUnlock, frame.journey, frame.epochMs,
            QStringLiteral("Champion Unlock certificate also saved!"));
        // One run can store both certificates, but only one is returned: the stage certificate
        // goes first, and the unlock certificate is the answer when no stage certificate was
        // earned.
        co_return answer ? answer : unlock;
    } catch (const std::exception& e) {
        if (self) {
            log(QStringLiteral("Failed to generate certificate: ") + errorText(e));
        }
        co_return std::nullopt;
    }
}

// Changes the ladder only; the active run and its shots are left as they are.
QCoro::Task<> TXSpreadService::recordTimerExpiry()
{
    return recordLadderTimeout();
}

// Forgets the run and its shots in memory. The ladder is kept, so spreadThresholdFor then answers
// for the player's current stage.
void TXSpreadService::resetSession()
{
    m_seriesShots.clear();
    m_allShots.clear();
    setActiveSession(std::nullopt);
    setSessionActive(false);
}

// A run's own threshold goes first, as the run may be at another stage than the ladder's current
// one. Without a run, or with a threshold of zero in it, the table value for the ladder's event
// and stage is used, and with no ladder there is none.
std::optional<double> TXSpreadService::spreadThresholdFor() const
{
    if (m_activeSession && m_activeSession->spreadThreshold > 0.0) {
        return m_activeSession->spreadThreshold;
    }
    if (!m_progress) {
        return std::nullopt;
    }
    return spreadThresholdTable(m_progress->eventType, m_progress->currentStage);
}

} // namespace tarvex::modes

#include "moc_tx_spread_service.cpp"
