/*
 * Ends a solo session through two passes of handleMatchComplete, told apart by m_resultsShown: the
 * first freezes the match state and counts down, and finishCompletionCountdown sets the flag and
 * calls it again for the real work. The database write runs as its own coroutine beside the mode
 * hooks and the card, and m_completing marks it as still under way so that the performance records
 * can queue behind it. Modes that finish after a shot's own step are handed over through pending
 * flags, which that step or a fallback timer takes. Coroutines that touch members after a wait
 * first check that this object still exists.
 */
#include "solo/screen/match_completion.h"

#include "audio/announcement_service.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "solo/screen/bound_mode_hooks.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_records.h"
#include "solo/screen/solo_match.h"
#include "players/player.h"
#include "storage/built_in_players.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/record_values.h"

#include <QPointer>
#include "platform/error_text.h"
#include "platform/bool_text.h"

namespace tarvex::solo
{

namespace
{

const QString kMatchCompletionTag = QStringLiteral("HomeScreen");
const QString kThankYou = QStringLiteral("Match complete. Thank you for shooting.");



} // namespace

// The match, hooks and clock are kept as references and must outlive this object. The records and
// the announcer may be null: without records nothing is written, and without an announcer nothing
// is spoken.
MatchCompletion::MatchCompletion(SoloMatch& match, BoundModeHooks& hooks, PhaseTimer& clock,
    std::shared_ptr<SoloFlowRecords> records, audio::AnnouncementService* announcer, QObject* parent)
    : QObject(parent)
    , m_match(match)
    , m_hooks(hooks)
    , m_clock(clock)
    , m_records(std::move(records))
    , m_announcer(announcer)
{
    connect(&m_countdownTimer, &QTimer::timeout, this, [this] { completionCountdownTick(); });
    m_autoCertificateTimer.setSingleShot(true);
    // Moves on to the certificate only while the card is still up, so a screen that is no longer
    // shown, or a card already hidden, is not pulled along by a late timeout.
    connect(&m_autoCertificateTimer, &QTimer::timeout, this, [this] {
        if (m_match.isShown() && m_cardVisible) {
            m_hooks.continueToCertificate();
        }
    });
}

MatchCompletion::~MatchCompletion() = default;

// Stops what is scheduled but leaves the pending flags as they are, so a mode's completion can
// still be taken by a caller afterwards.
void MatchCompletion::cancelTimers()
{
    m_countdownTimer.stop();
    m_autoCertificateTimer.stop();
    // The fallback timers have no member of their own and are found as direct children. The two
    // member timers are created without a parent, so this search does not reach them and they are
    // stopped by name above.
    for (QTimer* fallback : findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        fallback->stop();
    }
}

// Reading and clearing in one step lets the shot step and the fallback timer compete for the same
// completion: the first gets true and runs it, the second gets false and does nothing.
bool MatchCompletion::takeTrainerCompletion()
{
    return std::exchange(m_trainerPending, false);
}

bool MatchCompletion::takeShadowMatchCompletion()
{
    return std::exchange(m_shadowMatchPending, false);
}

bool MatchCompletion::takeShadowFinalsCompletion()
{
    return std::exchange(m_shadowFinalsPending, false);
}

QCoro::Task<> MatchCompletion::handleMatchComplete()
{
    HomeScreenState& state = m_match.state;
    const training::MatchMode mode = m_match.mode();
    // Practice may go on until the preset's count is reached: with a preset of 60 and 45 shots
    // fired, the call returns before anything is frozen. Other modes complete with whatever number
    // of shots they hold.
    if (mode == training::MatchMode::practice
        && m_match.matchShotCount() < m_match.preset().shotCount) {
        co_return;
    }

    state.phase = training::MatchPhase::complete;
    m_clock.stopClockTicker();
    m_match.requestUpdate();

    // Until the countdown has ended, a repeated call only freezes the same state again. Checking
    // m_countdownVisible keeps it from setting a running countdown back to 30.
    if (!m_resultsShown) {
        if (!m_countdownVisible) {
            announceMatchComplete();
        }
        co_return;
    }

    // This object can be destroyed while the coroutine waits for a mode's dialog, so its members
    // may be used after the wait only if this pointer is still set.
    QPointer<MatchCompletion> self(this);
    try {
        debugPrint(QStringLiteral("[HomeScreen] ⚡ _handleMatchComplete() called  -  currentPhase=%1, mode=%2")
                       .arg(training::toStoredName(state.phase), training::toStoredName(mode)));
        AppLogger::log(QStringLiteral("Match complete"), kMatchCompletionTag);
        Q_EMIT logLine(QStringLiteral("Match complete - no more shots will be counted"));

        bool cardHiddenByMode = false;
        const std::optional<players::Player> player = m_match.presetPlayer();
        if (!player) {
            // Without a player the session row is still completed, under the guest id, and false
            // tells the records that no real player stands behind it.
            startCompletion(QString::fromLatin1(storage::kGuestPlayerId), false);
            // The race ends on its result page without a player too; only its filing needs one.
            if (state.isShadowFinals) {
                debugPrint(QStringLiteral("[HomeScreen] Rizuro Vorize: setting completion pending"));
                m_shadowFinalsPending = true;
                startFallback(Fallback::shadowFinals);
            }
            // The field modes show their result without a player too; only their row needs one.
            if (state.isChampionshipSim) {
                m_hooks.completeChampSim();
            }
            if (state.isRankMe) {
                m_hooks.completeRankMe();
            }
            if (state.isTxFinalsComp) {
                m_hooks.completeTxFinals();
            }
        } else {
            debugPrint(QStringLiteral("[HomeScreen] Player=%1, score=%2")
                           .arg(player->id, training::realText(state.totalDecimalScore)));
            // Starts the database write without waiting for it, so a slow write holds up neither
            // the mode's result nor the card. Its failure is caught inside runCompletion and does
            // not reach this function.
            startCompletion(player->id, true);

            if (!state.isTXTrainerMode) {
                debugPrint(QStringLiteral("[HomeScreen] Not VO Rerurav mode (_isTXTrainerMode=%1)")
                               .arg(boolText(state.isTXTrainerMode)));
            } else {
                debugPrint(QStringLiteral(
                    "[HomeScreen] 🎯 VE Divodavodo: setting completion pending  -  %1 total shots")
                               .arg(m_match.matchShotCount()));
                // The flag is set before the fallback starts. If the shot that ended the match is
                // still being processed, its mode step can take the flag first, and the fallback
                // then finds nothing to do.
                m_trainerPending = true;
                startFallback(Fallback::trainer);
            }
            if (state.isCatchMe) {
                debugPrint(QStringLiteral("[HomeScreen] 🎯 Zirav Ov: calling _completeCatchMeSession()"));
                // The card is not up yet at this point, so m_cardVisible could not show whether
                // the mode asked to hide it. The counter can: if it goes from 0 to 1 during the
                // wait, the two values differ and the card stays down.
                const int hidesBefore = m_cardHides;
                co_await m_hooks.completeCatchMeSession();
                // The session row is already being completed by now, so leaving here skips only
                // the later mode steps, the card and the performance records.
                if (!self || !m_match.isShown()) {
                    co_return;
                }
                cardHiddenByMode = m_cardHides != hidesBefore;
            }
            if (state.isShadowMatch) {
                debugPrint(QStringLiteral("[HomeScreen] 🎯 Vidovu Rizod: setting completion pending"));
                m_shadowMatchPending = true;
                startFallback(Fallback::shadowMatch);
            }
            if (state.isChampionshipSim) {
                debugPrint(QStringLiteral("[HomeScreen] 🎯 Championship Sim: completing session"));
                m_hooks.completeChampSim();
            }
            if (state.isRankMe) {
                debugPrint(QStringLiteral("[HomeScreen] Zive Da: completing session"));
                m_hooks.completeRankMe();
            }
            if (state.isTxFinalsComp) {
                debugPrint(QStringLiteral("[HomeScreen] TX Finals: completing session"));
                m_hooks.completeTxFinals();
            }
            if (state.isShadowFinals) {
                debugPrint(QStringLiteral("[HomeScreen] Rizuro Vorize: setting completion pending"));
                m_shadowFinalsPending = true;
                startFallback(Fallback::shadowFinals);
            }
        }

        showMatchCompleteOverlay(cardHiddenByMode);
        // Usually the completion started above is still waiting for the database here, in which
        // case the input is built now and kept until that ends.
        updatePerformanceRecords();
    } catch (const std::exception& e) {
        // The exception may come out of the wait after this object has gone, in which case it is
        // dropped silently.
        if (self) {
            AppLogger::log(QStringLiteral("Error completing match: ") + errorText(e), kMatchCompletionTag, LogLevel::error);
        }
    }
}

void MatchCompletion::closeEndedRun()
{
    HomeScreenState& state = m_match.state;
    // A session that is already complete is left alone, so a second call, or one after the last
    // shot has frozen the match, does not complete the row twice. An empty id means there is no
    // row to complete.
    if (state.phase == training::MatchPhase::complete || state.sessionId.isEmpty()) {
        return;
    }
    state.phase = training::MatchPhase::complete;
    // The next save of the screen (on leaving it) writes the row as complete too.
    state.needsSave = true;
    m_clock.stopClockTicker();
    m_match.requestUpdate();
    AppLogger::log(QStringLiteral("Run ended by its mode: session completed"), kMatchCompletionTag);
    const std::optional<players::Player> player = m_match.presetPlayer();
    startCompletion(player ? player->id : QString::fromLatin1(storage::kGuestPlayerId), player.has_value());
}

void MatchCompletion::startCompletion(const QString& playerId, bool withPlayer)
{
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        return;
    }
    // Must be set before the call: the coroutine starts running at once and could finish without
    // suspending, and setting the flag afterwards would then leave it on and hold the performance
    // records back for good.
    m_completing = true;
    runCompletion(records, m_match.state.sessionId, playerId, m_match.state.totalDecimalScore, withPlayer);
}

