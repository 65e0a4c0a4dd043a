#include "competition/finals/finals_session_service.h"

#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/shot.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace tarvex::finals
{

namespace
{

constexpr int kExpiryExtraSeconds = 50;
constexpr qint64 kPilotPauseMs = 15000;
constexpr qint64 kPilotSightingMs = 60000;

void sessionLine(const QString& text)
{
    debugPrint(QStringLiteral("[FinalsSession] ") + text);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

bool hasCloseWindow(const QList<FinalsEffect>& effects)
{
    return std::any_of(effects.begin(), effects.end(),
        [](const FinalsEffect& e) { return std::holds_alternative<effect::CloseWindow>(e); });
}

bool isGatedStage(FinalsStage stage)
{
    switch (stage) {
    case FinalsStage::series1:
    case FinalsStage::series2:
    case FinalsStage::singles:
    case FinalsStage::medalMatch:
    case FinalsStage::shootOff:
        return true;
    default:
        return false;
    }
}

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

// The standings' bottom tie: more than one finalist still in holds the lowest total.
std::optional<QList<int>> bottomTie(const FinalsEngineState& state)
{
    std::optional<qint64> lowest;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated && (!lowest || scoreTenths(entry.cumulative) < *lowest)) {
            lowest = scoreTenths(entry.cumulative);
        }
    }
    QList<int> tied;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated && scoreTenths(entry.cumulative) == lowest) {
            tied.append(entry.lane);
        }
    }
    if (tied.size() < 2) {
        return std::nullopt;
    }
    std::sort(tied.begin(), tied.end());
    return tied;
}

} // namespace

