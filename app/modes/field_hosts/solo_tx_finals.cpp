/*
 * Plays a solo final against a field of past finalists. The base class runs the final's phases and
 * clock, while the TXFinals engine keeps the field and the standings. Changes of the final's state
 * drive the rest: an open shooting window schedules the finalists' shot sounds, and a break
 * advances the field, may eliminate someone and publishes a standings snapshot. Finishing normally
 * goes through the work queue, an early stop finishes directly, and m_finished allows one
 * delivery.
 */
#include "modes/field_hosts/solo_tx_finals.h"

#include "lane_display/display_state.h"
#include "modes/field/field_details.h"
#include "modes/field/tx_finals_results.h"
#include "platform/debug_log.h"

#include <cmath>

namespace tarvex::field
{

namespace
{

// Series ends count from 0: ends 0 and 1 close the first stage, and ends 2 to 7 each resolve an
// elimination round, numbered 1 to 6.
constexpr int kFirstStageSeriesEnds = 2;
constexpr int kFirstLaneRoundStep = 2;
constexpr int kLastLaneRoundStep = 7;
constexpr int kSoundLeadMs = 2000;
constexpr double kSoundSpreadShare = 0.7;

} // namespace

SoloTxFinals::SoloTxFinals(
    QList<historical::HistoricalFinalist> finalists, SoundSink playShotSound, modes::ModeTimerSource& timers)
    : SoloFinalsMode(timers)
    , m_finalists(std::move(finalists))
    , m_playShotSound(std::move(playShotSound))
    , m_timers(timers)
    , m_engine([](const QString& text, LogLevel) { debugPrint(QStringLiteral("[TXFinals] ") + text); })
    , m_work([this](const QString& error) {
        line(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n'));
    })
{
}

// The flag reaches a start still waiting for the session, and clearing the list drops the timers
// whose callbacks hold this object.
SoloTxFinals::~SoloTxFinals()
{
    *m_alive = false;
    m_pendingSounds.clear();
    // The base lets its final go later: the final must not call back into a destroyed adapter.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
}

void SoloTxFinals::line(const QString& text) const
{
    debugPrint(QStringLiteral("[SoloTxFinals] ") + text);
}

void SoloTxFinals::start(const lane_display::SoloModeStartContext& context)
{
    m_eventType = context.event;
    m_shooterName = context.shooterName;
    const auto nation = context.metadata.find("txFinalsNation");
    m_shooterNation = nation != context.metadata.end() && nation->is_string()
        ? QString::fromStdString(nation->get<std::string>())
        : QString();
    // The base start comes before engine() is asked for, as the connections below need the final.
    SoloFinalsMode::start(context);
    if (modes::SoloFinals* final = engine()) {
        m_connections << QObject::connect(
            final, &modes::SoloFinals::stateChanged, final, [this] { onFinalsStateChanged(); });
        m_connections << QObject::connect(
            final, &modes::SoloFinals::zeroShot, final, [this](const Json& map) {
                if (m_finished || !m_started) {
                    return;
                }
                const auto decimal = map.find("decimalScore");
                // A report without a numeric decimalScore counts as 0.0, so the engine still gets
                // a shot for it.
                onLaneUserShot(decimal != map.end() && decimal->is_number() ? decimal->get<double>() : 0.0);
            });
    }
    m_work.enqueue([this] { return startSoloTxFinals(); });
}

QCoro::Task<> SoloTxFinals::startSoloTxFinals()
{
    // A local share of the flag outlives the adapter, so after the wait it can be tested before
    // m_disposed is read.
    const std::shared_ptr<bool> alive = m_alive;
    if (host() == nullptr) {
        co_return;
    }
    co_await host()->awaitSessionRecorded();
    if (!*alive || m_disposed) {
        co_return;
    }
    if (host() != nullptr) {
        m_sessionId = host()->currentSessionIdOf().value_or(QString());
    }
    m_started = m_engine.startTxFinal(
        m_finalists, m_shooterName.isEmpty() ? QStringLiteral("Athlete") : m_shooterName, m_shooterNation);
    // With too few finalists m_started stays false: the solo final goes on, but sounds, standings
    // and the field result are all skipped.
    if (!m_started) {
        line(QString::number(m_finalists.size()) + QStringLiteral(" finalists is fewer than the ")
            + QString::number(TXFinals::kSeats)
            + QStringLiteral(" this mode needs — the final runs without a field"));
        co_return;
    }
    host()->notifyChanged();
}

QString SoloTxFinals::ignoresShot(bool isSighting) const
{
    // An eliminated shooter's final is over even while the standings are still up.
    if (!isSighting && m_userEliminated) {
        return QStringLiteral("Shot ignored - match is already complete");
    }
    return SoloFinalsMode::ignoresShot(isSighting);
}

bool SoloTxFinals::listensToShots() const
{
    return SoloFinalsMode::listensToShots();
}

void SoloTxFinals::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting) {
        SoloFinalsMode::onShot(shot, isSighting);
        return;
    }
    // An eliminated shooter's shots count for nobody, the solo final included.
    if (m_userEliminated) {
        return;
    }
    // The engine gets the shot before the base does. If the base's handling moves the final into a
    // break, the series end then finds this shot already counted.
    if (m_started && !m_finished && m_engine.isActive()) {
        onLaneUserShot(shot.decimalScore);
    }
    SoloFinalsMode::onShot(shot, isSighting);
}

