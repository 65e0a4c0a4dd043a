/*
 * Keeps the state of the lanes in memory and tells the rest of the program when it changes. Most
 * edits go through updateLane, which hands the current LaneState to a function, and store then
 * swaps in the returned state, adjusts the running counts, updates the lane's observable and emits
 * changed(). Session, timer and shot operations afterwards write to the optional journal and call
 * the optional callbacks, so receivers run when the new state is already in place. Code that adds,
 * removes or replaces entries without store has to keep m_lanes, m_order, m_counts and the
 * observables in step itself.
 */
#include "range/controller/lane_manager.h"

#include "display_protocol/lane_session_messages.h"
#include "display_protocol/message_types.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "range/controller/lane_series.h"
#include "training/decimal_score.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tarvex::range
{

namespace
{

constexpr const char* kLaneManagerTag = "LaneManager";

void laneManagerLog(const QString& text)
{
    debugLog(kLaneManagerTag, text);
}

// Comparing bits makes the match exact, and integers have a full order even where the double is
// NaN, which sorting the keys depends on.
quint64 exactBits(double value)
{
    // +0.0 and -0.0 compare equal, so they get one key.
    return value == 0.0 ? 0 : std::bit_cast<quint64>(value);
}

QString storedPhaseName(training::MatchPhase phase)
{
    return training::toStoredName(phase);
}

// The lane with a new match-shot list and everything counted from it: totals, series, shot count.
LaneState withMatchShots(const LaneState& state, std::vector<training::Shot> shots)
{
    // Recounts from scratch, for edits in the middle of the list where the running sums of
    // addShotTo cannot be used.
    double total = 0.0;
    qint64 totalInt = 0;
    for (const training::Shot& shot : shots) {
        total += shot.decimalScore;
        totalInt += shot.score;
    }
    LaneChanges c;
    c.series = rebuildSeries(shots, state.eventType, state.sessionType);
    // The current series is the last one rebuilt: three series give index 2, and an empty list
    // gives 0 instead of -1.
    c.currentSeriesIndex = c.series->empty() ? 0 : static_cast<qint64>(c.series->size()) - 1;
    c.matchShotCount = static_cast<qint64>(shots.size());
    c.totalScore = training::decimalTotalInTenths(total);
    c.totalScoreInt = totalInt;
    // The vector is moved from here, so the rebuild, the loop and the size above have to come
    // first.
    c.matchShots = ShotList(std::move(shots));
    return state.with(c);
}

qint64 phaseDurationFor(std::optional<SessionType> type, training::MatchPhase phase, bool startingSession)
{
    // Without a session type there are no rules to look up, so the phase gets a duration of 0.
    if (!type) {
        return 0;
    }
    const SessionTypeRules& rules = sessionTypeRules(*type);
    if (phase == training::MatchPhase::sighting) {
        return rules.sightingTime.count();
    }
    // At session start any phase other than sighting gets the match time. On a later phase change
    // just the match phase does, and phases such as complete get 0.
    if (phase == training::MatchPhase::match || startingSession) {
        return rules.matchTime.count();
    }
    return 0;
}

// A running lane timer's time so far folded into its total; pausing and resuming both keep it.
void keepRunTime(const LaneState& state, qint64 now, LaneChanges& c)
{
    // A paused timer is skipped because its run was folded in when it paused. Started at 10 s, now
    // 25 s, with 5 s accumulated gives 20 s.
    if (state.timerStartedAt && !state.isPaused) {
        c.accumulatedElapsed = (now - *state.timerStartedAt) + state.accumulatedElapsed;
    }
}

} // namespace

bool LaneManager::ShotKeyIndex::contains(const ShotKey& key) const
{
    return std::binary_search(keys.begin(), keys.end(), key);
}

void LaneManager::ShotKeyIndex::insert(const ShotKey& key)
{
    // A key above the last one can go at the end without a search and the list stays sorted. This
    // suits shots arriving in time order, as the timestamp is part of the key; late ones take the
    // search below.
    if (keys.empty() || keys.back() < key) {
        keys.push_back(key);
        return;
    }
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at == keys.end() || *at != key) {
        keys.insert(at, key);
    }
}

void LaneManager::ShotKeyIndex::rebuild(const ShotList& list)
{
    keys.clear();
    keys.reserve(list.size());
    for (const training::Shot& shot : list) {
        keys.push_back(keyOf(shot));
    }
    // contains() does a binary search, so the keys must be sorted. Repeated shots in the list
    // collapse to one key, as insert() would have it.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Remembers which list the keys were made from, so that addShotTo can tell through covers()
    // when they no longer fit.
    indexed = list;
}

LaneManager::ShotKey LaneManager::keyOf(const training::Shot& shot)
{
    // Two shots share a key when the time agrees to the millisecond and both coordinates are
    // exactly equal.
    return ShotKey { shot.timestamp.toMSecsSinceEpoch(), exactBits(shot.x), exactBits(shot.y) };
}