// Takes its arguments by value because they must last across the wait. The write can therefore
// finish with the id and score of the moment it was started, even if the state has moved on or
// this object is gone.
QCoro::Task<> MatchCompletion::runCompletion(std::shared_ptr<SoloFlowRecords> records, QString sessionId,
    QString playerId, double score, bool withPlayer)
{
    QPointer<MatchCompletion> self(this);
    try {
        co_await records->completeTrainingSession(sessionId, playerId, score, withPlayer);
        if (withPlayer) {
            debugPrint(
                QStringLiteral("[HomeScreen] DB completeSession done, score=") + training::realText(score));
        }
    } catch (const std::exception& e) {
        if (withPlayer) {
            debugPrint(QStringLiteral("[HomeScreen] ERROR completing session: ") + errorText(e));
        } else {
            AppLogger::log(
                QStringLiteral("Error completing practice session: ") + errorText(e), kMatchCompletionTag, LogLevel::error);
        }
    }
    // Reached after a failed completion as well, so an error there does not keep m_completing set
    // or strand the queued records.
    if (!self) {
        co_return;
    }
    m_completing = false;
    // The performance records read the completed session, so they follow its completion.
    if (m_pendingRecords) {
        // The queue is emptied before the records run, so the same input cannot be started a
        // second time.
        runPerformanceRecords(records, *std::exchange(m_pendingRecords, std::nullopt));
    }
}

