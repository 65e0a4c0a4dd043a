#include "range/controller/controller_shot_intake.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "platform/error_text.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/comp_reconcile.h"
#include "target/range_shot_parser.h"
#include "training/event_rules.h"
#include "training/session_repository.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

constexpr const char* kShotIntakeTag = "ControllerService";

void intakeLog(const QString& text)
{
    debugLog(kShotIntakeTag, text);
}

// Scores are cut to one decimal: two records of one shot carry the same one.
bool sameScore(double a, double b)
{
    return std::abs(a - b) < 0.05;
}

int seriesOf(int shotNumber, int shotsPerSeries)
{
    return shotNumber < 0 ? 0 : (shotNumber - 1) / std::max(1, shotsPerSeries) + 1;
}

} // namespace

std::optional<int> targetShotNumber(const Json& raw, bool isSighting)
{
    if (!raw.is_object()) {
        return std::nullopt;
    }
    const auto it = raw.find("shot");
    if (it == raw.end() || !it->is_number()) {
        return std::nullopt;
    }
    const int number = target::compInt(*it, 0);
    if (number == 0) {
        return std::nullopt;
    }
    if (isSighting) {
        return -std::abs(number);
    }
    // A sighter's number on a shot the lane takes as a match shot names no match shot.
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

CompShot laneCompShot(qint64 assignmentId, const LaneState& lane, const training::Shot& shot, bool isSighting,
    int shotsPerSeries)
{
    CompShot comp;
    comp.assignmentId = assignmentId;
    if (isSighting) {
        comp.shotNumber = -static_cast<int>(lane.sightingShots.size());
        comp.seriesNumber = 0;
    } else {
        comp.shotNumber = static_cast<int>(lane.matchShotCount);
        comp.seriesNumber = (comp.shotNumber - 1) / std::max(1, shotsPerSeries) + 1;
    }
    comp.x = shot.x;
    comp.y = shot.y;
    comp.score = shot.score;
    comp.decimalScore = shot.decimalScore;
    comp.isInnerTen = shot.isInnerTen;
    comp.isSighter = isSighting;
    comp.isVoided = false;
    // The target's own time: a shot it sends again is then recognised.
    comp.timestamp = shot.timestamp;
    return comp;
}

ControllerShotIntake::ControllerShotIntake(LaneManager& lanes, OpsLog& opsLog,
    training::SessionRepository* sessions, storage::DatabaseHelper* database,
    competition::CompetitionRepository* competition, UsbBackupService& usbBackup,
    LivePublishing& livePublishing, DisplayFanOut& displays, ShotIntakeTiming timing, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_opsLog(opsLog)
    , m_sessions(sessions)
    , m_database(database)
    , m_competitionRepository(competition)
    , m_usbBackup(usbBackup)
    , m_livePublishing(livePublishing)
    , m_displays(displays)
    , m_timing(timing)
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(m_timing.commitRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { flush(); });
    m_scoreboardTimer.setSingleShot(true);
    m_scoreboardTimer.setInterval(m_timing.scoreboardDebounceMs);
    connect(&m_scoreboardTimer, &QTimer::timeout, this, [this] { Q_EMIT scoreboardRefreshRequested(); });
}

ControllerShotIntake::~ControllerShotIntake()
{
    m_retryTimer.stop();
    m_scoreboardTimer.stop();
}

bool ControllerShotIntake::hasActiveLaneSession(int lane) const
{
    return m_sessions && m_sessions->hasActiveSession(lane);
}

double ControllerShotIntake::currentSeriesTotal(const LaneState& lane)
{
    double total = 0.0;
    for (const training::Shot& shot : lane.currentSeriesShots()) {
        total += shot.decimalScore;
    }
    return total;
}

void ControllerShotIntake::holdLiveShots(int lane)
{
    if (!m_heldLive.contains(lane)) {
        m_heldLive.insert(lane, {});
    }
}

void ControllerShotIntake::releaseLiveShots(int lane)
{
    const auto held = m_heldLive.constFind(lane);
    if (held == m_heldLive.constEnd()) {
        return;
    }
    QList<Json> shots = *held;
    m_heldLive.remove(lane);
    // In the target's own order when it numbered every one of them.
    const bool numbered = std::all_of(shots.cbegin(), shots.cend(),
        [](const Json& shot) { return targetShotNumber(shot, false).has_value(); });
    if (numbered) {
        std::stable_sort(shots.begin(), shots.end(), [](const Json& a, const Json& b) {
            return *targetShotNumber(a, false) < *targetShotNumber(b, false);
        });
    }
    if (!shots.isEmpty()) {
        intakeLog(QStringLiteral("Lane %1: %2 shots kept back during its reconciliation handed on")
                      .arg(lane)
                      .arg(shots.size()));
    }
    for (const Json& object : shots) {
        handleTargetShot(lane, object);
    }
}

void ControllerShotIntake::releaseAllLiveShots()
{
    for (const int lane : m_heldLive.keys()) {
        releaseLiveShots(lane);
    }
}

void ControllerShotIntake::handleTargetShot(int lane, const Json& object)
{
    if (m_laneRefusal && m_laneRefusal(lane)) {
        intakeLog(QStringLiteral("Dropped a target shot for lane %1: the lane replays a simulated shooter").arg(lane));
        return;
    }
    const auto held = m_heldLive.find(lane);
    if (held != m_heldLive.end()) {
        held->append(object);
        return;
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        intakeLog(QStringLiteral("Shot received for unknown lane %1").arg(lane));
        return;
    }
    // A lane at its shot limit is complete from its last shot on, even before that shot's commit.
    if (!state->isSessionActive || m_completing.contains(lane)) {
        intakeLog(QStringLiteral("Shot received but session not active on lane %1").arg(lane));
        return;
    }
    if (!state->eventType) {
        intakeLog(QStringLiteral("Shot received but no event type on lane %1").arg(lane));
        return;
    }
    const training::Shot shot = target::shotFromJsonWithEventType(
        object, *state->eventType, static_cast<int>(state->matchShotCount));
    const bool isSighting = state->phase == training::MatchPhase::sighting;
    if (m_holdGate && m_holdGate(lane, shot, object, isSighting)) {
        return;
    }
    addShotToLane(lane, shot, object, isSighting);
}

int ControllerShotIntake::restoreStoredShots(int lane, const QList<std::pair<training::Shot, bool>>& shots)
{
    int added = 0;
    for (const auto& [shot, isSighting] : shots) {
        added += m_lanes.addStoredShot(lane, shot, isSighting) ? 1 : 0;
    }
    if (added > 0) {
        Q_EMIT storedShotsRestored(lane, added);
    }
    return added;
}

void ControllerShotIntake::knowStoredShots(qint64 assignmentId, const QList<CompShot>& rows)
{
    QHash<int, QList<double>>& held = m_held[assignmentId];
    for (const CompShot& row : rows) {
        QList<double>& scores = held[row.shotNumber];
        scores.append(row.decimalScore);
    }
}

QSet<int> ControllerShotIntake::heldShotNumbers(qint64 assignmentId) const
{
    QSet<int> numbers;
    const QHash<int, QList<double>> held = m_held.value(assignmentId);
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        numbers.insert(it.key());
    }
    return numbers;
}

