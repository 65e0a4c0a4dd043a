/*
 * Runs one loaded final from start or resume to medals, keeping the engine, the countdown, the
 * pilot and the stored rows in step. Commands, countdown ticks, pilot ticks and shots become calls
 * on the engine, and the effects it returns are carried out in applyFinalsEffects through hooks,
 * the announcer, the countdown and queued writes. An engine is held only while a final is loaded,
 * so its presence is the test for that. Loading and lane transfer are coroutines; the rest runs
 * straight through, usually ending with the state published, the writes flushed and changed()
 * emitted.
 */
#include "competition/finals/finals_session_service.h"

#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_pilot.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "competition/finals/finals_snapshot_writer.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "training/shot.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace tarvex::finals
{

namespace
{

// Only offered in the expiry notice. The time really added is whatever the caller passes to
// extendWindow.
constexpr int kExpiryExtraSeconds = 50;

void sessionLine(const QString& text)
{
    debugPrint(QStringLiteral("[FinalsSession] ") + text);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Tells onFinalsShot that a shot ended its window, so that the pilot's wait is counted from that
// shot.
bool hasCloseWindow(const QList<FinalsEffect>& effects)
{
    return std::any_of(effects.begin(), effects.end(),
        [](const FinalsEffect& e) { return std::holds_alternative<effect::CloseWindow>(e); });
}

// Keeps the order of the engine's entries and leaves out the eliminated lanes.
QList<int> activeLanesInEntryOrder(const FinalsEngineState& state)
{
    QList<int> lanes;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated) {
            lanes.append(entry.lane);
        }
    }
    return lanes;
}

} // namespace

// A null clock is replaced by the system clock. The countdown and the pilot are built from m_clock
// and m_hooks, so those two have to stay declared before them in the class. The pilot's ticker is
// made here but started only once a final has loaded.
FinalsSessionService::FinalsSessionService(FinalsRepository& repository, Announcer& announcer,
    FinalsSessionHooks hooks, std::shared_ptr<FinalsClock> clock, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_announcer(announcer)
    , m_hooks(std::move(hooks))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemFinalsClock>())
    , m_countdown(
          *m_clock, [this] { countdownTick(); },
          FinalsCountdownOutputs { m_hooks.toLaneDisplays, m_hooks.relayToLane })
    , m_pilot(m_clock->makeTicker([this] { pilotTick(); }))
    , m_writes(m_repository.databaseHelper())
{
    m_lastCommandAt = m_clock->nowMs();
}

// The pilot's ticker calls back into this object, so it must not tick once destruction begins. A
// coroutine still suspended finds its QPointer null and leaves without touching a member.
FinalsSessionService::~FinalsSessionService()
{
    // The countdown stops its own ticks.
    m_pilot->stop();
}

bool FinalsSessionService::isCountdownRunning() const
{
    return m_countdown.isRunning();
}

bool FinalsSessionService::isPilotRunning() const
{
    return m_pilot->isActive();
}

// --- start, resume, close ---