FinalsSessionService::FinalsSessionService(FinalsRepository& repository, Announcer& announcer,
    FinalsSessionHooks hooks, std::shared_ptr<FinalsClock> clock, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_announcer(announcer)
    , m_hooks(std::move(hooks))
    , m_clock(clock ? std::move(clock) : std::make_shared<SystemFinalsClock>())
{
    m_countdown = m_clock->makeTicker([this] { countdownTick(); });
    m_pilot = m_clock->makeTicker([this] { pilotTick(); });
    m_lastCommandAt = m_clock->nowMs();
}

FinalsSessionService::~FinalsSessionService()
{
    m_countdown->stop();
    m_pilot->stop();
}

bool FinalsSessionService::isCountdownRunning() const
{
    return m_countdown->isActive();
}

bool FinalsSessionService::isPilotRunning() const
{
    return m_pilot->isActive();
}

// --- start, resume, close ---

QCoro::Task<QString> FinalsSessionService::loadOnTargets(QString finalId, bool resuming)
{
    QPointer<FinalsSessionService> self(this);
    if (m_engine || m_loading) {
        co_return QStringLiteral("Another final is loaded. Close it first.");
    }
    m_loading = true;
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
    QList<FinalsShot> shootOffShots;
    if (resuming) {
        shootOffShots = co_await m_repository.getShootOffShots(finalId);
        if (!self) {
            co_return QString();
        }
    }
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
        m_engine = FinalsEngine::fromEntries(entries, final->mode);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
        m_final->status = FinalsStatus::running;
        m_final->startedAt = now;
        queueWrite([id = final->id, now](storage::Database& db) {
            FinalsRepository::updateStatusIn(db, id, FinalsStatus::running, now, std::nullopt);
        });
    } else {
        m_engine = FinalsEngine(snapshot->engine);
        rebuildShootOffRows(shootOffShots);
        const FinalsEngineState& state = m_engine->state();
        m_countdownLabel = snapshot->countdownLabel;
        if (snapshot->countdownRemaining.value_or(0) > 0) {
            if (state.isPaused) {
                m_savedRemaining = snapshot->countdownRemaining;
            } else if (!state.armedLanes.isEmpty()
                || (state.stage == FinalsStage::presentation && !state.sightingClosed)) {
                openCountdown(*snapshot->countdownRemaining);
            }
        }
        if (state.stage != FinalsStage::setup) {
            const QList<int> lanes = activeLanesInEntryOrder(state);
            if (m_hooks.onStartLanes) {
                m_hooks.onStartLanes(lanes);
            }
            if (m_hooks.onRestoreLaneShots) {
                // The eliminated finalists too: their totals stay on the boards, as before the restart.
                for (const FinalsLaneState& entry : state.entries) {
                    if (!entry.shots.isEmpty()) {
                        m_hooks.onRestoreLaneShots(entry.lane, entry.shots);
                    }
                }
            }
            if (!state.isPaused && !state.armedLanes.isEmpty() && m_hooks.onArmLanes) {
                m_hooks.onArmLanes(state.armedLanes);
            }
            if (m_hooks.onLanesResumed) {
                m_hooks.onLanesResumed(lanes);
            }
        }
        if (snapshot->awaitingExpiryDecision) {
            m_awaitingExpiryDecision = true;
            m_countdownRemaining = 0;
            setExpiryNotice(
                ExpiryDecision { m_countdownLabel, m_engine->lanesMissingShots(), kExpiryExtraSeconds });
        }
        if (snapshot->awaitingConfirm) {
            m_awaitingConfirm = true;
            setPendingReview(buildReview());
        }
    }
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

void FinalsSessionService::closeFinal()
{
    m_countdown->stop();
    m_pilot->stop();
    m_countdownRemaining = 0;
    m_countdownLabel.clear();
    m_savedRemaining.reset();
    m_awaitingExpiryDecision = false;
    m_awaitingConfirm = false;
    setExpiryNotice(std::nullopt);
    setPendingReview(std::nullopt);
    m_engine.reset();
    m_final.reset();
    m_entries.clear();
    m_competitionName.clear();
    m_shootOffRows.clear();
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
    if (m_awaitingConfirm
        && (command == FinalsCommand::nextStage || command == FinalsCommand::eliminate
            || command == FinalsCommand::resolveShootOff)) {
        sessionLine(enumText(command) + QStringLiteral(" blocked — confirm the window first"));
        return;
    }
    m_lastCommandAt = m_clock->nowMs();
    const QList<int> lanesBefore = m_engine->state().armedLanes;
    if (command == FinalsCommand::pause && m_countdownRemaining > 0) {
        m_savedRemaining = m_countdownRemaining;
    }
    QList<FinalsEffect> effects = m_engine->dispatchFinalsCommand(command);
    if (command == FinalsCommand::resume) {
        if (m_savedRemaining.value_or(0) > 0) {
            for (FinalsEffect& e : effects) {
                if (auto* open = std::get_if<effect::OpenWindow>(&e)) {
                    *open = effect::OpenWindow { *m_savedRemaining,
                        m_countdownLabel.isEmpty() ? open->label : m_countdownLabel };
                }
            }
        }
        m_savedRemaining.reset();
    }
    applyFinalsEffects(effects);
    if (command == FinalsCommand::timeExpired) {
        checkConfirmGate(lanesBefore);
    }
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
    for (const FinalsEffect& each : effects) {
        if (!m_engine) {
            return;
        }
        std::visit(
            [this](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, effect::SaveSnapshot>) {
                    saveSnapshot();
                } else if constexpr (std::is_same_v<E, effect::MedalsDecided>) {
                    finishFinal(e.goldLane, e.silverLane);
                } else if constexpr (std::is_same_v<E, effect::LaneEliminated>) {
                    if (const FinalsEntry* entry = entryOnLane(e.lane)) {
                        const FinalsLaneState* lane = m_engine->state().entryOnLane(e.lane);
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
                    m_countdownLabel = e.label;
                    openCountdown(e.seconds);
                }
            },
            each);
    }
}

// --- countdown ---

void FinalsSessionService::openCountdown(int seconds)
{
    m_countdown->stop();
    m_countdownRemaining = seconds;
    publishState();
    broadcastTimer();
    m_countdown->start();
}

void FinalsSessionService::stopCountdown()
{
    m_countdown->stop();
    m_countdownRemaining = 0;
    broadcastTimer();
}

void FinalsSessionService::countdownTick()
{
    if (m_countdownRemaining <= 0) {
        m_countdown->stop();
        return;
    }
    --m_countdownRemaining;
    if (m_countdownRemaining == 0) {
        m_countdown->stop();
        broadcastTimer();
        if (!m_engine) {
            return;
        }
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
    if (!m_engine) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    const bool open = !state.armedLanes.isEmpty() && !state.isPaused;
    const int value = m_countdownRemaining < 1 && !open ? -1 : m_countdownRemaining;
    // The target link is slow: every 5 s, then every second of the last 10.
    const bool relay = value <= 10 || value % 5 == 0;
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.eliminated) {
            continue;
        }
        if (m_hooks.toLaneDisplays) {
            m_hooks.toLaneDisplays(entry.lane,
                Json { { "type", "lane_finals_timer" }, { "lane", entry.lane }, { "remaining", value },
                    { "label", m_countdownLabel } });
        }
        if (relay && m_hooks.relayToLane) {
            m_hooks.relayToLane(entry.lane, QStringLiteral("FINALS_TIMER"),
                Json { { "remaining", value }, { "label", m_countdownLabel } });
        }
    }
}