bool LaneManager::isSameShot(const training::Shot& a, const training::Shot& b)
{
    // A shot with a NaN coordinate matches nothing, not even itself. Testing a is enough, since a
    // NaN in b has other bits than any number in a.
    const bool comparable = !std::isnan(a.x) && !std::isnan(a.y);
    return comparable && keyOf(a) == keyOf(b);
}

LaneManager::LaneManager(QObject* parent)
    : QObject(parent)
{
    laneManagerLog(QStringLiteral("Initialized"));
}

LaneManager::~LaneManager() = default;

bool LaneManager::isValidLane(int lane)
{
    // Lane 0 is valid, and so is kMaxLane itself.
    return lane >= 0 && lane <= kMaxLane;
}

std::optional<LaneState> LaneManager::getLane(int lane) const
{
    const auto it = m_lanes.find(lane);
    if (it == m_lanes.end()) {
        return std::nullopt;
    }
    return it->second.state;
}

// Points into the stored entry, or is null for an unknown lane. What it points to changes with the
// next update, and it must not be kept past removeLane or clearAllLanes.
const LaneState* LaneManager::lanePointer(int lane) const
{
    const auto it = m_lanes.find(lane);
    return it == m_lanes.end() ? nullptr : &it->second.state;
}

QList<int> LaneManager::laneNumbers() const
{
    // Lanes come in the order they were added, not by number. A lane that is removed and added
    // again moves to the end.
    return QList<int>(m_order.begin(), m_order.end());
}

QList<LaneState> LaneManager::lanesWhere(const std::function<bool(const LaneState&)>& keep) const
{
    QList<LaneState> lanes;
    for (int lane : m_order) {
        // at() throws if m_order names a lane that m_lanes lacks, so both must be changed
        // together.
        const LaneState& state = m_lanes.at(lane).state;
        // An empty function keeps every lane, which is how allLanes uses it.
        if (!keep || keep(state)) {
            lanes.append(state);
        }
    }
    return lanes;
}

QList<LaneState> LaneManager::allLanes() const
{
    return lanesWhere({});
}

QList<LaneState> LaneManager::getConnectedLanes() const
{
    return lanesWhere([](const LaneState& lane) { return lane.connected; });
}

QList<LaneState> LaneManager::getActiveLanes() const
{
    return lanesWhere([](const LaneState& lane) { return lane.isSessionActive; });
}

QList<LaneState> LaneManager::getConfiguredLanes() const
{
    return lanesWhere([](const LaneState& lane) { return lane.isConfigured(); });
}

// The entry keeps ownership of the observable. Removing the lane disposes and destroys it, so
// callers must not hold the pointer beyond that.
ObservableValue<LaneState>* LaneManager::laneObservable(int lane)
{
    const auto it = m_lanes.find(lane);
    return it == m_lanes.end() ? nullptr : it->second.observable.get();
}

// Adds a state to the totals with +1 or takes it out with -1. Each stored state must be counted in
// once and out once, with the same content, or the totals drift for good.
void LaneManager::countIn(const LaneState& state, int sign)
{
    m_counts.connected += state.connected ? sign : 0;
    m_counts.active += state.isSessionActive ? sign : 0;
    if (state.isConfigured()) {
        m_counts.configured += sign;
        m_counts.configuredPassing += state.connected ? sign : 0;
    }
}

void LaneManager::publishSummary()
{
    m_connectedLaneCount.set(m_counts.connected);
    m_activeLaneCount.set(m_counts.active);
    // With no configured lanes the answer is false, not true by default. With 3 configured and 2
    // of them connected it is false as well.
    m_allConfiguredConnected.set(
        m_counts.configured > 0 && m_counts.configuredPassing == m_counts.configured);
}

void LaneManager::store(Entry& entry, LaneState next)
{
    // The old state has to be counted out before it is overwritten. The observable, the summary
    // values and changed() follow the assignment, so a listener that reads the lane back gets the
    // new state.
    countIn(entry.state, -1);
    countIn(next, +1);
    entry.state = std::move(next);
    if (entry.observable) {
        entry.observable->set(entry.state);
    }
    publishSummary();
    Q_EMIT changed();
}

std::optional<qint64> LaneManager::journal(Json entry)
{
    // Without a journal the entry is dropped and the caller gets no number; this is a normal way
    // to run.
    if (m_journal == nullptr) {
        return std::nullopt;
    }
    return m_journal->appendJournal(std::move(entry));
}

void LaneManager::announcePhase(int lane, training::MatchPhase phase)
{
    // The journal entry is written before the callback runs, so anything the callback journals
    // comes after it.
    journal(display_protocol::lanePhaseToJson({ lane, training::valueName(phase).toUpper() }));
    if (m_onPhase) {
        m_onPhase(lane, phase);
    }
}