void SoloTxFinals::onLaneUserShot(double decimal)
{
    if (!m_engine.isActive() || m_userEliminated) {
        return;
    }
    m_engine.addUserShot(decimal);
    // The total is taken from the lane's list instead of being added up, so the standings follow
    // what the lane shows.
    m_engine.setUserTotal(laneUserTotal());
    if (host() != nullptr) {
        host()->notifyChanged();
    }
}

double SoloTxFinals::laneUserTotal() const
{
    // After elimination the total is frozen at the engine's value, so shots the lane still lists
    // cannot raise it.
    if (m_userEliminated) {
        return m_engine.currentUserTotal();
    }
    double total = 0.0;
    if (host() != nullptr) {
        for (const training::Shot& shot : host()->displayStateOf().matchShots) {
            total += shot.decimalScore;
        }
    }
    return total;
}

// Turns repeated state notices into single events. m_windowOpen marks the edges of a shooting
// window, and m_seriesEndDone allows one series end per break until the final leaves that break.
void SoloTxFinals::onFinalsStateChanged()
{
    modes::SoloFinals* final = engine();
    if (final == nullptr) {
        return;
    }
    if (!m_userEliminated) {
        const modes::SoloFinalsPhase phase = final->phase();
        const bool window
            = (phase == modes::SoloFinalsPhase::firstStage || phase == modes::SoloFinalsPhase::secondStage)
            && final->startShown();
        if (window && !m_windowOpen) {
            m_windowOpen = true;
            scheduleFinalistShotSounds();
        } else if (!window && m_windowOpen) {
            m_windowOpen = false;
            cancelFinalistShotSounds();
        }
        if (final->isBreak()) {
            // The flag is set inside onTxFinalsSeriesEnd(), so a call that returns early there
            // leaves the break unhandled and the next notice tries again.
            if (!m_seriesEndDone && final->shotsInSeries() == 0) {
                onTxFinalsSeriesEnd();
            }
        } else {
            m_seriesEndDone = false;
        }
    }
    // A pending elimination holds the finish back: the eliminated shooter's result waits until the
    // standings are dismissed.
    if (final->phase() == modes::SoloFinalsPhase::completed && !m_finished && !m_completionQueued
        && !m_eliminationPending) {
        queueFinish();
    }
}

