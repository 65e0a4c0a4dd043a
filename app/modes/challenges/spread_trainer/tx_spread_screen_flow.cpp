/*
 * Ties a spread run to the shooting screen: starting it loads the player's ladder, stores the
 * training session and opens a run in the service, and each shot is then measured there and its
 * result turned into a log line, a redraw or an outcome for the presenter. Starting and shooting
 * can overlap, so m_starting and initFinished make an early shot wait for the start. The work is
 * done in coroutines that may outlive this object, which is why a guarded self pointer is checked
 * after a wait before members are used again. The screen and the service are held by reference and
 * must outlive the flow.
 */
#include "modes/challenges/spread_trainer/tx_spread_screen_flow.h"

#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "platform/app_logger.h"
#include "platform/signal_wait.h"
#include "players/player.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"

#include <QPointer>

#include <cmath>
#include <exception>

namespace tarvex::modes
{

namespace
{

void spreadScreenLog(const QString& line, LogLevel level = LogLevel::info)
{
    AppLogger::log(line, QStringLiteral("HomeScreen"), level);
}

} // namespace

TxSpreadScreenFlow::TxSpreadScreenFlow(solo::HomeScreenController& screen, TXSpreadService& service,
    TxChallengeScreenPresenter presenter, TxChallengeScreenTimings timings)
    : m_screen(screen)
    , m_service(service)
    , m_presenter(std::move(presenter))
    , m_timings(timings)
{
}

void TxSpreadScreenFlow::init()
{
    // The returned task is dropped and the coroutine runs on by itself, so its end is seen only
    // through initFinished and m_starting.
    initTxSpread();
}

QCoro::Task<> TxSpreadScreenFlow::initTxSpread()
{
    QPointer<TxSpreadScreenFlow> self(this);
    // Both flags are set before the first wait. A shot that arrives while the ladder is loading
    // then counts as a spread shot and waits for the start, where otherwise it would be ignored or
    // find no run.
    m_screen.state.isTxSpread = true;
    m_starting = true;
    try {
        const std::optional<players::Player> player = m_screen.presetPlayer();
        if (!player) {
            spreadScreenLog(
                QStringLiteral("Cannot initialize DI Vedevu: no selected player"), LogLevel::error);
        } else {
            spreadScreenLog(QStringLiteral("Initializing DI Vedevu for player: ") + player->name);
            co_await m_service.initialize(player->id, players::primaryEventType(*player));
            if (!self) {
                co_return;
            }
            if (const std::optional<TXSpreadProgress>& progress = m_service.progress()) {
                // Copied, since progress refers to the service's own ladder, which can change
                // during the waits below.
                const TXSpreadStage stage = progress->currentStage;
                // The run row refers to the training session, which must be stored first.
                co_await m_screen.saveSessionState();
                if (!self) {
                    co_return;
                }
                // A start that ran late finds the run its retry began, maybe with shots in it:
                // starting again would set that run back to no shots.
                const std::optional<TXSpreadSession>& running = m_service.activeSession();
                // Only a run of this screen's training session is taken as already started. The
                // service keeps a run active after it ends, so a run being there is not enough:
                // one from an earlier session has another sessionId and a new run is started.
                bool started = running && running->sessionId == m_screen.state.sessionId;
                if (!started) {
                    started = co_await m_service.startSpreadSession(m_screen.state.sessionId, stage);
                }
                if (!self) {
                    co_return;
                }
                if (started) {
                    spreadScreenLog(
                        QStringLiteral("DI Vedevu session started: ") + challengeStageLabel(stage));
                } else {
                    spreadScreenLog(QStringLiteral("Failed to start DI Vedevu session"), LogLevel::error);
                }
            }
            if (m_screen.isShown()) {
                m_screen.requestUpdate();
            }
            spreadScreenLog(QStringLiteral("DI Vedevu mode initialization complete"));
        }
    } catch (const std::exception& error) {
        if (self) {
            spreadScreenLog(QStringLiteral("CRITICAL: Failed to initialize DI Vedevu mode!\n  Error: ")
                    + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
    }
    // Reached with no player and after an error too, so a waiting shot is released at once and
    // need not sit out its time limit. The flag is cleared before the signal because the woken
    // shot reads it to tell a finished start from a timeout.
    if (self) {
        m_starting = false;
        Q_EMIT initFinished();
    }
}

// Takes one shot from waiting for the start to showing its result. The result is tested in a fixed
// order: not recorded, game over, series complete, run complete. The first two return, so the
// completion step sees only runs without a breach.
QCoro::Task<> TxSpreadScreenFlow::onShot(training::Shot shot)
{
    QPointer<TxSpreadScreenFlow> self(this);
    if (!m_screen.state.isTxSpread) {
        co_return;
    }
    if (m_starting) {
        // Ends on initFinished or at the time limit, whichever comes first. After a timeout the
        // shot is not dropped: it goes on to the check for an active run and, if there is none, to
        // the retry.
        co_await SignalWait(m_timings.shotInitLimit.count()).on(this, &TxSpreadScreenFlow::initFinished);
        if (!self) {
            co_return;
        }
        if (m_starting) {
            spreadScreenLog(QStringLiteral("DI Vedevu init timed out after 5s"), LogLevel::error);
        }
    }
    if (!m_service.activeSession()) {
        spreadScreenLog(QStringLiteral("DI Vedevu session null after init completed  -  retrying init"),
            LogLevel::warning);
        // One retry per shot. If it brings no run either, the shot is logged as an error and left
        // unmeasured, and the next shot tries again.
        co_await initTxSpread();
        if (!self) {
            co_return;
        }
        if (!m_service.activeSession()) {
            spreadScreenLog(QStringLiteral("DI Vedevu session still null after retry"), LogLevel::error);
            co_return;
        }
    }
    try {
        // Read before the shot is processed, because a breach ends the run inside processShot and
        // publishes a new ladder, after which the old streak is gone.
        const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
        const TXSpreadShotResult result = co_await m_service.processShot(shot);
        if (!self) {
            co_return;
        }
        spreadScreenLog(
            QStringLiteral(
                "DI Vedevu shot processed: series %1, shot %2/10, spread: %3mm (threshold: %4mm) %5")
                .arg(result.seriesIndex + 1)
                .arg(result.shotInSeries)
                .arg(QString::number(result.spread, 'f', 1), challengeMeasureText(result.threshold),
                    result.exceeded ? QStringLiteral("OVER") : QStringLiteral("UNDER")));
        if (m_screen.isShown()) {
            m_screen.requestUpdate();
        }
        if (result.isFailure()) {
            // The shot could not be recorded: the run is not shown as a result of the shooting.
            if (m_screen.isShown() && m_presenter.showSpread) {
                SoloTxSpreadOutcome outcome;
                outcome.kind = SoloTxSpreadOutcomeKind::notRecorded;
                outcome.streakBefore = streakBefore;
                if (const std::optional<TXSpreadSession>& run = m_service.activeSession()) {
                    outcome.stage = run->stage;
                    outcome.eventType = run->eventType;
                    outcome.threshold = run->spreadThreshold;
                    outcome.shotsProcessed = run->totalShots;
                }
                m_screen.matchCompletion().cancelCertificateTimer();
                m_presenter.showSpread(m_screen, outcome, m_service);
            }
            co_return;
        }
        if (result.gameOver) {
            // The run is over here, not at the next start: its row gets its final status now.
            m_screen.matchCompletion().closeEndedRun();
            co_await SignalWait(m_timings.spreadGameOverDelay.count());
            // The screen may have been left or destroyed during the delay, so both are checked
            // again. The result and the earlier streak are locals and keep their values through
            // the wait.
            if (!self || !m_screen.isShown()) {
                co_return;
            }
            SoloTxSpreadOutcome outcome;
            outcome.kind = SoloTxSpreadOutcomeKind::spreadExceeded;
            outcome.streakBefore = streakBefore;
            outcome.threshold = result.threshold;
            outcome.failedSeriesIndex = result.seriesIndex;
            outcome.failedAtShot = result.shotInSeries;
            outcome.spread = result.spread;
            // This is the ladder after the loss: the service publishes it while ending the run,
            // before processShot returns.
            outcome.progress = m_service.progress();
            if (const std::optional<TXSpreadSession>& run = m_service.activeSession()) {
                outcome.stage = run->stage;
                outcome.eventType = run->eventType;
                outcome.shotsProcessed = run->totalShots;
            }
            m_screen.matchCompletion().cancelCertificateTimer();
            if (m_presenter.showSpread) {
                m_presenter.showSpread(m_screen, outcome, m_service);
            }
            co_return;
        }
        if (result.seriesComplete) {
            spreadScreenLog(QStringLiteral("Series %1 completed: %2")
                                .arg(result.seriesIndex + 1)
                                .arg(result.seriesRecorded.value_or(false) ? QStringLiteral("PASS")
                                                                           : QStringLiteral("FAIL")));
        }
        // The count includes the shot just recorded. In a run of 60 shots, 59 > 59 is false and
        // shooting goes on, while 60 > 59 completes the run.
        if (m_service.activeSession()
            && m_service.activeSession()->totalShots > TXSpreadSession::kShotsPerRun - 1) {
            const ChallengeCompletion completion = co_await m_service.completeSession();
            if (!self) {
                co_return;
            }
            // Tells whether the win could be saved, not how the shooting went: a breach has
            // returned above, so every run that gets here was shot within the threshold. A failed
            // save is therefore shown as notRecorded and not as a loss.
            const bool passed = completion == ChallengeCompletion::success;
            spreadScreenLog(QStringLiteral("DI Vedevu match completed: ")
                + (passed ? QStringLiteral("PASSED") : QStringLiteral("FAILED")));
            if (!passed) {
                spreadScreenLog(
                    QStringLiteral(
                        "CRITICAL: DI Vedevu progression save failed! Player may not see advancement."),
                    LogLevel::error);
            }
            if (m_screen.isShown()) {
                if (passed) {
                    co_await showTxSpreadResult(streakBefore);
                } else if (m_presenter.showSpread) {
                    SoloTxSpreadOutcome outcome;
                    outcome.kind = SoloTxSpreadOutcomeKind::notRecorded;
                    outcome.streakBefore = streakBefore;
                    // Relies on completeSession leaving the run active when saving fails.
                    outcome.stage = m_service.activeSession()->stage;
                    outcome.eventType = m_service.activeSession()->eventType;
                    outcome.threshold = m_service.activeSession()->spreadThreshold;
                    m_screen.matchCompletion().hideCompletionCard();
                    m_screen.matchCompletion().cancelCertificateTimer();
                    m_presenter.showSpread(m_screen, outcome, m_service);
                }
            }
        }
    } catch (const std::exception& error) {
        if (self) {
            spreadScreenLog(
                QStringLiteral("Error processing DI Vedevu shot: ") + QString::fromUtf8(error.what()));
        }
    }
}

// Shows a won run. The certificate is issued first, because its type decides between the full
// certificate screen and the usual win outcome.
QCoro::Task<> TxSpreadScreenFlow::showTxSpreadResult(int streakBefore)
{
    QPointer<TxSpreadScreenFlow> self(this);
    try {
        // Copies, not references, so the certificate and the outcome describe the same run and
        // ladder even if the service moves on during the wait.
        const std::optional<TXSpreadSession> run = m_service.activeSession();
        const std::optional<TXSpreadProgress> progress = m_service.progress();
        if (!run || !progress) {
            spreadScreenLog(QStringLiteral("No active session or progress for DI Vedevu result"));
            co_return;
        }
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const std::optional<QString> photo = player ? player->photoPath : std::nullopt;
        const std::optional<TXTrainerCertificate> certificate
            = co_await m_service.issueSpreadCertificate(*run, *progress, photo);
        if (!self) {
            co_return;
        }
        m_screen.matchCompletion().hideCompletionCard();
        m_screen.matchCompletion().cancelCertificateTimer();
        // The Olympic certificate replaces the win outcome: the return below keeps the presenter
        // from showing both.
        if (certificate
            && certificate->certificateType == TXTrainerCertificateType::txSpreadOlympicCompletion) {
            spreadScreenLog(
                QStringLiteral("Olympic Grouper certificate  -  showing full certificate screen"));
            if (m_screen.isShown() && m_presenter.openCertificate) {
                m_presenter.openCertificate(m_screen, *certificate, QStringLiteral("spread"));
            }
            co_return;
        }
        SoloTxSpreadOutcome outcome;
        outcome.kind = SoloTxSpreadOutcomeKind::win;
        outcome.stage = run->stage;
        outcome.eventType = run->eventType;
        outcome.streakBefore = streakBefore;
        outcome.threshold = run->spreadThreshold;
        outcome.progress = progress;
        outcome.shotsProcessed = run->totalShots;
        // Champion is left out as the ladder's last stage. For a stage that needs 3 wins, 2 gives
        // false and both 3 and 4 give true, so a repeated win on a finished stage still reads as
        // completed, although the service issues the stage certificate only at exactly 3.
        outcome.stageCompleted = run->stage != TXSpreadStage::champion
            && progress->stageWinsFor(run->stage) >= challengeRequiredWins(run->stage);
        outcome.certificate = certificate;
        if (m_screen.isShown() && m_presenter.showSpread) {
            m_presenter.showSpread(m_screen, outcome, m_service);
        }
    } catch (const std::exception& error) {
        if (self) {
            spreadScreenLog(
                QStringLiteral("Error showing DI Vedevu result: ") + QString::fromUtf8(error.what()),
                LogLevel::error);
            // Drops the active run and its shots; the loaded ladder stays.
            m_service.resetSession();
        }
    }
}

std::optional<solo::SoloTxChallengeSteps::SpreadState> TxSpreadScreenFlow::spreadState() const
{
    // Never empty as a whole, even without a run. The threshold inside it can be none, when the
    // service has neither a run nor a ladder to take it from.
    return SpreadState { m_service.allShots(), m_service.spreadThresholdFor() };
}

} // namespace tarvex::modes

#include "moc_tx_spread_screen_flow.cpp"