// Runs the change at once, which is why callers may capture locals by reference. A change that
// returns the state as it was is still stored and still emits changed(). The result is false just
// for an unknown lane.
bool LaneManager::updateLane(int lane, const ChangeFunction& change)
{
    const auto it = m_lanes.find(lane);
    if (it == m_lanes.end()) {
        laneManagerLog(QStringLiteral("Lane %1 not found").arg(lane));
        return false;
    }
    store(it->second, change(it->second.state));
    return true;
}

bool LaneManager::addOrUpdateLane(int lane, std::optional<QString> targetIp)
{
    if (!isValidLane(lane)) {
        laneManagerLog(QStringLiteral("Invalid lane number: %1 (valid: 0-%2)").arg(lane).arg(kMaxLane));
        return false;
    }
    const auto it = m_lanes.find(lane);
    // An existing lane is built anew and gets back the address, device info, shooter, event and
    // connection flag. Its session type, shots and timer are not carried over, so calling this in
    // mid-session resets the session.
    LaneState fresh = LaneState::forLane(lane);
    if (it != m_lanes.end()) {
        const LaneState& old = it->second.state;
        fresh.targetIp = targetIp ? targetIp : old.targetIp;
        fresh.deviceInfo = old.deviceInfo;
        fresh.shooter = old.shooter;
        fresh.eventType = old.eventType;
        // Giving an address marks the lane as connected; giving none leaves the earlier address
        // and flag alone.
        fresh.connected = targetIp ? true : old.connected;
        store(it->second, std::move(fresh));
    } else {
        fresh.targetIp = targetIp;
        fresh.connected = targetIp.has_value();
        Entry entry;
        entry.state = fresh;
        entry.observable = std::make_unique<ObservableValue<LaneState>>(fresh);
        // A new lane has no earlier state to count out, so it does not go through store().
        countIn(fresh, +1);
        m_lanes.emplace(lane, std::move(entry));
        m_order.push_back(lane);
        // Tracks which lanes exist, not what they contain: updating a known lane leaves the
        // version unchanged.
        ++m_laneSetVersion;
        publishSummary();
        Q_EMIT changed();
    }
    laneManagerLog(QStringLiteral("Added/updated lane %1: ").arg(lane) + m_lanes.at(lane).state.toString());
    return true;
}

void LaneManager::configureLane(int lane, const players::Player& shooter, training::EventType event,
    SessionType sessionType, RuleSet ruleSet, bool requestedDecimal)
{
    // Finals are tested first, so they score in decimals even under the nr rule set. Otherwise the
    // request counts just for airRifle10m outside nr: a request for decimals with another event
    // ends up false.
    bool decimal = requestedDecimal;
    if (sessionType == SessionType::finals) {
        decimal = true;
    } else if (ruleSet == RuleSet::nr) {
        decimal = false;
    } else if (event != training::EventType::airRifle10m) {
        decimal = false;
    }
    // Shared and const, so the copies of the lane state can refer to one player object without one
    // changing it under another.
    auto player = std::make_shared<const players::Player>(shooter);
    updateLane(lane, [&](const LaneState& state) {
        LaneChanges changes;
        changes.shooter = player;
        changes.eventType = event;
        changes.sessionType = sessionType;
        changes.useDecimal = decimal;
        return state.with(changes);
    });
    laneManagerLog(QStringLiteral("Fully configured lane %1: %2, %3, %4, decimal=%5, ruleSet=%6")
                       .arg(lane)
                       .arg(shooter.name, training::eventFullName(event), sessionTypeLabel(sessionType),
                           boolText(decimal), training::toStoredName(ruleSet)));
}

players::Player LaneManager::shooterFromPlayer(
    const CompPlayer& source, const QString& defaultPin, QDate today)
{
    players::Player player;
    player.id = source.id;
    player.name = source.name;
    player.dob = source.dob ? std::optional<QDate>(source.dob->date()) : std::nullopt;
    player.isMale = source.isMale;
    player.club = source.club;
    player.district = source.district;
    player.state = source.state;
    player.country = source.country;
    if (source.dob && source.dob->isValid()) {
        const QDate dob = source.dob->date();
        // The year difference is one too high until this year's birthday. Born on 15 September and
        // checked on 14 September, a difference of 20 gives 19; on the 15th it stays 20.
        int age = today.year() - dob.year();
        if (today.month() < dob.month() || (today.month() == dob.month() && today.day() < dob.day())) {
            --age;
        }
        player.age = age;
    } else {
        // Without a valid date of birth the age is set to 25, so a reader cannot tell this value
        // from a computed one.
        player.age = 25;
    }
    player.isAirPistol = false;
    player.pin = defaultPin;
    return player;
}