void SoloTxFinals::scheduleFinalistShotSounds()
{
    cancelFinalistShotSounds();
    modes::SoloFinals* final = engine();
    if (!m_started || final == nullptr) {
        return;
    }
    const bool firstStage = m_seriesEnds < kFirstStageSeriesEnds;
    const auto window
        = std::chrono::duration_cast<std::chrono::milliseconds>(soloFinalsPhaseClock(final->phase()));
    // The sounds fill 70 percent of the phase clock after a lead of two seconds. A clock of 50 s
    // gives a spread of 35000, so delays run from 2000 to 36999 ms.
    const int spread = static_cast<int>(std::lround(double(window.count()) * kSoundSpreadShare));
    // Seven active finalists make 35 sounds for a first-stage series and 7 for a later window.
    const int count = m_engine.activeFinalistCount() * (firstStage ? 5 : 1);
    const QString kind
        = m_eventType == training::EventType::airRifle10m ? QStringLiteral("AR") : QStringLiteral("AP");
    // The distribution needs an upper bound not below its lower one; a spread of 0 gives the range
    // 0 to 0.
    std::uniform_int_distribution<int> draw(0, std::max(spread, 1) - 1);
    m_scheduledDelays.clear();
    for (int i = 0; i < count; ++i) {
        const int delay = kSoundLeadMs + draw(m_random);
        const int id = ++m_nextSoundId;
        m_scheduledDelays.append(delay);
        PendingSound sound;
        sound.id = id;
        sound.timer = m_timers.after(std::chrono::milliseconds(delay), [this, id, kind] {
            std::erase_if(m_pendingSounds, [id](const PendingSound& s) { return s.id == id; });
            if (m_finished || m_disposed || m_userEliminated) {
                return;
            }
            ++m_playedSounds;
            if (m_playShotSound) {
                m_playShotSound(kind);
            }
        });
        m_pendingSounds.push_back(std::move(sound));
    }
}

void SoloTxFinals::cancelFinalistShotSounds()
{
    m_pendingSounds.clear();
}

// Handles one break. End 0 adds five shots per finalist and eliminates nobody; end 2 adds two and
// resolves round 1; end 7 resolves round 6. From end 8 on the field still advances, but no round
// is resolved.
void SoloTxFinals::onTxFinalsSeriesEnd()
{
    if (!m_started || m_finished || m_disposed || !m_engine.isActive()) {
        return;
    }
    m_seriesEndDone = true;
    const int step = m_seriesEnds;
    m_seriesEnds = step + 1;
    const bool firstStage = step < kFirstStageSeriesEnds;
    m_engine.advanceFinalists(firstStage ? 5 : 2);
    // Both sides' totals are brought up to date before the round is resolved, and while
    // m_userEliminated is still false, since laneUserTotal() stops reading the lane after that.
    m_engine.setUserTotal(laneUserTotal());
    std::optional<TXFinalsEliminationRound> round;
    if (step >= kFirstLaneRoundStep && step <= kLastLaneRoundStep) {
        round = m_engine.resolveEliminationRound(step - 1);
    }
    m_userEliminated = round && round->isUser;
    if (m_userEliminated) {
        cancelFinalistShotSounds();
    }
    publishSnapshot(txFinalsSnapshot(step, m_engine.buildStandings(), round));
    if (host() != nullptr) {
        host()->notifyChanged();
    }
    if (m_userEliminated) {
        // Set before the clock ends, or the completed state would queue the finish while the
        // standings are up. Ending the clock is queued because this runs inside the final's own
        // state notice, and changing the phase here would re-enter it.
        m_eliminationPending = true;
        m_work.enqueue([this]() -> QCoro::Task<> {
            endSoloFinalsClock();
            co_return;
        });
    }
}

// Does nothing on a completed final, so both the queued job after an elimination and the dismissal
// may call it.
void SoloTxFinals::endSoloFinalsClock()
{
    modes::SoloFinals* final = engine();
    if (m_disposed || final == nullptr || final->isCompleted()) {
        return;
    }
    final->updatePhase(modes::SoloFinalsPhase::completed);
}

