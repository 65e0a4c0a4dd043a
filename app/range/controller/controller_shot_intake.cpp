/*
 * Takes in the shots that targets report, numbers them, decides whether they count and stores them
 * before displays, USB backup and listeners hear of them. A live report enters at
 * handleTargetShot, gets its numbers from the lane's ledger, and addShotToLane weeds out repeats,
 * updates lane and ledger and puts the shot in m_queue. flush starts commitPending, which writes
 * the queue in batches and calls handOn for each stored shot. Lane state therefore runs ahead of
 * the database; m_uncommitted and m_completing bridge that gap. While a target's count is unknown,
 * live reports wait in m_heldLive until targetCounted replaces them by records or releaseLiveShots
 * hands them on. The code runs on one event loop, so other calls can come in only at a co_await or
 * from a signal's receiver.
 */
#include "range/controller/controller_shot_intake.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "platform/error_text.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_count_rule.h"
#include "range/controller/shown_lane_totals.h"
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
    // The tolerance is half of one decimal step: 10.4 and 10.4 with floating-point noise match,
    // while 10.4 and 10.5 lie 0.1 apart and do not.
    return std::abs(a - b) < 0.05;
}

// Sighters have negative numbers and belong to series 0. With ten shots a series, shot 10 gives 9
// / 10 + 1 = 1 and shot 11 gives 10 / 10 + 1 = 2. The max keeps a series size of zero from
// dividing by zero.
int seriesOf(int shotNumber, int shotsPerSeries)
{
    return shotNumber < 0 ? 0 : (shotNumber - 1) / std::max(1, shotsPerSeries) + 1;
}

} // namespace