void LaneManager::startLaneSession(int lane, training::MatchPhase phase, std::optional<qint64> startUs)
{
    // One value serves as both session start and timer start. A caller may pass an earlier or
    // shared start time instead of the current time.
    const qint64 start = startUs.value_or(nowMicros());
    const bool updated = updateLane(lane, [&](const LaneState& state) {
        // A lane without a session type begins with 6 empty series.
        const int seriesCount = state.sessionType ? sessionTypeRules(*state.sessionType).seriesAtStart : 6;
        LaneChanges c;
        c.isSessionActive = true;
        c.isPaused = false;
        c.phase = phase;
        c.sessionStartedAt = start;
        c.timerStartedAt = start;
        // Shots, series, index, totals and counters are cleared together because they describe the
        // same shots; leaving one out would carry the previous session into the new one.
        c.matchShots = ShotList();
        c.sightingShots = ShotList();
        c.series = emptySeries(seriesCount);
        c.currentSeriesIndex = 0;
        c.totalScore = 0.0;
        c.totalScoreInt = 0;
        c.matchShotCount = 0;
        c.uncountedShots = 0;
        c.accumulatedElapsed = 0;
        c.phaseDuration = phaseDurationFor(state.sessionType, phase, true);
        return state.with(c);
    });
    // An unknown lane was logged by updateLane, and no phase is announced for it.
    if (!updated) {
        return;
    }
    announcePhase(lane, phase);
    laneManagerLog(
        QStringLiteral("Started session on lane %1 (phase: %2)").arg(lane).arg(storedPhaseName(phase)));
}

void LaneManager::changeLanePhase(int lane, training::MatchPhase phase)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [&](const LaneState& state) {
        LaneChanges c;
        c.phase = phase;
        c.timerStartedAt = now;
        c.accumulatedElapsed = 0;
        c.phaseDuration = phaseDurationFor(state.sessionType, phase, false);
        return state.with(c);
    });
    if (!updated) {
        return;
    }
    announcePhase(lane, phase);
    laneManagerLog(QStringLiteral("Phase changed to %1 on lane %2").arg(storedPhaseName(phase)).arg(lane));
}

void LaneManager::completeLaneSession(int lane)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [&](const LaneState& state) {
        LaneChanges c;
        // The end time is recorded and the session is no longer active, but the shots are left in
        // place. A connected lane then shows as completed in laneStatus.
        c.sessionEndedAt = now;
        c.phase = training::MatchPhase::complete;
        c.isSessionActive = false;
        c.isPaused = false;
        return state.with(c);
    });
    if (!updated) {
        return;
    }
    announcePhase(lane, training::MatchPhase::complete);
    laneManagerLog(QStringLiteral("Completed session on lane %1").arg(lane));
}

void LaneManager::restoreLaneTimer(int lane, qint64 elapsedUs, training::MatchPhase phase, bool paused)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [&](const LaneState& state) {
        LaneChanges c;
        c.phase = phase;
        c.isPaused = paused;
        // Both forms stand for the same elapsed time. With 90 s elapsed, a running timer gets a
        // start 90 s in the past and nothing accumulated, while a paused one gets 90 s
        // accumulated. Filling both would count the time twice.
        c.timerStartedAt = paused ? now : now - elapsedUs;
        c.accumulatedElapsed = paused ? elapsedUs : 0;
        return state.with(c);
    });
    // A restore is just logged; unlike pause and resume it is neither journaled nor passed to the
    // timer callback.
    if (updated) {
        laneManagerLog(QStringLiteral("Timer restored on lane %1: %2, %3s, paused=%4")
                           .arg(lane)
                           .arg(training::valueName(phase))
                           .arg(elapsedUs / 1000000)
                           .arg(boolText(paused)));
    }
}

void LaneManager::announceTimer(const LaneState& state)
{
    const int lane = static_cast<int>(state.lane);
    // The accumulated time is the whole elapsed time here, because pausing and resuming both fold
    // the current run into it first. Part seconds are dropped: 12900000 gives 12.
    const qint64 elapsedSeconds = state.accumulatedElapsed / 1000000;
    journal(display_protocol::laneTimerToJson(
        { lane, state.isPaused, elapsedSeconds, training::valueName(state.phase).toUpper() }));
    if (m_onTimer) {
        m_onTimer(lane, state.isPaused, elapsedSeconds, state.phase);
    }
}

void LaneManager::pauseLaneTimer(int lane)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [now](const LaneState& state) {
        LaneChanges c;
        // Pausing a lane that is already paused adds nothing, as keepRunTime skips it, but the
        // pause is announced again.
        keepRunTime(state, now, c);
        c.isPaused = true;
        return state.with(c);
    });
    if (!updated) {
        return;
    }
    announceTimer(m_lanes.at(lane).state);
    laneManagerLog(QStringLiteral("Paused session on lane %1").arg(lane));
}

