/*
 * Carries a void or override of one match shot into the competition record and then into the
 * running lane. Both corrections take the same path: check the authoriser and the assignment, let
 * locate translate the lane's shot position into the record's shot number, write to the
 * repository, then change the lane and refresh. Because each await may outlast the objects
 * involved, the pointers are tested again afterwards. A shot that cannot be found or a refused
 * write ends in notStored before the lane is touched.
 */
#include "range/lane_tools/shot_corrections.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/lane_manager.h"
#include "training/target_geometry.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

namespace
{

// action is "Void" or "Override"; the log line names the lane, the message shown does not.
CorrectionResult notStored(const QString& action, int lane, const QString& why)
{
    debugLog("ShotCorrection", QStringLiteral("%1 on lane %2 not stored: %3").arg(action).arg(lane).arg(why));
    return CorrectionResult { CorrectionResult::Outcome::notStored,
        QStringLiteral("Correction not stored: ") + why };
}

// Names the record's shot number, which can differ from the position the user picked.
QString refusedBy(const QString& correction, int compNumber)
{
    return QStringLiteral("the competition record refused the %1 of shot #%2")
        .arg(correction)
        .arg(compNumber);
}

} // namespace

QStringList voidShotReasons()
{
    return { QStringLiteral("Cross-fire"), QStringLiteral("Equipment malfunction"),
        QStringLiteral("Target malfunction"), QStringLiteral("Jury decision"), QStringLiteral("Other") };
}

QStringList overrideShotReasons()
{
    return { QStringLiteral("Sensor misread"), QStringLiteral("Jury decision"),
        QStringLiteral("Target damage"), QStringLiteral("Other") };
}

ShotCorrections::ShotCorrections(
    ControllerService& controller, competition::CompetitionRepository& repository, QObject* parent)
    : QObject(parent)
    , m_controller(&controller)
    , m_repository(&repository)
{
}

// With shot 1 a sighter, 2 counted, 3 voided and 4 counted, k = 2 gives shot number 4. A k below 1
// or beyond the counted shots gives nullopt. The list is taken by value because it is sorted here.
std::optional<int> ShotCorrections::competitionShotNumber(QList<competition::CompShot> shots, int k)
{
    std::sort(shots.begin(), shots.end(), [](const competition::CompShot& a, const competition::CompShot& b) {
        return a.shotNumber < b.shotNumber;
    });
    int counted = 0;
    for (const competition::CompShot& shot : shots) {
        if (shot.isSighter || shot.isVoided) {
            continue;
        }
        if (++counted == k) {
            return shot.shotNumber;
        }
    }
    return std::nullopt;
}

training::Shot ShotCorrections::replacementShot(const training::Shot& current, const OverrideValues& values,
    bool useDecimal, training::EventType eventType)
{
    double decimal = values.decimalScore.value_or(current.decimalScore);
    // Also applies when no new score was entered. A 10.7 becomes decimal 10.0 and score 10 on an
    // integer lane; on a decimal lane it stays 10.7 with score 10.
    if (!useDecimal) {
        decimal = std::floor(decimal);
    }
    training::Shot shot;
    shot.x = values.x.value_or(current.x);
    shot.y = values.y.value_or(current.y);
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(std::floor(decimal));
    const std::unique_ptr<training::TargetGeometry> geometry = training::targetGeometryFor(eventType);
    const double distance = std::sqrt(shot.x * shot.x + shot.y * shot.y);
    // Derived from the position alone, not from the score: x = 3 and y = 4 give distance 5, which
    // is compared with the radius. An override that changes just the score therefore keeps the old
    // position's verdict, and an event without geometry has no inner ten.
    shot.isInnerTen = geometry && distance <= geometry->innerTenRadius();
    shot.timestamp = current.timestamp;
    shot.type = training::ShotType::match;
    shot.index = 0;
    shot.radius = 0.0;
    shot.angle = 0.0;
    return shot;
}

// An assignment without an id counts as none, since the record's shots are looked up by that id.
// An authoriser of spaces alone is blank.
bool ShotCorrections::canCorrect(int lane, const QString& authorizedBy) const
{
    if (authorizedBy.trimmed().isEmpty() || !m_controller || !m_repository) {
        return false;
    }
    const std::optional<competition::Assignment> assignment = m_controller->assignmentForLane(lane);
    return assignment && assignment->id;
}

QCoro::Task<ShotCorrections::LocatedShot> ShotCorrections::locate(int lane, int shotNumber)
{
    LocatedShot located;
    // Both optionals are read unchecked. This holds because the callers run canCorrect first and
    // do not suspend before this point; an await placed in between would break it.
    located.assignmentId = *m_controller->assignmentForLane(lane)->id;
    const QList<competition::CompShot> shots
        = co_await m_repository->getShotsForAssignment(located.assignmentId);
    // Nothing after the await touches a member, as competitionShotNumber is static, so this
    // coroutine can finish even if the object has gone meanwhile. The callers make that check.
    located.compNumber = competitionShotNumber(shots, shotNumber);
    if (!located.compNumber) {
        located.missing = QStringLiteral("no competition shot for match shot #%1").arg(shotNumber);
    }
    co_return located;
}