void MatchCompletion::startFallback(Fallback which)
{
    // Each call gets its own timer, so fallbacks of different modes can wait side by side. The
    // parent owns it if it never fires.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, which] {
        // Comes before the checks so that the timer is freed on every path. Deferred deletion is
        // needed because the timer is still emitting the signal that runs this code.
        timer->deleteLater();
        if (!m_match.isShown()) {
            return;
        }
        switch (which) {
        case Fallback::trainer:
            if (takeTrainerCompletion()) {
                debugPrint(QStringLiteral(
                    "[HomeScreen] VO Rerurav completion fallback triggered (non-shot completion)"));
                m_hooks.completeTXTrainerSession();
            }
            break;
        case Fallback::shadowMatch:
            if (takeShadowMatchCompletion()) {
                debugPrint(QStringLiteral("[HomeScreen] Vidovu Rizod completion fallback triggered"));
                m_hooks.completeShadowMatch();
            }
            break;
        case Fallback::shadowFinals:
            if (takeShadowFinalsCompletion()) {
                debugPrint(QStringLiteral("[HomeScreen] Rizuro Vorize completion fallback triggered"));
                m_hooks.completeShadowFinals();
            }
            break;
        }
    });
    timer->start(m_timings.modeCompletionFallback);
}

// Begins the countdown at 30 and shows it before the first tick. Calling it again while one is
// running starts over from 30.
void MatchCompletion::announceMatchComplete()
{
    m_countdownTimer.stop();
    m_countdownSeconds = kCountdownSeconds;
    m_countdownVisible = true;
    m_match.requestUpdate();
    if (m_announcer) {
        m_announcer->announce(QStringLiteral("Match complete."));
    }
    Q_EMIT logLine(QStringLiteral("Match complete - results in 30 seconds"));
    m_countdownTimer.start(m_timings.countdownTick);
}

void MatchCompletion::completionCountdownTick()
{
    if (!m_match.isShown()) {
        m_countdownTimer.stop();
        return;
    }
    // The value shown never reaches 0: from 30, the first 29 ticks bring it down to 1, and the
    // 30th ends the countdown.
    if (m_countdownSeconds > 1) {
        m_countdownSeconds -= 1;
        m_match.requestUpdate();
        return;
    }
    m_countdownTimer.stop();
    finishCompletionCountdown();
}