int ControllerShotIntake::seriesSizeForCompetition(int lane) const
{
    if (m_competition != nullptr) {
        const auto event = m_competition->laneEvents.constFind(lane);
        if (event != m_competition->laneEvents.constEnd()) {
            return training::shotsPerSeriesForEvent(*event);
        }
        if (m_competition->relayEvent) {
            return training::shotsPerSeriesForEvent(*m_competition->relayEvent);
        }
    }
    return 10;
}

int ControllerShotIntake::innerTensOf(const LaneState& lane)
{
    InnerTenCount& counted = m_innerTens[static_cast<int>(lane.lane)];
    const ShotList& shots = lane.matchShots;
    if (counted.backing == shots.backingId() && counted.size + 1 == shots.size()) {
        counted.count += shots.back().isInnerTen ? 1 : 0;
    } else if (counted.backing != shots.backingId() || counted.size != shots.size()) {
        counted.count = 0;
        for (const training::Shot& shot : shots) {
            counted.count += shot.isInnerTen ? 1 : 0;
        }
    }
    counted.backing = shots.backingId();
    counted.size = shots.size();
    return counted.count;
}

void ControllerShotIntake::addShotToLane(
    int lane, const training::Shot& shot, const Json& raw, bool isSighting)
{
    const LaneState* before = m_lanes.lanePointer(lane);
    if (before == nullptr) {
        return;
    }
    // In a competition a shot is what its target says of it: its number in the relay. A record of a
    // number the lane holds is the same shot again, whichever road brought it first; with another
    // score it is kept beside the first for the range officer, never dropped.
    std::optional<qint64> assignmentId;
    if (m_competition != nullptr && m_competition->active) {
        const Assignment* assignment = m_competition->assignmentForLane(lane);
        if (assignment != nullptr && assignment->id) {
            assignmentId = assignment->id;
        }
    }
    std::optional<int> number = assignmentId ? targetShotNumber(raw, isSighting) : std::nullopt;
    bool disagrees = false;
    if (number) {
        const QList<double> known = m_held.value(*assignmentId).value(*number);
        if (std::any_of(known.cbegin(), known.cend(),
                [&](double score) { return sameScore(score, shot.decimalScore); })) {
            intakeLog(
                QStringLiteral("Lane %1 already holds shot #%2 — not stored again").arg(lane).arg(*number));
            return;
        }
        disagrees = !known.isEmpty();
    }
    // Built with its shot: a shot made empty first would ask the clock for a time it then drops.
    PendingShot pending { .lane = lane, .shot = shot, .raw = raw, .isSighting = isSighting };
    pending.countBefore
        = static_cast<int>(isSighting ? before->sightingShots.size() : before->matchShots.size());
    pending.matchCountBefore = before->matchShotCount;
    if (!m_lanes.addShot(lane, shot, isSighting)) {
        return;
    }
    const LaneState* after = m_lanes.lanePointer(lane);
    pending.saveTraining = hasActiveLaneSession(lane);
    bool limitReached = after != nullptr && after->shotLimitReached();
    if (assignmentId && after != nullptr) {
        CompShot comp = laneCompShot(*assignmentId, *after, shot, isSighting, seriesSizeForCompetition(lane));
        QHash<int, QList<double>>& held = m_held[*assignmentId];
        if (!number) {
            // A shot its target did not number follows the highest number held, never a taken one.
            int next = comp.shotNumber;
            for (auto it = held.cbegin(); it != held.cend(); ++it) {
                if (isSighting && it.key() < 0) {
                    next = std::min(next, it.key() - 1);
                } else if (!isSighting && it.key() > 0) {
                    next = std::max(next, it.key() + 1);
                }
            }
            number = next;
            disagrees = false;
        }
        comp.shotNumber = *number;
        comp.seriesNumber = seriesOf(*number, seriesSizeForCompetition(lane));
        held[*number].append(shot.decimalScore);
        ++m_taken[*assignmentId];
        pending.compShot = comp;
        pending.assignmentId = assignmentId;
        pending.disagrees = disagrees;
        // Done when the target's own numbers reach the limit: a doubled record never completes a lane.
        if (limitReached) {
            const int limit = after->shotLimit().value_or(0);
            const auto numbers = held.keys();
            const int distinct = static_cast<int>(
                std::count_if(numbers.cbegin(), numbers.cend(), [](int n) { return n > 0; }));
            limitReached = distinct >= limit;
        }
    }
    if (limitReached) {
        pending.completes = true;
        m_completing.insert(lane);
    }
    std::pair<int, int>& uncommitted = m_uncommitted[lane];
    (isSighting ? uncommitted.second : uncommitted.first) += 1;
    m_queue.push_back(std::move(pending));
    if (m_batchDepth == 0) {
        flush();
    }
}

