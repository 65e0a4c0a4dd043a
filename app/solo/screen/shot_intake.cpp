/*
 * Takes a shot from its arrival on the solo screen to its place in the match and the start of its
 * save. handleShot lines shots up with a chain of gates: a newcomer puts its own gate at the tail,
 * waits for the one before it and opens its own when done. In its turn a shot goes through
 * gateAndProcess, which may refuse it, and then runShotProcessing, which records it, gives it to
 * the active mode and saves. One UpdateHold lives in handleShot and is passed down by reference,
 * let go around waits and taken again after them. Since the screen can close during a wait, the
 * code checks a QPointer to itself before touching members again.
 */
#include "solo/screen/shot_intake.h"

#include "platform/app_logger.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/one_shot_gate.h"
#include "solo/screen/bound_mode_hooks.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/session_saver.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_mode_controllers.h"
#include "solo/screen/solo_target_link.h"
#include "solo/screen/zero_score_review.h"
#include "target/target_model.h"
#include "training/record_values.h"

#include <QCoreApplication>
#include <QPointer>

#include <QCoroTimer>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarvex::solo
{

namespace
{

const QString kShotIntakeTag = QStringLiteral("HomeScreen");

} // namespace

// Holds the match's updates over one stretch of a shot's processing that runs without waiting, so
// that the screen redraws once for all the shot changed. Let go before every wait: a dialog or a
// mode step that waits must not freeze the screen.
class ShotIntake::UpdateHold
{
public:
    explicit UpdateHold(SoloMatch& match)
        : m_match(&match)
    {
        hold();
    }
    // Covers the early co_return paths, so a refused or failed shot cannot leave the match's
    // updates held.
    ~UpdateHold() { release(); }
    // A copy would release the same hold a second time.
    UpdateHold(const UpdateHold&) = delete;
    UpdateHold& operator=(const UpdateHold&) = delete;

    // Repeated calls count once: m_held pairs one holdUpdates with one releaseUpdates, however
    // often a step calls hold or release.
    void hold()
    {
        if (!m_held && m_match) {
            m_match->holdUpdates();
            m_held = true;
        }
    }
    void release()
    {
        if (m_held && m_match) {
            m_match->releaseUpdates();
        }
        m_held = false;
    }

private:
    // The hold sits in a coroutine frame that can still exist when the match is destroyed during a
    // wait; release then only clears the flag.
    QPointer<SoloMatch> m_match;
    bool m_held = false;
};

namespace
{

} // namespace

// The road keeps references, so the match, hooks, recorder and the others must outlive this
// object.
ShotIntake::ShotIntake(Road road, QObject* parent)
    : QObject(parent)
    , m_road(road)
    , m_review(std::make_unique<ZeroScoreReview>(road.match, road.recorder, road.records))
{
    m_flashTimer.setSingleShot(true);
    connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        m_road.match.state.shotFlash = false;
        m_road.match.requestUpdate();
    });
}

// Defined here because the header only forward-declares ZeroScoreReview, and unique_ptr needs the
// full type to delete it.
ShotIntake::~ShotIntake() = default;

void ShotIntake::setZeroReviewPrompt(ZeroReviewPrompt prompt)
{
    m_review->setPrompt(std::move(prompt));
}

bool ShotIntake::zeroReviewActive() const
{
    return m_review->isActive();
}

// Returns copies, so the caller's list does not change when a waiting zero gets its turn.
QList<QueuedShot> ShotIntake::queuedShots() const
{
    QList<QueuedShot> shots;
    shots.reserve(m_queuedDuringReview.size());
    for (const auto& entry : m_queuedDuringReview) {
        shots.append(*entry);
    }
    return shots;
}

bool ShotIntake::challengeSettingUp() const
{
    return m_road.match.state.challengeSettingUp;
}

// Kept in the shared match state because the recorder reads it too: a shot does not resume a
// paused timer while this is on.
void ShotIntake::setChallengeSettingUp(bool on)
{
    m_road.match.state.challengeSettingUp = on;
    m_road.match.requestUpdate();
}

void ShotIntake::setChallengeAwaitingStart(bool on)
{
    m_challengeAwaitingStart = on;
    m_road.match.requestUpdate();
}

