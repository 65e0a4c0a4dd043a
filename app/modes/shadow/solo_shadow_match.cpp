/*
 * Races a lane's live match shots against an opponent's recorded ones. start() queues a job that
 * waits for the session record before it opens the engine, and a ticker then watches for match
 * time to reveal the first opponent shot. Later match shots pass through the same queue: below the
 * shot limit each arms a delayed reveal, and at the limit the missing reveals are caught up and
 * the result is delivered. stop() takes the same route to a result for a race cut short.
 * m_finished closes the race after one delivery, whichever path gets there first.
 */
#include "modes/shadow/solo_shadow_match.h"

#include "competition/competition_labels.h"
#include "lane_display/display_state.h"
#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_match_desktop.h"
#include "platform/debug_log.h"

namespace tarvex::shadow
{

namespace
{

constexpr std::chrono::milliseconds kLaneRevealDelay { 2000 };
// Match time is noticed by polling, so the first reveal can trail its start by about one interval.
constexpr std::chrono::milliseconds kTickInterval { 1000 };

void matchLine(const QString& text)
{
    debugPrint(QStringLiteral("[SoloShadowMatch] ") + text);
}

} // namespace

SoloShadowMatch::SoloShadowMatch(historical::HistoricalAthleteEntry opponent, modes::ModeTimerSource& timers)
    : m_opponent(std::move(opponent))
    , m_timers(timers)
    , m_engine([](const QString& text, LogLevel) { debugPrint(QStringLiteral("[ShadowMatch] ") + text); })
    , m_opponentSeries(kShadowMatchSeriesCount)
    , m_work([](const QString& error) { matchLine(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n')); })
{
}

// The start job holds its own copy of this flag, so it can tell after its wait that the object is
// gone.
SoloShadowMatch::~SoloShadowMatch()
{
    *m_alive = false;
}

void SoloShadowMatch::attach(lane_display::SoloModeHost* host)
{
    m_host = host;
}

// The event and shot limit are stored before the job is queued because the job and the shot
// counting read them. A nation that is missing or not a string becomes empty.
void SoloShadowMatch::start(const lane_display::SoloModeStartContext& context)
{
    m_event = context.event;
    m_shotLimit = competition::shotCountForMatch(context.mode);
    m_shooterName = context.shooterName;
    const auto nation = context.metadata.find("shadowMatchNation");
    m_nation = nation != context.metadata.end() && nation->is_string()
        ? QString::fromStdString(nation->get<std::string>())
        : QString();
    m_work.enqueue([this] { return startShadowMatchOnLane(); });
    m_ticker = m_timers.every(kTickInterval, [this] { tick(); });
}

// The flag is copied into the coroutine before the wait, since members may no longer exist when it
// resumes.
QCoro::Task<> SoloShadowMatch::startShadowMatchOnLane()
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_host == nullptr) {
        co_return;
    }
    co_await m_host->awaitSessionRecorded();
    // The flag has to be tested first: m_disposed is itself a member and can be read only while
    // the object lives.
    if (!*alive || m_disposed) {
        co_return;
    }
    if (m_host != nullptr) {
        m_sessionId = m_host->currentSessionIdOf().value_or(QString());
    }
    m_active = m_engine.start(m_event, m_opponent);
    if (m_active) {
        // Checks the phase at once, so a match already under way does not wait for the next tick.
        tick();
        if (m_host != nullptr) {
            m_host->notifyChanged();
        }
    } else {
        matchLine(QStringLiteral("opponent ") + m_opponent.name
            + QStringLiteral(" has no shot data — mode inert for this session"));
    }
}

void SoloShadowMatch::tick()
{
    if (m_firstRevealDone || m_finished || !m_active || m_host == nullptr) {
        return;
    }
    if (m_host->displayStateOf().phase == training::MatchPhase::match) {
        // Latched before the reveal, so later ticks do nothing and further reveals come from the
        // shot timer or the catch-up loops.
        m_firstRevealDone = true;
        revealOpponentShot();
    }
}

// Shared by the ticker, the delay timer and both catch-up loops. It does nothing once the race is
// finished or the recorded shots have run out.
void SoloShadowMatch::revealOpponentShot()
{
    if (m_finished || !m_active || m_revealCount >= m_opponent.shots.size()) {
        return;
    }
    const std::optional<historical::HistoricalShot> shot = m_engine.revealNextOpponentShot();
    if (!shot) {
        return;
    }
    // The zero-based position is taken before the count moves on. The eleventh reveal has position
    // 10, so it is logged as shot 11 in series 10 / 10 + 1 = 2.
    const int position = m_revealCount;
    addRevealedShot(m_opponentSeries, ShadowFinals::historicalShotToShot(*shot, position), position);
    ++m_revealCount;
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
    matchLine(QStringLiteral("opponent shot %1 revealed (series %2, score %3)")
                  .arg(m_revealCount)
                  .arg(position / 10 + 1)
                  .arg(shortestNumber(shot->score)));
}

void SoloShadowMatch::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting || !m_active || m_finished) {
        return;
    }
    // The shot is captured by value because the job may run after the caller's reference has
    // ended.
    m_work.enqueue([this, shot] { return countLaneShot(shot); });
}