// Reads the number a shot is stored under, where the sign tells the kind: as a sighter both 7 and
// -7 give -7, as a match shot 7 gives 7 and -7 gives nothing. A report that is no object, or whose
// number is absent, not numeric or zero, has no number either.
std::optional<int> targetShotNumber(const Json& raw, bool isSighting)
{
    if (!raw.is_object()) {
        return std::nullopt;
    }
    const auto it = raw.find(kStoredNumberKey);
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

// This is the target's own number for the shot, kept under another key than the stored number. It
// carries no sign for sighters, so zero and negative values count as no number.
std::optional<int> targetNumberOf(const Json& raw)
{
    if (!raw.is_object()) {
        return std::nullopt;
    }
    const auto it = raw.find(kTargetNumberKey);
    if (it == raw.end() || !it->is_number()) {
        return std::nullopt;
    }
    const int number = target::compInt(*it, 0);
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

namespace
{

// The competition row of a target's shot, its number and series still to be given: where it struck,
// its scores and the target's own time (a shot it sends again is then recognised).
CompShot compShotOf(qint64 assignmentId, const training::Shot& shot, bool isSighting)
{
    CompShot comp;
    comp.assignmentId = assignmentId;
    comp.x = shot.x;
    comp.y = shot.y;
    comp.score = shot.score;
    comp.decimalScore = shot.decimalScore;
    comp.isInnerTen = shot.isInnerTen;
    comp.isSighter = isSighting;
    comp.timestamp = shot.timestamp;
    return comp;
}

} // namespace

// Must be called after the shot was added, because the number is read from the lane's counts with
// the shot included: the third sighter becomes -3, and the eleventh match shot becomes 11 in
// series 2 at ten shots a series. addShotToLane replaces number and series by those of the ledger.
CompShot laneCompShot(qint64 assignmentId, const LaneState& lane, const training::Shot& shot, bool isSighting,
    int shotsPerSeries)
{
    CompShot comp = compShotOf(assignmentId, shot, isSighting);
    if (isSighting) {
        comp.shotNumber = -static_cast<int>(lane.sightingShots.size());
        comp.seriesNumber = 0;
    } else {
        comp.shotNumber = static_cast<int>(lane.matchShotCount);
        comp.seriesNumber = (comp.shotNumber - 1) / std::max(1, shotsPerSeries) + 1;
    }
    comp.isVoided = false;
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
    // Single shot, since commitPending starts it again after each failed write; a repeating timer
    // would go on firing after the queue was stored.
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(m_timing.commitRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { flush(); });
    m_scoreboardTimer.setSingleShot(true);
    m_scoreboardTimer.setInterval(m_timing.scoreboardDebounceMs);
    connect(&m_scoreboardTimer, &QTimer::timeout, this, [this] { Q_EMIT scoreboardRefreshRequested(); });
    // A lane change is the only notice of a link going down or coming back, so each one has the
    // links checked again.
    connect(&m_lanes, &LaneManager::changed, this, [this] { watchLinks(); });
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

// Adds up the decimal scores, whatever scoring the event uses; a series without shots gives 0.
double ControllerShotIntake::currentSeriesTotal(const LaneState& lane)
{
    double total = 0.0;
    for (const training::Shot& shot : lane.currentSeriesShots()) {
        total += shot.decimalScore;
    }
    return total;
}

// Gives only the id of a stored assignment. Without an active competition, without an assignment
// on the lane, or with one that has no id (as in a final) the result is empty, and callers then
// write no competition row.
std::optional<qint64> ControllerShotIntake::assignmentOfLane(int lane) const
{
    if (m_competition == nullptr || !m_competition->active) {
        return std::nullopt;
    }
    const Assignment* assignment = m_competition->assignmentForLane(lane);
    return assignment != nullptr ? assignment->id : std::nullopt;
}

// Finds the key of the lane's entry in m_ledgers. A stored assignment uses its id, a final's lane
// the negated lane number, so lane 4 gives -4. knowFinalShots, restoreStoredShots and
// addShotToLane tell finals from relays by this sign, so a new kind of key must not break it.
std::optional<qint64> ControllerShotIntake::ledgerKeyOfLane(int lane) const
{
    if (m_competition == nullptr || !m_competition->active) {
        return std::nullopt;
    }
    const Assignment* assignment = m_competition->assignmentForLane(lane);
    if (assignment == nullptr) {
        return std::nullopt;
    }
    if (assignment->id) {
        return assignment->id;
    }
    // A final's assignments are not stored: its lanes are known by their numbers.
    const LaneState* state = m_lanes.lanePointer(lane);
    return state != nullptr && state->sessionType == SessionType::finals ? std::optional<qint64>(-lane)
                                                                         : std::nullopt;
}

// Null means that the lane has no key at all; a lane with a key but no entry yet gets the shared
// empty ledger. Reading in this way adds nothing to m_ledgers. The caller does not own the result.
const TargetShotLedger* ControllerShotIntake::ledgerForLane(int lane) const
{
    const std::optional<qint64> id = ledgerKeyOfLane(lane);
    if (!id) {
        return nullptr;
    }
    const auto it = m_ledgers.constFind(*id);
    static const TargetShotLedger kEmpty;
    return it != m_ledgers.cend() ? &*it : &kEmpty;
}

// Unlike ledgerForLane this creates a missing entry. It gives null until the target was counted,
// and handleTargetShot then passes the shot on without numbers rather than with guessed ones.
TargetShotLedger* ControllerShotIntake::countedLedger(int lane)
{
    const std::optional<qint64> id = ledgerKeyOfLane(lane);
    if (!id) {
        return nullptr;
    }
    TargetShotLedger& ledger = m_ledgers[*id];
    return ledger.isCounted() ? &ledger : nullptr;
}

// Runs on each lane change, so it has to bear being called again with nothing new. m_dropped holds
// the lanes whose count was lost with the link, and leaving that set is what asks for a new count,
// once for each loss.
void ControllerShotIntake::watchLinks()
{
    if (m_competition == nullptr || !m_competition->active) {
        return;
    }
    for (const Assignment& assignment : m_competition->assignments) {
        const int lane = assignment.laneNumber;
        const std::optional<qint64> key = ledgerKeyOfLane(lane);
        const LaneState* state = m_lanes.lanePointer(lane);
        if (!key || state == nullptr) {
            continue;
        }
        // Only a counted ledger has something to lose. holdLiveShots forgets the count, so further
        // lane changes during the same outage find it uncounted and do nothing.
        if (!state->connected) {
            const auto ledger = m_ledgers.find(*key);
            if (ledger != m_ledgers.end() && ledger->isCounted()) {
                // What the target fires while the link is down is counted on the next link.
                holdLiveShots(lane);
                m_dropped.insert(lane);
            }
        } else if (m_dropped.remove(lane)) {
            Q_EMIT targetCountWanted(lane);
        }
    }
}

// The mere presence of an entry in m_heldLive makes handleTargetShot hold a lane's reports, even
// if the list is empty. A list that already exists is kept, because replacing it would lose the
// reports waiting in it.
void ControllerShotIntake::holdLiveShots(int lane)
{
    if (const std::optional<qint64> id = ledgerKeyOfLane(lane)) {
        m_ledgers[*id].forgetCount();
    }
    if (!m_heldLive.contains(lane)) {
        m_heldLive.insert(lane, {});
    }
}

// Sets the count to no match shots and no sighters without asking the target. A hold list that is
// open for the lane stays open.
void ControllerShotIntake::targetStartsEmpty(int lane)
{
    if (const std::optional<qint64> id = ledgerKeyOfLane(lane)) {
        m_ledgers[*id].counted(0, 0);
    }
}

// Remembers the counts sent with this check, since a reply may confirm them without repeating
// them. Checks can overlap: the newest counts replace the older ones, while inFlight counts how
// many are still out.
void ControllerShotIntake::checkSent(int lane, int match, int sight)
{
    CheckState& check = m_checks[lane];
    check.match = match;
    check.sight = sight;
    ++check.inFlight;
}

// Held shots go out only when the last open check ends without an answer. With two checks out, the
// first failure leaves inFlight at 1 and the shots wait for the second. An answered check leaves
// them to targetCounted.
void ControllerShotIntake::checkEnded(int lane, bool answered)
{
    CheckState& check = m_checks[lane];
    check.inFlight = std::max(0, check.inFlight - 1);
    if (!answered && check.inFlight == 0) {
        releaseLiveShots(lane);
    }
}

// Accepts two kinds of reply: one with both counts, which are taken over, or one with SYNCED true,
// which confirms the counts that checkSent noted. With any other reply the ledger stays as it was
// and held shots go on waiting.
void ControllerShotIntake::targetCounted(int lane, const Json& reply)
{
    const std::optional<qint64> id = ledgerKeyOfLane(lane);
    if (!id || !reply.is_object()) {
        return;
    }
    const CheckState check = m_checks.value(lane);
    int match = check.match;
    int sight = check.sight;
    const bool counts = reply.contains("ESP_MATCH") && reply.contains("ESP_SIGHT");
    if (counts) {
        match = target::compInt(reply["ESP_MATCH"], match);
        sight = target::compInt(reply["ESP_SIGHT"], sight);
    } else if (reply.value("SYNCED", Json()) != Json(true)) {
        return;
    }
    m_ledgers[*id].counted(match, sight);
    const auto held = m_heldLive.constFind(lane);
    if (held == m_heldLive.cend()) {
        return;
    }
    // The held reports are not handed on here: the count just taken already includes them, so
    // numbering them as live shots would count them twice. Three held shots raise
    // m_awaitingRecords by 3, and numberRecord lowers it as their records arrive.
    if (!held->isEmpty()) {
        intakeLog(QStringLiteral("Lane %1: %2 live shots came before its target's count: taken from their "
                                 "Black Box records")
                      .arg(lane)
                      .arg(held->size()));
        m_awaitingRecords[lane] += static_cast<int>(held->size());
    }
    m_heldLive.remove(lane);
}

// Hands held reports on in the order they came. While a check is in flight nothing is released,
// because its answer may still show that the target has counted these shots.
void ControllerShotIntake::releaseLiveShots(int lane)
{
    const auto held = m_heldLive.constFind(lane);
    if (held == m_heldLive.constEnd() || m_checks.value(lane).inFlight > 0) {
        return;
    }
    // The list is copied and its entry removed before the loop; otherwise handleTargetShot would
    // find the lane still on hold and append each report to the list again.
    const QList<Json> shots = *held;
    m_heldLive.remove(lane);
    if (!shots.isEmpty()) {
        intakeLog(QStringLiteral("Lane %1: %2 shots kept back while its target was not counted handed on")
                      .arg(lane)
                      .arg(shots.size()));
    }
    for (const Json& object : shots) {
        handleTargetShot(lane, object);
    }
}

// Takes out one held report at the given position and tells whether there was one. Two shots
// through the same point need two calls, so a single match never removes both. Reports without
// numeric x and y are passed over.
bool ControllerShotIntake::dropHeldShotAt(int lane, double x, double y)
{
    const auto held = m_heldLive.find(lane);
    if (held == m_heldLive.end()) {
        return false;
    }
    const auto at = [](const Json& report, const char* key, double value) {
        const auto it = report.find(key);
        return it != report.end() && it->is_number() && std::abs(it->get<double>() - value) < 1e-9;
    };
    for (qsizetype i = 0; i < held->size(); ++i) {
        const Json& report = held->at(i);
        if (report.is_object() && at(report, "x", x) && at(report, "y", y)) {
            held->removeAt(i);
            return true;
        }
    }
    return false;
}

void ControllerShotIntake::releaseAllLiveShots()
{
    // Walks over a copy of the keys, since releaseLiveShots removes entries from m_heldLive during
    // the loop.
    for (const int lane : m_heldLive.keys()) {
        releaseLiveShots(lane);
    }
}

// Prepares a record for addShotToLane by writing the stored number that the ledger gives for the
// target's number. It has to run before the shot enters the ledger, or the record would look like
// one already held.
void ControllerShotIntake::numberRecord(int lane, Json& object, bool sighter)
{
    ++m_recordsSeen[lane];
    const std::optional<int> n = targetNumberOf(object);
    const std::optional<qint64> id = ledgerKeyOfLane(lane);
    // Without a usable number or a ledger key the record must not carry a target number on;
    // addShotToLane then has to know the shot by its position.
    if (!n || !id) {
        object.erase(kTargetNumberKey);
        return;
    }
    TargetShotLedger& ledger = m_ledgers[*id];
    object[kStoredNumberKey] = ledger.shotNumberFor(*n, sighter);
    // Only a number the ledger does not hold yet can belong to an awaited shot. A record read a
    // second time must not lower the count for one still missing.
    if (m_awaitingRecords.value(lane) > 0 && ledger.at(*n).isEmpty()) {
        --m_awaitingRecords[lane];
    }
}

// The way in for live reports. The order of the checks matters: a refused lane must not fill the
// hold list, and a held report is kept as it came, so that it gets its numbers from the count
// valid at its release.
void ControllerShotIntake::handleTargetShot(int lane, const Json& incoming)
{
    if (m_laneRefusal && m_laneRefusal(lane)) {
        intakeLog(QStringLiteral("Dropped a target shot for lane %1: the lane replays a simulated shooter")
                      .arg(lane));
        return;
    }
    const auto held = m_heldLive.find(lane);
    if (held != m_heldLive.end()) {
        held->append(incoming);
        return;
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        intakeLog(QStringLiteral("Shot received for unknown lane %1").arg(lane));
        return;
    }
    const bool isSighting = state->phase == training::MatchPhase::sighting;
    // Whatever a target adds to its report, a shot's identity is the controller's reading of the
    // target's count.
    Json object = incoming;
    // The record mark goes too, as addShotToLane lets only a record give its number to a shot held
    // without one, and a live report must not pass for such a record.
    object.erase(kStoredNumberKey);
    object.erase(kTargetNumberKey);
    object.erase(kFromRecordKey);
    if (TargetShotLedger* ledger = countedLedger(lane)) {
        // The numbers are taken before the checks on session and event type, because the target
        // has counted this shot even if the lane then drops it.
        const auto [n, number] = ledger->takeLiveNumber(isSighting);
        object[kTargetNumberKey] = n;
        object[kStoredNumberKey] = number;
    }
    // A lane at its shot limit is complete from its last shot on, even before that shot's commit. A
    // relay lane that ended keeps what its target still sends aside, stored and not counted: the
    // target's Black Box holds it too, and the officer sees it.
    const bool ended = !state->isSessionActive || m_completing.contains(lane);
    // A lane whose session has not started yet is not one that ended: its shot is dropped as before.
    const bool keptAside = ended && state->eventType && assignmentOfLane(lane)
        && relayShotNotCountedReason(m_competition, *state, isSighting, 0, m_completing.contains(lane));
    // A final's lane has no stored assignment, so a shot after its end is dropped here, as is one
    // in a session that ended without a relay reason to keep it.
    if (ended && !keptAside) {
        intakeLog(QStringLiteral("Shot received but session not active on lane %1").arg(lane));
        return;
    }
    if (!state->eventType) {
        intakeLog(QStringLiteral("Shot received but no event type on lane %1").arg(lane));
        return;
    }
    // Goes in as a match shot whatever the phase and does not pass the hold gate. addShotToLane
    // works out the reason again and, unless m_countRule claims the shot first, gives it to
    // keepAside.
    if (keptAside) {
        addShotToLane(lane,
            target::shotFromJsonWithEventType(
                object, *state->eventType, static_cast<int>(state->matchShotCount)),
            object, false);
        return;
    }
    const training::Shot shot = target::shotFromJsonWithEventType(
        object, *state->eventType, static_cast<int>(state->matchShotCount));
    // When the gate returns true it has taken the shot over, and neither the lane's shots nor the
    // queue have changed. It is handed the object with its numbers in place, ready for
    // addShotToLane.
    if (m_holdGate && m_holdGate(lane, shot, object, isSighting)) {
        return;
    }
    addShotToLane(lane, shot, object, isSighting);
}

// Lets code that reacts to m_lanes.addShot learn the target's number and the source of the shot
// being added. Outside that call, or for another lane, the answer is an empty ShotInHand.
ControllerShotIntake::ShotInHand ControllerShotIntake::shotInHand(int lane) const
{
    return m_inHand && m_inHand->first == lane ? m_inHand->second : ShotInHand {};
}

// Puts stored shots back on a lane without queueing them, as they are in storage already. Only a
// final's ledger is filled here; a relay's comes from knowStoredShots. targetNumbers may be
// shorter than shots, and the rest then count as unnumbered. Returns how many shots the lane
// accepted.
int ControllerShotIntake::restoreStoredShots(int lane, const QList<std::pair<training::Shot, bool>>& shots,
    const QList<std::optional<int>>& targetNumbers)
{
    int added = 0;
    // A final's restored shots are known by the target's numbers they were stored under; one stored
    // without a number is known by where it hit, and its record takes it.
    const std::optional<qint64> key = ledgerKeyOfLane(lane);
    TargetShotLedger* finalLedger = key && *key < 0 ? &m_ledgers[*key] : nullptr;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const auto& [shot, isSighting] = shots.at(i);
        added += m_lanes.addStoredShot(lane, shot, isSighting) ? 1 : 0;
        if (finalLedger != nullptr) {
            const std::optional<int> n = i < targetNumbers.size() ? targetNumbers.at(i) : std::nullopt;
            // Restoring twice must not enter a numbered shot twice, so a target number that the
            // ledger holds is skipped.
            if (n && !finalLedger->at(*n).isEmpty()) {
                continue;
            }
            finalLedger->add(LedgerShot { .targetN = n,
                .shotNumber = finalLedger->nextUnnumbered(isSighting),
                .x = shot.x,
                .y = shot.y,
                .decimalScore = shot.decimalScore,
                .sighter = isSighting });
        }
    }
    if (added > 0) {
        Q_EMIT storedShotsRestored(lane, added);
    }
    return added;
}

// Adds to a final's ledger what it lacks and keeps what it has, so it can be called repeatedly. A
// shot with a target number is known by that number alone, one without it by its position. Relay
// keys, which are not negative, are left alone.
void ControllerShotIntake::knowFinalShots(int lane, const QList<LedgerShot>& held)
{
    const std::optional<qint64> key = ledgerKeyOfLane(lane);
    if (!key || *key >= 0) {
        return;
    }
    TargetShotLedger& ledger = m_ledgers[*key];
    for (const LedgerShot& shot : held) {
        const bool known = shot.targetN ? !ledger.at(*shot.targetN).isEmpty()
                                        : ledger.atPosition(shot.x, shot.y).has_value();
        if (!known) {
            ledger.add(shot);
        }
    }
}

void ControllerShotIntake::knowStoredShots(qint64 assignmentId, const QList<CompShot>& rows)
{
    // The stored rows are everything the assignment holds; its target is counted again.
    TargetShotLedger& ledger = m_ledgers[assignmentId];
    ledger.clear();
    for (const CompShot& row : rows) {
        // A row stays counted unless it was voided for one of the keep-aside reasons. A match shot
        // voided for another reason thus still takes up its place towards the lane's shot limit,
        // while one that came after the end does not.
        ledger.add(LedgerShot { .targetN = row.targetN,
            .shotNumber = row.shotNumber,
            .x = row.x,
            .y = row.y,
            .decimalScore = row.decimalScore,
            .sighter = row.isSighter,
            .counted = !row.isVoided || !isKeptAsideReason(row.voidReason) });
    }
}

// The lane's own event comes before the relay's, so lanes of one relay can differ in series size.
// Ten is used when neither is known.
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

// Keeps a running count for each lane, so that a long match is not counted through again after
// every shot.
int ControllerShotIntake::innerTensOf(const LaneState& lane)
{
    // An assignment's inner tens are its match shots of 10.2 or more: the results and every recount
    // of the stored shots count them so, and a running count by the target's flag changed its value
    // at the next void or resume.
    const auto counts = [](const training::Shot& shot) { return shot.decimalScore >= 10.2 ? 1 : 0; };
    InnerTenCount& counted = m_innerTens[static_cast<int>(lane.lane)];
    const ShotList& shots = lane.matchShots;
    // One shot more in the same backing list needs only the last shot looked at: with 12 inner
    // tens in 40 shots, a 10.3 gives 13 and a 10.1 leaves 12. The same list at the same size keeps
    // its count. Any other change, such as a removed shot, is counted from the start. This rests
    // on a list edited in place getting a new backing id.
    if (counted.backing == shots.backingId() && counted.size + 1 == shots.size()) {
        counted.count += counts(shots.back());
    } else if (counted.backing != shots.backingId() || counted.size != shots.size()) {
        counted.count = 0;
        for (const training::Shot& shot : shots) {
            counted.count += counts(shot);
        }
    }
    counted.backing = shots.backingId();
    counted.size = shots.size();
    return counted.count;
}

// Every road for a shot meets here: live reports, records and shots released by a gate or hold.
// Its steps run in a fixed order: repeats are dropped, uncounted shots are split off, then the
// lane, the ledger and the queue take the shot. The numbers must already be in raw, or the shot
// counts as unnumbered.
void ControllerShotIntake::addShotToLane(
    int lane, const training::Shot& shot, const Json& raw, bool isSighting)
{
    const LaneState* before = m_lanes.lanePointer(lane);
    if (before == nullptr) {
        return;
    }
    // In a competition a shot is what its target says of it: its number over the competition. A
    // record of a number the lane holds at the same position is the same shot again, whichever road
    // brought it first; at another position or with another score it is kept beside the first for the
    // range officer, never dropped. A shot whose number is not known is known by its position.
    std::optional<qint64> assignmentId = assignmentOfLane(lane);
    const std::optional<qint64> ledgerKey = ledgerKeyOfLane(lane);
    std::optional<int> number = ledgerKey ? targetShotNumber(raw, isSighting) : std::nullopt;
    const std::optional<int> targetN = ledgerKey ? targetNumberOf(raw) : std::nullopt;
    bool disagrees = false;
    if (ledgerKey) {
        TargetShotLedger& ledger = m_ledgers[*ledgerKey];
        const QList<LedgerShot> known = targetN ? ledger.at(*targetN) : QList<LedgerShot>();
        // Position and score must both agree. If number 12 is held with 10.3, the same place with
        // 10.3 is a repeat, while the same place with 9.8 goes on as a record that disagrees.
        const bool again = std::any_of(known.cbegin(), known.cend(), [&](const LedgerShot& held) {
            return std::abs(held.x - shot.x) < 1e-9 && std::abs(held.y - shot.y) < 1e-9
                && sameScore(held.decimalScore, shot.decimalScore);
        });
        // A record of a shot held without its target's number (heard before the target was counted) is
        // that shot: it takes the record's number.
        const bool fromRecord = raw.is_object() && raw.contains(kFromRecordKey);
        const std::optional<LedgerShot> samePlace
            = known.isEmpty() && fromRecord ? ledger.unnumberedAt(shot.x, shot.y, isSighting) : std::nullopt;
        if (again || samePlace) {
            const int held = again ? known.first().shotNumber : samePlace->shotNumber;
            intakeLog(
                QStringLiteral("Lane %1 already holds shot #%2 — not stored again").arg(lane).arg(held));
            // Ledger and stored row both take the number. With only the ledger changed,
            // knowStoredShots would later rebuild it from a row without the number and the same
            // record could come in again.
            if (samePlace && targetN) {
                ledger.adoptNumber(shot.x, shot.y, isSighting, *targetN);
                if (assignmentId) {
                    renumberStored(*assignmentId, shot.x, shot.y, isSighting, *targetN);
                }
            }
            return;
        }
        disagrees = !known.isEmpty();
    }
    // Asked before the lane is touched, since a shot that this rule rejects must not appear in the
    // lane's lists or totals.
    if (std::optional<QString> reason = m_countRule ? m_countRule(lane, shot, isSighting) : std::nullopt) {
        storeUncounted(lane, shot, raw, isSighting, *reason);
        return;
    }
    // Whatever road brings it, a relay lane's shot past the count that ended the lane, or after its end,
    // is kept aside: stored once under its number, never counted.
    if (ledgerKey && *ledgerKey >= 0 && assignmentId) {
        // Counts what is held before this shot, so the rule can compare it with the limit as it
        // stood when the shot arrived.
        const int held = m_ledgers[*ledgerKey].distinctCounted(false);
        if (std::optional<QString> reason = relayShotNotCountedReason(
                m_competition, *before, isSighting, held, m_completing.contains(lane), number)) {
            keepAside(lane, shot, raw, isSighting, *assignmentId, number, targetN, *reason);
            return;
        }
    }
    // Built with its shot: a shot made empty first would ask the clock for a time it then drops.
    PendingShot pending { .lane = lane, .shot = shot, .raw = raw, .isSighting = isSighting };
    // The counts are read before addShot, which makes the lists grow. Later they tell the shot's
    // place in its session: 7 before means that this is shot 8.
    pending.countBefore
        = static_cast<int>(isSighting ? before->sightingShots.size() : before->matchShots.size());
    pending.matchCountBefore = before->matchShotCount;
    // Set only around addShot, for receivers that run inside it, and cleared at once so that no
    // later lane change is taken for this shot.
    m_inHand = std::pair<int, ShotInHand>(lane,
        ShotInHand { .targetN = targetN, .fromRecord = raw.is_object() && raw.contains(kFromRecordKey) });
    const bool added = m_lanes.addShot(lane, shot, isSighting);
    m_inHand.reset();
    // A shot the lane does not accept leaves no trace in ledger or queue, so it is not treated as
    // a repeat if it comes again.
    if (!added) {
        return;
    }
    // The state is looked up again, because lane changes produce a new state; the earlier pointer
    // is not used from here on.
    const LaneState* after = m_lanes.lanePointer(lane);
    pending.saveTraining = hasActiveLaneSession(lane);
    bool limitReached = after != nullptr && after->shotLimitReached();
    if (ledgerKey && after != nullptr) {
        TargetShotLedger& ledger = m_ledgers[*ledgerKey];
        // A number made up here is new, so the shot cannot conflict with a held record and is
        // saved the ordinary way.
        if (!number) {
            // A shot its target's numbering does not name follows the highest number held.
            number = ledger.nextUnnumbered(isSighting);
            disagrees = false;
        }
        ledger.add(LedgerShot { .targetN = targetN,
            .shotNumber = *number,
            .x = shot.x,
            .y = shot.y,
            .decimalScore = shot.decimalScore,
            .sighter = isSighting });
        ++m_taken[*ledgerKey];
        // Done when the target's distinct match shots reach the limit: a second record never completes
        // a lane.
        if (limitReached) {
            // With a limit of 60, sixty shots on the lane of which two are records of one number
            // make 59 distinct ones, and the lane stays open.
            limitReached = ledger.distinctCounted(false) >= after->shotLimit().value_or(0);
        }
    }
    if (assignmentId && after != nullptr) {
        CompShot comp = laneCompShot(*assignmentId, *after, shot, isSighting, seriesSizeForCompetition(lane));
        // The number is certain to be set here: a lane with an assignment id has a ledger key too,
        // and the branch above filled in a missing number.
        comp.shotNumber = *number;
        comp.seriesNumber = seriesOf(*number, seriesSizeForCompetition(lane));
        comp.targetN = targetN;
        pending.compShot = comp;
        pending.assignmentId = assignmentId;
        pending.disagrees = disagrees;
    }
    if (limitReached) {
        // From here until handOn the session still counts as active although its last shot has
        // fallen. m_completing makes the checks for later shots treat the lane as ended meanwhile.
        pending.completes = true;
        m_completing.insert(lane);
    }
    std::pair<int, int>& uncommitted = m_uncommitted[lane];
    (isSighting ? uncommitted.second : uncommitted.first) += 1;
    m_queue.push_back(std::move(pending));
    // Inside a batch the shot only waits in the queue, and endBatch writes them all together.
    if (m_batchDepth == 0) {
        flush();
    }
}

// Stores a shot rejected by m_countRule with the reason as its undo reason. It gets no competition
// row and no ledger entry and is left out of m_uncommitted, so without an active training session
// it only reaches the log.
void ControllerShotIntake::storeUncounted(
    int lane, const training::Shot& shot, const Json& raw, bool isSighting, const QString& reason)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr) {
        return;
    }
    // Kept for the jury where the lane's counted shots are, marked as not counted: its totals leave it out.
    PendingShot pending { .lane = lane, .shot = shot, .raw = raw, .isSighting = isSighting };
    pending.shot.wasUndone = true;
    pending.shot.undoTimestamp = QDateTime::currentDateTime();
    pending.shot.undoReason = reason;
    pending.countBefore
        = static_cast<int>(isSighting ? state->sightingShots.size() : state->matchShots.size());
    pending.matchCountBefore = state->matchShotCount;
    pending.saveTraining = hasActiveLaneSession(lane);
    pending.uncounted = true;
    m_queue.push_back(std::move(pending));
    if (m_batchDepth == 0) {
        flush();
    }
}