// While on, gateAndProcess drops shots that do not come from the simulator.
void ShotIntake::setDevToolFiring(bool on)
{
    m_devToolFiring = on;
    m_road.match.requestUpdate();
}

std::optional<training::EventType> ShotIntake::sessionEvent() const
{
    return m_road.match.event();
}

// Stops the indicator timer and nothing else; a shot already on its way goes on.
void ShotIntake::cancelTimers()
{
    m_flashTimer.stop();
}

// Starting a running timer restarts it, so with shots in quick succession the indicator goes out
// one flash time after the last of them.
void ShotIntake::flashShotIndicator()
{
    if (!m_road.match.state.isConnected || !m_road.match.isShown()) {
        return;
    }
    m_road.match.state.shotFlash = true;
    m_road.match.requestUpdate();
    m_flashTimer.start(m_timings.shotFlash);
}

// The comparison is exact: a 0.1 needs no review. Without a known event the answer is false, so
// the zero is recorded like any other shot.
bool ShotIntake::needsZeroReview(const training::Shot& shot, const ShotOrigin& origin) const
{
    const std::optional<training::EventType> event = sessionEvent();
    return !origin.isVirtual && !origin.injected && shot.decimalScore == 0.0 && event
        && (*event == training::EventType::airPistol10m || *event == training::EventType::airRifle10m);
}

// The shot and origin are taken by value because the coroutine may still need them long after the
// caller's own objects are gone.
QCoro::Task<> ShotIntake::handleShot(training::Shot shot, ShotOrigin origin)
{
    UpdateHold hold(m_road.match);
    flashShotIndicator();
    // An open review holds back only its own zero and zeros behind it (each needs its own
    // review); every other shot is recorded and saved as it arrives, so quitting during the
    // review loses nothing.
    const bool duringReview = zeroReviewActive() && !needsZeroReview(shot, origin);
    // One shared entry goes into the waiting lists, so removeOne finds this very shot by its
    // pointer and cannot take out another with equal values.
    auto entry = std::make_shared<QueuedShot>(QueuedShot { shot, origin });
    if (!duringReview) {
        m_waiting.append(entry);
    }
    // Here the shot is itself a zero that needs review. It stays in the main line behind the open
    // review and is also listed for queuedShots.
    if (zeroReviewActive() && !duringReview) {
        m_queuedDuringReview.append(entry);
        debugPrint(QStringLiteral("[_handleShot] queued shot during zero review"));
        m_road.match.requestUpdate();
    }

    QPointer<ShotIntake> self(this);
    // Two separate chains. Say a zero is under review: a 9.8 that arrives goes on m_reviewTail and
    // runs at once, while a second zero goes on m_tail and waits for the first. The new gate is
    // put in before any wait, so the next arrival lines up behind this shot.
    std::shared_ptr<OneShotGate>& tail = duringReview ? m_reviewTail : m_tail;
    const std::shared_ptr<OneShotGate> previous = tail;
    const auto mine = std::make_shared<OneShotGate>();
    tail = mine;
    if (previous && !previous->isOpen()) {
        hold.release();
        co_await previous->wait();
        hold.hold();
    }
    // The gate is opened even though the screen is gone, because shots behind this one wait on it
    // and would otherwise never resume. Members must not be touched here.
    if (!self) {
        mine->open();
        co_return;
    }
    m_waiting.removeOne(entry);
    if (m_queuedDuringReview.removeOne(entry)) {
        m_road.match.requestUpdate();
    }

    // This branch leaves m_busy alone: the flag belongs to the main line, where the shot under
    // review is still being handled.
    if (duringReview) {
        try {
            co_await gateAndProcess(std::move(shot), std::move(origin), hold);
        } catch (...) {
        }
        // The hold ends before the gate opens, so the next shot does not start while this one
        // still keeps the screen from redrawing.
        hold.release();
        mine->open();
        co_return;
    }
    m_busy = true;
    try {
        co_await gateAndProcess(std::move(shot), std::move(origin), hold);
    } catch (...) {
        // gateAndProcess reports its own failures; nothing may reach the caller.
    }
    // Only the last shot in line clears the flag. If B joined while A was processed, m_tail is B's
    // gate when A ends, so m_busy stays true until B ends.
    if (self && m_tail == mine) {
        m_busy = false;
    }
    hold.release();
    mine->open();
}