void LaneManager::resumeLaneTimer(int lane)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [now](const LaneState& state) {
        LaneChanges c;
        // A lane that was not paused keeps the time it has run so far.
        keepRunTime(state, now, c);
        // The start must move along with the folding, or the run just added to the total would be
        // counted a second time.
        c.timerStartedAt = now;
        c.isPaused = false;
        return state.with(c);
    });
    if (!updated) {
        return;
    }
    announceTimer(m_lanes.at(lane).state);
    laneManagerLog(QStringLiteral("Resumed session on lane %1").arg(lane));
}

// Leaves the same state and sends the same announcement as completeLaneSession; the two differ in
// the log text.
void LaneManager::stopLaneSession(int lane)
{
    const qint64 now = nowMicros();
    const bool updated = updateLane(lane, [now](const LaneState& state) {
        LaneChanges c;
        c.phase = training::MatchPhase::complete;
        c.isSessionActive = false;
        c.isPaused = false;
        c.sessionEndedAt = now;
        return state.with(c);
    });
    if (!updated) {
        return;
    }
    announcePhase(lane, training::MatchPhase::complete);
    laneManagerLog(QStringLiteral("Stopped session on lane %1").arg(lane));
}

void LaneManager::setLaneSessionType(int lane, SessionType type)
{
    if (updateLane(lane, [type](const LaneState& state) {
            LaneChanges c;
            // Sets the type alone. The series already filled and the phase duration are not
            // recomputed here; the new type takes effect with the next shot, series rebuild or
            // phase change.
            c.sessionType = type;
            return state.with(c);
        })) {
        laneManagerLog(
            QStringLiteral("Set session type %1 for lane %2").arg(sessionTypeLabel(type)).arg(lane));
    }
}

void LaneManager::setLaneEvent(int lane, training::EventType event)
{
    if (updateLane(lane, [event](const LaneState& state) {
            LaneChanges c;
            c.eventType = event;
            return state.with(c);
        })) {
        laneManagerLog(
            QStringLiteral("Set event %1 for lane %2").arg(training::eventFullName(event)).arg(lane));
    }
}

void LaneManager::toggleDecimalScoring(int lane)
{
    updateLane(lane, [](const LaneState& state) {
        LaneChanges c;
        // The state holds the decimal and the whole-number total side by side, so switching needs
        // no rescoring.
        c.useDecimal = !state.useDecimal;
        return state.with(c);
    });
    // Read after the update so the log has the new setting. For an unknown lane the pointer is
    // null and the log says "null".
    const LaneState* state = lanePointer(lane);
    laneManagerLog(QStringLiteral("Toggled decimal scoring for lane %1: %2")
                       .arg(lane)
                       .arg(state != nullptr ? boolText(state->useDecimal) : QStringLiteral("null")));
}

bool LaneManager::overrideShot(int lane, int index, const training::Shot& newShot)
{
    bool replaced = false;
    updateLane(lane, [&](const LaneState& state) {
        // A bad index hands back the state unchanged, and replaced stays false, so nothing is
        // journaled or sent below.
        if (index < 0 || static_cast<std::size_t>(index) >= state.matchShots.size()) {
            return state;
        }
        std::vector<training::Shot> shots = state.matchShots.toVector();
        shots[static_cast<std::size_t>(index)] = newShot;
        replaced = true;
        // One replaced shot can change both totals and its series, so everything is counted again
        // from the full list.
        return withMatchShots(state, std::move(shots));
    });
    if (!replaced) {
        // Nothing to correct: the tablets are not told about a shot that does not exist.
        laneManagerLog(QStringLiteral("Shot override on lane %1 at index %2 ignored: no such shot")
                           .arg(lane)
                           .arg(index));
        return false;
    }
    // The journal and the callback get the same message, so a replayed journal and a live receiver
    // see equal content.
    const Json message = display_protocol::laneShotOverrideToJson(lane, index, newShot.toMap());
    journal(message);
    if (m_onShotOverride) {
        m_onShotOverride(lane, message);
    }
    laneManagerLog(QStringLiteral("Shot overridden on lane %1 at index %2").arg(lane).arg(index));
    return true;
}