void SoloTxFinals::publishSnapshot(std::optional<TXFinalsStandingsSnapshot> snapshot)
{
    // The member is filled first: the notifier carries only the series number, and a listener
    // needs the standings to be in place when it fires.
    m_snapshot = std::move(snapshot);
    if (m_snapshot) {
        m_snapshotNotifier.set(Json { { "seriesNumber", m_snapshot->seriesNumber } });
    } else if (m_snapshotNotifier.value()) {
        m_snapshotNotifier.clear();
    }
}

void SoloTxFinals::dismissTxFinalsStandings()
{
    if (m_disposed) {
        return;
    }
    // Read before the snapshot is dropped, as the next call empties it.
    const bool hadElimination = m_snapshot && m_snapshot->userEliminated;
    publishSnapshot(std::nullopt);
    if (hadElimination && !m_finished) {
        // Cleared first, so that the state change from ending the clock may queue the finish
        // itself. If the clock had already ended there is no such change, and the finish is queued
        // below.
        m_eliminationPending = false;
        endSoloFinalsClock();
        if (!m_completionQueued) {
            queueFinish();
        }
    }
}

void SoloTxFinals::queueFinish()
{
    // Marked at queueing time, not when the job runs, so further notices in between add no second
    // job.
    m_completionQueued = true;
    m_work.enqueue([this]() -> QCoro::Task<> {
        finishSoloTxFinals();
        co_return;
    });
}

// Shared by the queued finish and an early stop. The user's total must be in the engine before the
// remaining competition is completed, and the result is built only after that.
void SoloTxFinals::finishSoloTxFinals()
{
    if (m_finished || m_disposed || !m_started) {
        return;
    }
    const double total = laneUserTotal();
    m_engine.setUserTotal(total);
    m_engine.completeFullCompetition();
    deliverTxFinalsResult(buildSoloTxFinalsResult(m_engine, total, m_shooterName, m_eventType, m_finalists));
}

void SoloTxFinals::stop(lane_display::SoloModeStopReason reason)
{
    // An early stop makes its result in this call, ahead of the base's stop, and only if the
    // engine holds a user shot. A finish still in the queue then finds m_finished set and returns.
    if (reason == lane_display::SoloModeStopReason::stopped && m_started && !m_finished
        && !m_engine.userShots().isEmpty()) {
        finishSoloTxFinals();
    }
    SoloFinalsMode::stop(reason);
}

void SoloTxFinals::deliverTxFinalsResult(SoloTxFinalsResult result)
{
    if (m_finished || m_disposed) {
        return;
    }
    // Set before the host and the sinks are called, so a delivery started from one of them returns
    // at once. It also silences sounds that are still due.
    m_finished = true;
    cancelFinalistShotSounds();
    publishSnapshot(std::nullopt);
    const bool hostValid = host() != nullptr && host()->valid();
    // A stopped lane has invalidated its host already: the host drops the line.
    if (host() != nullptr) {
        host()->announce(modes::finalsMedalLine(result.userPlacement));
    }
    // Stored before the history row, the sink and the notifier, which all take their values from
    // it.
    m_result = std::move(result);
    if (m_historySink && !m_historyAthlete.isEmpty()) {
        const TXFinalsResult kept = txFinalsResultOfLane(*m_result);
        m_historySink(fieldSessionRow(training::MatchMode::txFinalsComp, m_historyEventCode, m_historyAthlete,
            m_sessionId, txFinalsRowColumns(kept), txFinalsResultToDetail(kept)));
    }
    // With the host gone and a sink set, the sink gets the full detail; otherwise the notifier
    // carries just the placement.
    if (!hostValid && m_stoppedSink) {
        m_stoppedSink(Json { { "userPlacement", m_result->userPlacement },
            { "result", txFinalsResultToDetail(txFinalsResultOfLane(*m_result)) } });
    } else {
        m_resultNotifier.set(Json { { "userPlacement", m_result->userPlacement } });
    }
}

// Cuts the connections before the base disposes of its part, so state changes during that no
// longer reach this adapter. Jobs still queued test m_disposed and do nothing.
void SoloTxFinals::dispose()
{
    m_disposed = true;
    cancelFinalistShotSounds();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
    SoloFinalsMode::dispose();
}

} // namespace tarvex::field
