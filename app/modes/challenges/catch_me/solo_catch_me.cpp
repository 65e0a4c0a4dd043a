/*
 * Runs one challenge on a lane: ghost shots are played onto the target while the lane clock is
 * held, then the shooter fires the rest, and one outcome goes out as JSON. Entering the match
 * phase queues the playback, which moves from waiting through playing and challengeSet to
 * shooting. Timer ticks and incoming shots hand their service work to one serial queue, so a shot
 * is judged only after the work queued before it. The ways a run can end meet in publish, which
 * lets just the first through. After an await, m_alive, m_disposed and m_finished decide whether
 * work may go on.
 */
#include "modes/challenges/lane_run_start.h"
#include "modes/challenges/catch_me/solo_catch_me.h"

#include "modes/challenges/lane_time_expiry.h"

#include "lane_display/display_state.h"
#include "platform/debug_log.h"
#include "training/stored_names.h"

#include <QDateTime>

#include <exception>
#include <random>

namespace tarvex::modes
{

namespace
{

using training::fromStoredName;
using training::tryFromValueName;
using training::valueName;

constexpr std::chrono::milliseconds kLaneWatchPeriod { 1000 };
constexpr std::chrono::milliseconds kLaneGhostPeriod { 5000 };
// Five minutes of phase time, left on the clock when a ghost's share would otherwise use the phase
// up.
constexpr qint64 kLaneKeptMs = 300'000;

void laneLog(const QString& text)
{
    debugLog("SoloCatchMe", text);
}

// Both ends are included, so a draw adds 0 to 20 whole seconds. A fresh generator per call means
// no state is kept between draws.
int unseededLaneBurn()
{
    std::mt19937 generator(std::random_device {}());
    return std::uniform_int_distribution<int>(0, 20)(generator);
}

// Air rifle keeps one decimal, while other events drop the fraction without rounding: 12.75 gives
// "12" on air pistol.
QString laneScoreText(training::EventType event, double value)
{
    if (event == training::EventType::airRifle10m) {
        return QString::number(value, 'f', 1);
    }
    return QString::number(static_cast<qint64>(value));
}

} // namespace

QString SoloCatchMePlayback::toString() const
{
    return QStringLiteral("SoloCatchMePlayback(%1, %2/%3)").arg(valueName(state)).arg(played).arg(total);
}

// An absent progress or certificate is written as null, which fromJson reads back as empty. The
// keys here and there must stay the same.
Json SoloCatchMeOutcome::toJson() const
{
    Json json = Json::object();
    json["kind"] = valueName(kind);
    json["stage"] = valueName(stage);
    json["eventType"] = valueName(eventType);
    json["streakBefore"] = streakBefore;
    json["target"] = target;
    json["total"] = total;
    json["virtualShotCount"] = virtualShotCount;
    json["totalShots"] = totalShots;
    json["gameOver"] = gameOver;
    json["progress"] = progress ? progress->toMap() : Json();
    json["stageCleared"] = stageCleared;
    json["certificate"] = certificate ? certificateToMap(*certificate) : Json();
    json["shotsFired"] = shotsFired;
    json["shotLimit"] = shotLimit;
    return json;
}

// Tolerates incomplete data: an unknown kind becomes notRecorded and an unknown stage becomes
// beginner, so a result that can't be read never passes for a win.
SoloCatchMeOutcome SoloCatchMeOutcome::fromJson(const Json& json)
{
    SoloCatchMeOutcome outcome;
    outcome.kind = tryFromValueName<SoloCatchMeOutcomeKind>(jsonString(json, "kind"))
                       .value_or(SoloCatchMeOutcomeKind::notRecorded);
    outcome.stage = tryFromValueName<CatchMeStage>(jsonString(json, "stage")).value_or(CatchMeStage::beginner);
    outcome.eventType = fromStoredName<training::EventType>(jsonString(json, "eventType"));
    outcome.streakBefore = static_cast<int>(jsonInt(json, "streakBefore"));
    outcome.target = jsonDouble(json, "target");
    outcome.total = jsonDouble(json, "total");
    outcome.virtualShotCount = static_cast<int>(jsonInt(json, "virtualShotCount"));
    outcome.totalShots = static_cast<int>(jsonInt(json, "totalShots"));
    outcome.gameOver = jsonBool(json, "gameOver");
    // Null and other non-object values leave progress empty. A map that fromMap rejects by
    // throwing costs only this field; the rest of the outcome is still read.
    if (const Json* progress = jsonMember(json, "progress"); progress && progress->is_object()) {
        try {
            outcome.progress = CatchMeProgress::fromMap(*progress);
        } catch (const std::exception&) {
            outcome.progress.reset();
        }
    }
    outcome.stageCleared = jsonBool(json, "stageCleared");
    if (const Json* certificate = jsonMember(json, "certificate"); certificate && certificate->is_object()) {
        try {
            outcome.certificate = certificateFromMap(*certificate);
        } catch (const std::exception&) {
            outcome.certificate.reset();
        }
    }
    outcome.shotsFired = static_cast<int>(jsonInt(json, "shotsFired"));
    outcome.shotLimit = static_cast<int>(jsonInt(json, "shotLimit"));
    return outcome;
}

// An empty burn is replaced by the random draw, because advanceClock calls m_burn without a check.
// An empty sound stays empty and is tested before use.
SoloCatchMe::SoloCatchMe(storage::DatabaseHelper& database, ModeTimerSource& timers, CatchMeRandomSource random,
    BurnDraw burn, ShotSound sound)
    : m_service(std::make_unique<CatchMeService>(database, CatchMeServiceKind::lane, std::move(random)))
    , m_timers(timers)
    , m_burn(burn ? std::move(burn) : BurnDraw(&unseededLaneBurn))
    , m_sound(std::move(sound))
    , m_work([](const QString& error) { laneLog(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n')); })
{
}

// Suspended coroutines hold their own reference to the flag, so they can still read it once the
// object is gone and then return without touching a member.
SoloCatchMe::~SoloCatchMe()
{
    *m_alive = false;
    cancelTimers();
}

qint64 SoloCatchMe::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

void SoloCatchMe::start(const lane_display::SoloModeStartContext& context)
{
    m_startContext = context;
    m_eventType = context.event;
    m_shotLimit = CatchMeSession::kShotsPerRun;
    // The stage is looked up by value name first and by stored name second; if neither matches,
    // m_stage stays empty.
    m_stage = tryFromValueName<CatchMeStage>(jsonString(context.metadata, "catchMeStage"));
    if (!m_stage) {
        m_stage = training::tryFromStoredName<CatchMeStage>(jsonString(context.metadata, "catchMeStage"));
    }
    // Taking the current phase first keeps the first watch tick from seeing it as a change. A lane
    // already in its match phase is therefore handled at the end of this method.
    if (m_host != nullptr) {
        m_lastPhase = m_host->displayStateOf().phase;
    }
    m_watchTimer = m_timers.every(kLaneWatchPeriod, [this] { onWatchTick(); });
    // A guest gets no startWork, so m_ready stays false: no ghosts are played, and shots and
    // expiry are ignored.
    if (!context.playerId) {
        laneLog(QStringLiteral("guest session — progression is not tracked"));
    } else {
        const QString playerId = *context.playerId;
        // Queued ahead of schedulePlayback below, so that beginWork finds the ghosts and m_ready
        // already set.
        enqueueWork([this, playerId] { return startWork(playerId); });
    }
    if (m_host != nullptr && m_host->displayStateOf().phase == training::MatchPhase::match) {
        schedulePlayback();
    }
}

// True from the first ghost until the shooter takes over, including the wait on the overlay.
// onShot and the expiry check both stand still in that time.
bool SoloCatchMe::drivesTarget() const
{
    return m_playback.state == SoloCatchMePlaybackState::playing
        || m_playback.state == SoloCatchMePlaybackState::challengeSet;
}

void SoloCatchMe::enqueueWork(std::function<QCoro::Task<>()> work)
{
    m_work.enqueue(std::move(work));
}

// The player id is taken by value so that it lives in the coroutine's frame across the awaits.
QCoro::Task<> SoloCatchMe::startWork(QString playerId)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<QString> sessionId = co_await prepareLaneChallengeRun(
        m_service->initializeForPlayer(playerId, m_eventType), *m_service, m_stage, m_host,
        [this, alive] { return !*alive || m_disposed; }, laneLog);
    if (!sessionId) {
        co_return;
    }
    const std::optional<QList<training::Shot>> ghosts = co_await m_service->startSession(*sessionId, *m_stage);
    if (!*alive || m_disposed) {
        co_return;
    }
    if (ghosts && !ghosts->isEmpty()) {
        m_ghostShots = *ghosts;
        // m_ready opens the run to playback, shots and expiry, so it is set only once there are
        // ghosts to play.
        m_ready = true;
        m_playback.total = static_cast<int>(m_ghostShots.size());
        m_host->notifyChanged();
    } else {
        laneLog(QStringLiteral("startSession produced no ghosts — mode inert for this session"));
    }
}

// Both start and a later phase change can ask for playback; the flag lets one request through per
// run.
void SoloCatchMe::schedulePlayback()
{
    if (m_playbackScheduled) {
        return;
    }
    m_playbackScheduled = true;
    enqueueWork([this]() -> QCoro::Task<> { return beginWork(); });
}

QCoro::Task<> SoloCatchMe::beginWork()
{
    if (m_host == nullptr || m_finished || m_disposed) {
        co_return;
    }
    // Without a prepared run the state goes straight to shooting with 0 of 0, so the target isn't
    // held for ghosts that will not come.
    if (m_ready && !m_ghostShots.isEmpty()) {
        if (m_playback.state != SoloCatchMePlaybackState::waiting) {
            co_return;
        }
        // The lane clock stands still from here until beginShooting. In between, advanceClock
        // moves it by set amounts for each recorded ghost.
        m_host->pauseTimer();
        setPlayback({ SoloCatchMePlaybackState::playing, 0, static_cast<int>(m_ghostShots.size()) });
        m_host->notifyChanged();
        m_host->announce(QStringLiteral("Setting up your challenge. Do not fire."));
        m_playbackTimer = m_timers.every(kLaneGhostPeriod, [this] { onPlaybackTick(); });
    } else {
        setPlayback({ SoloCatchMePlaybackState::shooting, 0, 0 });
    }
}

// Each tick starts one ghost. The played count goes up before the queued work runs, so it counts
// ghosts started, not ghosts recorded. With 3 ghosts, the third tick sets 3/3 and queues index 2;
// a fourth tick, if the playback is still open, just closes it.
void SoloCatchMe::onPlaybackTick()
{
    if (m_finished || m_disposed || m_playback.state != SoloCatchMePlaybackState::playing) {
        return;
    }
    const int index = m_playback.played;
    if (index < m_ghostShots.size()) {
        SoloCatchMePlayback next = m_playback;
        next.played = index + 1;
        setPlayback(next);
        enqueueWork([this, index] { return ghostWork(index); });
    } else {
        finishPlayback();
    }
}

// Puts one ghost on the lane first and then has the service process it, so the shot is shown even
// when recording it fails. The index is checked again because the work runs later than the tick
// that queued it.
QCoro::Task<> SoloCatchMe::ghostWork(int index)
{
    if (m_host == nullptr || m_finished || m_disposed || index >= m_ghostShots.size()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const int streakBefore = streakNow();
    const training::Shot shot = CatchMeService::playedVirtualShot(m_ghostShots.at(index), index);
    m_host->injectShot(shot);
    if (m_sound) {
        m_sound(m_eventType == training::EventType::airRifle10m ? QStringLiteral("AR") : QStringLiteral("AP"));
    }
    const CatchMeShotResult result = co_await m_service->processShot(shot, true);
    if (!*alive || m_disposed || m_finished) {
        co_return;
    }
    if (!result.isFailure()) {
        advanceClock();
        if (m_host != nullptr) {
            m_host->notifyChanged();
        }
        // Closes the playback as soon as the last started ghost is recorded, without waiting out
        // another five-second tick.
        if (m_playback.played >= m_ghostShots.size()) {
            finishPlayback();
        }
        co_return;
    }
    laneLog(QStringLiteral("ghost %1 was not recorded — the challenge is no longer trustworthy; ending the run")
                .arg(index + 1));
    // Stopping the timer and leaving the playing state ends the hold on the target before the
    // outcome goes out. Ghosts still in the queue then return at once, as publish sets m_finished.
    m_playbackTimer.reset();
    SoloCatchMePlayback shooting = m_playback;
    shooting.state = SoloCatchMePlaybackState::shooting;
    setPlayback(shooting);
    publish(notRecordedOutcome(streakBefore));
}

// Charges a ghost 50 s plus the draw: a draw of 10 adds 60,000 ms. Phases without a duration are
// left alone.
void SoloCatchMe::advanceClock()
{
    if (m_host == nullptr) {
        return;
    }
    const lane_display::DisplayState& state = m_host->displayStateOf();
    const qint64 duration = state.phaseDuration;
    if (duration <= 0) {
        return;
    }
    qint64 elapsed = state.elapsedTime(nowMs()) + (50 + m_burn()) * 1000LL;
    // A sum that reaches the phase's end is replaced, so a ghost can't run the clock out. With a
    // duration of 4,500,000 ms, an elapsed 4,470,000 plus 60,000 gives 4,530,000, which becomes
    // 4,200,000. In phases shorter than five minutes the result is 0.
    if (elapsed >= duration) {
        elapsed = std::max<qint64>(0, duration - kLaneKeptMs);
    }
    m_host->setPhaseElapsed(elapsed);
}

// Reached from the tick and from ghostWork; the state check makes the second call do nothing. The
// clock stays held until the shooter presses START.
void SoloCatchMe::finishPlayback()
{
    if (m_playback.state != SoloCatchMePlaybackState::playing) {
        return;
    }
    m_playbackTimer.reset();
    SoloCatchMePlayback set = m_playback;
    set.state = SoloCatchMePlaybackState::challengeSet;
    setPlayback(set);
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

// Only challengeSet leads on from here, so a repeated press doesn't resume the clock or announce
// the turn twice.
void SoloCatchMe::beginShooting()
{
    if (m_disposed || m_finished || m_playback.state != SoloCatchMePlaybackState::challengeSet) {
        return;
    }
    SoloCatchMePlayback shooting = m_playback;
    shooting.state = SoloCatchMePlaybackState::shooting;
    setPlayback(shooting);
    if (m_host == nullptr) {
        return;
    }
    m_host->resumeTimer();
    // The ghosts count towards the run's limit: with 60 shots and 20 virtual ones, the shooter is
    // told to fire 40.
    const int virtualCount
        = m_service->activeSession() ? m_service->activeSession()->virtualShotCount : m_ghostShots.size();
    m_host->announce(QStringLiteral("Your turn. Fire %1 shots to catch up.").arg(m_shotLimit - virtualCount));
    m_host->notifyChanged();
}

// Polls the lane for two things: a change into the match phase, which starts the playback, and a
// clock that has run out, which fails the run.
void SoloCatchMe::onWatchTick()
{
    if (m_host == nullptr || m_finished || m_disposed) {
        return;
    }
    const lane_display::DisplayState& state = m_host->displayStateOf();
    if (state.phase != m_lastPhase) {
        m_lastPhase = state.phase;
        if (state.phase == training::MatchPhase::match) {
            schedulePlayback();
        }
    }
    if (!m_ready || drivesTarget()) {
        return;
    }
    const std::optional<int> ranOutAt = laneTimeRanOutAt(state, nowMs(), m_shotLimit);
    if (!ranOutAt) {
        return;
    }
    const int fired = *ranOutAt;
    laneLog(QStringLiteral("AUTO-FAIL: timer expired — %1/%2 shots fired").arg(fired).arg(m_shotLimit));
    const int streakBefore = streakNow();
    // Later ticks may queue this again before the first has finished; those find m_finished set
    // and return. Shots queued earlier are processed first, so a final shot that completes the run
    // wins over the expiry.
    enqueueWork([this, fired, streakBefore] { return expiryWork(fired, streakBefore); });
}

QCoro::Task<> SoloCatchMe::expiryWork(int fired, int streakBefore)
{
    if (m_finished || m_disposed) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Copied before the service records the expiry, so the outcome shows the figures the run had
    // when time ran out, whatever the service holds afterwards.
    const std::optional<CatchMeSession> run = m_service->activeSession();
    co_await m_service->recordTimerExpiry();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    SoloCatchMeOutcome outcome = outcomeOfRun(SoloCatchMeOutcomeKind::timerExpired, run, streakBefore);
    outcome.shotsFired = fired;
    outcome.shotLimit = m_shotLimit;
    publish(outcome);
}

// Sighters don't count, nor do shots fired while the ghosts play or the overlay waits. They are
// dropped here, not kept for later.
void SoloCatchMe::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting || !m_ready || m_finished || drivesTarget()) {
        return;
    }
    enqueueWork([this, shot] { return shotWork(shot); });
}

// The shot is held by value, as the caller's reference may be gone by the time the queue gets to
// it.
QCoro::Task<> SoloCatchMe::shotWork(training::Shot shot)
{
    if (m_finished || m_disposed || !m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Read before the service handles the shot, so the outcome can tell the streak from before
    // this result.
    const int streakBefore = streakNow();
    const CatchMeShotResult result = co_await m_service->processShot(shot, false);
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (result.isFailure()) {
        laneLog(QStringLiteral("processShot reported nothing — the run is not being recorded; ending it now"));
        publish(notRecordedOutcome(streakBefore));
        co_return;
    }
    // Said once per run, and not on the closing shot, where the outcome speaks instead. After 52
    // of 60 shots it asks for 8 more.
    if (result.reached && !result.isOver && !m_reachedAnnounced) {
        m_reachedAnnounced = true;
        const int played = m_service->activeSession() ? m_service->activeSession()->totalShots : 0;
        if (m_host != nullptr) {
            m_host->announce(QStringLiteral("Target reached. Keep shooting to finish %1 shots.")
                                 .arg(m_shotLimit - played));
        }
    }
    if (result.isOver) {
        // Awaited inside this shot's own queue item, so no other queued work can come between the
        // last shot and the completion.
        co_await finishRun(streakBefore);
    } else if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

// Completes the run, then asks for a certificate if it was won, then publishes. m_finished stays
// false through both awaits, so the state is checked after each.
QCoro::Task<> SoloCatchMe::finishRun(int streakBefore)
{
    const std::optional<CatchMeSession> run = m_service->activeSession();
    if (!run) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const CatchMeCompletion completion = co_await m_service->completeSession();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    const std::optional<CatchMeSession> ended = m_service->lastCompletedSession();
    // A win or loss is told only if the service both kept a completed session and reported it as
    // recorded; otherwise the outcome is notRecorded.
    if (!ended || completion == CatchMeCompletion::notRecorded) {
        laneLog(QStringLiteral("completion did not stick for %1 — the progression write was refused")
                    .arg(valueName(run->stage)));
        publish(notRecordedOutcome(streakBefore));
        co_return;
    }
    const bool ok = completion == CatchMeCompletion::success;
    const std::optional<CatchMeProgress> record = m_service->progress();
    std::optional<TXTrainerCertificate> certificate;
    // A certificate needs a win and a progress record. If none is issued the field stays empty and
    // the win is still published.
    if (ok && record) {
        certificate = co_await m_service->issueCatchMeCertificate(*ended, *record);
        if (!*alive || m_finished || m_disposed) {
            co_return;
        }
    }
    SoloCatchMeOutcome outcome;
    outcome.kind = ok ? SoloCatchMeOutcomeKind::caught : SoloCatchMeOutcomeKind::notCaught;
    outcome.stage = run->stage;
    outcome.eventType = run->eventType;
    outcome.streakBefore = streakBefore;
    outcome.target = ended->targetScore;
    outcome.total = ended->currentTotal();
    outcome.virtualShotCount = ended->virtualShotCount;
    outcome.totalShots = ended->totalShots;
    outcome.gameOver = ended->isGameOver;
    outcome.progress = record;
    // Champion is left out, so winning there never reports a cleared stage. Below it, the stage's
    // wins must have reached the required number, this run's progress included.
    outcome.stageCleared = ok && run->stage != CatchMeStage::champion && record
        && record->stageWinsFor(run->stage) >= requiredStreakFor(run->stage);
    outcome.certificate = certificate;
    publish(outcome);
}

int SoloCatchMe::streakNow() const
{
    return m_service->progress() ? m_service->progress()->currentStreak : 0;
}

SoloCatchMeOutcome SoloCatchMe::notRecordedOutcome(int streakBefore) const
{
    return outcomeOfRun(SoloCatchMeOutcomeKind::notRecorded, m_service->activeSession(), streakBefore);
}

// Used for ends without a normal completion. Progress is read from the service at the time of the
// call, so it may be newer than the run passed in.
SoloCatchMeOutcome SoloCatchMe::outcomeOfRun(
    SoloCatchMeOutcomeKind kind, const std::optional<CatchMeSession>& run, int streakBefore) const
{
    SoloCatchMeOutcome outcome;
    outcome.kind = kind;
    outcome.stage = run ? run->stage : m_stage.value_or(CatchMeStage::beginner);
    outcome.eventType = run ? run->eventType : m_eventType;
    outcome.streakBefore = streakBefore;
    if (run) {
        outcome.target = run->targetScore;
        outcome.total = run->currentTotal();
        outcome.virtualShotCount = run->virtualShotCount;
        outcome.totalShots = run->totalShots;
    }
    outcome.progress = m_service->progress();
    return outcome;
}

// The single exit of a run. m_finished is set before anything is announced, so a call that comes
// back in from the host or a listener finds the run closed.
void SoloCatchMe::publish(const SoloCatchMeOutcome& outcome)
{
    if (m_finished || m_disposed) {
        return;
    }
    m_finished = true;
    cancelTimers();
    QString line;
    switch (outcome.kind) {
    // No spoken line for a win: the text stays empty and the announcement below is skipped.
    case SoloCatchMeOutcomeKind::caught:
        break;
    case SoloCatchMeOutcomeKind::notCaught:
        line = outcome.gameOver ? QStringLiteral("Game over. The target moved out of reach.")
                                : QStringLiteral("Not this time. Short by %1.")
                                      .arg(laneScoreText(outcome.eventType, outcome.target - outcome.total));
        break;
    case SoloCatchMeOutcomeKind::timerExpired:
        line = QStringLiteral("Time expired. Session failed.");
        break;
    case SoloCatchMeOutcomeKind::notRecorded:
        line = QStringLiteral("Session could not be recorded.");
        break;
    }
    if (m_host != nullptr && !line.isEmpty()) {
        m_host->announce(line);
    }
    // Set before finishSession, so code that reacts to the session's end can already read the
    // result.
    m_outcome.set(outcome.toJson());
    if (m_host != nullptr) {
        m_host->finishSession();
    }
}

// Ignored after dispose, so late work can't change what the views last saw.
void SoloCatchMe::setPlayback(SoloCatchMePlayback playback)
{
    if (!m_disposed) {
        m_playback = playback;
    }
}

void SoloCatchMe::cancelTimers()
{
    m_watchTimer.reset();
    m_playbackTimer.reset();
}

// Ends the ticks only. The run isn't marked finished or disposed, so work already queued can still
// complete and publish.
void SoloCatchMe::stop(lane_display::SoloModeStopReason reason)
{
    Q_UNUSED(reason);
    cancelTimers();
}

// The flag goes up before the service is disposed, so work that resumes afterwards stops at its
// check.
void SoloCatchMe::dispose()
{
    m_disposed = true;
    cancelTimers();
    m_service->dispose();
}

std::optional<CatchMeSession> activeRunOf(SoloCatchMe& adapter)
{
    if (adapter.isDisposed()) {
        return std::nullopt;
    }
    return adapter.service().activeSession();
}

} // namespace tarvex::modes
