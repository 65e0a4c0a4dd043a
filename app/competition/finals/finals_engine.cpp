/*
 * Runs the rules of a final as a state machine: a call changes the state held here and answers the
 * effects the caller is to carry out, such as arming lanes or opening a window. Commands come in
 * through dispatchFinalsCommand, shots through applyShot and edits through methods of their own.
 * Shots and expired time can both lead to closeWindow, and settleShotCount then marks an
 * elimination as due or goes on to the medals. An elimination waits for its command, while a tie
 * for the medals opens its shoot-off at once. No time is measured here; the caller reports it with
 * timeExpired.
 */
#include "competition/finals/finals_engine.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvex::finals
{

namespace
{

constexpr int kSightingSeconds = 300;
constexpr int kSeriesSeconds = 250;
constexpr int kSingleShotSeconds = 50;
constexpr int kMedalShotNumber = 24;
// Shots per finalist after which one has to leave. Starting with eight, the points 12 to 22 give
// the ranks 8 down to 3 and leave two for the medal match.
constexpr std::array kEliminationPoints { 12, 14, 16, 18, 20, 22 };

QString lanesText(const QList<int>& lanes)
{
    QStringList parts;
    for (int lane : lanes) {
        parts.append(QString::number(lane));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QList<int> sortedLanes(QList<int> lanes)
{
    std::sort(lanes.begin(), lanes.end());
    return lanes;
}

void recompute(FinalsLaneState& entry)
{
    // Sums the whole list again after an append, a correction or a removal, so the total cannot
    // drift away from the shots.
    entry.cumulative = cumulativeOf(entry.shots);
}

bool isSeriesStage(FinalsStage stage)
{
    return stage == FinalsStage::series1 || stage == FinalsStage::series2;
}

} // namespace

QString effectText(const FinalsEffect& effect)
{
    return std::visit(
        [](const auto& e) -> QString {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, effect::OpenWindow>) {
                return QStringLiteral("OpenWindow(%1, %2)").arg(e.seconds).arg(e.label);
            } else if constexpr (std::is_same_v<E, effect::CloseWindow>) {
                return QStringLiteral("CloseWindow");
            } else if constexpr (std::is_same_v<E, effect::PlayTone>) {
                return QStringLiteral("PlayTone(%1)").arg(storedName(e.tone));
            } else if constexpr (std::is_same_v<E, effect::ArmLanes>) {
                return QStringLiteral("ArmLanes%1").arg(lanesText(e.lanes));
            } else if constexpr (std::is_same_v<E, effect::DisarmLanes>) {
                return QStringLiteral("DisarmLanes%1").arg(lanesText(e.lanes));
            } else if constexpr (std::is_same_v<E, effect::LaneEliminated>) {
                return QStringLiteral("LaneEliminated(%1, %2)").arg(e.lane).arg(e.rank);
            } else if constexpr (std::is_same_v<E, effect::MedalsDecided>) {
                return QStringLiteral("MedalsDecided(%1, %2)").arg(e.goldLane).arg(e.silverLane);
            } else {
                // An effect type without a branch above would also read as SaveSnapshot, so a new
                // one needs its branch before this.
                return QStringLiteral("SaveSnapshot");
            }
        },
        effect);
}

QString effectsText(const QList<FinalsEffect>& effects)
{
    QStringList parts;
    for (const FinalsEffect& e : effects) {
        parts.append(effectText(e));
    }
    return parts.join(QStringLiteral(", "));
}

bool isValidShotValue(double value)
{
    // The margin lets 10.9 pass even if arithmetic left its double a touch high.
    if (!std::isfinite(value) || value < 0.0 || value > 10.9 + 1e-9) {
        return false;
    }
    // Ten times a decimal value can miss the whole number by a double's last bits, so the distance
    // to the nearest one is tested: 10.3 passes, while 10.35 lies 0.5 away and is refused.
    const double tenths = value * 10.0;
    return std::fabs(tenths - std::round(tenths)) < 1e-6;
}

FinalsEngine::FinalsEngine(FinalsEngineState state)
    : m_state(std::move(state))
{
}

FinalsEngine FinalsEngine::fromEntries(const QList<FinalsEntry>& entries, FinalsMode mode)
{
    FinalsEngineState state;
    state.mode = mode;
    for (const FinalsEntry& entry : entries) {
        FinalsLaneState lane;
        lane.lane = entry.lane;
        lane.name = entry.name;
        lane.startRank = entry.startRank;
        state.entries.append(lane);
    }
    return FinalsEngine(std::move(state));
}

// --- derived values ---

QList<int> FinalsEngine::activeLanes() const
{
    QList<int> lanes;
    for (const FinalsLaneState& entry : m_state.entries) {
        if (!entry.eliminated) {
            lanes.append(entry.lane);
        }
    }
    return sortedLanes(lanes);
}

int FinalsEngine::activeCount() const
{
    return static_cast<int>(std::count_if(m_state.entries.begin(), m_state.entries.end(),
        [](const FinalsLaneState& entry) { return !entry.eliminated; }));
}

// The number counts from the start of the final, not of the stage: 5 after the first series, 10
// after the second, then one more than all finalists still in have fired. With shotNumber 12 it is
// 13.
int FinalsEngine::expectedShotsForStage() const
{
    switch (m_state.stage) {
    case FinalsStage::series1:
        return 5;
    case FinalsStage::series2:
        return 10;
    default:
        return m_state.shotNumber + 1;
    }
}

bool FinalsEngine::isWindowOpen() const
{
    // Sighting arms no lanes, so it does not count as an open window here although its time is
    // running.
    return !m_state.armedLanes.isEmpty() && !m_state.isPaused;
}

// Looks at armed lanes only, so the answer is empty once the window has closed. In a shoot-off the
// shots are looked up in the shoot-off itself, as they are not added to the finalists' own lists.
QList<int> FinalsEngine::lanesMissingShots() const
{
    QList<int> missing;
    if (m_state.stage == FinalsStage::shootOff) {
        if (m_state.shootOff) {
            for (int lane : m_state.armedLanes) {
                if (m_state.shootOff->tiedLanes.contains(lane) && m_state.shootOff->shotOf(lane) == nullptr) {
                    missing.append(lane);
                }
            }
        }
        return missing;
    }
    const int expected = expectedShotsForStage();
    for (int lane : m_state.armedLanes) {
        const FinalsLaneState* entry = m_state.entryOnLane(lane);
        if (entry != nullptr && !entry->eliminated && entry->shots.size() < expected) {
            missing.append(lane);
        }
    }
    return missing;
}

FinalsLaneState* FinalsEngine::entryOnLane(int lane)
{
    for (FinalsLaneState& entry : m_state.entries) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

// Passes over finalists who are out, so an edit or elimination made through it cannot reach them;
// entryOnLane finds them as well.
FinalsLaneState* FinalsEngine::activeEntryOnLane(int lane)
{
    for (FinalsLaneState& entry : m_state.entries) {
        if (entry.lane == lane && !entry.eliminated) {
            return &entry;
        }
    }
    return nullptr;
}

bool FinalsEngine::isShotEditingStage() const
{
    switch (m_state.stage) {
    case FinalsStage::series1:
    case FinalsStage::series2:
    case FinalsStage::singles:
    case FinalsStage::medalMatch:
        return true;
    default:
        return false;
    }
}

// --- commands ---

QList<FinalsEffect> FinalsEngine::dispatchFinalsCommand(FinalsCommand command)
{
    // The copy lets a step change the state first and refuse later: an empty answer brings
    // everything back. A step that succeeds must therefore answer at least one effect, or its
    // changes are lost.
    const FinalsEngineState before = m_state;
    QList<FinalsEffect> effects;
    switch (command) {
    case FinalsCommand::start:
        effects = start();
        break;
    case FinalsCommand::beginShooting:
        effects = beginShooting();
        break;
    case FinalsCommand::nextStage:
        effects = nextStage();
        break;
    case FinalsCommand::eliminate:
        effects = eliminate();
        break;
    case FinalsCommand::startShootOff:
        effects = startShootOff();
        break;
    case FinalsCommand::resolveShootOff:
        effects = resolveShootOff();
        break;
    case FinalsCommand::pause:
        effects = pause();
        break;
    case FinalsCommand::resume:
        effects = resume();
        break;
    case FinalsCommand::stop:
        effects = end(FinalsStage::complete);
        break;
    case FinalsCommand::abort:
        effects = end(FinalsStage::aborted);
        break;
    case FinalsCommand::timeExpired:
        effects = timeExpired();
        break;
    }
    // The steps answer nothing when they refuse; whatever they touched is undone.
    if (effects.isEmpty()) {
        m_state = before;
        return { effect::SaveSnapshot {} };
    }
    return effects;
}

QList<FinalsEffect> FinalsEngine::start()
{
    m_state.stage = FinalsStage::presentation;
    // The window opens without armed lanes, so applyShot rejects what is fired during sighting.
    return { effect::OpenWindow { kSightingSeconds, QStringLiteral("Sighting") }, effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::beginShooting()
{
    m_state.stage = FinalsStage::series1;
    m_state.armedLanes = activeLanes();
    return { effect::ArmLanes { m_state.armedLanes },
        effect::OpenWindow { kSeriesSeconds, QStringLiteral("Series 1") }, effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::nextStage()
{
    switch (m_state.stage) {
    case FinalsStage::series1:
        m_state.stage = FinalsStage::series2;
        m_state.armedLanes = activeLanes();
        return { effect::ArmLanes { m_state.armedLanes },
            effect::OpenWindow { kSeriesSeconds, QStringLiteral("Series 2") }, effect::SaveSnapshot {} };
    case FinalsStage::series2:
        // Two finalists have no eliminations to shoot: they go straight to the medal match.
        m_state.stage = activeCount() == 2 ? FinalsStage::medalMatch : FinalsStage::singles;
        // Series 2 opens as soon as the stage is reached, but the single shots do not: this step
        // only changes the stage, and the next call of nextStage arms the lanes for the first of
        // them.
        m_state.armedLanes.clear();
        return { effect::DisarmLanes {}, effect::SaveSnapshot {} };
    case FinalsStage::singles:
    case FinalsStage::medalMatch: {
        m_state.armedLanes = activeLanes();
        const QString label = m_state.stage == FinalsStage::singles ? QStringLiteral("Command shot")
                                                                    : QStringLiteral("Medal match");
        return { effect::ArmLanes { m_state.armedLanes }, effect::OpenWindow { kSingleShotSeconds, label },
            effect::SaveSnapshot {} };
    }
    default:
        return {};
    }
}

QList<FinalsEffect> FinalsEngine::eliminate()
{
    // Set by settleShotCount when the count reaches an elimination point and cleared below, so one
    // point removes one finalist.
    if (!m_state.pendingEliminationAfter) {
        return {};
    }
    const int n = activeCount();
    if (n <= 2) {
        return {};
    }
    FinalsLaneState* lowest = nullptr;
    int atLowest = 0;
    for (FinalsLaneState& entry : m_state.entries) {
        if (entry.eliminated) {
            continue;
        }
        // A new lowest total starts the tally at 1 again, and an equal one adds to it. Totals of
        // 120.1, 118.4 and 118.4 end with a tally of 2, and the step refuses because a shoot-off
        // has to decide; startShootOff takes just that case.
        if (lowest == nullptr || scoreTenths(entry.cumulative) < scoreTenths(lowest->cumulative)) {
            lowest = &entry;
            atLowest = 1;
        } else if (scoreTenths(entry.cumulative) == scoreTenths(lowest->cumulative)) {
            ++atLowest;
        }
    }
    if (lowest == nullptr || atLowest > 1) {
        return {};
    }
    lowest->eliminated = true;
    // n was counted before the finalist was marked as out, so it is the last place still open: the
    // first of eight to leave gets rank 8.
    lowest->finalRank = n;
    const int lane = lowest->lane;
    // The finalist who goes may have been the one shot behind the others.
    m_state.shotNumber = fewestActiveShots();
    m_state.pendingEliminationAfter.reset();
    m_state.armedLanes.clear();
    if (activeCount() == 2) {
        m_state.stage = FinalsStage::medalMatch;
    }
    return { effect::LaneEliminated { lane, n }, effect::SaveSnapshot {} };
}

// Shared by a tie for elimination and a tie for the medals; resolveShootOff later tells the two
// apart by who is still in. Only the tied lanes are armed, so applyShot rejects the others.
QList<FinalsEffect> FinalsEngine::openShootOff(QList<int> tiedLanes)
{
    ShootOffState shootOff;
    shootOff.tiedLanes = sortedLanes(std::move(tiedLanes));
    m_state.shootOff = shootOff;
    m_state.stage = FinalsStage::shootOff;
    m_state.armedLanes = m_state.shootOff->tiedLanes;
    return { effect::ArmLanes { m_state.armedLanes },
        effect::OpenWindow { kSingleShotSeconds, QStringLiteral("Shoot-off") }, effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::startShootOff()
{
    // The first pass finds the lowest total and the second collects the lanes that share it.
    // Comparing tenths keeps equal scores tied even where the doubles differ in their last bit.
    std::optional<qint64> lowest;
    for (const FinalsLaneState& entry : m_state.entries) {
        if (!entry.eliminated && (!lowest || scoreTenths(entry.cumulative) < *lowest)) {
            lowest = scoreTenths(entry.cumulative);
        }
    }
    QList<int> tied;
    for (const FinalsLaneState& entry : m_state.entries) {
        if (!entry.eliminated && lowest && scoreTenths(entry.cumulative) == *lowest) {
            tied.append(entry.lane);
        }
    }
    if (tied.size() < 2) {
        return {};
    }
    return openShootOff(tied);
}

QList<FinalsEffect> FinalsEngine::resolveShootOff()
{
    if (!m_state.shootOff || m_state.shootOff->shots.isEmpty()) {
        return {};
    }
    const ShootOffState shootOff = *m_state.shootOff;
    // The round is settled only when each tied lane has a shot; timeExpired provides one for a
    // lane that did not fire.
    for (int lane : shootOff.tiedLanes) {
        if (shootOff.shotOf(lane) == nullptr) {
            return {};
        }
    }
    qint64 low = scoreTenths(shootOff.shots.first().second.s);
    qint64 high = low;
    for (const auto& [lane, shot] : shootOff.shots) {
        low = std::min(low, scoreTenths(shot.s));
        high = std::max(high, scoreTenths(shot.s));
    }
    QList<int> lowLanes;
    for (const auto& [lane, shot] : shootOff.shots) {
        if (scoreTenths(shot.s) == low) {
            lowLanes.append(lane);
        }
    }
    // A shared low score decides nothing, so the tied lanes shoot again in a new round with an
    // empty shot list. Lanes at 9.8 and 9.8 go to round 2; at 9.8 and 10.1 the first one loses.
    if (lowLanes.size() >= 2) {
        ShootOffState next;
        next.tiedLanes = shootOff.tiedLanes;
        next.round = shootOff.round + 1;
        m_state.shootOff = next;
        m_state.armedLanes = next.tiedLanes;
        return { effect::ArmLanes { m_state.armedLanes },
            effect::OpenWindow { kSingleShotSeconds, QStringLiteral("Shoot-off") }, effect::SaveSnapshot {} };
    }
    const QList<int> active = activeLanes();
    // The shoot-off is for the medals when the only two finalists left are both in it. Otherwise
    // its loser is eliminated.
    const bool medalShootOff = active.size() == 2 && shootOff.tiedLanes.contains(active.at(0))
        && shootOff.tiedLanes.contains(active.at(1));
    m_state.armedLanes.clear();
    m_state.shootOff.reset();
    m_state.pendingEliminationAfter.reset();
    if (medalShootOff) {
        int gold = 0;
        for (const auto& [lane, shot] : shootOff.shots) {
            // As the low score is not shared, two finalists have different scores and a single
            // lane holds the high one: 10.3 against 10.1 gives gold to the first.
            if (scoreTenths(shot.s) == high) {
                gold = lane;
                break;
            }
        }
        int silver = 0;
        for (int lane : shootOff.tiedLanes) {
            if (lane != gold) {
                silver = lane;
                break;
            }
        }
        entryOnLane(gold)->finalRank = 1;
        entryOnLane(silver)->finalRank = 2;
        m_state.stage = FinalsStage::complete;
        return { effect::MedalsDecided { gold, silver }, effect::SaveSnapshot {} };
    }
    const int n = activeCount();
    FinalsLaneState* out = activeEntryOnLane(lowLanes.first());
    if (out == nullptr) {
        return {};
    }
    out->eliminated = true;
    out->finalRank = n;
    m_state.shotNumber = fewestActiveShots();
    // No lane is armed at this point; nextStage opens the window for the next shot. With three
    // finalists before the shoot-off, two are left and the medal match follows.
    m_state.stage = activeCount() == 2 ? FinalsStage::medalMatch : FinalsStage::singles;
    return { effect::LaneEliminated { out->lane, n }, effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::pause()
{
    if (m_state.isPaused) {
        return {};
    }
    const QList<int> before = m_state.armedLanes;
    // The list is kept even when it is empty. A pause between two windows then resumes with no
    // lane armed, instead of falling back to all active lanes.
    m_state.pausedArmedLanes = before;
    m_state.pausedFrom = m_state.stage;
    m_state.armedLanes.clear();
    m_state.isPaused = true;
    return { effect::DisarmLanes { before }, effect::CloseWindow {}, effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::resume()
{
    if (!m_state.isPaused) {
        return {};
    }
    const FinalsStage from = m_state.pausedFrom.value_or(m_state.stage);
    QList<int> lanes;
    // The kept lanes come first, and the two fallbacks serve a paused state that carries none: the
    // tied lanes in a shoot-off, otherwise the finalists still in.
    if (m_state.pausedArmedLanes) {
        lanes = *m_state.pausedArmedLanes;
    } else if (from == FinalsStage::shootOff) {
        lanes = m_state.shootOff ? m_state.shootOff->tiedLanes : QList<int>();
    } else {
        lanes = activeLanes();
    }
    // Sighting has a window but no armed lanes, so it needs a test of its own to be opened again.
    const bool reopenSighting = from == FinalsStage::presentation && !m_state.sightingClosed;
    m_state.armedLanes = lanes;
    m_state.pausedArmedLanes.reset();
    m_state.pausedFrom.reset();
    m_state.isPaused = false;
    QList<FinalsEffect> effects;
    if (!lanes.isEmpty()) {
        effects.append(effect::ArmLanes { lanes });
    }
    if (!lanes.isEmpty() || reopenSighting) {
        effects.append(effect::OpenWindow {
            isSeriesStage(m_state.stage) ? kSeriesSeconds : kSingleShotSeconds, QStringLiteral("Resume") });
    }
    effects.append(effect::SaveSnapshot {});
    return effects;
}

QList<FinalsEffect> FinalsEngine::end(FinalsStage stage)
{
    // Copied before the clearing because the effect has to name the lanes that were armed.
    // CloseWindow follows even without any, which also ends a sighting window.
    const QList<int> before = m_state.armedLanes;
    m_state.armedLanes.clear();
    m_state.stage = stage;
    QList<FinalsEffect> effects;
    if (!before.isEmpty()) {
        effects.append(effect::DisarmLanes { before });
    }
    effects.append(effect::CloseWindow {});
    effects.append(effect::SaveSnapshot {});
    return effects;
}

QList<FinalsEffect> FinalsEngine::timeExpired()
{
    if (m_state.isPaused) {
        return {};
    }
    switch (m_state.stage) {
    case FinalsStage::setup:
    case FinalsStage::complete:
    case FinalsStage::aborted:
        return {};
    case FinalsStage::presentation:
        // The stage remains presentation after sighting has ended, so this flag is what makes a
        // second expiry do nothing.
        if (m_state.sightingClosed) {
            return {};
        }
        m_state.sightingClosed = true;
        return { effect::CloseWindow {}, effect::PlayTone { FinalsTone::stop }, effect::SaveSnapshot {} };
    case FinalsStage::shootOff: {
        if (!m_state.shootOff || m_state.armedLanes.isEmpty()) {
            return {};
        }
        const QList<int> before = m_state.armedLanes;
        // Each tied lane that did not fire gets a default shot, so resolveShootOff finds one for
        // every lane and can compare them.
        for (int lane : m_state.shootOff->tiedLanes) {
            if (m_state.shootOff->shotOf(lane) == nullptr) {
                m_state.shootOff->shots.append({ lane, ShootOffShot {} });
            }
        }
        m_state.armedLanes.clear();
        return { effect::DisarmLanes { before }, effect::CloseWindow {},
            effect::PlayTone { FinalsTone::stop }, effect::SaveSnapshot {} };
    }
    default:
        if (m_state.armedLanes.isEmpty()) {
            return {};
        }
        // The expected count is worked out before closeWindow settles the shots, because settling
        // can raise shotNumber and with it the result.
        return closeWindow(true, expectedShotsForStage());
    }
}

// --- shared steps ---

QList<FinalsEffect> FinalsEngine::closeWindow(bool fillDnf, int expected)
{
    const QList<int> before = m_state.armedLanes;
    if (fillDnf) {
        for (int lane : before) {
            FinalsLaneState* entry = entryOnLane(lane);
            if (entry == nullptr || entry->eliminated || entry->shots.size() >= expected) {
                continue;
            }
            // Fills up with DNF shots of 0.0, so all armed finalists leave the window with the
            // same count. A lane with 3 shots at the end of series 1 gets two of them.
            while (entry->shots.size() < expected) {
                entry->shots.append(FinalsLaneShot { 0.0, 0.0, 0.0, true });
            }
            recompute(*entry);
        }
    }
    // Clearing has to come before settling: a tie in the medal match arms its two lanes inside
    // settleShotCount, and a later clearing would disarm them again.
    m_state.armedLanes.clear();
    const QList<FinalsEffect> settled = settleShotCount();
    QList<FinalsEffect> effects { effect::DisarmLanes { before }, effect::CloseWindow {},
        effect::PlayTone { FinalsTone::stop } };
    // The settled effects go last, so a shoot-off's arming and new window are not undone by the
    // disarming and closing ahead of them. They bring their own SaveSnapshot, which is why one is
    // added only when there are none.
    effects.append(settled);
    if (settled.isEmpty()) {
        effects.append(effect::SaveSnapshot {});
    }
    return effects;
}

// The slowest finalist sets the count: with 11, 12 and 12 shots it is 11. Without anyone still in
// it is 0.
int FinalsEngine::fewestActiveShots() const
{
    std::optional<int> fewest;
    for (const FinalsLaneState& entry : m_state.entries) {
        if (!entry.eliminated) {
            const int count = static_cast<int>(entry.shots.size());
            fewest = fewest ? std::min(*fewest, count) : count;
        }
    }
    return fewest.value_or(0);
}

QList<FinalsEffect> FinalsEngine::settleShotCount()
{
    const int before = m_state.shotNumber;
    // The count can also fall, after a voided shot or a re-fire, and reaching a point again then
    // marks it again. With eight finalists it goes from 11 to 12 when the last of them fires the
    // twelfth shot, and the elimination becomes due.
    m_state.shotNumber = fewestActiveShots();
    // Due when the count reaches the point, not again while the next round is fired: the first shots
    // after an elimination leave the count where it was.
    if (m_state.shotNumber > before && activeCount() >= 3
        && std::find(kEliminationPoints.begin(), kEliminationPoints.end(), m_state.shotNumber)
            != kEliminationPoints.end()) {
        m_state.pendingEliminationAfter = m_state.shotNumber;
    }
    // As the count is the lowest of the finalists still in, reaching 24 means that both have fired
    // all their shots.
    if (m_state.stage == FinalsStage::medalMatch && m_state.shotNumber >= kMedalShotNumber) {
        return decideMedals();
    }
    return {};
}

QList<FinalsEffect> FinalsEngine::decideMedals()
{
    QList<FinalsLaneState*> finalists;
    for (FinalsLaneState& entry : m_state.entries) {
        if (!entry.eliminated) {
            finalists.append(&entry);
        }
    }
    // Without exactly two complete finalists nothing is decided and the final stays in its stage.
    if (finalists.size() != 2 || finalists.at(0)->shots.size() < kMedalShotNumber
        || finalists.at(1)->shots.size() < kMedalShotNumber) {
        return {};
    }
    const qint64 first = scoreTenths(finalists.at(0)->cumulative);
    const qint64 second = scoreTenths(finalists.at(1)->cumulative);
    // Level totals, such as 251.4 and 251.4 (2514 tenths each), lead straight into a shoot-off
    // without waiting for a command.
    if (first == second) {
        return openShootOff({ finalists.at(0)->lane, finalists.at(1)->lane });
    }
    FinalsLaneState* gold = first > second ? finalists.at(0) : finalists.at(1);
    FinalsLaneState* silver = first > second ? finalists.at(1) : finalists.at(0);
    gold->finalRank = 1;
    silver->finalRank = 2;
    m_state.stage = FinalsStage::complete;
    m_state.armedLanes.clear();
    return { effect::MedalsDecided { gold->lane, silver->lane }, effect::SaveSnapshot {} };
}

// --- shots ---

FinalsShotResult FinalsEngine::applyShot(const FinalsShotInput& shot)
{
    FinalsShotResult rejected { true, false, {} };
    // An armed lane is what makes a shot count, so shots between windows, from lanes that are out
    // and during a pause are turned away without touching the state.
    if (m_state.isPaused || !m_state.armedLanes.contains(shot.lane)) {
        return rejected;
    }
    const QList<int> before = m_state.armedLanes;
    if (m_state.stage == FinalsStage::shootOff) {
        // One shot per lane and round: a second one from the same lane is rejected. The second
        // flag in the results below stays false, as a shoot-off shot is not added to the
        // finalist's own list or total.
        if (!m_state.shootOff || m_state.shootOff->shotOf(shot.lane) != nullptr) {
            return rejected;
        }
        m_state.shootOff->shots.append({ shot.lane, ShootOffShot { shot.score, shot.x, shot.y } });
        if (m_state.shootOff->shots.size() < m_state.shootOff->tiedLanes.size()) {
            return { false, false, { effect::SaveSnapshot {} } };
        }
        m_state.armedLanes.clear();
        return { false, false,
            { effect::DisarmLanes { before }, effect::CloseWindow {}, effect::PlayTone { FinalsTone::stop },
                effect::SaveSnapshot {} } };
    }
    FinalsLaneState* entry = entryOnLane(shot.lane);
    // Taken before the shot is settled. When the last lane fires shot 11, shotNumber rises to 11
    // and a fresh call would give 12, so the check for a finished window below would fail.
    const int expected = expectedShotsForStage();
    if (entry == nullptr || entry->shots.size() >= expected) {
        return rejected;
    }
    entry->shots.append(FinalsLaneShot { shot.score, shot.x, shot.y, false });
    recompute(*entry);
    const QList<FinalsEffect> settled = settleShotCount();
    if (!settled.isEmpty()) {
        return { false, true, settled };
    }
    bool allFired = !m_state.armedLanes.isEmpty();
    for (int lane : m_state.armedLanes) {
        const FinalsLaneState* armed = m_state.entryOnLane(lane);
        if (armed != nullptr && !armed->eliminated && armed->shots.size() < expected) {
            allFired = false;
            break;
        }
    }
    if (allFired) {
        // The count is settled already, so closeWindow finds it unchanged and an elimination
        // marked above stays due. Nothing is filled in, as each armed finalist has the expected
        // shots.
        return { false, true, closeWindow(false, expected) };
    }
    return { false, true, { effect::SaveSnapshot {} } };
}

// --- edits ---

QList<FinalsEffect> FinalsEngine::refireLane(int lane)
{
    FinalsLaneState* entry = activeEntryOnLane(lane);
    if (m_state.isPaused || !isShotEditingStage() || entry == nullptr) {
        return {};
    }
    // A DNF from a closed window gives way to the new shot; without the removal the lane would
    // already have its full count. An armed lane is still in its window and keeps its shots.
    if (!m_state.armedLanes.contains(lane) && !entry->shots.isEmpty() && entry->shots.last().d) {
        entry->shots.removeLast();
        recompute(*entry);
    }
    if (!m_state.armedLanes.contains(lane)) {
        m_state.armedLanes.append(lane);
    }
    m_state.armedLanes = sortedLanes(m_state.armedLanes);
    // With the DNF gone the count may drop below the elimination point, so the mark is taken back;
    // settling sets it again once the new shot is in.
    m_state.pendingEliminationAfter.reset();
    settleShotCount();
    return { effect::ArmLanes { { lane } },
        effect::OpenWindow {
            isSeriesStage(m_state.stage) ? kSeriesSeconds : kSingleShotSeconds, QStringLiteral("Re-fire") },
        effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::correctLastShot(int lane, double value)
{
    FinalsLaneState* entry = activeEntryOnLane(lane);
    if (m_state.isPaused || !isShotEditingStage() || entry == nullptr || entry->shots.isEmpty()
        || !isValidShotValue(value)) {
        return {};
    }
    FinalsLaneShot& last = entry->shots.last();
    // The number of shots stays the same, so an elimination already due remains due and will use
    // the corrected total. Clearing the flag turns a DNF into a scored shot.
    last.s = value;
    last.d = false;
    recompute(*entry);
    settleShotCount();
    return { effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::voidLastShot(int lane)
{
    FinalsLaneState* entry = activeEntryOnLane(lane);
    if (m_state.isPaused || !isShotEditingStage() || entry == nullptr || entry->shots.isEmpty()) {
        return {};
    }
    entry->shots.removeLast();
    recompute(*entry);
    // A voided twelfth shot takes the count from 12 to 11, and nobody may be eliminated on
    // incomplete shots. When the lane fires it again, the count rises to 12 and the mark returns.
    m_state.pendingEliminationAfter.reset();
    settleShotCount();
    return { effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::remapLane(int fromLane, int toLane)
{
    // Moving is allowed only during a pause, when no lane is armed, and only to a lane without an
    // entry, since a finalist is found by lane number. The lane of an eliminated finalist counts
    // as taken.
    if (!m_state.isPaused || fromLane == toLane || m_state.entryOnLane(toLane) != nullptr
        || m_state.entryOnLane(fromLane) == nullptr) {
        return {};
    }
    const auto mapped = [fromLane, toLane](QList<int> lanes) {
        std::replace(lanes.begin(), lanes.end(), fromLane, toLane);
        return lanes;
    };
    for (FinalsLaneState& entry : m_state.entries) {
        if (entry.lane == fromLane) {
            entry.lane = toLane;
        }
    }
    // The lane number is the key in all of these lists, so each has to follow. A list left behind
    // would arm the old lane on resume or look for a shoot-off shot there.
    m_state.armedLanes = mapped(m_state.armedLanes);
    if (m_state.pausedArmedLanes) {
        m_state.pausedArmedLanes = mapped(*m_state.pausedArmedLanes);
    }
    if (m_state.shootOff) {
        m_state.shootOff->tiedLanes = mapped(m_state.shootOff->tiedLanes);
        for (auto& [lane, shot] : m_state.shootOff->shots) {
            if (lane == fromLane) {
                lane = toLane;
            }
        }
    }
    return { effect::SaveSnapshot {} };
}

QList<FinalsEffect> FinalsEngine::setMode(FinalsMode mode)
{
    m_state.mode = mode;
    // Here an empty answer is no refusal: the call does not pass through dispatchFinalsCommand, so
    // the new mode stays.
    return {};
}

} // namespace tarvex::finals