// The target log is only on the screen; a refused shot must also stay readable afterwards for the
// range officer or coach, with when and where it landed.
void ShotIntake::reportIgnored(const training::Shot& shot, const QString& why)
{
    Q_EMIT logLine(why);
    AppLogger::log(shot.ignoredLine(why), kShotIntakeTag, LogLevel::warning);
}

// The first check that refuses ends the road, and nothing is recorded. The checks run when the
// shot's turn comes, not when it arrives, so a shot that waited while the match was completed is
// refused here.
QCoro::Task<> ShotIntake::gateAndProcess(training::Shot shot, ShotOrigin origin, UpdateHold& hold)
{
    HomeScreenState& state = m_road.match.state;
    // Depends on isVirtual alone, so an injected shot that is not virtual is dropped as well. This
    // refusal and the next write a debug line and skip reportIgnored.
    if ((m_road.match.state.challengeSettingUp || m_challengeAwaitingStart) && !origin.isVirtual) {
        debugPrint(QStringLiteral("[_handleShot] BLOCKED: hardware shot during virtual playback"));
        co_return;
    }
    if (m_devToolFiring && !origin.fromDevTool) {
        debugPrint(QStringLiteral("[_handleShot] BLOCKED: hardware shot during dev tool firing"));
        co_return;
    }
    if (state.phase == training::MatchPhase::complete) {
        reportIgnored(shot, QStringLiteral("Shot ignored - match is already complete"));
        co_return;
    }

    QPointer<ShotIntake> self(this);
    try {
        debugPrint(
            QStringLiteral("[_handleShot] Processing shot: score=%1, virtual=%2, phase=%3, remaining=%4")
                .arg(training::realText(shot.decimalScore), boolText(origin.isVirtual),
                    training::toStoredName(state.phase))
                .arg(state.shotsRemaining));

        const std::optional<training::EventType> event = sessionEvent();
        // Refuses only on a known mismatch. Without a connection, an event or device information
        // the check is skipped and the shot goes on.
        if (const target::ConnectionHandler* link = m_road.link.connection(); link && event) {
            if (const target::DeviceInfoPtr info = link->deviceInfo()) {
                const target::TargetModel model = info->targetModel();
                if (!target::targetSupportsEvent(model, *event)) {
                    const QString eventName = training::toStoredName(*event);
                    reportIgnored(
                        shot, QStringLiteral("Shot ignored - device incompatible with ") + eventName);
                    debugPrint(QStringLiteral("[HomeScreen] Shot blocked: %1 does not support %2")
                                   .arg(target::targetModelDisplayName(model), eventName));
                    co_return;
                }
            }
        }

        if (training::isFinalsMode(m_road.match.mode())) {
            const QString position
                = training::realText(shot.x) + QStringLiteral(", ") + training::realText(shot.y);
            // A three-positions final whose controller is missing is handled as an ordinary final,
            // the same split the recorder makes.
            if (!state.isRifle3PFinals || !m_road.controllers.rifle3PFinals()) {
                const SoloFinalsController* finals = m_road.controllers.finals();
                // With no finals controller this is false, so the break and load checks still
                // apply. In the sighting phase both are skipped and the shot counts as sighting.
                const bool sighting = finals && finals->phase() == FinalsPhase::sighting;
                if (!sighting) {
                    if (m_road.hooks.finalsBreakActive()) {
                        reportIgnored(shot, QStringLiteral("Shot ignored - break period active"));
                        debugPrint(QStringLiteral("Shot ignored during break period: ") + position);
                        co_return;
                    }
                    if (m_road.hooks.finalsLoadActive()) {
                        reportIgnored(shot, QStringLiteral("Shot ignored - load command active"));
                        debugPrint(QStringLiteral("Shot ignored during load command: ") + position);
                        co_return;
                    }
                }
            } else if (!m_road.hooks.rifle3PFinalsInSightingStage()) {
                if (m_road.hooks.rifle3PFinalsBreakActive()) {
                    reportIgnored(shot, QStringLiteral("Shot ignored - break period active"));
                    debugPrint(QStringLiteral("Shot ignored during 3P finals break: ") + position);
                    co_return;
                }
                if (m_road.hooks.rifle3PFinalsLoadActive()) {
                    reportIgnored(shot, QStringLiteral("Shot ignored - load command active"));
                    debugPrint(QStringLiteral("Shot ignored during 3P finals load: ") + position);
                    co_return;
                }
            }
        }

        // The count does not include this shot yet. With a limit of 60, the sixtieth shot finds 59
        // and passes; the next finds 60, is refused and has the match completed.
        if (m_road.match.mode() == training::MatchMode::practice) {
            const int limit = m_road.match.preset().shotCount;
            if (m_road.match.matchShotCount() >= limit) {
                reportIgnored(
                    shot, QStringLiteral("Shot ignored - maximum shot count reached (%1)").arg(limit));
                debugPrint(QStringLiteral("Practice mode: Maximum shots (%1) already reached. Shot ignored.")
                               .arg(limit));
                if (state.phase != training::MatchPhase::complete) {
                    m_road.completion.handleMatchComplete();
                }
                co_return;
            }
        }

        // Shots that arrive during the review are recorded ahead of this zero. With three shots in
        // the series and two more arriving meanwhile, those take indexes 3 and 4, and the zero,
        // once confirmed, gets 5.
        if (event && needsZeroReview(shot, origin)) {
            hold.release();
            const ZeroReviewDecision decision
                = co_await m_review->review(shot, origin.rawMessage, *event, origin.heldReviewRow);
            hold.hold();
            // If the screen closed during the review, neither decision is acted on here.
            if (!self || !m_road.match.isShown()) {
                co_return;
            }
            // A reshoot returns before recordShot, so the zero uses up no shot and adds nothing to
            // the series.
            if (decision == ZeroReviewDecision::reshoot) {
                Q_EMIT logLine(
                    QStringLiteral("Reshoot granted — 0.0 discarded. Check earthing & paper setting."));
                co_return;
            }
            Q_EMIT logLine(QStringLiteral("0.0 confirmed as a real miss"));
        }

        // Awaited inside the try, so its exceptions are reported below, and the hold it gets by
        // reference stays alive in handleShot's frame.
        co_await runShotProcessing(std::move(shot), std::move(origin), hold);
    } catch (const std::exception& e) {
        if (self) {
            reportFailure(QString::fromUtf8(e.what()));
        }
    } catch (...) {
        if (self) {
            reportFailure(QStringLiteral("unknown error"));
        }
    }
}