bool LaneManager::registerVirtualLane(int lane, training::EventType event, SessionType sessionType,
    const players::Player& shooter, bool useDecimal)
{
    if (!isValidLane(lane)) {
        laneManagerLog(
            QStringLiteral("registerVirtualLane: invalid lane %1 (valid: 0-%2)").arg(lane).arg(kMaxLane));
        return false;
    }
    // An existing lane is refused, not overwritten, so a virtual lane cannot replace the state of
    // one already in use.
    if (m_lanes.count(lane) > 0) {
        laneManagerLog(QStringLiteral("registerVirtualLane: lane %1 already registered").arg(lane));
        return false;
    }
    LaneState fresh = LaneState::forLane(lane);
    fresh.shooter = std::make_shared<const players::Player>(shooter);
    fresh.eventType = event;
    fresh.sessionType = sessionType;
    fresh.useDecimal = useDecimal;
    // The lane starts out connected and in an active session in the preparation phase without
    // going through startLaneSession, so no phase is announced for it.
    fresh.connected = true;
    fresh.isSessionActive = true;
    fresh.phase = training::MatchPhase::preparation;
    fresh.sessionStartedAt = nowMicros();
    Entry entry;
    entry.state = fresh;
    entry.observable = std::make_unique<ObservableValue<LaneState>>(fresh);
    countIn(fresh, +1);
    m_lanes.emplace(lane, std::move(entry));
    m_order.push_back(lane);
    ++m_laneSetVersion;
    publishSummary();
    Q_EMIT changed();
    laneManagerLog(QStringLiteral("Registered virtual lane %1 for %2").arg(lane).arg(shooter.name));
    return true;
}

void LaneManager::clearAllLanes()
{
    for (auto& [number, entry] : m_lanes) {
        if (entry.observable) {
            // Observables are disposed while their entries still exist; clearing the map then
            // destroys them.
            entry.observable->dispose();
        }
    }
    m_lanes.clear();
    m_order.clear();
    ++m_laneSetVersion;
    // With no lanes left the totals must be zero, so they are reset at once instead of counting
    // out each lane.
    m_counts = {};
    publishSummary();
    Q_EMIT changed();
    laneManagerLog(QStringLiteral("Cleared all lanes"));
}

void LaneManager::setLaneConnected(int lane, bool connected)
{
    updateLane(lane, [connected](const LaneState& state) {
        LaneChanges c;
        c.connected = connected;
        if (!connected) {
            // Losing the link also clears the identification, and reconnecting does not bring it
            // back. The session is not touched, so a lane can be active while disconnected.
            c.targetIdentified = false;
        }
        return state.with(c);
    });
}

void LaneManager::removeLane(int lane)
{
    const auto it = m_lanes.find(lane);
    if (it == m_lanes.end()) {
        return;
    }
    // Has to run before erase, since it reads the state that is about to go.
    countIn(it->second.state, -1);
    if (it->second.observable) {
        it->second.observable->dispose();
    }
    m_lanes.erase(it);
    std::erase(m_order, lane);
    ++m_laneSetVersion;
    publishSummary();
    Q_EMIT changed();
    laneManagerLog(QStringLiteral("Removed lane %1").arg(lane));
}

void LaneManager::clearLaneConfig(int lane)
{
    const bool updated = updateLane(lane, [](const LaneState& state) {
        // Starts from a blank lane and keeps the address, device info and connection flag.
        // rollbackShooterConfig keeps more, such as the identification, motor settings and display
        // contact.
        LaneState fresh = LaneState::forLane(state.lane);
        fresh.targetIp = state.targetIp;
        fresh.deviceInfo = state.deviceInfo;
        fresh.connected = state.connected;
        return fresh;
    });
    if (updated) {
        laneManagerLog(QStringLiteral("Cleared config for lane %1").arg(lane));
    }
}

void LaneManager::rollbackShooterConfig(const QList<int>& lanes)
{
    // Works on a batch and therefore bypasses store(): however many lanes are rolled back, the
    // summary is published once and changed() is emitted once. Unknown lanes are skipped, and if
    // none is found there is no signal.
    bool any = false;
    for (int lane : lanes) {
        const auto it = m_lanes.find(lane);
        if (it == m_lanes.end()) {
            continue;
        }
        Entry& entry = it->second;
        // Refers to the entry's own state, so everything to be kept must be copied into fresh
        // before that state is replaced below.
        const LaneState& old = entry.state;
        LaneState fresh = LaneState::forLane(lane);
        fresh.targetIp = old.targetIp;
        fresh.deviceInfo = old.deviceInfo;
        fresh.connected = old.connected;
        fresh.targetIdentified = old.targetIdentified;
        fresh.motorSettings = old.motorSettings;
        fresh.rssi = old.rssi;
        fresh.displayConnected = old.displayConnected;
        fresh.lastDisplayContact = old.lastDisplayContact;
        countIn(entry.state, -1);
        countIn(fresh, +1);
        entry.state = std::move(fresh);
        if (entry.observable) {
            entry.observable->set(entry.state);
        }
        laneManagerLog(QStringLiteral("Rolled back shooter config on lane %1").arg(lane));
        any = true;
    }
    if (any) {
        publishSummary();
        Q_EMIT changed();
    }
}

