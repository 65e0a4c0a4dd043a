/*
 * Runs a range final from seating to medals. The clock's callbacks drive it: a window opens and
 * sets the shot quota, shots coming through the lane bridge queue a completeness check, and the
 * window's end leads, after an optional review, to eliminations, commentary and new standings.
 * Pause, tie and review share one hold on the clock and the ghost replay. The displays are fed
 * from the cached clock view and standings list, so those have to be current before a push.
 * Seating must come before the clock starts, and completion happens once.
 */
#include "modes/range_simulation/academy_finals_session_service.h"

#include "audio/break_music_player.h"
#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/tx_finals_outputs.h"
#include "modes/range_simulation/tx_finals_persistence_service.h"
#include "platform/debug_log.h"
#include "display_protocol/tv_finals_board.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace tarvex::simulation
{

namespace
{

constexpr const char* kEngineTag = "AcademyFinalsSessionService";

// The windows whose shots count for the result. Only these can wait for a review, close early or
// have a shot voided.
bool isFiringWindow(AcademyFinalsWindow window)
{
    return window == AcademyFinalsWindow::series1 || window == AcademyFinalsWindow::series2
        || window == AcademyFinalsWindow::single || window == AcademyFinalsWindow::medal;
}

} // namespace

AcademyFinalsSessionService::AcademyFinalsSessionService(range::LaneManager& lanes, TxFinalsLineup lineup,
    SimTickSource& ticks, Services services, Outputs outputs, QString subtitle, int championHoldSeconds,
    QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_lineup(std::move(lineup))
    , m_ticks(ticks)
    , m_announcer(services.announcer)
    , m_controller(services.controller)
    , m_music(services.music)
    , m_crowd(services.crowd)
    , m_outputs(std::move(outputs))
    , m_subtitle(std::move(subtitle))
    , m_holdSeconds(championHoldSeconds)
{
    // The callbacks read m_clock, which is still unset while the clock is being constructed, so
    // they may be called only after this assignment.
    m_clock = std::make_unique<FinalsClock>(m_ticks, clockCallbacks());
    // The bridge writes into m_standings, which this service reads. Each counted shot, real or
    // ghost, asks for a check whether the window is complete.
    m_bridge = std::make_unique<AcademyFinalsLaneBridge>(m_lanes, m_lineup, m_standings, m_controller.data(),
        [this](int) { scheduleWindowCheck(); }, std::move(services.shotSound));
    m_bridge->setGhostPin(services.ghostPin);
    // Passes the reason on unchanged and also signals it, so a refused shot is both stored as
    // uncounted and reported.
    m_bridge->setCountReason([this](int lane) {
        std::optional<QString> reason = uncountedReason(lane);
        if (reason) {
            Q_EMIT shotNotCounted(lane, *reason);
        }
        return reason;
    });
    m_clockView = TxFinalsClockView::of(m_clock->state());
    connect(m_clock.get(), &FinalsClock::stateChanged, this, &AcademyFinalsSessionService::onClockState);
}

AcademyFinalsSessionService::~AcademyFinalsSessionService()
{
    dispose();
}

// Joins the place parts and the names with a dot: parts A and B, event N and sub-event S give "A ·
// B · N · S", and an empty sub-event simply falls away.
QString AcademyFinalsSessionService::subtitleOf(const AcademyCatalogEvent& event)
{
    QStringList parts = catalogEventPlaceParts(event);
    parts.append(event.subEventName.isEmpty() ? event.eventName
                                              : event.eventName + QStringLiteral(" · ") + event.subEventName);
    return parts.join(QStringLiteral(" · "));
}

FinalsClock::Callbacks AcademyFinalsSessionService::clockCallbacks()
{
    FinalsClock::Callbacks callbacks;
    callbacks.sightingOpened = [this] { onSightingOpened(); };
    callbacks.windowStart = [this](AcademyFinalsWindow window, int shot) { onWindowStart(window, shot); };
    callbacks.load = [this](AcademyFinalsWindow window, int shot) {
        for (const QString& line : loadLines(window, shot)) {
            announceLine(m_announcer, line);
        }
    };
    callbacks.windowStop = [this](AcademyFinalsWindow window) { onWindowStop(window); };
    callbacks.timeExpired = [this] { onTimeExpired(); };
    callbacks.finalStepReached = [this] { finalCheck(); };
    callbacks.realLanesOweShots = [this] {
        const AcademyFinalsClockState& state = m_clock->state();
        // Lanes the final does not own give an empty list, so shots of an unrelated lane never
        // enter the count.
        return realLanesOweShots(state.window, state.shotNumber, m_standingsList,
            [this](int lane) { return ownsLane(lane) ? matchShotsOf(lane) : range::ShotList(); });
    };
    return callbacks;
}

// Does nothing on a second call or after dispose. When seating throws, m_seated stays false and no
// replayer exists, so the call can be repeated.
void AcademyFinalsSessionService::startFinalsEngine()
{
    if (m_seated || m_disposed) {
        return;
    }
    m_bridge->seatFinalists();
    m_realLanes = m_bridge->realLanes();
    // Built after seating, because ghostLaneField is empty until the ghosts have their lanes.
    m_replayer = std::make_unique<FinalsGhostReplayer>(
        m_bridge->ghostLaneField(),
        [this](const FinalsGhostLane& ghost, const CompetitorShot& shot) { m_bridge->emitGhostShot(ghost, shot); },
        m_ticks);
    m_seated = true;
    publishStandings();
}

QCoro::Task<> AcademyFinalsSessionService::connectFinalsRealLanes()
{
    if (m_bridge) {
        co_await m_bridge->connectFinalsRealLanes();
    }
}

// Needs a successful startFinalsEngine. The introduction is announced before the clock starts, so
// it comes ahead of the lines the clock's callbacks announce.
void AcademyFinalsSessionService::startFinalsClock()
{
    if (!m_seated || m_disposed || m_clock->isStarted()) {
        return;
    }
    debugLog(kEngineTag, officer_lines::introducing);
    announceLine(m_announcer, officer_lines::introducing);
    m_clock->startFinalsClock();
}

// Seats the finalists, links the real targets, starts the stored rows and then the clock, in that
// order, so no window opens before lanes and storage have had their turn. The result is the error
// text of a failed seating. An empty string means the final started, or that the service was
// disposed or destroyed while waiting.
QCoro::Task<QString> AcademyFinalsSessionService::startFinal(TxFinalsPersistenceService* persistence)
{
    QPointer<AcademyFinalsSessionService> self(this);
    // Either object can be destroyed while the coroutine waits, so both are watched through
    // guarded pointers.
    QPointer<TxFinalsPersistenceService> rows(persistence);
    m_rows = persistence;
    try {
        startFinalsEngine();
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_await connectFinalsRealLanes();
    // The pointer is tested first, because m_disposed may be read only while the service still
    // exists.
    if (!self || m_disposed) {
        co_return QString();
    }
    if (rows) {
        co_await rows->startTxFinalsPersistence();
        if (!self || m_disposed) {
            co_return QString();
        }
    }
    startFinalsClock();
    co_return QString();
}

void AcademyFinalsSessionService::onClockState(const AcademyFinalsClockState& state)
{
    // The pushes below read this copy, so it has to be replaced before they run.
    m_clockView = TxFinalsClockView::of(state);
    Q_EMIT clockViewChanged();
    pushTvState();
    pushLdTimer();
    pushLdStandings();
}

void AcademyFinalsSessionService::onSightingOpened()
{
    announceLine(m_announcer, officer_lines::sightingOpens);
    if (m_music) {
        m_music->startOrResume();
    }
    m_bridge->setRealLanesPhase(training::MatchPhase::sighting);
}

void AcademyFinalsSessionService::onWindowStart(AcademyFinalsWindow window, int shotNumber)
{
    // The quota is the number of match shots a lane may have in total by this window, not the
    // shots of the window alone. A negative number becomes 0 first, since the cast would otherwise
    // turn it into a huge limit.
    m_shotQuota = static_cast<std::size_t>(std::max(0, shotNumber));
    // Lanes move from sighting to match once, at the first window, before the start command and
    // the replay can bring any shots.
    if (!m_matchEntered) {
        m_matchEntered = true;
        m_bridge->setRealLanesPhase(training::MatchPhase::match);
    }
    announceLine(m_announcer, officer_lines::start);
    if (m_music) {
        m_music->startOrResume();
    }
    if (m_replayer) {
        m_replayer->startWindowReplay(window, shotNumber);
    }
}

// Closes a window in a fixed order: command, music, ghosts' replay, then the result. With review
// on, a firing window stops at the review and confirmWindow does the rest later; sighting windows
// go straight through.
void AcademyFinalsSessionService::onWindowStop(AcademyFinalsWindow window)
{
    const int shotNumber = m_clock->state().shotNumber;
    announceLine(m_announcer, stopLine(window, shotNumber));
    if (m_music) {
        m_music->pause();
    }
    // Flushed before eliminations are worked out, so ghost shots it still hands over belong to
    // this round.
    if (m_replayer) {
        m_replayer->flushWindowReplay();
    }
    setWindowHeld(false);
    if (m_reviewOn && isFiringWindow(window)) {
        m_reviewPending = true;
        // Kept apart from the clock's state, so that confirmWindow works on the window that was
        // closed.
        m_pendingReviewShot = shotNumber;
        Q_EMIT reviewChanged();
        holdOrRelease();
        pushTvState();
        return;
    }
    afterWindowClosed(shotNumber, window == AcademyFinalsWindow::sighting);
}

void AcademyFinalsSessionService::onTimeExpired()
{
    // The window stays held until it is extended, closed by hand or stopped by the clock.
    setWindowHeld(true);
    announceLine(m_announcer, officer_lines::timeExpired);
    pushTvState();
}

void AcademyFinalsSessionService::finalCheck()
{
    // A tie or review may still change the places. The final is then finished by
    // resolveShootOffForLane or confirmWindow instead.
    if (m_tiePending || m_reviewPending) {
        return;
    }
    publishStandings();
    finishFinal();
}

void AcademyFinalsSessionService::scheduleWindowCheck()
{
    if (m_checkScheduled || m_disposed) {
        return;
    }
    // Several shots of one replay pass or one target burst cause one check, after them.
    m_checkScheduled = true;
    // Queued on this object, so Qt discards the call if the service is destroyed first.
    QMetaObject::invokeMethod(this, [this] { checkWindowComplete(); }, Qt::QueuedConnection);
}

void AcademyFinalsSessionService::checkWindowComplete()
{
    // Cleared before any early return, otherwise no later shot could schedule another check.
    m_checkScheduled = false;
    if (m_disposed || m_complete) {
        return;
    }
    const AcademyFinalsClockState& state = m_clock->state();
    if (!state.windowOpen || !isFiringWindow(state.window)) {
        return;
    }
    if (!windowShotCount(state.window, state.shotNumber, m_standingsList,
            [this](int lane) { return ownsLane(lane) ? matchShotsOf(lane) : range::ShotList(); })
             .complete) {
        return;
    }
    // A complete window is cut short only while the clock is running freely in a competition step
    // with no command in progress; in any other state it runs its normal course.
    if (m_clock->isStarted() && !m_clock->isEnded() && !m_clock->isPaused()
        && state.commandPhase == TxFinalsCommandPhase::idle && m_clock->currentStep().competition) {
        m_clock->closeWindowEarly();
    }
}

void AcademyFinalsSessionService::afterWindowClosed(int shotNumber, bool sighting)
{
    // A copy taken beforehand shows whether this window brought a new elimination, since
    // m_lastElimination keeps the previous one when nobody goes out.
    const std::optional<TxFinalsEliminationResult> before = m_lastElimination;
    processEliminations(shotNumber);
    if (!sighting && m_lastElimination && m_lastElimination != before) {
        const int lane = m_lastElimination->seat.lane;
        // The rank is taken from the standings and only falls back to the one in the result when
        // they have none for the lane.
        announceLine(m_announcer,
            eliminationCommentary(shotNumber, m_lastElimination->seat.name,
                m_standings.finalRankOf(lane).value_or(m_lastElimination->finalRank), m_standings.totalOf(lane)));
    }
    publishStandings();
    // The leader is called up to shot 23 and not while a tie is open; after shot 24 the medal
    // summary takes over.
    if (!sighting && shotNumber < 24 && !m_tiePending) {
        announceLine(m_announcer, leaderCommentary(m_standingsList, shotNumber));
    }
    pushTvState();
}

// Acts only at an elimination round or at shot 24. At 24 the medals are settled unless a tie is
// already pending. Either step can leave a tie behind, which is picked up afterwards.
void AcademyFinalsSessionService::processEliminations(int shotNumber)
{
    const std::optional<int> round = TxFinalsStandings::eliminationRoundAt(shotNumber);
    if (!round && shotNumber != 24) {
        return;
    }
    if (shotNumber == 24 && !m_standings.pendingTie()) {
        m_standings.resolveMedals(false);
    } else if (round) {
        if (const std::optional<TxFinalsEliminationResult> result = m_standings.eliminateForRound(*round)) {
            m_lastElimination = result;
            Q_EMIT lastEliminationChanged();
            playCrowdFx(m_crowd, kCrowdApplause);
        }
    }
    const std::optional<TxFinalsTie>& tie = m_standings.pendingTie();
    // The m_tiePending test keeps a tie that is already open from being announced again. Opening
    // one holds the clock and replay until resolveShootOffForLane is called.
    if (tie && !tie->lanes.isEmpty() && !m_tiePending) {
        announceLine(m_announcer, officer_lines::tie);
        if (m_music) {
            m_music->pause();
        }
        m_tieLanes = tie->lanes;
        m_tiePending = true;
        Q_EMIT tieLanesChanged();
        holdOrRelease();
    }
}

// Takes the loser of the shoot-off, records the elimination and clears the tie.
TxFinalsEliminationResult AcademyFinalsSessionService::resolveShootOffForLane(int loserLane)
{
    const TxFinalsEliminationResult result = m_standings.resolveShootOffForLane(loserLane);
    m_lastElimination = result;
    Q_EMIT lastEliminationChanged();
    playCrowdFx(m_crowd, kCrowdCheerShort);
    m_tieLanes.clear();
    m_tiePending = false;
    Q_EMIT tieLanesChanged();
    // Clearing the tie does not restart the clock by itself: a pause or an open review still holds
    // it.
    holdOrRelease();
    publishStandings();
    // The final ends here when this shoot-off decided the last open place, since finalCheck does
    // nothing while a tie is pending.
    bool allRanked = true;
    for (const TxFinalsSeat& seat : m_standings.seats()) {
        allRanked = allRanked && m_standings.finalRankOf(seat.lane).has_value();
    }
    if (allRanked) {
        finishFinal();
    }
    pushTvState();
    return result;
}

// Once every real shooter has acknowledged, only ghosts are left to shoot and the final is
// fast-forwarded. With real lanes 1 and 2, acknowledging 1 changes nothing yet. During a tie the
// lane is remembered, and the test is made again at the next call.
void AcademyFinalsSessionService::acknowledgeRealElimination(int lane)
{
    m_acknowledged.insert(lane);
    if (!m_complete && !m_tiePending && !m_realLanes.isEmpty()) {
        bool all = true;
        for (int real : m_realLanes) {
            all = all && m_acknowledged.contains(real);
        }
        if (all) {
            fastForwardFinal();
        }
    }
    publishStandings();
}

bool AcademyFinalsSessionService::fastForwardFinal()
{
    if (m_complete) {
        return false;
    }
    try {
        // Done before the clock and replay are stopped: when the standings refuse by throwing, the
        // final goes on as if nothing had been asked.
        m_standings.fastForwardStandings();
    } catch (const std::exception& error) {
        debugLog(kEngineTag, QStringLiteral("fast-forward refused: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    m_clock->stop();
    if (m_replayer) {
        m_replayer->stop();
    }
    publishStandings();
    finishFinal();
    return true;
}

void AcademyFinalsSessionService::setPaused(bool paused)
{
    m_paused = paused;
    // Music is silenced at once but not brought back on release; the next window start resumes it.
    if (paused && m_music) {
        m_music->pause();
    }
    holdOrRelease();
}

// Works out the hold afresh from all three flags, so callers change their flag first and then call
// this. If the final is paused during a tie, resolving the tie leaves it held until
// setPaused(false).
void AcademyFinalsSessionService::holdOrRelease()
{
    const bool hold = m_paused || m_tiePending || m_reviewPending;
    // At the done step the clock is left alone, and only the replay follows the hold.
    const bool done = m_clock->currentStep().window == AcademyFinalsWindow::done;
    if (hold) {
        if (!done) {
            m_clock->pause();
        }
        if (m_replayer) {
            m_replayer->pause();
        }
    } else {
        if (!done) {
            m_clock->resume();
        }
        if (m_replayer) {
            m_replayer->resume();
        }
    }
}

void AcademyFinalsSessionService::confirmWindow()
{
    if (!m_reviewPending) {
        return;
    }
    const int shotNumber = m_pendingReviewShot.value_or(m_clock->state().shotNumber);
    // Cleared before the result is worked out, so the review no longer counts when the hold is
    // evaluated.
    m_reviewPending = false;
    m_pendingReviewShot.reset();
    Q_EMIT reviewChanged();
    afterWindowClosed(shotNumber, false);
    // Comes after the eliminations, because these may open a tie, and the clock must then stay
    // held.
    holdOrRelease();
    // The clock may have reached its end while the window waited.
    if (m_clock->currentStep().window == AcademyFinalsWindow::done && !m_tiePending) {
        publishStandings();
        finishFinal();
    }
}

void AcademyFinalsSessionService::extendHeldWindow(int seconds)
{
    m_clock->extendHeldWindow(seconds);
    setWindowHeld(false);
}

void AcademyFinalsSessionService::closeHeldWindow()
{
    m_clock->closeHeldWindow();
    setWindowHeld(false);
}

// Takes back a real shooter's last shot in the standings, on the lane and in the stored rows.
// Refused once the final is complete, outside an open or held firing window, for ghosts and for
// shooters whose place is decided.
bool AcademyFinalsSessionService::voidLastShot(int lane)
{
    const AcademyFinalsClockState& state = m_clock->state();
    if (m_complete || !(state.windowOpen || state.held) || !isFiringWindow(state.window)
        || !m_realLanes.contains(lane) || m_standings.finalRankOf(lane)) {
        return false;
    }
    // The standings go first: when they have no shot to void, lane and rows stay untouched.
    if (!m_standings.voidLast(lane)) {
        return false;
    }
    // The lane manager's void road: the lane displays and the journal lose the shot with the standings.
    m_lanes.voidLastShot(lane, false);
    if (m_rows) {
        QCoro::connect(m_rows->voidLastStoredShot(lane), this, [](bool) {});
    }
    publishStandings();
    // Leaves time for the replacement shot: with 12 seconds on the clock 30 are requested, with 30
    // or more nothing changes. A held window is left to the officer.
    if (!state.held && state.remainingSeconds < 30) {
        m_clock->extendHeldWindow(30);
    }
    announceLine(m_announcer, QStringLiteral("Lane %1 — shot voided. One more shot — LOAD.").arg(lane));
    pushTvState();
    return true;
}

// Replaces the score of a real shooter's last shot in the standings, on the lane and in the stored
// rows. Unlike voiding, this is also possible while a closed window waits for its review.
bool AcademyFinalsSessionService::correctLastShot(int lane, double score)
{
    // The finite test is needed because NaN passes both range comparisons.
    if (!std::isfinite(score) || score < 0.0 || score > 10.9) {
        return false;
    }
    const AcademyFinalsClockState& state = m_clock->state();
    if (m_complete || !(state.windowOpen || state.held || m_reviewPending) || !m_realLanes.contains(lane)
        || m_standings.finalRankOf(lane)) {
        return false;
    }
    if (!m_standings.correctLast(lane, score)) {
        return false;
    }
    // The TVs, the lane displays and the scoresheet read the lane's shot: it takes the jury's score
    // at its position.
    const range::ShotList shots = matchShotsOf(lane);
    // The last match shot sits at index size - 1. A jury score of 9.7 becomes decimal 9.7 and
    // whole score 9, and the replaced decimal is kept as the original score.
    if (!shots.empty()) {
        training::Shot corrected = shots.back();
        corrected.originalScore = corrected.decimalScore;
        corrected.decimalScore = score;
        corrected.score = static_cast<int>(std::floor(score));
        m_lanes.overrideShot(lane, static_cast<int>(shots.size()) - 1, corrected);
    }
    if (m_rows) {
        QCoro::connect(m_rows->correctLastStoredShot(lane, score), this, [](bool) {});
    }
    publishStandings();
    pushTvState();
    return true;
}

void AcademyFinalsSessionService::finishFinal()
{
    if (m_complete) {
        return;
    }
    // Several paths lead here, so the flag is set before any signal goes out; a listener that
    // calls back in cannot finish the final twice.
    m_complete = true;
    m_standingsList = m_standings.buildStandings();
    if (m_music) {
        m_music->stop();
    }
    // Medals are announced and cheered only when somebody holds rank 1, so an undecided table ends
    // quietly.
    bool gold = false;
    for (const TxFinalsStanding& standing : m_standingsList) {
        gold = gold || standing.finalRank == 1;
    }
    if (gold) {
        announceLine(m_announcer, medalSummary(m_standingsList));
        playCrowdFx(m_crowd, kCrowdCheerLong);
    }
    // Passes true because pushTvState drops ordinary updates once m_complete is set.
    pushTvState(true);
    Q_EMIT standingsChanged();
    Q_EMIT completed();
}

void AcademyFinalsSessionService::publishStandings()
{
    // After dispose neither the list nor its listeners are touched.
    if (m_disposed) {
        return;
    }
    m_standingsList = m_standings.buildStandings();
    Q_EMIT standingsChanged();
    pushLdStandings();
}

void AcademyFinalsSessionService::setWindowHeld(bool held)
{
    if (m_windowHeld == held) {
        return;
    }
    m_windowHeld = held;
    Q_EMIT windowHeldChanged();
}

WindowShotCount AcademyFinalsSessionService::currentWindowShotCount() const
{
    const AcademyFinalsClockState& state = m_clock->state();
    return windowShotCount(effectiveWindow(state), state.shotNumber, m_standingsList,
        [this](int lane) { return ownsLane(lane) ? matchShotsOf(lane) : range::ShotList(); });
}

QString AcademyFinalsSessionService::commandLine() const
{
    const WindowShotCount count = currentWindowShotCount();
    return rangeCommandLine({ m_clock->state(), m_paused, m_tiePending, count.fired, count.expected });
}

// Gives the reason a match shot does not count, or nothing when it does. The decided place is
// tested first, then the tie, then the quota.
std::optional<QString> AcademyFinalsSessionService::uncountedReason(int lane) const
{
    // What the standings count and what the rows total must be the same shots: one the final does
    // not count is kept apart from the lane's shots.
    if (m_complete || m_standings.finalRankOf(lane)) {
        return QStringLiteral("the shooter's place is decided");
    }
    if (m_tiePending) {
        return QStringLiteral("a shoot-off shot");
    }
    // The shot being judged is not in the list yet: with a quota of 5, a lane holding 4 shots may
    // add one, and a lane holding 5 may not.
    if (matchShotsOf(lane).size() >= m_shotQuota) {
        return QStringLiteral("beyond the window's shots");
    }
    return std::nullopt;
}

range::ShotList AcademyFinalsSessionService::matchShotsOf(int lane) const
{
    const range::LaneState* state = m_lanes.lanePointer(lane);
    // A lane the manager does not know gives an empty list instead of an error.
    return state ? state->matchShots : range::ShotList();
}

bool AcademyFinalsSessionService::ownsLane(int lane) const
{
    return m_bridge && (m_bridge->realLanes().contains(lane) || m_bridge->ghostLanes().contains(lane));
}

void AcademyFinalsSessionService::pushTvState(bool complete, bool aborted)
{
    if (!m_outputs.tvState || !m_seated) {
        return;
    }
    // After completion only the final or an aborting picture passes, so a late clock tick cannot
    // overwrite the result.
    if (m_complete && !complete && !aborted) {
        return;
    }
    // Exceptions stop here and are logged, so a failure in building or sending a picture does not
    // interrupt the final.
    try {
        TxFinalsTvInput input;
        input.clock = m_clockView;
        input.commandLine = commandLine();
        input.standings = m_standingsList;
        input.matchShotsOf = [this](int lane) { return matchShotsOf(lane); };
        input.sightingShotsOf = [this](int lane) {
            const range::LaneState* state = m_lanes.lanePointer(lane);
            return state ? state->sightingShots : range::ShotList();
        };
        if (m_outputs.liveBio) {
            input.liveBio = m_outputs.liveBio();
        }
        if (m_outputs.shotBio) {
            input.shotBio = m_outputs.shotBio();
        }
        input.tieLanes = m_tieLanes;
        input.complete = complete || m_complete;
        input.aborted = aborted;
        input.rifle = m_lineup.event.isRifle();
        input.subtitle = m_subtitle;
        input.holdSeconds = m_holdSeconds;
        m_outputs.tvState(display_protocol::buildFinalsTvState(txFinalsTvState(input)));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("AcademyFinalsSessionService._pushTvState failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

void AcademyFinalsSessionService::pushLdStandings()
{
    if (!m_outputs.laneStandings || !m_seated) {
        return;
    }
    try {
        // Until the first match window opens, the lanes get an empty table instead of standings
        // without shots.
        const Json payload = m_matchEntered ? laneStandingsPayload(m_standingsList, !m_clockView.windowOpen)
                                            : emptyLaneStandingsPayload();
        const QString text = jsonText(payload);
        // Called on each clock change, so the payload is compared as text and sent only when it
        // differs from the last one.
        if (text == m_lastLdStandings) {
            return;
        }
        m_lastLdStandings = text;
        for (int lane : m_realLanes) {
            m_outputs.laneStandings(lane, payload);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("AcademyFinalsSessionService._pushLdStandings failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Sends the running time of an open window and a single closing message after it. Repeated states
// with the same second and label are sent once.
void AcademyFinalsSessionService::pushLdTimer()
{
    if (!m_outputs.laneTimer || !m_seated) {
        return;
    }
    try {
        if (m_clockView.windowOpen) {
            const int remaining = m_clockView.remainingSeconds;
            const QString label = laneTimerLabel(m_clockView.window, m_clockView.shotNumber);
            // A window that opens after a closed one is sent even when its time and label equal
            // the last ones, because the lanes were blanked in between.
            if (!m_timerClosed && remaining == m_lastTimerRemaining && label == m_lastTimerLabel) {
                return;
            }
            m_timerClosed = false;
            m_lastTimerRemaining = remaining;
            m_lastTimerLabel = label;
            for (int lane : m_realLanes) {
                // Shooters who already have a final rank get no countdown, though the closing
                // message below goes to every real lane.
                if (!m_standings.finalRankOf(lane)) {
                    m_outputs.laneTimer(lane, remaining, label, isLaneTimerCue(remaining));
                }
            }
            return;
        }
        if (m_timerClosed) {
            return;
        }
        // Set before sending, so further states with a closed window send nothing; -1 with an
        // empty label stands for no running time.
        m_timerClosed = true;
        for (int lane : m_realLanes) {
            m_outputs.laneTimer(lane, -1, QString(), true);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("AcademyFinalsSessionService._pushLdTimer failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Clears both lane displays directly, bypassing the comparisons with what was sent last, so the
// wipe goes out even if the lanes were blanked before.
void AcademyFinalsSessionService::pushLdWipe()
{
    if (!m_outputs.laneStandings && !m_outputs.laneTimer) {
        return;
    }
    try {
        for (int lane : m_realLanes) {
            if (m_outputs.laneStandings) {
                m_outputs.laneStandings(lane, emptyLaneStandingsPayload());
            }
            if (m_outputs.laneTimer) {
                m_outputs.laneTimer(lane, -1, QString(), true);
            }
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("AcademyFinalsSessionService._pushLdWipe failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Ends the service once, whether the final ran out or was broken off. A completed final keeps its
// last picture on the displays, while a seated, unfinished one is shown as aborted and its lanes
// are wiped.
void AcademyFinalsSessionService::dispose()
{
    if (m_disposed) {
        return;
    }
    if (!m_complete && m_seated) {
        // Has to come first, while the outputs are still set and the bridge still knows its lanes.
        pushTvState(false, true);
        pushLdWipe();
    }
    m_disposed = true;
    if (m_music) {
        m_music->dispose();
    }
    // Disconnected before the clock is stopped, so a state change raised by stopping is not pushed
    // any more.
    disconnect(m_clock.get(), nullptr, this, nullptr);
    if (m_replayer) {
        m_replayer->stop();
    }
    m_clock->stop();
    if (m_bridge) {
        m_bridge->teardown();
    }
    // Dropping the output functions releases what they captured and turns any later push into a
    // no-op.
    m_outputs = {};
}

} // namespace tarvex::simulation

#include "moc_academy_finals_session_service.cpp"