// Stores a relay shot as a voided competition row that carries the reason. knowStoredShots
// recognises that reason later and enters the shot as not counted again, so the lane's limit is
// judged alike after a resume. The lane's own shot lists stay unchanged.
void ControllerShotIntake::keepAside(int lane, const training::Shot& shot, const Json& raw, bool isSighting,
    qint64 assignmentId, std::optional<int> number, std::optional<int> targetN, const QString& reason)
{
    TargetShotLedger& ledger = m_ledgers[assignmentId];
    // Read before the ledger takes the shot; afterwards the next free number would already be the
    // one behind it.
    const int stored = number.value_or(ledger.nextUnnumbered(isSighting));
    // Known from now on, so that no road stores it a second time.
    ledger.add(LedgerShot { .targetN = targetN,
        .shotNumber = stored,
        .x = shot.x,
        .y = shot.y,
        .decimalScore = shot.decimalScore,
        .sighter = isSighting,
        .counted = false });
    ++m_taken[assignmentId];
    const int seriesSize = seriesSizeForCompetition(lane);
    CompShot comp = compShotOf(assignmentId, shot, isSighting);
    comp.shotNumber = stored;
    comp.seriesNumber = isSighting ? 0 : seriesOf(stored, seriesSize);
    comp.isVoided = true;
    comp.voidReason = reason;
    comp.targetN = targetN;
    const LaneState* state = m_lanes.lanePointer(lane);
    PendingShot pending { .lane = lane, .shot = shot, .raw = raw, .isSighting = isSighting };
    pending.shot.wasUndone = true;
    pending.shot.undoTimestamp = QDateTime::currentDateTime();
    pending.shot.undoReason = reason;
    pending.countBefore = state == nullptr
        ? 0
        : static_cast<int>(isSighting ? state->sightingShots.size() : state->matchShots.size());
    pending.matchCountBefore = state == nullptr ? 0 : state->matchShotCount;
    pending.compShot = comp;
    pending.assignmentId = assignmentId;
    pending.uncounted = true;
    m_queue.push_back(std::move(pending));
    if (m_batchDepth == 0) {
        flush();
    }
}