LaneState LaneManager::addShotTo(Entry& entry, const training::Shot& shot, bool isSighting, bool& added)
{
    const LaneState& state = entry.state;
    const ShotList& list = isSighting ? state.sightingShots : state.matchShots;
    ShotKeyIndex& index = isSighting ? entry.sightingKeys : entry.matchKeys;
    // Lists replaced by a void, an override, a restore or a new session bypass the key index.
    // Checking here, right before use, spares those methods from maintaining it.
    if (!index.covers(list)) {
        index.rebuild(list);
    }
    const ShotKey key = keyOf(shot);
    // Shots with a NaN coordinate cannot be compared, so they are added every time and their keys
    // are not inserted.
    const bool comparable = !std::isnan(shot.x) && !std::isnan(shot.y);
    if (comparable && index.contains(key)) {
        if (debugLogEnabled()) {
            laneManagerLog(QStringLiteral("Dedup: skipping duplicate shot on lane %1 (ts=%2, x=%3, y=%4)")
                               .arg(state.lane)
                               .arg(key.ms)
                               .arg(shot.x)
                               .arg(shot.y));
        }
        added = false;
        return state;
    }
    added = true;
    const ShotList grown = list.appended(shot);
    if (comparable) {
        index.insert(key);
    }
    // The keys now describe the grown list, which reaches the lane when the caller stores the
    // returned state. Until then the index is ahead of the entry.
    index.indexed = grown;

    LaneChanges c;
    if (isSighting) {
        c.sightingShots = grown;
        if (!state.series.empty()) {
            // The old state still shares this series, so a copy is changed and put in its place.
            // Sighting shots go to the first series and leave the totals and the current index
            // alone.
            auto first = std::make_shared<training::Series>(*state.series.at(0));
            addShotToSeries(*first, shot, true);
            c.series = state.series.replaced(0, std::move(first));
        }
        return state.with(c);
    }

    c.matchShots = grown;
    // Added in list order and kept in tenths, so the sum equals a full re-sum of the list; a drifted
    // sum (20.299999999999997 for 10.1 + 10.2) ranked a lane below an equal total of 20.3 without
    // looking at its inner tens.
    c.totalScore = training::decimalTotalInTenths(state.totalScore + shot.decimalScore);
    c.totalScoreInt = state.totalScoreInt + shot.score;
    SeriesList series = state.series;
    if (series.empty()) {
        series = emptySeries(1);
    }
    qint64 i = state.currentSeriesIndex;
    // Fills the gap up to the current index, so that at(i) below exists. With 2 series and index
    // 3, series 2 and 3 are added.
    while (static_cast<std::size_t>(i) >= series.size()) {
        auto fresh = std::make_shared<training::Series>();
        fresh->index = static_cast<int>(series.size());
        series = series.appended(std::move(fresh));
    }
    // The size is asked for by series index, because it may differ between the series of one
    // session.
    const int size = laneSeriesSize(state.eventType, state.sessionType, i);
    auto changed = std::make_shared<training::Series>(*series.at(static_cast<std::size_t>(i)));
    addShotToSeries(*changed, shot, false);
    const bool full = changed->shots.size() >= size;
    series = series.replaced(static_cast<std::size_t>(i), std::move(changed));
    // The index moves on as soon as a series fills, not when the next shot arrives. With a size of
    // 10, the tenth shot in series 0 sets the index to 1, and an empty series is appended if none
    // is waiting there.
    if (full) {
        ++i;
        if (static_cast<std::size_t>(i) >= series.size()) {
            auto fresh = std::make_shared<training::Series>();
            fresh->index = static_cast<int>(i);
            series = series.appended(std::move(fresh));
        }
    }
    c.series = series;
    c.currentSeriesIndex = i;
    // state still holds the list without this shot, hence the added one.
    c.matchShotCount = static_cast<qint64>(state.matchShots.size()) + 1;
    return state.with(c);
}

bool LaneManager::addShot(int lane, const training::Shot& shot, bool isSighting)
{
    return addShotTapped(lane, shot, isSighting, true);
}

// Goes through the same duplicate check and is journaled like a live shot; the difference is that
// m_onShot is not called.
bool LaneManager::addStoredShot(int lane, const training::Shot& shot, bool isSighting)
{
    return addShotTapped(lane, shot, isSighting, false);
}

bool LaneManager::addShotTapped(int lane, const training::Shot& shot, bool isSighting, bool tap)
{
    const auto it = m_lanes.find(lane);
    if (it == m_lanes.end()) {
        laneManagerLog(QStringLiteral("Lane %1 not found").arg(lane));
        return false;
    }
    bool added = false;
    LaneState next = addShotTo(it->second, shot, isSighting, added);
    // Runs for a duplicate too, so changed() is emitted even though the lane stays as it was. The
    // journal and callback below are reached just by shots that were added.
    store(it->second, std::move(next));
    if (!added) {
        return false;
    }
    // The shot is turned into text inside this check, so that work is skipped when there is no
    // journal.
    if (m_journal != nullptr) {
        std::string shotText;
        shot.appendMapText(shotText);
        m_journal->appendJournalText(
            lane, display_protocol::kLaneShot, display_protocol::laneShotOpening(lane, shotText, isSighting));
    }
    if (tap && m_onShot) {
        m_onShot(lane, shot, isSighting);
    }
    return true;
}