QCoro::Task<CorrectionResult> ShotCorrections::voidShot(
    int lane, int shotNumber, QString reason, QString authorizedBy)
{
    // Lives in the coroutine's frame and turns null if this object is destroyed during an await.
    // Later checks must test it first, because m_controller and m_repository are themselves
    // members of this object.
    QPointer<ShotCorrections> self(this);
    if (!canCorrect(lane, authorizedBy)) {
        co_return CorrectionResult {};
    }
    const QString by = authorizedBy.trimmed();
    const LocatedShot located = co_await locate(lane, shotNumber);
    if (!self || !m_controller || !m_repository) {
        co_return CorrectionResult {};
    }
    if (!located.compNumber) {
        co_return notStored(QStringLiteral("Void"), lane, located.missing);
    }
    const qint64 assignmentId = located.assignmentId;
    const int compNumber = *located.compNumber;
    // The record comes first: the lane changes further down cannot be reached unless this returns
    // true.
    const bool stored = co_await m_repository->voidShot(assignmentId, compNumber, reason, by);
    if (!self || !m_controller) {
        co_return CorrectionResult {};
    }
    if (!stored) {
        co_return notStored(QStringLiteral("Void"), lane, refusedBy(QStringLiteral("void"), compNumber));
    }
    // The lane gets its own zero-based position, not the record's number: position 3 is index 2
    // here, even if the record knows that shot as number 4.
    m_controller->lanes().voidMatchShot(lane, shotNumber - 1);
    // Comes after the lane change, so the refresh works from the corrected shots.
    m_controller->refreshAfterCorrection();
    co_return CorrectionResult { CorrectionResult::Outcome::corrected,
        QStringLiteral("Shot #%1 voided \u2014 shooter can re-fire").arg(shotNumber) };
}

QCoro::Task<CorrectionResult> ShotCorrections::overrideShot(
    int lane, int shotNumber, OverrideValues values, QString reason, QString authorizedBy)
{
    QPointer<ShotCorrections> self(this);
    if (!canCorrect(lane, authorizedBy)) {
        co_return CorrectionResult {};
    }
    const std::optional<LaneState> state = m_controller->lanes().getLane(lane);
    const int index = shotNumber - 1;
    // On a lane with ten match shots, shotNumber 0 gives index -1 and 11 gives index 10; both are
    // turned away before the record is read. The matchShots.at call below relies on this.
    if (!state || index < 0 || static_cast<std::size_t>(index) >= state->matchShots.size()) {
        co_return notStored(QStringLiteral("Override"), lane,
            QStringLiteral("lane %1 has no match shot #%2").arg(lane).arg(shotNumber));
    }
    // The event is used just to pick the target geometry, so the fallback for a lane without one
    // affects the inner ten and not the score.
    const training::EventType eventType = state->eventType.value_or(training::EventType::airRifle10m);
    // Built once, before the first await, from the lane as it is now. The record, the lane and the
    // relay then receive the same values, even if the lane's state changes while the write is
    // pending.
    const training::Shot replacement
        = replacementShot(state->matchShots.at(index), values, state->useDecimal, eventType);
    const QString by = authorizedBy.trimmed();
    const LocatedShot located = co_await locate(lane, shotNumber);
    if (!self || !m_controller || !m_repository) {
        co_return CorrectionResult {};
    }
    if (!located.compNumber) {
        co_return notStored(QStringLiteral("Override"), lane, located.missing);
    }
    const qint64 assignmentId = located.assignmentId;
    const int compNumber = *located.compNumber;
    const double score = replacement.score;
    const double decimal = replacement.decimalScore;
    const double x = replacement.x;
    const double y = replacement.y;
    const bool innerTen = replacement.isInnerTen;
    const bool stored = co_await m_repository->overrideShot(
        assignmentId, compNumber, score, decimal, x, y, innerTen, reason, by);
    // The repository is not needed past this point, so its pointer is no longer tested.
    if (!self || !m_controller) {
        co_return CorrectionResult {};
    }
    if (!stored) {
        co_return notStored(
            QStringLiteral("Override"), lane, refusedBy(QStringLiteral("override"), compNumber));
    }
    // The lane and the relay take the same index and replacement, so the displays show what the
    // lane holds; the refresh follows both.
    m_controller->lanes().overrideShot(lane, index, replacement);
    m_controller->laneCommands().relayShotOverride(lane, index, replacement);
    m_controller->refreshAfterCorrection();
    // One decimal is shown on integer lanes too, so a floored 10 reads "10.0".
    co_return CorrectionResult { CorrectionResult::Outcome::corrected,
        QStringLiteral("Shot #%1 corrected to %2").arg(shotNumber).arg(QString::number(decimal, 'f', 1)) };
}

} // namespace tarvex::range

#include "moc_shot_corrections.cpp"