// Gives the target's number to a shot recorded without one. A row still in the queue is changed
// there, before it is written; otherwise the stored row is updated. The search stops at the first
// match, so two shots at one point each keep their own number.
void ControllerShotIntake::renumberStored(qint64 assignmentId, double x, double y, bool sighter, int targetN)
{
    for (PendingShot& pending : m_queue) {
        if (pending.compShot && !pending.compShot->targetN && pending.assignmentId == assignmentId
            && pending.isSighting == sighter && std::abs(pending.shot.x - x) < 1e-9
            && std::abs(pending.shot.y - y) < 1e-9) {
            pending.compShot->targetN = targetN;
            return;
        }
    }
    writeTargetNumber(assignmentId, x, y, sighter, targetN);
}

// Runs on its own without being awaited, so a failure is logged and not tried again.
QCoro::Task<> ControllerShotIntake::writeTargetNumber(
    qint64 assignmentId, double x, double y, bool sighter, int targetN)
{
    if (!m_database) {
        co_return;
    }
    QPointer<ControllerShotIntake> self(this);
    try {
        storage::Database* db = co_await m_database->database();
        if (!self || db == nullptr) {
            co_return;
        }
        // Only a row without a number is touched, and of several at the same place the oldest
        // alone. A further shot through the same hole keeps its empty number until its own record
        // arrives.
        db->execute(
            QStringLiteral("UPDATE comp_shots SET targetN = ? WHERE id = (SELECT id FROM comp_shots WHERE "
                           "assignmentId = ? AND targetN IS NULL AND isSighter = ? AND abs(x - ?) < 1e-9 "
                           "AND abs(y - ?) < 1e-9 ORDER BY id LIMIT 1)"),
            { targetN, assignmentId, sighter ? 1 : 0, x, y });
    } catch (const std::exception& e) {
        intakeLog(QStringLiteral("The target's number of a stored shot was not written: ") + errorText(e));
    }
}