QCoro::Task<QString> FinalsSessionService::loadOnTargets(QString finalId, bool resuming)
{
    // The service can be destroyed while this coroutine is suspended, so self is tested after each
    // await before any member is used. An empty string is the answer for success and also for a
    // service that has gone.
    QPointer<FinalsSessionService> self(this);
    // The engine is set only after the last await, so m_loading is what keeps out a second load
    // that arrives during the first.
    if (m_engine || m_loading) {
        co_return QStringLiteral("Another final is loaded. Close it first.");
    }
    m_loading = true;
    // Each refusal below has to call this before returning, or every later load would be turned
    // away as if another final were loaded.
    const auto done = [&self] {
        if (self) {
            self->m_loading = false;
        }
    };
    const std::optional<Final> final = co_await m_repository.getFinal(finalId);
    if (!self) {
        co_return QString();
    }
    if (!final) {
        done();
        co_return QStringLiteral("The final was not found.");
    }
    if (final->status == FinalsStatus::complete || final->status == FinalsStatus::aborted) {
        done();
        co_return QStringLiteral("The final is finished.");
    }
    // Filled only on a resume, and read again only in the resuming branch further down.
    std::optional<FinalsSessionSnapshot> snapshot;
    if (resuming) {
        const std::optional<QString> stored = co_await m_repository.loadSnapshot(finalId);
        if (!self) {
            co_return QString();
        }
        if (!stored || stored->isEmpty()) {
            done();
            co_return QStringLiteral("The final has no saved state to resume.");
        }
        // Read before anything goes to the targets: an unreadable state arms nothing.
        try {
            snapshot = readSessionSnapshot(*stored);
        } catch (const std::exception& e) {
            sessionLine(QStringLiteral("resumeFinal: unreadable snapshot: ") + QString::fromUtf8(e.what()));
            done();
            co_return QStringLiteral("The saved state of the final cannot be read.");
        }
    }
    const QList<FinalsEntry> entries = co_await m_repository.getFinalsEntries(finalId);
    if (!self) {
        co_return QString();
    }
    if (entries.isEmpty()) {
        done();
        co_return QStringLiteral("The final has no finalists.");
    }
    // Without a relay hook the list stays empty and the load is refused, the same as when no lane
    // answers.
    QList<int> live;
    if (m_hooks.startRelayOnTargets) {
        live = co_await m_hooks.startRelayOnTargets(*final, entries);
        if (!self) {
            co_return QString();
        }
    }
    if (live.isEmpty()) {
        done();
        co_return QStringLiteral("No lane went live.");
    }
    // The name serves only the closing announcement, which has its own fallback, so a failed
    // lookup is logged and the final still loads.
    std::optional<QString> name;
    if (m_hooks.competitionNameOf) {
        try {
            name = co_await m_hooks.competitionNameOf(final->competitionId);
        } catch (const std::exception& e) {
            sessionLine(QStringLiteral("competition name lookup failed: ") + QString::fromUtf8(e.what()));
        }
        if (!self) {
            co_return QString();
        }
    }
    QList<FinalsShot> storedShots;
    if (resuming) {
        storedShots = co_await m_repository.getFinalsShots(finalId);
        if (!self) {
            co_return QString();
        }
    }
    // Nothing below awaits any more, so the members are filled in one go and no other load can
    // come in between.
    done();
    if (m_engine) {
        co_return QStringLiteral("Another final is loaded. Close it first.");
    }

    m_final = final;
    m_entries = entries;
    m_competitionName = name.value_or(QString());
    m_style = final->announcementStyle;
    m_announcer.setStyle(m_style);
    if (!resuming) {
        m_sightingBefore.clear();
        // A fresh final takes its mode from the stored row; a resumed one takes it from the engine
        // state in the snapshot.
        m_engine = FinalsEngine::fromEntries(entries, final->mode);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
        m_final->status = FinalsStatus::running;
        m_final->startedAt = now;
        // The id and the time are captured as copies because the write is queued: m_final may be
        // reset by closeFinal before it runs. The same time goes to memory and to the row.
        queueWrite([id = final->id, now](storage::Database& db) {
            FinalsRepository::updateStatusIn(db, id, FinalsStatus::running, now, std::nullopt);
        });
    } else {
        m_engine = FinalsEngine(snapshot->engine);
        QList<FinalsShot> shootOffShots;
        QHash<QString, QList<FinalsShot>> rowsOfEntry;
        for (const FinalsShot& shot : std::as_const(storedShots)) {
            if (shot.isShootOff) {
                shootOffShots.append(shot);
            }
            rowsOfEntry[shot.entryId].append(shot);
        }
        // The shoot-off shots are kept apart from the engine's lane shots, so they are rebuilt
        // from the stored rows and matched to lanes through the entries.
        m_shots.rebuild(shootOffShots, m_entries);
        m_sightingBefore.clear();
        QHash<int, QList<FinalsShot>> rowsOfLane;
        for (const FinalsEntry& entry : std::as_const(m_entries)) {
            const QList<FinalsShot> rows = rowsOfEntry.value(entry.id);
            rowsOfLane.insert(entry.lane, rows);
            // The sighting comes before every shot the final stored: its counting shots first, else
            // anything it flagged.
            std::optional<int> counted;
            // Example: a lane has stored a flagged row with targetN 12 and counting rows 14 and
            // 15. Then any is 12 and counted is 14, and the bound becomes 14. Shoot-off rows and
            // rows with shotNo 0 can lower any but not counted, and rows without a targetN are
            // skipped.
            std::optional<int> any;
            for (const FinalsShot& row : rows) {
                if (!row.targetN) {
                    continue;
                }
                any = std::min(any.value_or(*row.targetN), *row.targetN);
                if (!row.flagged && !row.isShootOff && row.shotNo > 0) {
                    counted = std::min(counted.value_or(*row.targetN), *row.targetN);
                }
            }
            // The lane is inserted even when no row gave a bound. A present but empty bound means
            // that no numbered shot was stored, which isSightingShotAgain treats differently from
            // a lane that is absent.
            m_sightingBefore.insert(entry.lane, counted ? counted : any);
        }
        const FinalsEngineState& state = m_engine->state();
        // The label goes in first because openCountdown broadcasts at once, and the expiry notice
        // and the review below read it too.
        m_countdown.setLabel(snapshot->countdownLabel);
        // With 30 seconds left, a paused final puts 30 aside for the resume command, while one
        // with an open window or open sighting runs on from 30. In any other state no window is
        // open and the stored time is dropped.
        if (snapshot->countdownRemaining.value_or(0) > 0) {
            if (state.isPaused) {
                m_countdown.setSaved(snapshot->countdownRemaining);
            } else if (!state.armedLanes.isEmpty()
                || (state.stage == FinalsStage::presentation && !state.sightingClosed)) {
                openCountdown(*snapshot->countdownRemaining);
            }
        }
        // A final still in setup has no lanes to bring back. Otherwise the active lanes are
        // started, their shots restored, the open window armed and the resume reported, in that
        // order.
        if (state.stage != FinalsStage::setup) {
            const QList<int> lanes = activeLanesInEntryOrder(state);
            if (m_hooks.onStartLanes) {
                m_hooks.onStartLanes(lanes);
            }
            if (m_hooks.onRestoreLaneShots) {
                // The eliminated finalists too: their totals stay on the boards, as before the restart.
                for (const FinalsLaneState& entry : state.entries) {
                    const QList<FinalsShot> rows = rowsOfLane.value(entry.lane);
                    if (!entry.shots.isEmpty() || !rows.isEmpty()) {
                        m_hooks.onRestoreLaneShots(entry.lane, entry.shots, rows);
                    }
                }
            }
            // A paused final arms nothing here, even when its state still lists armed lanes.
            if (!state.isPaused && !state.armedLanes.isEmpty() && m_hooks.onArmLanes) {
                m_hooks.onArmLanes(state.armedLanes);
            }
            if (m_hooks.onLanesResumed) {
                m_hooks.onLanesResumed(lanes);
            }
        }
        // The stopped window comes back as the same open question. With the remaining time at 0,
        // extendWindow grants exactly the seconds it is given, and the missing lanes are worked
        // out anew from the restored engine.
        if (snapshot->awaitingExpiryDecision) {
            m_awaitingExpiryDecision = true;
            m_countdown.setRemaining(0);
            setExpiryNotice(
                ExpiryDecision { m_countdown.label(), m_engine->lanesMissingShots(), kExpiryExtraSeconds });
        }
        // Only the fact of waiting is taken from the snapshot; the review itself is built again
        // from the engine state.
        if (snapshot->awaitingConfirm) {
            m_awaitingConfirm = true;
            setPendingReview(buildReview());
        }
    }
    // Started in every mode, because setFinalsMode can switch to full automatic later; pilotTick
    // itself does nothing in the other modes.
    m_pilot->stop();
    m_pilot->start();
    publishState();
    flushWrites();
    Q_EMIT changed();
    co_return QString();
}

