/*
 * Runs the trainer challenge on the home screen: it starts or restores the run, passes shots to
 * the service and turns the answers into outcomes for the presenter. init begins the start, onShot
 * waits for it and tries once more if there is still no run, and complete ends a run that is full
 * or out of time, going on to showTxChallengerResult after a win. The service's active run and
 * ladder are shared by these coroutines and can change at a co_await. The flow itself can also be
 * destroyed there, so they test a QPointer before touching members again.
 */
#include "modes/challenges/spread_trainer/tx_trainer_screen_flow.h"

#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/signal_wait.h"
#include "players/player.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "storage/database_helper.h"

#include <QPointer>

#include <exception>

namespace tarvex::modes
{

namespace
{

void trainerScreenLog(const QString& line, LogLevel level = LogLevel::info)
{
    AppLogger::log(line, QStringLiteral("HomeScreen"), level);
}

} // namespace

TxTrainerScreenFlow::TxTrainerScreenFlow(solo::HomeScreenController& screen, TXTrainerService& service,
    TxChallengeScreenPresenter presenter, TxChallengeScreenTimings timings)
    : m_screen(screen)
    , m_service(service)
    , m_presenter(std::move(presenter))
    , m_timings(timings)
{
}

void TxTrainerScreenFlow::init()
{
    // The task is not awaited: it runs up to its first suspension and then goes on by itself.
    // Callers learn of the end through m_starting and initFinished.
    initTxChallenger();
}

// Loads the player's ladder, then takes one of three ways: restore the run of a resumed session,
// log an error when no stage is known, or start a new run. onShot calls it again as a retry, so it
// must cope with a run that already exists.
QCoro::Task<> TxTrainerScreenFlow::initTxChallenger()
{
    // Lives in the coroutine's own frame, so it can still be read after the flow is destroyed,
    // when it has become null.
    QPointer<TxTrainerScreenFlow> self(this);
    // Both flags are set before the first co_await. A shot that arrives during the start then
    // passes the mode check in onShot and waits, where otherwise it would be dropped.
    m_screen.state.isTXTrainerMode = true;
    m_starting = true;
    try {
        const std::optional<players::Player> player = m_screen.presetPlayer();
        if (!player) {
            trainerScreenLog(
                QStringLiteral("Cannot initialize VE Divodavodo: no selected player"), LogLevel::error);
        } else {
            trainerScreenLog(QStringLiteral("Initializing VE Divodavodo for player: ") + player->name);
            co_await m_service.initialize(player->id, players::primaryEventType(*player));
            if (!self) {
                co_return;
            }
            // Begins as the ladder's current stage and is replaced by the stage of a restored run.
            // With the ladder at pro and an unfinished amateur run, amateur is the stage used.
            std::optional<TXTrainerStage> stage;
            if (m_service.progress()) {
                stage = m_service.progress()->currentStage;
            }
            if (const std::optional<training::Session>& resumed = m_screen.resumeSession()) {
                // Only this session's own run comes back; no other unfinished run takes over.
                co_await m_service.restoreUnfinishedSession(resumed->id);
                if (!self) {
                    co_return;
                }
                // When nothing was restored the ladder's stage stays, and no new run is started on
                // this path.
                const std::optional<TXTrainerSession>& run = m_service.activeSession();
                if (run) {
                    stage = run->stage;
                }
                trainerScreenLog(QStringLiteral("VE Divodavodo session restored: Stage ")
                    + (stage ? challengeStageLabel(*stage) : QStringLiteral("-")));
            } else if (!stage) {
                trainerScreenLog(
                    QStringLiteral("Cannot start session: currentTXStage is null"), LogLevel::error);
            } else {
                co_await m_screen.saveSessionState();
                if (!self) {
                    co_return;
                }
                // A start that ran late finds the run its retry began, maybe with shots in it:
                // starting again would set that run back to no shots.
                const std::optional<TXTrainerSession>& running = m_service.activeSession();
                // The session ids must match: a run belonging to another session does not count as
                // started, and startSession is called for the current one.
                bool started = running && running->sessionId == m_screen.state.sessionId;
                if (!started) {
                    started = co_await m_service.startSession(m_screen.state.sessionId, *stage);
                }
                if (!self) {
                    co_return;
                }
                if (started) {
                    trainerScreenLog(
                        QStringLiteral("VE Divodavodo session started: ") + challengeStageLabel(*stage));
                } else {
                    trainerScreenLog(
                        QStringLiteral("Failed to start VE Divodavodo session"), LogLevel::error);
                }
            }
            // Set even when the start failed, because onShot reads this name back to find the
            // minimum for its failure outcome.
            if (stage) {
                m_screen.state.txTrainerStageName = training::valueName(*stage);
            }
            if (m_screen.isShown()) {
                m_screen.requestUpdate();
            }
            trainerScreenLog(QStringLiteral("VE Divodavodo mode initialization complete"));
        }
    } catch (const std::exception& error) {
        if (self) {
            trainerScreenLog(QStringLiteral("❌ CRITICAL: Failed to initialize VO rerurav mode!\n  Error: ")
                    + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
    }
    // Reached after success, a missing player and an exception alike, so a waiting shot is
    // released each time. The flag is cleared before the signal because onShot tests it again as
    // soon as it wakes.
    if (self) {
        m_starting = false;
        Q_EMIT initFinished();
    }
}

// Takes the streak from the caller because the ladder read here may already include the result;
// the outcome thus holds the streak from before and the ladder from after. Without an active run,
// the stage, event and totals keep their defaults.
SoloTxTrainerOutcome TxTrainerScreenFlow::outcomeOf(SoloTxTrainerOutcomeKind kind, int streakBefore) const
{
    SoloTxTrainerOutcome outcome;
    outcome.kind = kind;
    outcome.streakBefore = streakBefore;
    outcome.progress = m_service.progress();
    outcome.shotLimit = m_screen.preset().shotCount;
    if (const std::optional<TXTrainerSession>& run = m_service.activeSession()) {
        outcome.stage = run->stage;
        outcome.eventType = run->eventType;
        outcome.totalShots = run->totalShots;
        outcome.integerTotal = run->integerTotal();
        outcome.decimalTotal = run->decimalTotal();
    }
    return outcome;
}

// Empty without an active run. The total is filled in only on the champion stage, and only if that
// event has criteria; otherwise the per-shot minimum stands alone.
std::optional<solo::SoloTxChallengeSteps::TrainerMinimum> TxTrainerScreenFlow::trainerMinimum() const
{
    const std::optional<TXTrainerSession>& run = m_service.activeSession();
    if (!run) {
        return std::nullopt;
    }
    TrainerMinimum minimum;
    minimum.event = run->eventType;
    minimum.minimum = shotMinimumFor(run->eventType, run->stage);
    if (run->stage == TXTrainerStage::champion) {
        if (const std::optional<ChampionCriteria> criteria = championCriteriaFor(run->stage, run->eventType)) {
            minimum.championTotal = criteria->minTotal;
        }
    }
    return minimum;
}

// Handles one shot in order: wait for a running start, retry a missing run, let the service judge
// the shot, then show the end of the run if this shot caused it.
QCoro::Task<> TxTrainerScreenFlow::onShot(training::Shot shot)
{
    QPointer<TxTrainerScreenFlow> self(this);
    if (!m_screen.state.isTXTrainerMode) {
        co_return;
    }
    if (m_starting) {
        // Ends on the signal or on the time limit, whichever comes first; m_starting still being
        // true afterwards tells that it was the limit. The shot is not dropped then but goes on to
        // the retry below.
        co_await SignalWait(m_timings.shotInitLimit.count()).on(this, &TxTrainerScreenFlow::initFinished);
        if (!self) {
            co_return;
        }
        if (m_starting) {
            trainerScreenLog(QStringLiteral("VO Rerurav init timed out after 5s"), LogLevel::error);
        }
    }
    // Covers a start that failed as well as one that is still under way after the limit. There is
    // one retry per shot.
    if (!m_service.activeSession()) {
        co_await initTxChallenger();
        if (!self) {
            co_return;
        }
    }
    if (!m_service.activeSession()) {
        trainerScreenLog(QStringLiteral("CRITICAL: VE Divodavodo session not initialized after 3 seconds"),
            LogLevel::error);
        if (m_screen.isShown() && m_presenter.showTrainer) {
            // The shot never reached the service, so the outcome is built by hand: no shots
            // counted, no streak, and the score taken from the shot itself.
            SoloTxTrainerOutcome outcome = outcomeOf(SoloTxTrainerOutcomeKind::shotFailed, 0);
            outcome.totalShots = 0;
            outcome.score = shot.decimalScore;
            // The minimum the run would have applied: the player's event at the known stage.
            const std::optional<TXTrainerStage> stage = m_screen.state.txTrainerStageName
                ? training::tryFromValueName<TXTrainerStage>(*m_screen.state.txTrainerStageName)
                : std::nullopt;
            const std::optional<players::Player> player = m_screen.presetPlayer();
            // Without a readable stage name the limit shown is 8.0. With a stage but no selected
            // player, the 10 m air pistol minimum is used.
            outcome.threshold = stage ? shotMinimumFor(player ? players::primaryEventType(*player)
                                                              : training::EventType::airPistol10m,
                                            *stage)
                                      : 8.0;
            m_presenter.showTrainer(m_screen, outcome, m_service);
        }
        co_return;
    }
    try {
        // Read before processShot, since the ladder may have changed by the time an outcome is
        // built.
        const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
        const TXTrainerShotResult result = co_await m_service.processShot(shot);
        if (!self || !m_screen.isShown()) {
            co_return;
        }
        m_screen.requestUpdate();
        if (!result.processed()) {
            // The run could not record the shot: it is never shown as a result of the shooting.
            m_screen.appendTargetLog(
                QStringLiteral("VE Divodavodo: ") + result.message.value_or(QStringLiteral("Session ended")));
            m_screen.matchCompletion().hideCompletionCard();
            m_screen.matchCompletion().cancelCertificateTimer();
            if (m_presenter.showTrainer) {
                m_presenter.showTrainer(
                    m_screen, outcomeOf(SoloTxTrainerOutcomeKind::notRecorded, streakBefore), m_service);
            }
            co_return;
        }
        trainerScreenLog(QStringLiteral("VE Divodavodo shot: %1 (%2 vs ≥%3)")
                             .arg(result.passed ? QStringLiteral("GREEN") : QStringLiteral("RED"),
                                 QString::number(result.score.value_or(0.0), 'f', 1),
                                 QString::number(result.threshold.value_or(0.0), 'f', 1)));
        // The run is ended in the service before the delay and the dialog. If the screen closes
        // during the delay, the end has already been handled and only the display is skipped.
        if (result.showGameOverDialog) {
            ++m_completions;
            const ChallengeCompletion completion = co_await m_service.completeSession();
            if (!self) {
                co_return;
            }
            co_await SignalWait(m_timings.trainerGameOverDelay.count());
            if (!self || !m_screen.isShown()) {
                co_return;
            }
            m_screen.matchCompletion().hideCompletionCard();
            m_screen.matchCompletion().cancelCertificateTimer();
            // A failed write takes precedence over the shot: the player is told the run was not
            // recorded, though the score and threshold of the shot are still passed along.
            SoloTxTrainerOutcome outcome = outcomeOf(completion == ChallengeCompletion::notRecorded
                    ? SoloTxTrainerOutcomeKind::notRecorded
                    : SoloTxTrainerOutcomeKind::shotFailed,
                streakBefore);
            outcome.score = result.score;
            outcome.threshold = result.threshold;
            if (m_presenter.showTrainer) {
                m_presenter.showTrainer(m_screen, outcome, m_service);
            }
        }
        // Separate from the dialog flag, so a run can end with a log line alone. When both are
        // set, the line follows the dialog call.
        if (result.gameOver) {
            m_screen.appendTargetLog(
                QStringLiteral("VE Divodavodo: ") + result.message.value_or(QStringLiteral("Session ended")));
        }
    } catch (const std::exception& error) {
        if (self) {
            debugPrint(QStringLiteral("[HomeScreen] ❌ VE Divodavodo shot processing ERROR: ")
                + QString::fromUtf8(error.what()));
            if (m_screen.isShown()) {
                Q_EMIT m_screen.snackBar(
                    QStringLiteral("VE Divodavodo Error: ") + QString::fromUtf8(error.what()), true, 5000);
            }
        }
    }
}

// Decides how a match that has ended counts. A run with a failed shot is left alone, too few shots
// are a timer loss, and only a full count reaches completeSession. With 60 required, 57 fired is a
// loss by time whatever the scores were.
QCoro::Task<> TxTrainerScreenFlow::complete()
{
    QPointer<TxTrainerScreenFlow> self(this);
    debugPrint(QStringLiteral("[HomeScreen] >>> _completeTXTrainerSession() ENTERED <<<"));
    ++m_completions;
    try {
        // Counts the shots in the screen's series, not the total kept by the run.
        int fired = 0;
        for (const training::Series& series : m_screen.state.series) {
            fired += static_cast<int>(series.shots.size());
        }
        const int required = m_screen.preset().shotCount;
        debugPrint(
            QStringLiteral("[HomeScreen]    totalShotsFired=%1, shotsRequired=%2").arg(fired).arg(required));
        // A copy, because the stage and event are needed after completeSession, when the service's
        // active run may have changed.
        const std::optional<TXTrainerSession> run = m_service.activeSession();
        // onShot handles the end of such a run, so going on here could record and show a second
        // result for it.
        if (run && run->failedShots > 0) {
            // The first RED already ended this run.
            co_return;
        }
        if (fired < required) {
            debugPrint(QStringLiteral("[HomeScreen] 🚨 AUTO-FAIL: Timer expired  -  %1/%2 shots fired")
                           .arg(fired)
                           .arg(required));
            const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
            co_await m_service.recordTimerExpiry();
            if (!self) {
                co_return;
            }
            if (m_screen.isShown() && m_presenter.showTrainer) {
                SoloTxTrainerOutcome outcome
                    = outcomeOf(SoloTxTrainerOutcomeKind::timerExpired, streakBefore);
                // The outcome shows the same two counts that decided the loss, whatever total the
                // run holds.
                outcome.shotsFired = fired;
                outcome.shotLimit = required;
                m_presenter.showTrainer(m_screen, outcome, m_service);
            }
            co_return;
        }
        const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
        debugPrint(QStringLiteral("[HomeScreen] Calling _txTrainerService.completeSession()..."));
        const ChallengeCompletion completion = co_await m_service.completeSession();
        if (!self) {
            co_return;
        }
        debugPrint(QStringLiteral("[HomeScreen] completeSession() returned isSuccess=%1")
                       .arg(completion == ChallengeCompletion::success ? QStringLiteral("true")
                                                                       : QStringLiteral("false")));
        if (completion == ChallengeCompletion::success) {
            debugPrint(QStringLiteral("[HomeScreen] ✅ VE Divodavodo SUCCESS  -  showing certificate"));
            co_await showTxChallengerResult(streakBefore);
            co_return;
        }
        debugPrint(QStringLiteral("[HomeScreen] ❌ VE Divodavodo FAILED  -  clearing session"));
        m_screen.matchCompletion().hideCompletionCard();
        m_screen.matchCompletion().cancelCertificateTimer();
        // Empty when there was no run, or when its stage and event have no criteria. It decides
        // below whether there is a total to explain to the player.
        const std::optional<ChampionCriteria> criteria
            = run ? championCriteriaFor(run->stage, run->eventType) : std::nullopt;
        if (completion == ChallengeCompletion::notRecorded) {
            // A save that did not stick is told as such, never as TOTAL TOO LOW.
            if (m_screen.isShown() && m_presenter.showTrainer) {
                m_presenter.showTrainer(
                    m_screen, outcomeOf(SoloTxTrainerOutcomeKind::notRecorded, streakBefore), m_service);
            }
        } else if (criteria && m_screen.isShown() && m_presenter.showTrainer) {
            // Every shot was fired and the end was recorded, so with criteria present the total is
            // given as the reason. Without criteria, a shown screen or a presenter callback there
            // is nothing to show, and the run is cleared instead.
            SoloTxTrainerOutcome outcome
                = outcomeOf(SoloTxTrainerOutcomeKind::championTotalFail, streakBefore);
            outcome.criteria = criteria;
            m_presenter.showTrainer(m_screen, outcome, m_service);
        } else {
            m_service.clearTrainerSession();
        }
    } catch (const std::exception& error) {
        if (self) {
            debugPrint(QStringLiteral("[HomeScreen] ❌ ERROR in _completeTXTrainerSession: ")
                + QString::fromUtf8(error.what()));
            m_service.clearTrainerSession();
        }
    }
}

// Issues the certificate for a won run and shows either the full certificate screen or the win
// outcome. complete calls it after completeSession, so the ladder read here is the one left by
// that call.
QCoro::Task<> TxTrainerScreenFlow::showTxChallengerResult(int streakBefore)
{
    QPointer<TxTrainerScreenFlow> self(this);
    try {
        // Both are copied so that the values given to the certificate call are also the ones used
        // after it, even if the service moves on meanwhile.
        const std::optional<TXTrainerSession> run = m_service.activeSession();
        const std::optional<TXTrainerProgress> progress = m_service.progress();
        if (!run || !progress) {
            trainerScreenLog(QStringLiteral("No active session or progress for certificate"));
            co_return;
        }
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const std::optional<TXTrainerCertificate> certificate = co_await m_service.issueTrainerCertificate(
            *run, *progress, player ? player->photoPath : std::nullopt);
        if (!self) {
            co_return;
        }
        m_screen.matchCompletion().hideCompletionCard();
        m_screen.matchCompletion().cancelCertificateTimer();
        // This type opens its own screen and replaces the win outcome. A missing certificate does
        // not stop the win from being shown: the outcome then carries an empty one.
        if (certificate && certificate->certificateType == TXTrainerCertificateType::olympicCompletion) {
            trainerScreenLog(QStringLiteral("Olympic certificate  -  showing full certificate screen"));
            if (m_screen.isShown() && m_presenter.openCertificate) {
                m_presenter.openCertificate(m_screen, *certificate, QStringLiteral("challenger"));
            }
            co_return;
        }
        SoloTxTrainerOutcome outcome = outcomeOf(SoloTxTrainerOutcomeKind::win, streakBefore);
        // Champion never counts as cleared. For other stages the wins must reach the required
        // number: if 3 are needed, 2 wins give false, and 3 or more give true.
        outcome.stageCleared = run->stage != TXTrainerStage::champion
            && progress->stageWinsFor(run->stage) >= challengeRequiredWins(run->stage);
        outcome.certificate = certificate;
        if (m_screen.isShown() && m_presenter.showTrainer) {
            m_presenter.showTrainer(m_screen, outcome, m_service);
        }
    } catch (const std::exception& error) {
        if (self) {
            trainerScreenLog(
                QStringLiteral("Error showing VE Divodavodo result: ") + QString::fromUtf8(error.what()),
                LogLevel::error);
            m_service.clearTrainerSession();
        }
    }
}

} // namespace tarvex::modes

#include "moc_tx_trainer_screen_flow.cpp"