// Tells how many counted shots the lane already shows that the database does not hold yet.
// Kept-aside shots are not part of it.
int ControllerShotIntake::uncommittedShots(int lane, bool isSighting) const
{
    const std::pair<int, int> uncommitted = m_uncommitted.value(lane);
    return std::max(0, isSighting ? uncommitted.second : uncommitted.first);
}

// Batches may be nested: only the outermost end writes, and a call without an open batch merely
// flushes.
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

// One commit loop at most may run. A shot queued while it waits for the database is picked up by
// that loop's next round.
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
        // The queue is moved out and emptied before the wait, so shots arriving during the write
        // gather in m_queue without changing the batch under way.
        std::vector<PendingShot> batch(
            std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
        m_queue.clear();
        const bool committed = co_await writeBatch(batch);
        // The intake may be destroyed while the write is awaited, so no member may be touched
        // before this check.
        if (!self) {
            co_return;
        }
        if (!committed) {
            // Back in front of anything that came meanwhile, in their order.
            m_queue.insert(m_queue.begin(), std::make_move_iterator(batch.begin()),
                std::make_move_iterator(batch.end()));
            // Cleared before leaving, or the retry timer's flush would return at once and the
            // queue would never be written. A new shot can start the next attempt earlier than the
            // timer.
            m_committing = false;
            m_retryTimer.start();
            co_return;
        }
        // The whole batch is taken off the counts before the first handOn, so a receiver of
        // shotCommitted finds none of its shots still listed as uncommitted.
        for (const PendingShot& pending : batch) {
            if (pending.uncounted) {
                continue;
            }
            std::pair<int, int>& uncommitted = m_uncommitted[pending.lane];
            (pending.isSighting ? uncommitted.second : uncommitted.first) -= 1;
        }
        // Gone with the intake, the held messages still go out on their sockets' own write notice.
        m_displays.holdTvWrites();
        for (const PendingShot& pending : batch) {
            handOn(pending);
            // Signals sent by handOn may lead to the destruction of the intake. The batch belongs
            // to the coroutine, but members are gone then.
            if (!self) {
                co_return;
            }
        }
        m_displays.writeHeldToTvs();
    }
    m_committing = false;
}