int ControllerShotIntake::uncommittedShots(int lane, bool isSighting) const
{
    const std::pair<int, int> uncommitted = m_uncommitted.value(lane);
    return std::max(0, isSighting ? uncommitted.second : uncommitted.first);
}

void ControllerShotIntake::endBatch()
{
    if (m_batchDepth > 0) {
        --m_batchDepth;
    }
    if (m_batchDepth > 0) {
        return;
    }
    // The chunk's shots in one transaction, at once: committed before the loop goes on to any
    // other work, a paint of the lanes they changed included.
    flush();
}

void ControllerShotIntake::flush()
{
    if (m_committing || m_queue.empty()) {
        return;
    }
    commitPending();
}

QCoro::Task<> ControllerShotIntake::commitPending()
{
    QPointer<ControllerShotIntake> self(this);
    m_committing = true;
    while (!m_queue.empty()) {
        std::vector<PendingShot> batch(
            std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
        m_queue.clear();
        const bool committed = co_await writeBatch(batch);
        if (!self) {
            co_return;
        }
        if (!committed) {
            // Back in front of anything that came meanwhile, in their order.
            m_queue.insert(m_queue.begin(), std::make_move_iterator(batch.begin()),
                std::make_move_iterator(batch.end()));
            m_committing = false;
            m_retryTimer.start();
            co_return;
        }
        for (const PendingShot& pending : batch) {
            std::pair<int, int>& uncommitted = m_uncommitted[pending.lane];
            (pending.isSighting ? uncommitted.second : uncommitted.first) -= 1;
        }
        // Gone with the intake, the held messages still go out on their sockets' own write notice.
        m_displays.holdTvWrites();
        for (const PendingShot& pending : batch) {
            handOn(pending);
            if (!self) {
                co_return;
            }
        }
        m_displays.writeHeldToTvs();
    }
    m_committing = false;
}

QCoro::Task<bool> ControllerShotIntake::writeBatch(std::vector<PendingShot>& batch)
{
    bool anyRows = false;
    for (const PendingShot& pending : batch) {
        anyRows = anyRows || pending.saveTraining || pending.compShot;
    }
    // The lane journal's entries ahead of these shots go into the same transaction.
    LaneJournalSink* journal = m_lanes.journal();
    anyRows = anyRows || journal != nullptr;
    if (!anyRows || !m_database) {
        co_return true;
    }
    QPointer<ControllerShotIntake> self(this);
    try {
        storage::Database* db = co_await m_database->database();
        if (!self) {
            co_return false;
        }
        storage::Database::Transaction transaction(*db, storage::TransactionBehavior::Immediate);
        for (const PendingShot& pending : batch) {
            if (pending.saveTraining && m_sessions && m_sessions->hasActiveSession(pending.lane)) {
                const bool saved = co_await m_sessions->saveLaneShot(
                    pending.isSighting, pending.lane, pending.shot, pending.countBefore);
                if (!self) {
                    co_return false;
                }
                if (!saved) {
                    throw std::runtime_error("the lane's training shot was not saved");
                }
            }
            if (pending.compShot && m_competitionRepository) {
                if (pending.disagrees) {
                    m_competitionRepository->insertCompShot(*db, *pending.compShot);
                } else {
                    m_competitionRepository->saveCompShot(*db, *pending.compShot);
                }
            }
        }
        journal = m_lanes.journal();
        const int journalled = journal != nullptr ? journal->writePendingInTransaction(*db) : 0;
        transaction.commit();
        if (journal != nullptr) {
            journal->pendingCommitted(journalled);
        }
        co_return true;
    } catch (const std::exception& e) {
        intakeLog(QStringLiteral("Shot commit failed, kept for retry (%1 shots): %2")
                      .arg(batch.size())
                      .arg(errorText(e)));
        co_return false;
    }
}

void ControllerShotIntake::handOn(const PendingShot& pending)
{
    const int lane = pending.lane;
    const training::Shot& shot = pending.shot;
    const QString phase = pending.isSighting ? QStringLiteral("sighting") : QStringLiteral("match");
    if (debugLogEnabled()) {
        intakeLog(QStringLiteral("Shot added to lane %1: score=%2, x=%3, y=%4, phase=%5, total=%6")
                      .arg(lane)
                      .arg(shot.decimalScore)
                      .arg(shot.x)
                      .arg(shot.y)
                      .arg(phase)
                      .arg(pending.matchCountBefore + 1));
    }
    if (pending.compShot) {
        intakeLog(QStringLiteral("Competition %1 saved: lane %2, shot #%3, score=%4")
                      .arg(pending.isSighting ? QStringLiteral("sighter") : QStringLiteral("shot"))
                      .arg(lane)
                      .arg(pending.compShot->shotNumber)
                      .arg(shot.decimalScore));
    }
    if (pending.disagrees && pending.assignmentId && pending.compShot) {
        const QList<double> scores = m_held.value(*pending.assignmentId).value(pending.compShot->shotNumber);
        const double first = scores.isEmpty() ? shot.decimalScore : scores.first();
        intakeLog(
            QStringLiteral("Lane %1: two records of shot #%2 disagree (%3 and %4) — both kept for review")
                .arg(lane)
                .arg(pending.compShot->shotNumber)
                .arg(first)
                .arg(shot.decimalScore));
        m_opsLog.logShotRecordsDisagree(lane, pending.compShot->shotNumber, first, shot.decimalScore);
    }
    if (shot.score == 0 && !m_zeroReviewEnabled) {
        m_opsLog.logZeroScore(lane, pending.isSighting, pending.countBefore + 1);
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (m_displays.tvClientCount() > 0 && state != nullptr) {
        const QString shooter = state->shooter ? state->shooter->name : QStringLiteral("Lane %1").arg(lane);
        const Json tvShot { { "x", shot.x }, { "y", shot.y }, { "score", shot.score },
            { "decimalScore", shot.decimalScore }, { "isInnerTen", shot.isInnerTen },
            { "isSighting", pending.isSighting } };
        m_displays.sendShotToTvs(lane, 0, shooter, tvShot, currentSeriesTotal(*state), state->totalScore);
        scheduleScoreboardRefresh();
    }
    const bool competitionMode = m_competition != nullptr && m_competition->active;
    if (competitionMode && state != nullptr) {
        if (pending.assignmentId && !pending.isSighting && m_competitionRepository) {
            // Not awaited: the totals follow the shots, one short update each.
            m_competitionRepository->updateAssignmentScores(*pending.assignmentId,
                static_cast<double>(state->totalScoreInt), state->totalScore, innerTensOf(*state),
                static_cast<int>(state->matchShotCount));
        }
        if (m_usbBackup.isEnabled() && pending.assignmentId) {
            const int count = static_cast<int>(
                pending.isSighting ? state->sightingShots.size() : state->matchShots.size());
            const int seriesSize = m_competition->relayEvent
                ? training::shotsPerSeriesForEvent(*m_competition->relayEvent)
                : 10;
            // The stored shot's own number: a burst commits after all its shots reached the lane, so the
            // lane's count names only the last, and a resume takes one row per number.
            const int shotNumber = pending.compShot ? pending.compShot->shotNumber : count;
            const int seriesNumber = pending.compShot ? pending.compShot->seriesNumber
                : pending.isSighting                  ? 0
                                                      : (count - 1) / seriesSize + 1;
            m_usbBackup.writeCompShot(Json { { "assignmentId", *pending.assignmentId },
                { "isInnerTen", shot.isInnerTen }, { "isSighter", pending.isSighting }, { "lane", lane },
                { "seriesNumber", seriesNumber }, { "decimalScore", shot.decimalScore },
                { "score", shot.score }, { "x", shot.x }, { "y", shot.y }, { "shotNumber", shotNumber } });
        }
    }
    Q_EMIT shotCommitted(lane, shot, pending.isSighting);
    if (pending.completes) {
        m_completing.remove(lane);
        m_lanes.completeLaneSession(lane);
        const LaneState* done = m_lanes.lanePointer(lane);
        if (done != nullptr) {
            m_displays.sendLaneSessionStop(lane,
                Json { { "reason", "COMPLETED" }, { "totalScore", done->totalScore },
                    { "totalShots", done->matchShotCount } });
        }
        Q_EMIT scoreboardRefreshRequested();
        intakeLog(QStringLiteral("Lane %1 session auto-completed (shot limit reached)").arg(lane));
        if (competitionMode) {
            completeLaneAssignment(lane);
        }
        Q_EMIT laneAutoCompleted(lane);
    }
}

void ControllerShotIntake::completeLaneAssignment(int lane)
{
    const Assignment* assignment
        = m_competition != nullptr ? m_competition->assignmentForLane(lane) : nullptr;
    if (assignment == nullptr || !assignment->id || !m_competitionRepository) {
        return;
    }
    m_competitionRepository->completeAssignment(*assignment->id);
    intakeLog(QStringLiteral("Competition assignment completed: lane %1").arg(lane));
}

void ControllerShotIntake::scheduleScoreboardRefresh()
{
    // Not a restarting debounce: a busy range would starve the TVs.
    if (!m_scoreboardTimer.isActive()) {
        m_scoreboardTimer.start();
    }
}

} // namespace tarvex::range

#include "moc_controller_shot_intake.cpp"
