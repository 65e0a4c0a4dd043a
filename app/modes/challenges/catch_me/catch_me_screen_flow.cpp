/*
 * Drives a Zirav Ov run on the solo screen, from loading the player's progress to showing the
 * result. init() gets the virtual shots from the service, startPlayback() waits for them and feeds
 * them to the shot intake, startShooting() hands over to the player, onShot() has the service
 * score a shot and complete() reports the outcome through the presenter. These steps share
 * m_initRunning, m_virtualShots and the screen's state. The flow may be deleted while a coroutine
 * is suspended, so the coroutines keep a QPointer to it and test that after an await before they
 * touch members again.
 */
#include "modes/challenges/catch_me/catch_me_screen_flow.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "platform/app_logger.h"
#include "platform/signal_wait.h"
#include "players/player.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_origin.h"

#include <QDateTime>

#include <exception>
#include <random>

namespace tarvex::modes
{

namespace
{

const QString kScreenTag = QStringLiteral("HomeScreen");

void screenLog(const QString& line, LogLevel level = LogLevel::info)
{
    AppLogger::log(line, kScreenTag, level);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Minutes are not split into hours and seconds are padded to two digits: 125 s gives "2:05", 3700
// s gives "61:40".
QString remainingText(std::chrono::seconds left)
{
    const qint64 total = left.count();
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Both bounds are included. The playback adds 50, so a virtual shot takes 50 to 70 seconds off the
// clock.
int unseededBurn()
{
    std::mt19937 generator(std::random_device {}());
    return std::uniform_int_distribution<int>(0, 20)(generator);
}

} // namespace

// An empty burn falls back to the random draw, so m_burn can be called unchecked. An empty sound
// stays empty and is tested before use.
CatchMeScreenFlow::CatchMeScreenFlow(solo::HomeScreenController& screen, CatchMeService& service,
    ModeTimerSource& timers, CatchMeScreenPresenter presenter, CatchMeScreenTimings timings, BurnDraw burn,
    ShotSound sound)
    : m_screen(screen)
    , m_service(service)
    , m_timers(timers)
    , m_presenter(std::move(presenter))
    , m_timings(timings)
    , m_burn(burn ? std::move(burn) : BurnDraw(&unseededBurn))
    , m_sound(std::move(sound))
{
}

CatchMeScreenFlow::~CatchMeScreenFlow() = default;

// Returns a copy, so the caller's run does not change when the service moves on.
std::optional<CatchMeSession> CatchMeScreenFlow::activeRun() const
{
    return m_service.activeSession();
}

std::optional<double> CatchMeScreenFlow::requiredAverage() const
{
    const std::optional<CatchMeSession> run = activeRun();
    return run ? std::optional<double>(run->requiredAverage()) : std::nullopt;
}

bool CatchMeScreenFlow::shown() const
{
    return m_screen.isShown();
}

// The task is dropped, not awaited. QCoro runs a task at once up to its first suspension, so
// m_initRunning is already set if the work is still pending when this returns, and a
// startPlayback() right after it knows to wait.
void CatchMeScreenFlow::init()
{
    initCatchMe();
}

// Wraps runInit() so that a failure ends the same way as a success: the exception is logged and
// initFinished still goes out, which keeps waiting coroutines from sitting out their limit.
QCoro::Task<> CatchMeScreenFlow::initCatchMe()
{
    QPointer<CatchMeScreenFlow> self(this);
    m_initRunning = true;
    m_screen.state.isCatchMe = true;
    try {
        co_await runInit();
    } catch (const std::exception& error) {
        if (self) {
            screenLog(QStringLiteral("CRITICAL: Failed to initialize Zirav Ov mode!\n  Error: ")
                    + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
    }
    if (self) {
        // Cleared before the signal, because waitForInit() reads the flag after waking to tell a
        // finished init from a timeout.
        m_initRunning = false;
        Q_EMIT initFinished();
    }
}

// Loads the progress, saves the screen's session and then starts the run under that session's id.
// Each failing step logs or returns quietly and leaves m_virtualShots as it was, which the
// playback later finds empty on a first init.
QCoro::Task<> CatchMeScreenFlow::runInit()
{
    QPointer<CatchMeScreenFlow> self(this);
    const std::optional<players::Player> player = m_screen.presetPlayer();
    if (!player) {
        screenLog(QStringLiteral("Cannot initialize Zirav Ov: no selected player"), LogLevel::error);
        co_return;
    }
    screenLog(QStringLiteral("Initializing Zirav Ov for player: ") + player->name);
    co_await m_service.initializeForPlayer(player->id, players::primaryEventType(*player));
    if (!self) {
        co_return;
    }
    if (!m_service.progress()) {
        screenLog(QStringLiteral("Zirav Ov init failed: currentStage is null (initializeForPlayer may have "
                                 "failed silently)"),
            LogLevel::error);
        co_return;
    }
    const CatchMeStage stage = m_service.progress()->currentStage;
    co_await m_screen.saveSessionState();
    // A screen closed during the save gets no run started for it.
    if (!self || !shown()) {
        co_return;
    }
    const std::optional<QList<training::Shot>> shots
        = co_await m_service.startSession(m_screen.state.sessionId, stage);
    if (!self) {
        co_return;
    }
    if (shots && !shots->isEmpty()) {
        // The shots are kept even if the screen was closed in the meantime; only the screen's
        // state depends on shown().
        m_virtualShots = *shots;
        screenLog(QStringLiteral("Zirav Ov session started: %1, %2 virtual shots generated")
                      .arg(stageDisplayName(stage))
                      .arg(m_virtualShots.size()));
        if (shown()) {
            if (const std::optional<CatchMeSession>& run = m_service.activeSession()) {
                m_screen.state.catchMeTargetScore = run->targetScore;
                m_screen.state.catchMeVirtualScores = run->virtualShotScores;
            }
            m_screen.state.virtualShotCount = static_cast<int>(m_virtualShots.size());
            m_screen.requestUpdate();
        }
        screenLog(
            QStringLiteral("Zirav Ov mode initialization complete. Virtual shots: %1, Target reached: %2")
                .arg(m_virtualShots.size())
                .arg(m_targetReached ? QStringLiteral("true") : QStringLiteral("false")));
    } else {
        screenLog(
            QStringLiteral("Zirav Ov init failed: startSession returned %1 for stage %2")
                .arg(shots ? QStringLiteral("empty list") : QStringLiteral("null"), stageDisplayName(stage)),
            LogLevel::error);
    }
}

// Returns at once when no init is running. timedOut refers to a local of the awaiting coroutine,
// and it stays false if the flow was deleted, so callers test their own pointer to the flow first.
QCoro::Task<> CatchMeScreenFlow::waitForInit(std::chrono::milliseconds limit, bool& timedOut)
{
    timedOut = false;
    if (!m_initRunning) {
        co_return;
    }
    QPointer<CatchMeScreenFlow> self(this);
    co_await SignalWait(limit.count()).on(this, &CatchMeScreenFlow::initFinished);
    timedOut = self && m_initRunning;
}

// Waits for span on the mode timer and returns false if the flow ended meanwhile. The timer
// deletes tick, and the deletion is what wakes the wait. As tick is a child of the flow, deleting
// the flow wakes it too, so the coroutine cannot hang on a timer that no longer fires.
QCoro::Task<bool> CatchMeScreenFlow::pause(std::chrono::milliseconds span)
{
    // The screen's clock source drives the gap, so a held-clock test runs it at once.
    QPointer<CatchMeScreenFlow> self(this);
    QPointer<QObject> tick(new QObject(this));
    std::unique_ptr<ModeTimer> timer = m_timers.after(span, [tick] { delete tick.data(); });
    co_await SignalWait::withoutLimit().on(tick.data(), &QObject::destroyed);
    if (!self) {
        co_return false;
    }
    // The wait ended inside the timer's callback: the playback goes on from the event loop, as
    // after any timer, with the flow's end still ending it.
    co_return co_await SignalWait(0).on(this, &QObject::destroyed) == SignalWait::End::timeUp;
}

// The intake counts as setting up both during the playback (true, false) and while the Challenge
// Set dialog is up (false, true). Only (false, false), from startShooting(), releases it.
void CatchMeScreenFlow::setChallengeView(bool settingUp, bool challengeSet)
{
    m_screen.shotIntake().setChallengeSettingUp(settingUp || challengeSet);
    m_screen.state.showChallengeSet = challengeSet;
    m_screen.requestUpdate();
}

void CatchMeScreenFlow::startPlayback()
{
    startCatchMePlayback();
}

QCoro::Task<> CatchMeScreenFlow::startCatchMePlayback()
{
    QPointer<CatchMeScreenFlow> self(this);
    if (!shown()) {
        co_return;
    }
    if (m_initRunning) {
        screenLog(QStringLiteral("Zirav Ov: waiting for init to complete before virtual shot playback"));
        bool timedOut = false;
        co_await waitForInit(m_timings.playbackInitLimit, timedOut);
        if (!self) {
            co_return;
        }
        // A timeout alone does not end the playback; the check below decides by whether there are
        // shots to play.
        if (timedOut) {
            screenLog(QStringLiteral("Zirav Ov: init timed out after 10s"), LogLevel::error);
        }
    }
    if (!shown() || m_virtualShots.isEmpty()) {
        screenLog(QStringLiteral("Zirav Ov: no virtual shots available after init (%1 shots)")
                      .arg(m_virtualShots.size()),
            LogLevel::error);
        co_return;
    }
    co_await playVirtualShots();
}

// Plays the shots one at a time: show the number, wait the gap, pass the shot to the intake, then
// jump the clock. The screen can close during each wait, so shown() is tested again before the
// next visible step.
QCoro::Task<> CatchMeScreenFlow::playVirtualShots()
{
    QPointer<CatchMeScreenFlow> self(this);
    // A copy, because onShot() can run the init again and replace m_virtualShots while this loop
    // is suspended.
    const QList<training::Shot> shots = m_virtualShots;
    const int count = static_cast<int>(shots.size());
    if (count == 0) {
        co_return;
    }
    m_playing = true;
    m_screen.state.virtualShotNumber = 0;
    setChallengeView(true, false);
    screenLog(QStringLiteral("Starting virtual shot playback: %1 shots").arg(count));
    bool interrupted = false;
    for (int i = 1; i <= count; ++i) {
        if (!shown()) {
            interrupted = true;
            break;
        }
        m_screen.state.virtualShotNumber = i;
        m_screen.requestUpdate();
        const bool waited = co_await pause(m_timings.virtualShotGap);
        if (!self) {
            co_return;
        }
        if (!waited || !shown()) {
            interrupted = true;
            break;
        }
        // i counts from 1 for the display, while the list and the service's index count from 0.
        training::Shot shot = CatchMeService::playedVirtualShot(shots.at(i - 1), i - 1);
        solo::ShotOrigin origin;
        origin.isVirtual = true;
        co_await m_screen.shotIntake().handleShot(shot, origin);
        if (!self) {
            co_return;
        }
        // Events other than air rifle, and a missing event, use the "AP" sound.
        if (m_sound) {
            m_sound(m_screen.event() == training::EventType::airRifle10m ? QStringLiteral("AR")
                                                                         : QStringLiteral("AP"));
        }
        if (shown()) {
            const int burn = 50 + m_burn();
            std::chrono::seconds left = m_screen.state.timeLeft - std::chrono::seconds(burn);
            // With 40 s left and a burn of 60 the result is -20 s, so the clock is set to five
            // minutes. Exactly zero is kept.
            if (left < std::chrono::seconds(0)) {
                left = std::chrono::minutes(5);
            }
            m_screen.state.timeLeft = left;
            m_screen.requestUpdate();
            screenLog(QStringLiteral("Virtual shot %1/%2: score=%3, timer jump=%4s, remaining=%5")
                          .arg(i)
                          .arg(count)
                          .arg(QString::number(shot.decimalScore, 'f', 2))
                          .arg(burn)
                          .arg(remainingText(left)));
        }
    }
    m_playing = false;
    if (interrupted) {
        screenLog(QStringLiteral("Virtual shot playback interrupted: the screen was closed"));
        co_return;
    }
    // The loop does not look at the screen again after the last shot, so a close during that
    // shot's handling is caught here.
    if (!shown()) {
        co_return;
    }
    setChallengeView(false, true);
    screenLog(
        QStringLiteral("Virtual shot playback complete. Showing Challenge Set dialog. Timer: %1, Shooter "
                       "fires %2 shots")
            .arg(remainingText(m_screen.state.timeLeft))
            .arg(m_screen.preset().shotCount - count));
}

// Acts only while the Challenge Set dialog is up. Since it takes the dialog down itself, a second
// call does nothing.
void CatchMeScreenFlow::startShooting()
{
    if (!m_screen.state.showChallengeSet) {
        return;
    }
    setChallengeView(false, false);
    m_screen.state.isPaused = false;
    m_screen.requestUpdate();
    // Without a run held by the service there is nothing left to catch up.
    const int catchUp = m_service.activeSession()
        ? CatchMeSession::kShotsPerRun - m_service.activeSession()->virtualShotCount
        : 0;
    m_screen.appendTargetLog(QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(catchUp));
    screenLog(QStringLiteral("Shooter started  -  Challenge accepted, timer resumed"));
}

// Makes sure there is a run before the service scores the shot: it waits for a running init, and
// if there is still no session it runs the init once more. If that fails too, the shot is logged
// as an error and not processed.
QCoro::Task<> CatchMeScreenFlow::onShot(training::Shot shot, bool isVirtual)
{
    QPointer<CatchMeScreenFlow> self(this);
    if (!m_screen.state.isCatchMe) {
        co_return;
    }
    if (m_initRunning) {
        bool timedOut = false;
        co_await waitForInit(m_timings.shotInitLimit, timedOut);
        if (!self) {
            co_return;
        }
        if (timedOut) {
            screenLog(QStringLiteral("Zirav Ov init timed out after 5s"), LogLevel::error);
        }
    }
    if (!m_service.activeSession()) {
        co_await initCatchMe();
        if (!self) {
            co_return;
        }
    }
    if (!m_service.activeSession()) {
        screenLog(QStringLiteral("CRITICAL: Zirav Ov session not initialized after retry"), LogLevel::error);
        co_return;
    }
    try {
        const CatchMeShotResult result = co_await m_service.processShot(shot, isVirtual);
        // By now the service has processed the shot; a closed screen only skips the display.
        if (!self || !shown()) {
            co_return;
        }
        m_targetReached = result.reached;
        m_screen.requestUpdate();
        screenLog(QStringLiteral("Zirav Ov shot: %1, total: %2/%3, need avg: %4")
                      .arg(oneDecimal(result.score), oneDecimal(result.total), oneDecimal(result.target),
                          QString::number(result.needAvg, 'f', 2)));
        // An elimination completes the match at once. Reaching the target only brings a message,
        // because the remaining shots are still to be fired.
        if (result.gameOver && !result.isFailure()) {
            m_screen.appendTargetLog(QStringLiteral("Zirav Ov: Game Over - Mathematically eliminated"));
            m_screen.matchCompletion().handleMatchComplete();
        } else if (result.reached && !result.isOver) {
            m_screen.appendTargetLog(QStringLiteral("Zirav Ov: TARGET REACHED! Keep shooting to finish %1.")
                                         .arg(m_screen.preset().shotCount - m_virtualShots.size()));
        }
    } catch (const std::exception& error) {
        screenLog(QStringLiteral("Failed to process Zirav Ov shot: ") + QString::fromUtf8(error.what()),
            LogLevel::error);
    }
}

// Closes the run with the service, issues a certificate for a win and then picks one result view.
// An Olympic certificate takes the place of the success view.
QCoro::Task<> CatchMeScreenFlow::complete()
{
    QPointer<CatchMeScreenFlow> self(this);
    // The run and the progress are copied before completeSession(), which may change what the
    // service holds. The views for a failed or unrecorded run show the streak from before it.
    const std::optional<CatchMeSession> run = m_service.activeSession();
    if (!run || m_completing) {
        co_return;
    }
    // Blocks a second call through both awaits below. The exception path clears it as well, so
    // that a failed completion can be tried again.
    m_completing = true;
    const std::optional<CatchMeProgress> before = m_service.progress();
    try {
        const CatchMeCompletion completion = co_await m_service.completeSession();
        if (!self) {
            co_return;
        }
        const std::optional<CatchMeProgress> after = m_service.progress() ? m_service.progress() : before;
        const bool success = completion == CatchMeCompletion::success;
        std::optional<TXTrainerCertificate> certificate;
        if (success && after) {
            // The copy was taken before the outcome was known, so the win is marked here for the
            // certificate.
            CatchMeSession won = *run;
            won.isSuccess = true;
            const std::optional<players::Player> player = m_screen.presetPlayer();
            certificate = co_await m_service.issueCatchMeCertificate(
                won, *after, player ? player->photoPath : std::nullopt);
            if (!self) {
                co_return;
            }
        }
        screenLog(QStringLiteral("Zirav Ov session completed: ")
            + (success ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED")));
        solo::MatchCompletion& completionView = m_screen.matchCompletion();
        // The ordinary completion card and its certificate timer are stopped first, so they do not
        // compete with the result shown below.
        completionView.hideCompletionCard();
        completionView.cancelCertificateTimer();
        m_completing = false;
        // Tested only after the certificate was issued, so a win on a screen that has been closed
        // still gets one.
        if (!shown()) {
            co_return;
        }
        if (certificate
            && certificate->certificateType == TXTrainerCertificateType::catchMeOlympicCompletion) {
            screenLog(
                QStringLiteral("Olympic Recovery Master certificate  -  showing full certificate screen"));
            if (m_presenter.openCertificate) {
                m_presenter.openCertificate(m_screen, *certificate);
            }
            co_return;
        }
        if (completion == CatchMeCompletion::notRecorded) {
            if (m_presenter.showNotRecorded) {
                m_presenter.showNotRecorded(m_screen, before ? before->currentStreak : 0, *run);
            }
        } else if (success && after) {
            const CatchMeStage stage = run->stage;
            // Wins equal to the requirement already clear the stage. Champion is never reported as
            // cleared.
            const bool cleared
                = stage != CatchMeStage::champion && after->stageWinsFor(stage) >= requiredStreakFor(stage);
            if (m_presenter.showSuccess) {
                m_presenter.showSuccess(m_screen, stage, *after, *run, cleared,
                    m_screen.event().value_or(training::EventType::airRifle10m));
            }
        } else if (m_presenter.showFail) {
            m_presenter.showFail(m_screen, before ? before->currentStreak : 0, *run);
        }
    } catch (const std::exception& error) {
        if (self) {
            m_completing = false;
            screenLog(
                QStringLiteral("Failed to complete Zirav Ov session: ") + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
    }
}

} // namespace tarvex::modes

#include "moc_catch_me_screen_flow.cpp"