void FinalsSessionService::openExpiryDecision()
{
    stopCountdown();
    m_awaitingExpiryDecision = true;
    m_announcer.playTone(FinalsTone::stop);
    setExpiryNotice(ExpiryDecision { m_countdownLabel, m_engine->lanesMissingShots(), kExpiryExtraSeconds });
    saveSnapshot();
    publishState();
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::extendWindow(int seconds)
{
    if (!m_engine || seconds <= 0) {
        return;
    }
    const bool wasWaiting = m_awaitingExpiryDecision;
    m_awaitingExpiryDecision = false;
    setExpiryNotice(std::nullopt);
    m_lastCommandAt = m_clock->nowMs();
    if (wasWaiting) {
        m_announcer.playTone(FinalsTone::start);
    }
    openCountdown(m_countdownRemaining < 1 ? seconds : m_countdownRemaining + seconds);
    saveSnapshot();
    log(wasWaiting ? QStringLiteral("Window EXTENDED +%1s after time expired (technical) — %2")
                         .arg(seconds)
                         .arg(m_countdownLabel)
                   : QStringLiteral("Time added +%1s during %2").arg(seconds).arg(m_countdownLabel));
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::closeWindowWithDnf()
{
    if (!m_awaitingExpiryDecision) {
        return;
    }
    m_awaitingExpiryDecision = false;
    setExpiryNotice(std::nullopt);
    log(QStringLiteral("Window CLOSED with DNF after time expired — ") + m_countdownLabel);
    sendFinalsCommand(FinalsCommand::timeExpired);
}

// --- gate, review, finish ---

void FinalsSessionService::checkConfirmGate(const QList<int>& lanesBefore)
{
    if (!m_engine || !m_confirmGateEnabled) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    if (state.mode != FinalsMode::roAssist || m_awaitingExpiryDecision || state.isPaused
        || lanesBefore.isEmpty() || !state.armedLanes.isEmpty() || !isGatedStage(state.stage)) {
        return;
    }
    m_awaitingConfirm = true;
    setPendingReview(buildReview());
    saveSnapshot();
    Q_EMIT changed();
}

ConfirmReview FinalsSessionService::buildReview() const
{
    ConfirmReview review;
    review.label = m_countdownLabel;
    if (!m_engine) {
        return review;
    }
    const FinalsEngineState& state = m_engine->state();
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.eliminated) {
            continue;
        }
        ConfirmReview::Row row { entry.lane, entry.name, {} };
        if (state.stage == FinalsStage::shootOff) {
            if (state.shootOff) {
                if (const ShootOffShot* shot = state.shootOff->shotOf(entry.lane)) {
                    row.shots.append({ false, shot->s });
                }
            }
        } else {
            for (const FinalsLaneShot& shot : entry.shots) {
                row.shots.append({ shot.d, shot.s });
            }
        }
        review.rows.append(row);
    }
    return review;
}