// The order matters: the shot is recorded first, then the mode steps see the recorded copy with
// its final type and index, and the save comes last.
QCoro::Task<> ShotIntake::runShotProcessing(training::Shot shot, ShotOrigin origin, UpdateHold& hold)
{
    QPointer<ShotIntake> self(this);
    // Recorded at once: a timer turn here only delayed the shot on the screen.
    if (!m_road.match.isShown()) {
        debugPrint(QStringLiteral("[_handleShot] BLOCKED: not mounted in microtask"));
        co_return;
    }

    HomeScreenState& state = m_road.match.state;
    training::Shot recorded;
    // recordShot throws when there is no series for the shot. The shot then reaches neither a mode
    // nor the save.
    try {
        recorded = m_road.recorder.recordShot(shot);
        m_road.match.requestUpdate();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[_handleShot] setState failed: ") + QString::fromUtf8(e.what()));
        co_return;
    }

    debugPrint(QStringLiteral("🔍 SHOT PROCESSING: _isTXTrainerMode = %1, matchMode = %2, shotType = %3")
                   .arg(boolText(state.isTXTrainerMode), training::toStoredName(m_road.match.mode()),
                       training::toStoredName(recorded.type)));

    const bool isMatchShot = recorded.type == training::ShotType::match;
    // self must be tested first: the match is reached through this object, which may be gone after
    // a wait.
    const auto stillShown = [&self, this] { return self && m_road.match.isShown(); };

    if (state.isTXTrainerMode) {
        if (isMatchShot) {
            hold.release();
            co_await m_road.hooks.onTxTrainerShot(recorded);
            hold.hold();
            if (!stillShown()) {
                co_return;
            }
        }
        // Checked after the mode has had the shot, so the session is not completed ahead of the
        // shot that filled it. It is also checked after a sighting shot.
        if (m_road.completion.takeTrainerCompletion()) {
            debugPrint(QStringLiteral("[HomeScreen] VO Rerurav completing AFTER processShot (race fix)"));
            hold.release();
            co_await m_road.hooks.completeTXTrainerSession();
            hold.hold();
            if (!stillShown()) {
                co_return;
            }
        }
    }
    if (state.isTxSpread && isMatchShot) {
        hold.release();
        co_await m_road.hooks.onTxSpreadShot(recorded);
        hold.hold();
        if (!stillShown()) {
            co_return;
        }
    }
    // The mode is told whether the shot was virtual, as both playback shots and the player's own
    // arrive by this road.
    if (state.isCatchMe && isMatchShot) {
        hold.release();
        co_await m_road.hooks.onCatchMeShot(recorded, origin.isVirtual);
        hold.hold();
        if (!stillShown()) {
            co_return;
        }
    }
    // These hooks return without waiting, so the hold stays on and their changes appear in the
    // same redraw as the shot.
    if (state.isShadowMatch) {
        if (isMatchShot) {
            m_road.hooks.onShadowMatchShot(recorded);
        }
        if (m_road.completion.takeShadowMatchCompletion()) {
            debugPrint(QStringLiteral("[HomeScreen] Vidovu Rizod completing AFTER processShot (race fix)"));
            m_road.hooks.completeShadowMatch();
        }
    }
    if (state.isTxFinalsComp && isMatchShot) {
        m_road.hooks.onTxFinalsShot(recorded);
    }
    if (state.isShadowFinals) {
        if (isMatchShot) {
            m_road.hooks.onShadowFinalsShot(recorded);
        }
        if (m_road.completion.takeShadowFinalsCompletion()) {
            debugPrint(QStringLiteral("[HomeScreen] Rizuro Vorize completing AFTER processShot (race fix)"));
            m_road.hooks.completeShadowFinals();
        }
    }
    // Unlike the other modes, this one is given sighting shots as well as match shots.
    if (state.isRifle3PMatch && m_road.controllers.rifle3P()) {
        m_road.hooks.onRifle3PMatchShot(recorded);
    }

    // Comes after the mode steps because the save copies the session when it starts, and what the
    // modes changed must be in that copy.
    state.needsSave = true;
    // The shot is committed before any view is drawn for it, so a crash after the paint cannot lose
    // it: the save's first write (session, series, shots) runs now on this thread while the screen's
    // updates are held, and the one redraw is painted as soon as that write returns, ahead of the
    // save's other writes. A write that has to wait does not keep the shot off the screen.
    const auto held = std::make_shared<UpdateHold*>(&hold);
    // The save may call this after handleShot's frame, and the hold in it, are gone. The pointer
    // is therefore shared and set to null on first use; a later call skips the release and only
    // delivers pending redraws.
    const auto show = [held] {
        if (*held != nullptr) {
            std::exchange(*held, nullptr)->release();
        }
        // Delivers the queued redraw requests of all widgets now instead of on a later event-loop
        // turn.
        if (QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
    };
    m_road.saver.saveSessionInBackground(false, show);
    // Still set means the first write had to wait. Calling show here releases the hold and clears
    // the pointer while the hold still exists.
    if (*held != nullptr) {
        show();
    }
}

// The error text goes to the logs and the session data; the screen's target log gets just a short
// line.
void ShotIntake::reportFailure(const QString& error)
{
    debugPrint(QStringLiteral("[_handleShot] ❌ ERROR: ") + error + QLatin1Char('\n'));
    AppLogger::log(
        QStringLiteral("Error handling shot: ") + error + QLatin1Char('\n'), kShotIntakeTag, LogLevel::error);
    Q_EMIT logLine(QStringLiteral("Error recording shot"));
    AppLogger::logSessionData(
        m_road.match.state.sessionId, QStringLiteral("SHOT_PROCESSING_ERROR"), Json { { "error", error } });
}

} // namespace tarvex::solo

#include "moc_shot_intake.cpp"