std::optional<int> LaneManager::voidMatchShot(int lane, int index)
{
    bool removed = false;
    updateLane(lane, [&](const LaneState& state) {
        if (index < 0 || static_cast<std::size_t>(index) >= state.matchShots.size()) {
            return state;
        }
        std::vector<training::Shot> shots = state.matchShots.toVector();
        // Later shots move down one place: voiding index 2 of 5 turns the old index 3 into 2.
        // Indexes held from before the call are then out of date.
        shots.erase(shots.begin() + index);
        removed = true;
        return withMatchShots(state, std::move(shots));
    });
    if (!removed) {
        return std::nullopt;
    }
    // The index sent is the position before removal, so a receiver must apply voids in the order
    // they are sent to hit the same shots.
    const Json message
        = display_protocol::laneShotVoidToJson({ lane, index, false, QStringLiteral("violation") });
    journal(message);
    if (m_onShotVoid) {
        m_onShotVoid(lane, message);
    }
    laneManagerLog(
        QStringLiteral("Shot voided on lane %1 at index %2 (kind: violation)").arg(lane).arg(index));
    return index;
}

std::optional<int> LaneManager::voidLastShot(int lane, bool isSighting)
{
    const LaneState* state = lanePointer(lane);
    if (!isSighting) {
        if (state == nullptr || state->matchShots.empty()) {
            return std::nullopt;
        }
        // The pointer is used up here, before voidMatchShot replaces the state behind it.
        return voidMatchShot(lane, static_cast<int>(state->matchShots.size()) - 1);
    }
    std::optional<int> removedIndex;
    updateLane(lane, [&](const LaneState& current) {
        if (current.sightingShots.empty()) {
            return current;
        }
        std::vector<training::Shot> shots = current.sightingShots.toVector();
        removedIndex = static_cast<int>(shots.size()) - 1;
        shots.pop_back();
        LaneChanges c;
        c.sightingShots = ShotList(std::move(shots));
        // The first series can lack sighting shots that the lane has, because withMatchShots
        // rebuilds the series from match shots alone. removeLast must not be called on an empty
        // list.
        if (!current.series.empty() && !current.series.at(0)->sightingShots.isEmpty()) {
            auto first = std::make_shared<training::Series>(*current.series.at(0));
            first->sightingShots.removeLast();
            c.series = current.series.replaced(0, std::move(first));
        }
        return current.with(c);
    });
    // Covers both an unknown lane and one without sighting shots, since in either case the index
    // was not set.
    if (!removedIndex) {
        return std::nullopt;
    }
    const Json message
        = display_protocol::laneShotVoidToJson({ lane, *removedIndex, true, QStringLiteral("violation") });
    journal(message);
    if (m_onShotVoid) {
        m_onShotVoid(lane, message);
    }
    laneManagerLog(QStringLiteral("Last sighting shot voided on lane %1 (finals violation)").arg(lane));
    return removedIndex;
}

void LaneManager::restoreLaneState(
    int lane, const QList<training::Shot>& matchShots, const QList<training::Shot>& sightingShots)
{
    // updateLane would refuse an unknown lane as well; checking first gives a clearer log line and
    // avoids the success message below.
    if (!hasLane(lane)) {
        laneManagerLog(QStringLiteral("restoreLaneState: lane %1 not registered").arg(lane));
        return;
    }
    updateLane(lane, [&](const LaneState& state) {
        LaneChanges c;
        c.sightingShots = ShotList(std::vector<training::Shot>(sightingShots.begin(), sightingShots.end()));
        // The match shots and their totals are rebuilt first and the sighting list is laid over
        // the result. Both lists are taken as given, without a duplicate check, and nothing is
        // journaled or passed to callbacks.
        return withMatchShots(state, std::vector<training::Shot>(matchShots.begin(), matchShots.end()))
            .with(c);
    });
    laneManagerLog(QStringLiteral("Restored lane %1: %2 match + %3 sighting shots")
                       .arg(lane)
                       .arg(matchShots.size())
                       .arg(sightingShots.size()));
}

void LaneManager::dispose()
{
    // Closes the three summary values and the lane observables. The lanes stay in the map, and
    // changed() is not emitted.
    m_connectedLaneCount.dispose();
    m_activeLaneCount.dispose();
    m_allConfiguredConnected.dispose();
    for (auto& [lane, entry] : m_lanes) {
        if (entry.observable) {
            entry.observable->dispose();
        }
    }
}

} // namespace tarvex::range

#include "moc_lane_manager.cpp"