// True means that the shots may be handed on, false that the whole batch has to be kept and
// written again.
QCoro::Task<bool> ControllerShotIntake::writeBatch(std::vector<PendingShot>& batch)
{
    bool anyRows = false;
    for (const PendingShot& pending : batch) {
        anyRows = anyRows || pending.saveTraining || pending.compShot;
    }
    // The lane journal's entries ahead of these shots go into the same transaction.
    LaneJournalSink* journal = m_lanes.journal();
    anyRows = anyRows || journal != nullptr;
    // With nothing to write, or no database at all, the shots still go on to displays and
    // listeners.
    if (!anyRows || !m_database) {
        co_return true;
    }
    QPointer<ControllerShotIntake> self(this);
    try {
        storage::Database* db = co_await m_database->database();
        if (!self) {
            co_return false;
        }
        // One transaction covers the batch, because commitPending puts every shot back after a
        // failure: a part stored the first time would be written again by the retry.
        storage::Database::Transaction transaction(*db, storage::TransactionBehavior::Immediate);
        for (const PendingShot& pending : batch) {
            // The session is checked again, as it may have ended between the queueing of the shot
            // and this write.
            if (pending.saveTraining && m_sessions && m_sessions->hasActiveSession(pending.lane)) {
                const bool saved = co_await m_sessions->saveLaneShot(
                    pending.isSighting, pending.lane, pending.shot, pending.countBefore);
                if (!self) {
                    co_return false;
                }
                // Thrown so that a refused save takes the same way as a database error and no part
                // of the batch is committed.
                if (!saved) {
                    throw std::runtime_error("the lane's training shot was not saved");
                }
            }
            if (pending.compShot && m_competitionRepository) {
                // A disagreeing record is inserted as a row of its own, since it shares its number
                // with the first record and both must remain.
                if (pending.disagrees) {
                    m_competitionRepository->insertCompShot(*db, *pending.compShot);
                } else {
                    m_competitionRepository->saveCompShot(*db, *pending.compShot);
                }
            }
        }
        // Fetched anew, because the journal may have been exchanged during the waits above. It
        // learns that its entries are stored only after the commit; told earlier, it could let go
        // of entries that a failed commit never wrote.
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

// Everything here follows the commit, so displays, backup and listeners are never told of a shot
// that might still fail to be stored. The lane may already be ahead: in a burst of three, the
// first shot is handed on with all three in the lane's state.
void ControllerShotIntake::handOn(const PendingShot& pending)
{
    const int lane = pending.lane;
    const training::Shot& shot = pending.shot;
    if (pending.uncounted) {
        intakeLog(QStringLiteral("Lane %1: shot %2 stored, not counted (%3)")
                      .arg(lane)
                      .arg(shot.decimalScore)
                      .arg(shot.undoReason.value_or(QString())));
        // A competition row marks a shot set aside by keepAside. One rejected by m_countRule has
        // none and ends with the log line above.
        if (pending.compShot) {
            // The officer sees it on the lane and in the relay's log; nothing else hears of it.
            m_lanes.updateLane(lane, [](const LaneState& state) {
                LaneChanges changes;
                changes.uncountedShots = state.uncountedShots + 1;
                return state.with(changes);
            });
            m_opsLog.logShotNotCounted(
                lane, pending.compShot->shotNumber, shot.decimalScore, shot.undoReason.value_or(QString()));
        }
        return;
    }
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
    // The ledger lists the first record of the number before this one, so both scores can be named
    // to the officer.
    if (pending.disagrees && pending.assignmentId && pending.compShot && pending.compShot->targetN) {
        const QList<LedgerShot> records
            = m_ledgers.value(*pending.assignmentId).at(*pending.compShot->targetN);
        const double first = records.isEmpty() ? shot.decimalScore : records.first().decimalScore;
        intakeLog(
            QStringLiteral("Lane %1: two records of shot #%2 disagree (%3 and %4) — both kept for review")
                .arg(lane)
                .arg(pending.compShot->shotNumber)
                .arg(first)
                .arg(shot.decimalScore));
        m_opsLog.logShotRecordsDisagree(lane, pending.compShot->shotNumber, first, shot.decimalScore);
    }
    // A zero is logged here only while zero review is off. The lane's count before the shot plus
    // one gives its number.
    if (shot.score == 0 && !m_zeroReviewEnabled) {
        m_opsLog.logZeroScore(lane, pending.isSighting, pending.countBefore + 1);
    }
    const LaneState* state = m_lanes.lanePointer(lane);
    if (m_displays.tvClientCount() > 0 && state != nullptr) {
        const QString shooter = state->shooter ? state->shooter->name : QStringLiteral("Lane %1").arg(lane);
        const auto [total, seriesTotal] = shownLaneTotals(*state);
        m_displays.sendShotToTvs(lane, 0, shooter, shot, pending.isSighting, seriesTotal, total);
        scheduleScoreboardRefresh();
    }
    const bool competitionMode = m_competition != nullptr && m_competition->active;
    if (competitionMode && state != nullptr) {
        // The totals are the lane's current ones, so in a burst each update writes the same newest
        // figures and not those of the single shot.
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
    // Sent before the completion below, so receivers hear of the last shot before they hear that
    // its lane has ended.
    Q_EMIT shotCommitted(lane, shot, pending.isSighting);
    if (pending.completes) {
        // The mark can go now, since completeLaneSession ends the session in the same step and no
        // report can come in between.
        m_completing.remove(lane);
        m_lanes.completeLaneSession(lane);
        const LaneState* done = m_lanes.lanePointer(lane);
        if (done != nullptr) {
            m_displays.sendLaneSessionStop(lane,
                Json { { "reason", "COMPLETED" }, { "totalScore", done->totalScore },
                    { "totalShots", done->matchShotCount } });
        }
        // Asked for directly and not through the timer, so the final result does not wait out the
        // delay.
        Q_EMIT scoreboardRefreshRequested();
        intakeLog(QStringLiteral("Lane %1 session auto-completed (shot limit reached)").arg(lane));
        if (competitionMode) {
            completeLaneAssignment(lane);
        }
        // Comes last, when the session has ended, the displays have been told and the assignment's
        // completion has been requested.
        Q_EMIT laneAutoCompleted(lane);
    }
}

// Only a stored assignment can be marked as completed; a final's assignment has no id and is
// passed over.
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

// The first shot starts the delay and later ones join it, so a refresh comes one interval after
// the first shot, however many follow.
void ControllerShotIntake::scheduleScoreboardRefresh()
{
    // Not a restarting debounce: a busy range would starve the TVs.
    if (!m_scoreboardTimer.isActive()) {
        m_scoreboardTimer.start();
    }
}

} // namespace tarvex::range

#include "moc_controller_shot_intake.cpp"