void MatchCompletion::finishCompletionCountdown()
{
    // The last tick and the banner's button both lead here. Whichever comes first clears
    // m_countdownVisible, so the other returns here and the results are not produced twice.
    if (!m_countdownVisible || !m_match.isShown()) {
        return;
    }
    m_countdownTimer.stop();
    m_countdownVisible = false;
    m_match.requestUpdate();
    // Has to be set before the next call, which would otherwise take the countdown branch again
    // and start another 30 seconds.
    m_resultsShown = true;
    handleMatchComplete();
}

void MatchCompletion::showMatchCompleteOverlay(bool cardHiddenByMode)
{
    const HomeScreenState& state = m_match.state;
    // A Zirav Ov outcome dialog is already up: a second, congratulating card over it contradicts it.
    m_cardVisible = !cardHiddenByMode;
    m_match.requestUpdate();
    if (m_announcer) {
        m_announcer->announce(kThankYou);
    }
    Q_EMIT logLine(kThankYou);

    if (state.isTXTrainerMode) {
        AppLogger::log(QStringLiteral("VE Divodavodo mode: Skipping auto-certificate timer"), kMatchCompletionTag);
        return;
    }
    if (state.isCatchMe) {
        AppLogger::log(QStringLiteral("Zirav Ov mode: Skipping auto-certificate timer"), kMatchCompletionTag);
        return;
    }
    // An ordinary session goes on to the certificate by itself after a delay. The modes listed
    // here present their own result, so the card raised above is taken down again in the same
    // call.
    if (!state.isShadowMatch && !state.isShadowFinals && !state.isChampionshipSim && !state.isRankMe
        && !state.isTxFinalsComp) {
        m_autoCertificateTimer.start(m_timings.autoCertificate);
        return;
    }
    AppLogger::log(QStringLiteral("Competition mode: Skipping match complete overlay"), kMatchCompletionTag);
    hideCompletionCard();
}

void MatchCompletion::hideCompletionCard()
{
    // Counted even when no card is up, because handleMatchComplete compares the count from before
    // and after a mode's dialog.
    ++m_cardHides;
    m_cardVisible = false;
    m_autoCertificateTimer.stop();
    m_match.requestUpdate();
}

// Puts the two-pass state back to its start: with both flags off, the next handleMatchComplete
// begins a new countdown. The card and its timer belong to hideCompletionCard.
void MatchCompletion::cancelCertificateTimer()
{
    m_countdownTimer.stop();
    m_countdownVisible = false;
    m_resultsShown = false;
    m_match.requestUpdate();
}

void MatchCompletion::updatePerformanceRecords()
{
    const HomeScreenState& state = m_match.state;
    // The player picked on the screen comes before the one in the preset. With neither, or with no
    // match shots, there is nothing to file.
    const std::optional<players::Player> player
        = state.selectedPlayer ? state.selectedPlayer : m_match.presetPlayer();
    if (!player || m_match.matchShotCount() == 0) {
        return;
    }
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        return;
    }
    PerformanceRecordInput input;
    input.sessionId = state.sessionId;
    input.playerId = player->id;
    const std::optional<training::EventType> event = m_match.event();
    input.eventName = training::valueName(event.value_or(players::primaryEventType(*player)));
    input.modeName = training::valueName(m_match.mode());
    // Undone shots and placeholders are left out, and a series adds its score only if it holds a
    // counted shot. Six series with shots in the first four give four scores, not four and two
    // zeros.
    for (const training::Series& series : state.series) {
        bool holdsShot = false;
        for (const training::Shot& shot : series.shots) {
            if (!shot.wasUndone && !shot.isPlaceholder()) {
                input.shots.append(shot);
                holdsShot = true;
            }
        }
        if (holdsShot) {
            input.seriesScores.append(series.decimalTotalScore);
        }
    }
    input.totalScore = state.totalScore;
    input.decimalScore = state.totalDecimalScore;
    input.startTime = state.startTime;
    // A later call during the same completion replaces the waiting input, so the newest figures
    // are the ones filed.
    if (m_completing) {
        m_pendingRecords = std::move(input);
        return;
    }
    runPerformanceRecords(records, std::move(input));
}

// Uses only its own arguments after the wait, so it needs no check that this object still exists.
QCoro::Task<> MatchCompletion::runPerformanceRecords(
    std::shared_ptr<SoloFlowRecords> records, PerformanceRecordInput input)
{
    try {
        co_await records->updatePerformanceRecords(std::move(input));
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Error updating performance records: ") + errorText(e), kMatchCompletionTag, LogLevel::error);
    }
}

} // namespace tarvex::solo

#include "moc_match_completion.cpp"