void FinalsSessionService::finishFinal(int goldLane, int silverLane)
{
    if (!m_final || !m_engine) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    const auto totalOf = [&state](int lane) {
        const FinalsLaneState* entry = state.entryOnLane(lane);
        return entry ? entry->cumulative : 0.0;
    };
    const FinalsEntry* gold = entryOnLane(goldLane);
    const FinalsEntry* silver = entryOnLane(silverLane);
    const QString goldName = gold ? gold->name : QString();
    const QString silverName = silver ? silver->name : QString();
    const QString finalId = m_final->id;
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
    m_final->status = FinalsStatus::complete;
    m_final->completedAt = now;
    m_final->isLocked = true;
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

void FinalsSessionService::saveSnapshot()
{
    if (!m_engine || !m_final) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    const QString finalId = m_final->id;
    if (state.stage == FinalsStage::complete || state.stage == FinalsStage::aborted) {
        // A final ended by END FINAL or abort would otherwise stay "running" with no state to resume.
        std::optional<FinalsStatus> status;
        if (state.stage == FinalsStage::aborted && m_final->status != FinalsStatus::aborted) {
            status = FinalsStatus::aborted;
        } else if (state.stage == FinalsStage::complete && m_final->status != FinalsStatus::complete) {
            status = FinalsStatus::complete;
        }
        std::optional<QDateTime> completedAt;
        if (status == FinalsStatus::complete) {
            completedAt = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs());
            m_final->completedAt = completedAt;
            m_final->isLocked = true;
        }
        if (status) {
            m_final->status = *status;
        }
        queueWrite([finalId, status, completedAt](storage::Database& db) {
            if (status) {
                FinalsRepository::updateStatusIn(db, finalId, *status, std::nullopt, completedAt);
            }
            FinalsRepository::clearSnapshotIn(db, finalId);
        });
        return;
    }
    FinalsSessionSnapshot snapshot { state,
        m_countdownRemaining >= 1 ? std::optional<int>(m_countdownRemaining) : m_savedRemaining,
        m_countdownLabel, m_awaitingExpiryDecision, m_awaitingConfirm };
    queueWrite([finalId, text = sessionSnapshotText(snapshot)](
                   storage::Database& db) { FinalsRepository::saveSnapshotIn(db, finalId, text); });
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
    if (!m_engine || m_awaitingExpiryDecision) {
        return;
    }
    const FinalsEngineState& state = m_engine->state();
    if (state.mode != FinalsMode::fullAuto || state.isPaused) {
        return;
    }
    const qint64 elapsed = m_clock->nowMs() - m_lastCommandAt;
    std::optional<FinalsCommand> command;
    QString line;
    const bool eliminationDue
        = state.stage == FinalsStage::singles && state.pendingEliminationAfter == state.shotNumber;
    if (eliminationDue) {
        if (const std::optional<QList<int>> tied = bottomTie(state)) {
            command = FinalsCommand::startShootOff;
            FinalsEngineState next = state;
            next.stage = FinalsStage::shootOff;
            next.shootOff = ShootOffState { *tied, {}, 1 };
            next.armedLanes.clear();
            line = finalsCommandLine(next);
        } else {
            command = FinalsCommand::eliminate;
            line = QStringLiteral("Eliminated. The lowest-scoring finalist is out.");
        }
    } else if (state.stage == FinalsStage::presentation && state.sightingClosed
        && elapsed >= kPilotSightingMs) {
        command = FinalsCommand::beginShooting;
    } else if ((state.stage == FinalsStage::series1 || state.stage == FinalsStage::series2
                   || state.stage == FinalsStage::singles || state.stage == FinalsStage::medalMatch)
        && state.armedLanes.isEmpty() && elapsed >= kPilotPauseMs) {
        command = FinalsCommand::nextStage;
    } else if (state.stage == FinalsStage::shootOff && state.shootOff && state.armedLanes.isEmpty()
        && std::all_of(state.shootOff->tiedLanes.begin(), state.shootOff->tiedLanes.end(),
            [&state](int lane) { return state.shootOff->shotOf(lane) != nullptr; })
        && elapsed >= kPilotPauseMs) {
        command = FinalsCommand::resolveShootOff;
    }
    if (!command) {
        return;
    }
    if (line.isEmpty()) {
        line = finalsCommandLine(state);
    }
    sendFinalsCommand(*command);
    m_announcer.announce(line);
}