QCoro::Task<QString> FinalsSessionService::startFinal(QString finalId)
{
    return loadOnTargets(std::move(finalId), false);
}

QCoro::Task<QString> FinalsSessionService::resumeFinal(QString finalId)
{
    return loadOnTargets(std::move(finalId), true);
}

// Queues no write, so a final closed midway keeps its stored status and its last saved snapshot
// and can be resumed. Resetting the engine is what lets loadOnTargets accept the next final.
void FinalsSessionService::closeFinal()
{
    m_countdown.clear();
    m_pilot->stop();
    m_awaitingExpiryDecision = false;
    m_awaitingConfirm = false;
    setExpiryNotice(std::nullopt);
    setPendingReview(std::nullopt);
    m_engine.reset();
    m_final.reset();
    m_entries.clear();
    m_competitionName.clear();
    m_shots.clear();
    m_sightingBefore.clear();
    if (m_hooks.onRelease) {
        m_hooks.onRelease();
    }
    Q_EMIT changed();
}

// --- commands ---

void FinalsSessionService::sendFinalsCommand(FinalsCommand command)
{
    if (!m_engine) {
        return;
    }
    // Only the commands that move the final on are held until the window is confirmed; pause,
    // resume and timeExpired still go through. A blocked command returns before m_lastCommandAt is
    // changed.
    if (m_awaitingConfirm
        && (command == FinalsCommand::nextStage || command == FinalsCommand::eliminate
            || command == FinalsCommand::resolveShootOff)) {
        sessionLine(enumText(command) + QStringLiteral(" blocked — confirm the window first"));
        return;
    }
    m_lastCommandAt = m_clock->nowMs();
    // Copied before the dispatch, since the command may disarm the lanes and the confirm gate
    // needs to know which ones were shooting.
    const QList<int> lanesBefore = m_engine->state().armedLanes;
    // Taken before the dispatch because the effects of the pause may stop the countdown.
    if (command == FinalsCommand::pause && m_countdown.remaining() > 0) {
        m_countdown.setSaved(m_countdown.remaining());
    }
    QList<FinalsEffect> effects = m_engine->dispatchFinalsCommand(command);
    // The engine reopens a window with its own length, so the time put aside at the pause replaces
    // it: paused with 32 seconds left, the window opens with 32. The old label is kept unless it
    // is empty.
    if (command == FinalsCommand::resume) {
        if (m_countdown.saved().value_or(0) > 0) {
            for (FinalsEffect& e : effects) {
                if (auto* open = std::get_if<effect::OpenWindow>(&e)) {
                    *open = effect::OpenWindow { *m_countdown.saved(),
                        m_countdown.label().isEmpty() ? open->label : m_countdown.label() };
                }
            }
        }
        // Cleared once used, so that a later resume cannot pick up an old time.
        m_countdown.setSaved(std::nullopt);
    }
    applyFinalsEffects(effects);
    if (command == FinalsCommand::timeExpired) {
        checkConfirmGate(lanesBefore);
    }
    // The lanes are started only by the command that takes the final into its presentation stage;
    // a resumed final starts them in loadOnTargets instead.
    if (command == FinalsCommand::start && m_engine->state().stage == FinalsStage::presentation
        && m_hooks.onStartLanes) {
        m_hooks.onStartLanes(activeLanesInEntryOrder(m_engine->state()));
    }
    publishState();
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::applyFinalsEffects(const QList<FinalsEffect>& effects)
{
    // Effects are carried out in the order the engine gave them. The engine is tested again for
    // each one, because a hook called by an earlier effect may have closed the final.
    for (const FinalsEffect& each : effects) {
        if (!m_engine) {
            return;
        }
        // The chain has no final else: an effect type without a branch compiles and is passed over
        // in silence, so a new effect needs its branch here.
        std::visit(
            [this](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                // The engine has already finished the whole command at this point, while the
                // countdown is only as far as the effects before this one have brought it.
                if constexpr (std::is_same_v<E, effect::SaveSnapshot>) {
                    saveSnapshot();
                } else if constexpr (std::is_same_v<E, effect::MedalsDecided>) {
                    finishFinal(e.goldLane, e.silverLane);
                } else if constexpr (std::is_same_v<E, effect::LaneEliminated>) {
                    if (const FinalsEntry* entry = entryOnLane(e.lane)) {
                        const FinalsLaneState* lane = m_engine->state().entryOnLane(e.lane);
                        // The total is read now and captured by value, so shots or corrections
                        // that come before the write runs cannot change it.
                        const double total = lane ? lane->cumulative : 0.0;
                        queueWrite([id = entry->id, rank = e.rank, total](storage::Database& db) {
                            FinalsRepository::markEntryResultIn(db, id, rank, total);
                        });
                    }
                } else if constexpr (std::is_same_v<E, effect::ArmLanes>) {
                    if (m_hooks.onArmLanes) {
                        m_hooks.onArmLanes(e.lanes);
                    }
                } else if constexpr (std::is_same_v<E, effect::DisarmLanes>) {
                    if (m_hooks.onDisarmLanes) {
                        m_hooks.onDisarmLanes(e.lanes);
                    }
                } else if constexpr (std::is_same_v<E, effect::PlayTone>) {
                    m_announcer.playTone(FinalsTone::stop);
                } else if constexpr (std::is_same_v<E, effect::CloseWindow>) {
                    stopCountdown();
                } else if constexpr (std::is_same_v<E, effect::OpenWindow>) {
                    // Set before the countdown opens, because opening it publishes and broadcasts
                    // straight away.
                    m_countdown.setLabel(e.label);
                    openCountdown(e.seconds);
                }
            },
            each);
    }
}

// --- countdown ---

void FinalsSessionService::openCountdown(int seconds)
{
    // The full time goes out to the displays before the countdown starts to run, so they do not
    // wait for the first tick.
    m_countdown.set(seconds);
    publishState();
    broadcastTimer();
    m_countdown.run();
}

void FinalsSessionService::stopCountdown()
{
    m_countdown.stop();
    broadcastTimer();
}

void FinalsSessionService::countdownTick()
{
    const FinalsCountdown::Tick tick = m_countdown.step();
    if (tick == FinalsCountdown::Tick::idle) {
        return;
    }
    if (tick == FinalsCountdown::Tick::expired) {
        broadcastTimer();
        if (!m_engine) {
            return;
        }
        // With shots still missing the engine is not told that time is up: the choice between more
        // time and a DNF is left to the operator. With none missing the window expires at once,
        // and sendFinalsCommand does the publishing.
        if (!m_engine->lanesMissingShots().isEmpty()) {
            openExpiryDecision();
        } else {
            sendFinalsCommand(FinalsCommand::timeExpired);
        }
        return;
    }
    broadcastTimer();
    publishState();
    Q_EMIT changed();
}

void FinalsSessionService::broadcastTimer()
{
    if (m_engine) {
        m_countdown.broadcast(m_engine->state());
    }
}

void FinalsSessionService::openExpiryDecision()
{
    stopCountdown();
    // While this is set the engine still regards the window as open, so onFinalsShot turns each
    // shot into a violation and pilotTick holds still. It is set before the snapshot, so a restart
    // returns to the same question.
    m_awaitingExpiryDecision = true;
    m_announcer.playTone(FinalsTone::stop);
    setExpiryNotice(
        ExpiryDecision { m_countdown.label(), m_engine->lanesMissingShots(), kExpiryExtraSeconds });
    saveSnapshot();
    publishState();
    flushWrites();
    Q_EMIT changed();
}

// Serves both a window still running and one that has run out. Zero or negative seconds are
// ignored.
void FinalsSessionService::extendWindow(int seconds)
{
    if (!m_engine || seconds <= 0) {
        return;
    }
    const bool wasWaiting = m_awaitingExpiryDecision;
    m_awaitingExpiryDecision = false;
    setExpiryNotice(std::nullopt);
    m_lastCommandAt = m_clock->nowMs();
    // The start tone is needed only after an expiry, where the stop tone has already sounded;
    // adding time to a running window stays silent.
    if (wasWaiting) {
        m_announcer.playTone(FinalsTone::start);
    }
    // With 20 seconds left, adding 50 gives 70; with 0 left it gives 50. The snapshot is saved
    // afterwards so that it holds the new time.
    openCountdown(m_countdown.remaining() < 1 ? seconds : m_countdown.remaining() + seconds);
    saveSnapshot();
    log(wasWaiting ? QStringLiteral("Window EXTENDED +%1s after time expired (technical) — %2")
                         .arg(seconds)
                         .arg(m_countdown.label())
                   : QStringLiteral("Time added +%1s during %2").arg(seconds).arg(m_countdown.label()));
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::closeWindowWithDnf()
{
    if (!m_awaitingExpiryDecision) {
        return;
    }
    // Cleared before the command, because timeExpired leads to checkConfirmGate, which passes this
    // flag on to the gate. From here the window ends as one that ran out with no shots missing.
    m_awaitingExpiryDecision = false;
    setExpiryNotice(std::nullopt);
    log(QStringLiteral("Window CLOSED with DNF after time expired — ") + m_countdown.label());
    sendFinalsCommand(FinalsCommand::timeExpired);
}

// --- gate, review, finish ---

void FinalsSessionService::checkConfirmGate(const QList<int>& lanesBefore)
{
    // Called after the effects have been applied, with the lanes armed beforehand, since the state
    // alone no longer shows who was shooting. Both callers flush afterwards, which sends off the
    // snapshot saved here.
    if (!m_engine || !m_confirmGateEnabled
        || !FinalsConfirmGate::closes(m_engine->state(), lanesBefore, m_awaitingExpiryDecision)) {
        return;
    }
    m_awaitingConfirm = true;
    setPendingReview(buildReview());
    saveSnapshot();
    Q_EMIT changed();
}

ConfirmReview FinalsSessionService::buildReview() const
{
    return FinalsConfirmGate::review(m_engine ? &m_engine->state() : nullptr, m_countdown.label());
}

void FinalsSessionService::finishFinal(int goldLane, int silverLane)
{
    if (!m_final || !m_engine) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    // Refers to the live engine state, so it is called while the captures below are made and not
    // inside the queued writes.
    const auto totalOf = [&state](int lane) {
        const FinalsLaneState* entry = state.entryOnLane(lane);
        return entry ? entry->cumulative : 0.0;
    };
    const FinalsEntry* gold = entryOnLane(goldLane);
    const FinalsEntry* silver = entryOnLane(silverLane);
    const QString goldName = gold ? gold->name : QString();
    const QString silverName = silver ? silver->name : QString();
    const QString finalId = m_final->id;
    // Without an entry on the gold lane neither a winner nor a rank is written, but the final is
    // still completed.
    if (gold) {
        queueWrite(
            [finalId, goldLane, goldName, id = gold->id, total = totalOf(goldLane)](storage::Database& db) {
                FinalsRepository::setWinnerIn(db, finalId, goldLane, goldName);
                FinalsRepository::markEntryResultIn(db, id, 1, total);
            });
    }
    if (silver) {
        queueWrite([id = silver->id, total = totalOf(silverLane)](
                       storage::Database& db) { FinalsRepository::markEntryResultIn(db, id, 2, total); });
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
    // The copy in memory is brought in line with what the write below stores, the lock included.
    m_final->status = FinalsStatus::complete;
    m_final->completedAt = now;
    m_final->isLocked = true;
    // Status and snapshot go in one write, so the completed final does not keep a state to resume.
    queueWrite([finalId, now](storage::Database& db) {
        FinalsRepository::updateStatusIn(db, finalId, FinalsStatus::complete, std::nullopt, now);
        FinalsRepository::clearSnapshotIn(db, finalId);
    });
    stopCountdown();
    if (m_hooks.onDisarmLanes) {
        m_hooks.onDisarmLanes({ goldLane, silverLane });
    }
    const QString competition
        = m_competitionName.trimmed().isEmpty() ? QStringLiteral("the final") : m_competitionName;
    m_announcer.announce(QStringLiteral("Results. The champion of %1 — %2. Silver medal — %3.")
                             .arg(competition, goldName, silverName));
}

// Call it after the flags and the countdown have been changed, since both waits and the remaining
// time are taken as they stand. The caller has to flush.
void FinalsSessionService::saveSnapshot()
{
    if (!m_engine || !m_final) {
        return;
    }
    FinalsSnapshotWriter::save(*m_final, m_engine->state(), m_countdown,
        FinalsSnapshotWriter::Waits { m_awaitingExpiryDecision, m_awaitingConfirm }, m_clock->nowMs(),
        m_writes);
}

void FinalsSessionService::publishState()
{
    if (m_engine && m_hooks.onState) {
        m_hooks.onState(m_engine->state());
    }
}

// --- the pilot ---

void FinalsSessionService::pilotTick()
{
    // While the expiry question is open the pilot waits for the operator, even in full automatic
    // mode.
    if (!m_engine || m_awaitingExpiryDecision) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    if (state.mode != FinalsMode::fullAuto || state.isPaused) {
        return;
    }
    // The pilot judges by the milliseconds since the last command: with m_lastCommandAt at 10000
    // and the clock at 14000 it is given 4000. An accepted command resets that mark, so the wait
    // for the next step starts over.
    const std::optional<FinalsPilot::Step> step
        = FinalsPilot::nextStep(state, m_clock->nowMs() - m_lastCommandAt);
    if (!step) {
        return;
    }
    sendFinalsCommand(step->command);
    m_announcer.announce(step->line);
}

// --- shot intake ---

const FinalsEntry* FinalsSessionService::entryOnLane(int lane) const
{
    // The pointer leads into m_entries and is good only until that list changes. After a transfer
    // the finalist is found under the new lane.
    for (const FinalsEntry& entry : m_entries) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

bool FinalsSessionService::isSightingShotAgain(int lane, bool isSighter, const FinalsShotOrigin& origin) const
{
    // A resumed final takes its lanes' Black Boxes again from their first shot: the sighters of the
    // sighting period come back with them. They are the lane's sighters, not shots after a STOP.
    if (!isSighter || !origin.fromRecord || !origin.targetN) {
        return false;
    }
    // With a bound of 14, a recorded sighter with targetN 13 is ignored, while 14 is handled like
    // any new one. An empty bound ignores every numbered one from the record. A freshly started
    // final has no bounds, so nothing is ignored.
    const auto bound = m_sightingBefore.constFind(lane);
    return bound != m_sightingBefore.cend() && (!*bound || *origin.targetN < **bound);
}

void FinalsSessionService::onFinalsShot(int lane, const training::Shot& shot, bool isSighter, FinalsShotOrigin origin)
{
    if (!m_engine) {
        return;
    }
    if (isSightingShotAgain(lane, isSighter, origin)) {
        return;
    }
    // A copy, not a reference: applyShot changes the engine, and the row, the shoot-off round and
    // the confirm gate all need the state the shot was fired in.
    const FinalsEngineState before = m_engine->state();
    // The shot is kept from the engine, so a late one cannot fill a missing place while the
    // operator decides.
    if (m_awaitingExpiryDecision) {
        violation(lane, shot, isSighter, origin.targetN);
        flushWrites();
        Q_EMIT changed();
        return;
    }
    // Sighters are allowed in setup and until the sighting closes, but not during a pause. Outside
    // that time they count as violations, unless the lane has no finalist.
    if (isSighter) {
        const bool sighting = !before.isPaused
            && (before.stage == FinalsStage::setup
                || (before.stage == FinalsStage::presentation && !before.sightingClosed));
        if (sighting || entryOnLane(lane) == nullptr) {
            return;
        }
        violation(lane, shot, true, origin.targetN);
        flushWrites();
        Q_EMIT changed();
        return;
    }
    const FinalsShotResult result = m_engine->applyShot({ lane, shot.decimalScore, shot.x, shot.y });
    const FinalsEntry* entry = entryOnLane(lane);
    const bool shootOff = before.stage == FinalsStage::shootOff;
    if (entry && m_final) {
        const FinalsLaneState* after = m_engine->state().entryOnLane(lane);
        // The number is the lane's shot count after this shot: with five before, a counted one
        // gets 6. A shot that did not count gets 0, which keeps it out of the counting rows when
        // the final is resumed.
        const int shotNo = result.counted && after ? static_cast<int>(after->shots.size()) : 0;
        FinalsShot row = FinalsShotRecords::row(m_final->id, entry->id, before, shot, shotNo, result.rejected);
        // Needed by a later resume, which works out each lane's sighting bound from these numbers.
        row.targetN = origin.targetN;
        queueWrite([row](storage::Database& db) { FinalsRepository::appendShotIn(db, row); });
    }
    // A rejected shot is stored as a row too, but the lane voids it as a violation. This test
    // comes before the shoot-off one, so a shot rejected in a shoot-off is not added to the
    // shoot-off list.
    if (result.rejected) {
        if (m_hooks.onVoidLaneShot) {
            m_hooks.onVoidLaneShot(
                lane, false, QStringLiteral("violation"), std::nullopt, std::nullopt, std::nullopt);
        }
        if (m_hooks.onViolation) {
            m_hooks.onViolation(lane, shot.decimalScore);
        }
        setLateShot(lane, shot.decimalScore);
    } else if (shootOff) {
        const std::optional<int> round
            = before.shootOff ? std::optional<int>(before.shootOff->round) : std::nullopt;
        if (m_hooks.onVoidLaneShot) {
            m_hooks.onVoidLaneShot(
                lane, false, QStringLiteral("shootOff"), before.shotNumber, round, shot.decimalScore);
        }
        m_shots.addShootOff(lane, before.shotNumber, round, shot);
    }
    // A shot that closes the window counts as a step of the final, so the pilot waits its full
    // time from here.
    if (hasCloseWindow(result.effects)) {
        m_lastCommandAt = m_clock->nowMs();
    }
    applyFinalsEffects(result.effects);
    checkConfirmGate(before.armedLanes);
    publishState();
    flushWrites();
    Q_EMIT changed();
}

// Stores and reports the shot without passing it to the engine, so the lane's total stays as it
// is. The engine must be present, and the caller flushes and emits changed().
void FinalsSessionService::violation(int lane, const training::Shot& shot, bool sighter, std::optional<int> targetN)
{
    const FinalsEngineState& state = m_engine->state();
    const FinalsEntry* entry = entryOnLane(lane);
    if (entry && m_final) {
        FinalsShot row = FinalsShotRecords::row(m_final->id, entry->id, state, shot, 0, true);
        row.targetN = targetN;
        queueWrite([row](storage::Database& db) { FinalsRepository::appendShotIn(db, row); });
    }
    if (m_hooks.onVoidLaneShot) {
        m_hooks.onVoidLaneShot(
            lane, sighter, QStringLiteral("violation"), std::nullopt, std::nullopt, std::nullopt);
    }
    if (m_hooks.onViolation) {
        m_hooks.onViolation(lane, shot.decimalScore);
    }
    setLateShot(lane, shot.decimalScore);
}

void FinalsSessionService::setLateShot(int lane, double score)
{
    m_lateShotNotice = LateShotNotice { lane, score, m_clock->nowMs() };
    Q_EMIT lateShotNoticeChanged();
}

QList<Json> FinalsSessionService::finalsShootOffsForLane(int lane) const
{
    return m_shots.shootOffsForLane(lane);
}

bool FinalsSessionService::allowRefire(int lane)
{
    if (!m_engine) {
        return false;
    }
    const QList<FinalsEffect> effects = m_engine->refireLane(lane);
    // No effects means the engine refused, so the pilot's wait and the published state are left
    // alone.
    if (effects.isEmpty()) {
        return false;
    }
    m_lastCommandAt = m_clock->nowMs();
    applyFinalsEffects(effects);
    publishState();
    flushWrites();
    Q_EMIT changed();
    return true;
}

// --- confirmation and corrections ---

void FinalsSessionService::confirmWindow()
{
    if (!m_awaitingConfirm) {
        return;
    }
    // The engine is not involved: clearing the flag is what lets nextStage, eliminate and
    // resolveShootOff through again. The snapshot follows it, so a restart does not ask for the
    // same window twice.
    m_awaitingConfirm = false;
    setPendingReview(std::nullopt);
    log(QStringLiteral("Window CONFIRMED — ") + m_countdown.label());
    saveSnapshot();
    flushWrites();
    Q_EMIT changed();
}

bool FinalsSessionService::correctLastShot(int lane, double value)
{
    if (!m_engine) {
        return false;
    }
    const QList<FinalsEffect> effects = m_engine->correctLastShot(lane, value);
    if (effects.isEmpty()) {
        return false;
    }
    applyFinalsEffects(effects);
    // An open review was built from the score before the correction, so it is built again.
    if (m_awaitingConfirm) {
        setPendingReview(buildReview());
    }
    log(QStringLiteral("Score correction L%1 → %2").arg(lane).arg(oneDecimal(value)));
    publishState();
    flushWrites();
    Q_EMIT changed();
    return true;
}

// Shared by a reshoot on the same lane and by a cross-fire between two lanes. The void comes
// first, and if the engine refuses it no lane is given another shot. Publishing and flushing are
// left to the caller.
bool FinalsSessionService::voidForReshoot(int strayLane, int shooterLane)
{
    if (!m_engine) {
        return false;
    }
    const QList<FinalsEffect> voided = m_engine->voidLastShot(strayLane);
    if (voided.isEmpty()) {
        return false;
    }
    applyFinalsEffects(voided);
    if (m_hooks.onVoidLaneShot) {
        m_hooks.onVoidLaneShot(
            strayLane, false, QStringLiteral("violation"), std::nullopt, std::nullopt, std::nullopt);
    }
    applyFinalsEffects(m_engine->refireLane(shooterLane));
    // The window under review no longer stands, so the wait is dropped; the gate can close again
    // after the new shot.
    m_awaitingConfirm = false;
    setPendingReview(std::nullopt);
    return true;
}

void FinalsSessionService::voidAndReshoot(int lane)
{
    if (!voidForReshoot(lane, lane)) {
        return;
    }
    log(QStringLiteral("Void + reshoot L%1").arg(lane));
    publishState();
    flushWrites();
    Q_EMIT changed();
}

// Example: the shooter of lane 4 hits the target of lane 3. The last shot of lane 3 is voided and
// lane 4 gets a new one.
void FinalsSessionService::resolveCrossFire(int strayLane, int shooterLane)
{
    if (!voidForReshoot(strayLane, shooterLane)) {
        return;
    }
    log(QStringLiteral("Cross-fire: voided stray on L%1, reshoot L%2").arg(strayLane).arg(shooterLane));
    publishState();
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::setFinalsMode(FinalsMode mode)
{
    if (!m_engine || !m_final) {
        return;
    }
    // The mode lives in the engine, in m_final, in the row and in the snapshot. The engine is
    // changed before the snapshot is saved, because a resume takes the mode from there.
    m_engine->setMode(mode);
    m_final->mode = mode;
    queueWrite([id = m_final->id, mode](storage::Database& db) {
        db.update(QStringLiteral("finals"), Json { { "mode", storedName(mode) } }, QStringLiteral("id = ?"),
            { id });
    });
    saveSnapshot();
    publishState();
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::setAnnouncementStyle(AnnouncementStyle style)
{
    // Works without a loaded final too, but then only until the next load, which takes over the
    // style stored with that final.
    m_style = style;
    m_announcer.setStyle(style);
    if (m_final) {
        m_final->announcementStyle = style;
        queueWrite([id = m_final->id, style](storage::Database& db) {
            db.update(QStringLiteral("finals"), Json { { "announcementStyle", storedName(style) } },
                QStringLiteral("id = ?"), { id });
        });
        flushWrites();
    }
    Q_EMIT changed();
}

void FinalsSessionService::setConfirmGateEnabled(bool enabled)
{
    // Affects only windows that close later. A review already open stays until it is confirmed or
    // its shot is voided.
    m_confirmGateEnabled = enabled;
    Q_EMIT changed();
}

// --- lane transfer ---

QCoro::Task<FinalsSessionService::Transfer> FinalsSessionService::transferLane(int fromLane, int toLane)
{
    QPointer<FinalsSessionService> self(this);
    Transfer transfer;
    const auto entry = std::find_if(
        m_entries.begin(), m_entries.end(), [fromLane](const FinalsEntry& e) { return e.lane == fromLane; });
    if (!m_engine || entry == m_entries.end()) {
        transfer.refusal = QStringLiteral("No finalist is on lane %1.").arg(fromLane);
        co_return transfer;
    }
    // The engine decides whether the move is allowed and makes it at once. Its effects are held
    // back until the new target has been prepared below.
    const QList<FinalsEffect> effects = m_engine->remapLane(fromLane, toLane);
    if (effects.isEmpty()) {
        transfer.refusal
            = QStringLiteral("Lane %1 cannot take over lane %2: pause the final and pick a free lane.")
                  .arg(toLane)
                  .arg(fromLane);
        co_return transfer;
    }
    // The entry in the list changes before the first await, so a shot arriving meanwhile on the
    // new lane already finds its finalist. The awaits work with the copy.
    FinalsEntry moved = *entry;
    moved.lane = toLane;
    *entry = moved;
    co_await m_repository.updateFinalsEntry(moved);
    if (!self) {
        co_return transfer;
    }
    // Preparing the new target may fail without undoing the transfer: the caller then gets moved
    // and restoreFailed both true. Without a hook it counts as restored.
    bool restored = true;
    if (m_hooks.restoreToNewTarget) {
        try {
            restored = co_await m_hooks.restoreToNewTarget(fromLane, toLane, moved);
        } catch (const std::exception& e) {
            sessionLine(QStringLiteral("transferLane hw reconfigure failed: ") + QString::fromUtf8(e.what()));
            restored = false;
        }
        if (!self) {
            co_return transfer;
        }
    }
    transfer.moved = true;
    transfer.restoreFailed = !restored;
    // The final may have been closed during the awaits, and then the effects have nothing left to
    // act on.
    if (m_engine) {
        applyFinalsEffects(effects);
        publishState();
        flushWrites();
    }
    Q_EMIT changed();
    co_return transfer;
}

// --- plumbing ---

void FinalsSessionService::log(const QString& text)
{
    if (m_hooks.onLogLine) {
        m_hooks.onLogLine(text);
    }
}

// An empty value withdraws the notice. The signal is sent on every call, even when nothing was
// shown before.
void FinalsSessionService::setExpiryNotice(std::optional<ExpiryDecision> notice)
{
    m_expiryNotice = std::move(notice);
    Q_EMIT expiryNoticeChanged();
}

void FinalsSessionService::setPendingReview(std::optional<ConfirmReview> review)
{
    m_pendingReview = std::move(review);
    Q_EMIT pendingReviewChanged();
}

// Writes run later than the call, so what they need has to be captured by value and not read from
// the session's members.
void FinalsSessionService::queueWrite(FinalsWriteQueue::Write write)
{
    m_writes.queue(std::move(write));
}

void FinalsSessionService::flushWrites()
{
    m_writes.flush();
}

} // namespace tarvex::finals

#include "moc_finals_session_service.cpp"
