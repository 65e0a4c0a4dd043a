/*
 * Runs the course of a three-positions rifle match through kneeling, prone and standing. A single
 * state struct holds the progress; every method that changes it emits changed(), and the solo
 * screen and the shot intake get small copies of it. A match opens in the initial kneeling
 * sighting, which endInitialSighting() ends. recordMatchShot() then counts the shots and, once
 * kneeling or prone is full, moves to the next position's sighting, which startMatchPhase() or
 * skipPositionSighting() ends. A saved match comes back through restoreRifle3PState(), or from
 * bare shot counts through reconcileRifle3PCounts().
 */
#include "modes/rifle_3p_controller.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::modes
{

namespace
{

using training::Position3PPhase;
using training::RiflePosition;

QString position3PPhaseWord(Position3PPhase phase)
{
    return phase == Position3PPhase::sighting ? QStringLiteral("Sighting") : QStringLiteral("Match");
}

QString boolWord3P(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Throws on an unknown name instead of choosing a default, since a default would book a saved
// score or count under the wrong position. restoreRifle3PState catches it.
RiflePosition positionNamed(const std::string& name)
{
    const auto position = training::tryFromValueName<RiflePosition>(QString::fromStdString(name));
    if (!position) {
        throw std::runtime_error("no position named " + name);
    }
    return *position;
}

} // namespace

bool Rifle3PState::operator==(const Rifle3PState& other) const
{
    return position == other.position && phase == other.phase && shotsInPosition == other.shotsInPosition
        && sightingShotsInPosition == other.sightingShotsInPosition
        && totalMatchShots == other.totalMatchShots && inChangeover == other.inChangeover
        && isInitialSighting == other.isInitialSighting
        && targetShotsPerPosition == other.targetShotsPerPosition;
}

// Hashes the same eight fields that operator== compares, because equal states must have equal
// hashes. A field added to one has to be added to the other; hashing positionScores alone would
// break the rule, as equal states may differ in it.
size_t qHash(const Rifle3PState& state, size_t seed)
{
    return qHashMulti(seed, static_cast<int>(state.position), static_cast<int>(state.phase),
        state.shotsInPosition, state.sightingShotsInPosition, state.totalMatchShots, state.inChangeover,
        state.isInitialSighting, state.targetShotsPerPosition);
}

// The shots pair is the count in the position and the running match total, not the target: the
// fifth prone shot after 20 kneeling ones reads "shots: 5/25, target: 20pp".
QString Rifle3PState::toString() const
{
    return QStringLiteral("Rifle3PState(position: ") + training::riflePositionWord(position)
        + QStringLiteral(", phase: ") + position3PPhaseWord(phase) + QStringLiteral(", shots: ")
        + QString::number(shotsInPosition) + QLatin1Char('/') + QString::number(totalMatchShots)
        + QStringLiteral(", target: ") + QString::number(targetShotsPerPosition)
        + QStringLiteral("pp, sighting: ") + QString::number(sightingShotsInPosition)
        + QStringLiteral(", initialSighting: ") + boolWord3P(isInitialSighting) + QLatin1Char(')');
}

Json Rifle3PState::toMap() const
{
    Json map = Json::object();
    map["currentPosition"] = training::valueName(position);
    map["currentPhase"] = training::valueName(phase);
    map["shotsInPosition"] = shotsInPosition;
    map["sightingShotsInPosition"] = sightingShotsInPosition;
    map["totalMatchShots"] = totalMatchShots;
    map["isInitialSighting"] = isInitialSighting;
    map["targetShotsPerPosition"] = targetShotsPerPosition;
    Json scores = Json::object();
    Json counts = Json::object();
    // Writes a key for each position even if a map lacks it, with 0 as its value. find() is needed
    // here because operator[] would insert and cannot be called on a const map.
    for (const RiflePosition p : training::allValues<RiflePosition>()) {
        const auto score = positionScores.find(p);
        scores[training::valueName(p).toStdString()] = score != positionScores.end() ? score->second : 0.0;
        const auto count = positionSightingCounts.find(p);
        counts[training::valueName(p).toStdString()]
            = count != positionSightingCounts.end() ? count->second : 0;
    }
    map["positionScores"] = scores;
    map["positionSightingCounts"] = counts;
    return map;
}

Rifle3PController::Rifle3PController(int matchShots, QObject* parent)
    : QObject(parent)
    , m_matchShots(matchShots)
{
}

// Kneeling and prone take the per-position count, and standing takes the rest of the match within
// limits. A 60-shot match at 20 gives 20 for standing; a 40-shot match at 10 gives 40 - 20 = 20,
// and at 13 it gives 40 - 26 = 14.
int Rifle3PController::targetFor(RiflePosition position) const
{
    const int perPosition = m_state.targetShotsPerPosition;
    if (position != RiflePosition::standing) {
        return perPosition;
    }
    // std::clamp needs its lower bound not to exceed the upper one. The max ensures that for
    // counts above 20: at 40 per position both bounds are 40.
    return std::clamp(m_matchShots - 2 * perPosition, perPosition, std::max(perPosition, 20));
}

// Replaces the whole state, scores and sighting counts included, but leaves m_matchShots alone, so
// the standing target follows from the new per-position count. Only changed() is emitted;
// listeners to phaseChanged or positionChanged are not told of the return to the kneeling
// sighting.
void Rifle3PController::startNewMatch(int shotsPerPosition)
{
    debugPrint(QStringLiteral("🎯 Rifle3PController: Initializing new 3P match (%1 shots/position)")
                   .arg(shotsPerPosition));
    Rifle3PState fresh;
    fresh.targetShotsPerPosition = shotsPerPosition;
    m_state = fresh;
    Q_EMIT changed();
}

// Passes this controller as the recorder, whose interface is rifle3PState() and the three record
// methods below.
bool Rifle3PController::recordRifle3PShot(double decimalScore)
{
    return target::recordShotScore(*this, decimalScore);
}

target::Rifle3PState Rifle3PController::rifle3PState() const
{
    return target::Rifle3PState { m_state.isInitialSighting, m_state.phase, m_state.position };
}

// The view is a copy and does not follow later shots, so it has to be fetched again after
// changed(). inChangeover appears in it as positionChangePending.
solo::Rifle3PState Rifle3PController::state() const
{
    solo::Rifle3PState view;
    view.currentPosition = m_state.position;
    view.currentPhase = m_state.phase;
    view.shotsInPosition = m_state.shotsInPosition;
    view.sightingShotsInPosition = m_state.sightingShotsInPosition;
    view.totalMatchShots = m_state.totalMatchShots;
    view.isInitialSighting = m_state.isInitialSighting;
    view.targetShotsPerPosition = m_state.targetShotsPerPosition;
    view.positionChangePending = m_state.inChangeover;
    return view;
}

void Rifle3PController::recordInitialSightingShot()
{
    // Booked under kneeling whatever the current position, as the course opens there. Sighting
    // shots add nothing to the scores or to totalMatchShots.
    ++m_state.positionSightingCounts[RiflePosition::kneeling];
    ++m_state.sightingShotsInPosition;
    debugPrint(QStringLiteral("🎯 Initial sighting shot recorded: %1").arg(m_state.sightingShotsInPosition));
    Q_EMIT changed();
}

void Rifle3PController::recordPositionSightingShot()
{
    // Two counts run side by side: this one keeps the position's total for the match, while
    // sightingShotsInPosition starts again at 0 when the position changes.
    ++m_state.positionSightingCounts[m_state.position];
    ++m_state.sightingShotsInPosition;
    debugPrint(QStringLiteral("🎯 Position sighting shot recorded: ")
        + training::riflePositionWord(m_state.position) + QStringLiteral(" - ")
        + QString::number(m_state.sightingShotsInPosition));
    Q_EMIT changed();
}

// Returns true only for the shot that fills kneeling or prone and so starts a changeover; the last
// standing shot returns false and is announced by matchComplete(). The phase is not checked here,
// so the caller must send match shots only.
bool Rifle3PController::recordMatchShot(double score)
{
    m_state.positionScores[m_state.position] += score;
    ++m_state.totalMatchShots;
    ++m_state.shotsInPosition;
    // Read before the position moves on, as the comparison below belongs to the position the shot
    // was fired in.
    const int target = targetFor(m_state.position);
    const int total = targetFor(RiflePosition::kneeling) + targetFor(RiflePosition::prone)
        + targetFor(RiflePosition::standing);
    debugPrint(QStringLiteral("🎯 Match shot recorded: ") + training::riflePositionWord(m_state.position)
        + QStringLiteral(" - %1/%2, Total: %3/%4")
              .arg(m_state.shotsInPosition)
              .arg(target)
              .arg(m_state.totalMatchShots)
              .arg(total));
    // At or above, so that a restored count already past the target still moves on with the next
    // shot.
    if (m_state.shotsInPosition >= target) {
        if (m_state.position != RiflePosition::standing) {
            const RiflePosition next = m_state.position == RiflePosition::kneeling ? RiflePosition::prone
                                                                                   : RiflePosition::standing;
            debugPrint(QStringLiteral("🔄 Position complete, transitioning to ")
                + training::riflePositionWord(next) + QStringLiteral(" sighting"));
            // The new position's state is complete before the first signal goes out, because
            // directly connected slots run at once and may read current(). totalMatchShots is not
            // reset, as it counts across positions.
            m_state.inChangeover = true;
            m_state.sightingShotsInPosition = 0;
            m_state.shotsInPosition = 0;
            m_state.phase = Position3PPhase::sighting;
            m_state.position = next;
            Q_EMIT positionSightingStarted(next);
            Q_EMIT phaseChanged(Position3PPhase::sighting);
            Q_EMIT positionChanged(next);
            Q_EMIT changed();
            return true;
        }
        // Equality makes the signal fire on the last shot alone: with a target of 20, standing
        // shot 21 is still scored and counted but does not complete the match again.
        if (m_state.shotsInPosition == target) {
            debugPrint(QStringLiteral("🏁 Match complete! Total shots: %1").arg(m_state.totalMatchShots));
            Q_EMIT matchComplete();
        }
    }
    Q_EMIT changed();
    return false;
}

void Rifle3PController::endInitialSighting()
{
    // A repeated call must not get through: it would set shotsInPosition to 0 in the middle of a
    // position.
    if (!m_state.isInitialSighting) {
        debugPrint(QStringLiteral("⚠️ Not in initial sighting phase, ignoring endInitialSighting"));
        return;
    }
    debugPrint(QStringLiteral("🎯 Ending initial sighting, starting Kneeling match phase"));
    // Only the running count goes back to 0; the initial shots stay in positionSightingCounts.
    m_state.sightingShotsInPosition = 0;
    m_state.shotsInPosition = 0;
    m_state.phase = Position3PPhase::match;
    m_state.isInitialSighting = false;
    Q_EMIT phaseChanged(Position3PPhase::match);
    Q_EMIT changed();
}

// Ends a position's sighting and its changeover together. Unlike skipPositionSighting, it leaves
// sightingShotsInPosition as it stands.
void Rifle3PController::startMatchPhase()
{
    debugPrint(
        QStringLiteral("▶️ Starting match phase for ") + training::riflePositionWord(m_state.position));
    m_state.inChangeover = false;
    m_state.phase = Position3PPhase::match;
    Q_EMIT phaseChanged(Position3PPhase::match);
    Q_EMIT changed();
}

void Rifle3PController::skipPositionSighting()
{
    debugPrint(
        QStringLiteral("⏭️ Skipping sighting for ") + training::riflePositionWord(m_state.position));
    m_state.sightingShotsInPosition = 0;
    m_state.inChangeover = false;
    m_state.phase = Position3PPhase::match;
    Q_EMIT phaseChanged(Position3PPhase::match);
    Q_EMIT changed();
}

// Takes back only the pending notice of the position change. The phase stays at sighting, so
// sighting shots can follow.
void Rifle3PController::clearChangeover()
{
    m_state.inChangeover = false;
    Q_EMIT changed();
}

// Reads into a local state and assigns it at the end, so a bad value halfway never leaves a mix of
// old and saved progress. An error ends in a fresh match of 20 shots per position, and changed()
// is emitted either way.
void Rifle3PController::restoreRifle3PState(const Json& map)
{
    try {
        if (!map.is_object()) {
            throw std::runtime_error("the saved state is no object");
        }
        Rifle3PState restored;
        if (const auto scores = map.find("positionScores"); scores != map.end()) {
            for (const auto& [name, value] : scores->items()) {
                restored.positionScores[positionNamed(name)] = value.get<double>();
            }
        }
        if (const auto counts = map.find("positionSightingCounts"); counts != map.end()) {
            for (const auto& [name, value] : counts->items()) {
                restored.positionSightingCounts[positionNamed(name)] = value.get<int>();
            }
        }
        const auto text = [&map](const char* key) {
            const auto found = map.find(key);
            return found != map.end() && found->is_string()
                ? QString::fromStdString(found->get<std::string>())
                : QString();
        };
        // A missing or unknown position or phase falls back to the start of the course, whereas an
        // unknown name among the scores above discards the whole saved state.
        restored.position = training::tryFromValueName<RiflePosition>(text("currentPosition"))
                                .value_or(RiflePosition::kneeling);
        restored.phase = training::tryFromValueName<Position3PPhase>(text("currentPhase"))
                             .value_or(Position3PPhase::sighting);
        // The defaults cover missing keys only; a value of an unsuitable type, such as text,
        // throws and leads to the fresh match below.
        restored.shotsInPosition = map.value("shotsInPosition", 0);
        restored.sightingShotsInPosition = map.value("sightingShotsInPosition", 0);
        restored.totalMatchShots = map.value("totalMatchShots", 0);
        restored.isInitialSighting = map.value("isInitialSighting", true);
        restored.targetShotsPerPosition = map.value("targetShotsPerPosition", 20);
        restored.inChangeover = false;
        m_state = restored;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error restoring Rifle3PController state: ") + QString::fromUtf8(e.what()));
        startNewMatch(20);
    }
}

// Rebuilds the place in the course from the number of shots fired, always in the match phase. 47
// shots at 20 per position give standing with 7 shots, and exactly 20 give prone with 0. Scores
// and sighting counts are not derived from the counts and stay as they are.
void Rifle3PController::reconcileRifle3PCounts(int fired, int perPosition)
{
    // The test avoids a division by zero. The upper limit keeps extra shots in standing: 65 at 20
    // would give index 3, but becomes 2 with 25 shots.
    const int index = std::clamp(perPosition > 0 ? fired / perPosition : 0, 0, 2);
    // The cast relies on RiflePosition numbering the positions from 0 in the order they are shot.
    m_state.position = static_cast<RiflePosition>(index);
    m_state.shotsInPosition = fired - perPosition * index;
    m_state.totalMatchShots = fired;
    m_state.targetShotsPerPosition = perPosition;
    m_state.phase = Position3PPhase::match;
    m_state.isInitialSighting = false;
    debugPrint(QStringLiteral("🎯 Rifle3PController: reconciled from counts — %1 fired -> ").arg(fired)
        + describeState());
    Q_EMIT changed();
}

QString Rifle3PController::describeState() const
{
    // Tested first, because the initial sighting is in the sighting phase too and would otherwise
    // read as "Kneeling - Sighting".
    if (m_state.isInitialSighting) {
        return QStringLiteral("Initial Sighting");
    }
    const QString position = training::riflePositionWord(m_state.position);
    if (m_state.phase == Position3PPhase::sighting) {
        return position + QStringLiteral(" - Sighting");
    }
    return position
        + QStringLiteral(" - Match %1/%2").arg(m_state.shotsInPosition).arg(targetFor(m_state.position));
}

} // namespace tarvex::modes

#include "moc_rifle_3p_controller.cpp"