// --- shot intake ---

const FinalsEntry* FinalsSessionService::entryOnLane(int lane) const
{
    for (const FinalsEntry& entry : m_entries) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

void FinalsSessionService::onFinalsShot(int lane, const training::Shot& shot, bool isSighter)
{
    if (!m_engine) {
        return;
    }
    const FinalsEngineState before = m_engine->state();
    if (m_awaitingExpiryDecision) {
        violation(lane, shot, isSighter);
        flushWrites();
        Q_EMIT changed();
        return;
    }
    if (isSighter) {
        const bool sighting = !before.isPaused
            && (before.stage == FinalsStage::setup
                || (before.stage == FinalsStage::presentation && !before.sightingClosed));
        if (sighting || entryOnLane(lane) == nullptr) {
            return;
        }
        violation(lane, shot, true);
        flushWrites();
        Q_EMIT changed();
        return;
    }
    const FinalsShotResult result = m_engine->applyShot({ lane, shot.decimalScore, shot.x, shot.y });
    const FinalsEntry* entry = entryOnLane(lane);
    const bool shootOff = before.stage == FinalsStage::shootOff;
    if (entry && m_final) {
        FinalsShot row;
        row.finalsId = m_final->id;
        row.entryId = entry->id;
        const FinalsLaneState* after = m_engine->state().entryOnLane(lane);
        row.shotNo = result.counted && after ? static_cast<int>(after->shots.size()) : 0;
        row.stage = storedName(before.stage);
        row.decimalScore = shot.decimalScore;
        row.x = shot.x;
        row.y = shot.y;
        row.isShootOff = shootOff;
        row.flagged = result.rejected;
        row.firedAt = shot.timestamp.toMSecsSinceEpoch();
        if (shootOff) {
            row.afterShot = before.shotNumber;
            if (before.shootOff) {
                row.soRound = before.shootOff->round;
            }
        }
        recordShotRow(row);
    }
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
        m_shootOffRows.append(Json { { "lane", lane }, { "afterShot", before.shotNumber },
            { "round", round ? Json(*round) : Json(nullptr) }, { "score", shot.decimalScore },
            { "x", shot.x }, { "y", shot.y } });
    }
    if (hasCloseWindow(result.effects)) {
        m_lastCommandAt = m_clock->nowMs();
    }
    applyFinalsEffects(result.effects);
    checkConfirmGate(before.armedLanes);
    publishState();
    flushWrites();
    Q_EMIT changed();
}