QCoro::Task<> SoloShadowMatch::countLaneShot(training::Shot shot)
{
    // Tested again here because an earlier job in the queue may have ended the race after this
    // shot was accepted.
    if (m_finished || !m_engine.isActive()) {
        co_return;
    }
    m_userShots.append(shot);
    if (const std::optional<ShadowMatchShotOutcome> outcome = m_engine.processUserShot(shot)) {
        matchLine(QStringLiteral("shot %1: user %2 | opp %3 | gap %4")
                      .arg(outcome->shotNumber)
                      .arg(shortestNumber(outcome->userScore), shortestNumber(outcome->opponentScore),
                          QString::number(outcome->gap, 'f', 1)));
    }
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
    if (m_engine.userShotCount() < m_shotLimit) {
        // The new timer replaces one still pending, so quick shots can leave the opponent behind
        // until the catch-up below.
        m_revealTimer = m_timers.after(kLaneRevealDelay, [this] { revealOpponentShot(); });
        co_return;
    }
    // Like with like: the athlete's shots up to the user's count, whatever reveal is still pending.
    m_revealTimer.reset();
    // One reveal at match start and one after each of shots 1 to 59 make 60 by shot 60. If the
    // last is still pending there are 59, and the loop adds one. The second bound ends it when the
    // opponent has fewer shots.
    while (m_engine.opponentShotsRevealed() < m_engine.userShotCount() && m_revealCount < m_opponent.shots.size()) {
        revealOpponentShot();
    }
    if (const std::optional<mode_records::ShadowMatchResult> result = m_engine.computeResultOver(m_engine.userShotCount())) {
        deliverShadowMatchResult(enrichLaneResult(*result), true);
    }
}

// Both timers go whatever the reason, but a result is made only for a plain stop of an active,
// unfinished race with at least one counted shot.
void SoloShadowMatch::stop(lane_display::SoloModeStopReason reason)
{
    m_revealTimer.reset();
    m_ticker.reset();
    if (reason != lane_display::SoloModeStopReason::stopped || !m_active || m_finished
        || m_engine.userShotCount() == 0) {
        return;
    }
    while (m_engine.opponentShotsRevealed() < m_engine.userShotCount() && m_revealCount < m_opponent.shots.size()) {
        revealOpponentShot();
    }
    if (const std::optional<mode_records::ShadowMatchResult> result = m_engine.computeResultOver(m_engine.userShotCount())) {
        deliverShadowMatchResult(enrichLaneResult(*result), false);
    }
}

mode_records::ShadowMatchResult SoloShadowMatch::enrichLaneResult(mode_records::ShadowMatchResult result) const
{
    int innerTens = 0;
    mode_records::SeriesShots userSeries;
    for (int i = 0; i < m_userShots.size(); ++i) {
        // A new series must be opened before last() is used, which needs a non-empty list. 23
        // shots give series of 10, 10 and 3.
        if (i % 10 == 0) {
            userSeries.append(QList<training::Shot> {});
        }
        userSeries.last().append(m_userShots[i]);
        innerTens += m_userShots[i].isInnerTen ? 1 : 0;
    }
    result.userInnerTens = innerTens;
    result.userShotsBySeries = userSeries;
    // Reveals can run one ahead of the user: after 20 shots 21 may be showing, and only the first
    // 20 belong in the result.
    result.opponentShotsBySeries = firstRevealedShots(m_opponentSeries, m_engine.userShotCount());
    result.userName = m_shooterName.isEmpty() ? QStringLiteral("YOU") : m_shooterName;
    result.userNation = m_nation;
    result.eventName = m_event == training::EventType::airRifle10m ? QStringLiteral("10m Air Rifle")
                                                                   : QStringLiteral("10m Air Pistol");
    result.eventType = m_event;
    return result;
}

void SoloShadowMatch::deliverShadowMatchResult(const mode_records::ShadowMatchResult& result, bool finish)
{
    if (m_finished) {
        return;
    }
    // Set before any outside call, so a stop() arriving from one of them finds the race finished
    // and delivers nothing more.
    m_finished = true;
    m_revealTimer.reset();
    m_ticker.reset();
    m_result = result;
    if (m_historySink) {
        m_historySink(result, m_sessionId);
    }
    const bool hostValid = m_host != nullptr && m_host->valid();
    if (m_host != nullptr) {
        // A stopped lane has invalidated its host already: the host drops the line.
        m_host->announce(shadowMatchResultText(result));
    }
    // The stopped sink is used only when the host is gone or invalid. Without a sink the result
    // still goes to the notifier.
    if (!hostValid && m_stoppedSink) {
        m_stoppedSink(result);
    } else {
        Json published = Json::object();
        published["result"] = mode_records::shadowMatchDetailMap(result);
        m_resultNotifier.set(published);
    }
    if (finish && m_host != nullptr) {
        m_host->finishSession();
    }
}

void SoloShadowMatch::dispose()
{
    // Makes a start job still waiting for the session record end without opening the engine.
    m_disposed = true;
    m_revealTimer.reset();
    m_ticker.reset();
}

QString SoloShadowMatch::shadowMatchResultText(const mode_records::ShadowMatchResult& result)
{
    const QString margin = result.formatScore(result.margin());
    // The tie is decided first, so userWon counts only in a match with a winner.
    if (result.isTied) {
        return QStringLiteral("Match tied with ") + result.opponent.name + QLatin1Char('.');
    }
    if (result.userWon) {
        return QStringLiteral("You beat ") + result.opponent.name + QStringLiteral(" by ") + margin
            + QStringLiteral(" points.");
    }
    return result.opponent.name + QStringLiteral(" beat you by ") + margin + QStringLiteral(" points.");
}

} // namespace tarvex::shadow