void FinalsSessionService::violation(int lane, const training::Shot& shot, bool sighter)
{
    const FinalsEngineState& state = m_engine->state();
    const FinalsEntry* entry = entryOnLane(lane);
    if (entry && m_final) {
        FinalsShot row;
        row.finalsId = m_final->id;
        row.entryId = entry->id;
        row.shotNo = 0;
        row.stage = storedName(state.stage);
        row.decimalScore = shot.decimalScore;
        row.x = shot.x;
        row.y = shot.y;
        row.isShootOff = state.stage == FinalsStage::shootOff;
        row.flagged = true;
        row.firedAt = shot.timestamp.toMSecsSinceEpoch();
        if (row.isShootOff) {
            row.afterShot = state.shotNumber;
            if (state.shootOff) {
                row.soRound = state.shootOff->round;
            }
        }
        recordShotRow(row);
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

void FinalsSessionService::recordShotRow(const FinalsShot& shot)
{
    queueWrite([shot](storage::Database& db) { FinalsRepository::appendShotIn(db, shot); });
}

void FinalsSessionService::rebuildShootOffRows(const QList<FinalsShot>& stored)
{
    m_shootOffRows.clear();
    try {
        for (const FinalsShot& shot : stored) {
            if (shot.flagged) {
                continue;
            }
            const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                [&shot](const FinalsEntry& e) { return e.id == shot.entryId; });
            if (entry == m_entries.end()) {
                continue;
            }
            Json row { { "lane", entry->lane },
                { "afterShot", shot.afterShot ? Json(*shot.afterShot) : Json(nullptr) },
                { "round", shot.soRound ? Json(*shot.soRound) : Json(nullptr) },
                { "score", shot.decimalScore } };
            if (shot.x) {
                row["x"] = *shot.x;
            }
            if (shot.y) {
                row["y"] = *shot.y;
            }
            m_shootOffRows.append(std::move(row));
        }
    } catch (const std::exception& e) {
        sessionLine(QStringLiteral("_rebuildShootOffRows failed: ") + QString::fromUtf8(e.what()));
    }
}

QList<Json> FinalsSessionService::finalsShootOffsForLane(int lane) const
{
    QList<Json> rows;
    for (const Json& row : m_shootOffRows) {
        if (row.value("lane", -1) != lane) {
            continue;
        }
        Json reduced { { "afterShot", row.at("afterShot") } };
        for (const char* key : { "round", "score", "x", "y" }) {
            if (row.contains(key) && !row.at(key).is_null()) {
                reduced[key] = row.at(key);
            }
        }
        rows.append(std::move(reduced));
    }
    return rows;
}

bool FinalsSessionService::allowRefire(int lane)
{
    if (!m_engine) {
        return false;
    }
    const QList<FinalsEffect> effects = m_engine->refireLane(lane);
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
    m_awaitingConfirm = false;
    setPendingReview(std::nullopt);
    log(QStringLiteral("Window CONFIRMED — ") + m_countdownLabel);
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
    if (m_awaitingConfirm) {
        setPendingReview(buildReview());
    }
    log(QStringLiteral("Score correction L%1 → %2").arg(lane).arg(oneDecimal(value)));
    publishState();
    flushWrites();
    Q_EMIT changed();
    return true;
}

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
    const QList<FinalsEffect> effects = m_engine->remapLane(fromLane, toLane);
    if (effects.isEmpty()) {
        transfer.refusal
            = QStringLiteral("Lane %1 cannot take over lane %2: pause the final and pick a free lane.")
                  .arg(toLane)
                  .arg(fromLane);
        co_return transfer;
    }
    FinalsEntry moved = *entry;
    moved.lane = toLane;
    *entry = moved;
    co_await m_repository.updateFinalsEntry(moved);
    if (!self) {
        co_return transfer;
    }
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

void FinalsSessionService::queueWrite(std::function<void(storage::Database&)> write)
{
    m_writes.push_back(std::move(write));
}

void FinalsSessionService::flushWrites()
{
    if (m_writes.empty()) {
        return;
    }
    runWrites(std::exchange(m_writes, {}));
}

QCoro::Task<> FinalsSessionService::runWrites(std::vector<std::function<void(storage::Database&)>> writes)
{
    try {
        storage::Database* db = co_await m_repository.databaseHelper().database();
        // One short transaction per step, in step order; the last snapshot written is the last state.
        db->transaction([&writes](storage::Database& tx) {
            for (const auto& write : writes) {
                // A failing write is logged; the others of the step still go in.
                try {
                    write(tx);
                } catch (const std::exception& e) {
                    sessionLine(QStringLiteral("step write failed: ") + QString::fromUtf8(e.what()));
                }
            }
        });
    } catch (const std::exception& e) {
        sessionLine(QStringLiteral("step write failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::finals

#include "moc_finals_session_service.cpp"
