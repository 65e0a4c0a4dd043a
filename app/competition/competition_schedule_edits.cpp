/*
 * Changes who shoots on which lane of a relay and reads back the places a player holds. The
 * coroutines that answer a plain bool go through guarded, which waits for the database and turns a
 * failure into a logged false; updateAssignmentWithMovement and saveRelayEntries fetch the
 * database themselves so that they can hand the error text back. Edits that touch several rows run
 * in one transaction, with the rows below an assignment removed before the assignment.
 * fillRelayFromPool sits on top: it gathers the group, the lanes in use and the candidates, then
 * seats them one by one through moveAssignmentToRelay.
 */
#include "competition/competition_repository.h"
#include "competition/competition_repository_support.h"
#include "storage/database_helper.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tarvex::competition
{

using namespace detail;
using storage::Database;
using training::EventType;

namespace
{

// The rows of a hand-built or assigned relay carry no scores yet.
Json freshAssignmentRow(const Assignment& assignment)
{
    // Works on a copy, so an assignment that was already shot can be passed in: lane, player, bib
    // number and event type carry over, while the id, the results and the end of the old run do
    // not.
    Assignment fresh = assignment;
    fresh.id.reset();
    fresh.status = AssignmentStatus::assigned;
    fresh.totalScore = 0.0;
    fresh.totalDecimalScore = 0.0;
    fresh.innerTens = 0;
    fresh.shotsFired = 0;
    fresh.endReason.reset();
    fresh.completedAt.reset();
    return assignmentToMap(fresh);
}

// Selecting the constant 1 keeps the test clear: the value of a matching row cannot be null, so
// null means that no row holds the lane.
bool laneTakenOn(Database& db, const QString& relayId, int laneNumber)
{
    return !db.queryValue(
                  QStringLiteral("SELECT 1 FROM player_assignments WHERE relayId = ? AND laneNumber = ?"),
                  { relayId, laneNumber })
                .is_null();
}

// Seats the player on the lane and gives up an earlier pending place in the same relay group. It
// must run inside a transaction, because the old row is deleted before the new one is inserted.
// The lane check comes first, so a false answer has changed nothing; it also refuses a lane the
// player already holds.
bool moveAssignmentIn(Database& tx, std::optional<int> bibNumber, const std::optional<EventType>& eventType,
    const QString& playerId, int laneNumber, const QString& relayId)
{
    if (laneTakenOn(tx, relayId, laneNumber)) {
        return false;
    }
    // Only the destination's group: a place in another event's relay is the shooter's own.
    const QList<Json> pending = tx.rawQuery(
        QStringLiteral("SELECT pa.id, pa.bibNumber FROM player_assignments pa JOIN relays r ON r.id = "
                       "pa.relayId WHERE pa.playerId = ? AND r.status = 'pending' AND r.relayGroupId = "
                       "(SELECT relayGroupId FROM relays WHERE id = ?) ORDER BY r.relayNumber ASC LIMIT 1"),
        { playerId, relayId });
    // A bib number passed in wins; otherwise the one on the row given up is carried over, and
    // without either it stays null.
    Json bib = bibNumber ? Json(*bibNumber) : Json();
    // At most one place is given up, the one in the lowest numbered pending relay: a player
    // waiting in relays 2 and 4 of the group leaves 2 and keeps 4.
    if (!pending.isEmpty()) {
        if (bib.is_null()) {
            bib = pending.first().value("bibNumber", Json());
        }
        const qint64 oldId = intOf(pending.first()["id"]);
        deleteAssignmentChildren(tx, oldId);
        tx.remove(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { oldId });
    }
    Json row { { "relayId", relayId }, { "playerId", playerId }, { "laneNumber", laneNumber },
        { "status", "assigned" }, { "totalScore", 0.0 }, { "totalDecimalScore", 0.0 }, { "innerTens", 0 },
        { "shotsFired", 0 }, { "bibNumber", bib },
        { "eventType", eventType ? Json(training::valueName(*eventType)) : Json() } };
    // Needs the finished row, since it reads both eventType and playerId from it. A type passed in
    // stays; a null one is filled when the player's registrations name exactly one type.
    row["eventType"] = singleEventTypeFor(tx, row);
    tx.insert(QStringLiteral("player_assignments"), row);
    return true;
}

} // namespace

// True only when exactly one row changed, so an id that matches no row answers false, just as an
// assignment without an id does.
bool CompetitionRepository::updateAssignment(Database& db, const Assignment& assignment)
{
    if (!assignment.id) {
        return false;
    }
    // The id picks the row in the condition and is therefore taken out of the columns to write.
    Json row = assignmentToMap(assignment);
    row.erase("id");
    return db.update(QStringLiteral("player_assignments"), row, QStringLiteral("id = ?"), { *assignment.id })
        == 1;
}

// The work captures by value because it may run after a wait for the database, when the parameters
// of this plain function are already gone. The same holds for the other callers of guarded that
// are not coroutines themselves.
QCoro::Task<bool> CompetitionRepository::updateAssignment(Assignment assignment)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error updating assignment: "), false,
        [=](Database& db) { return updateAssignment(db, assignment); });
}

// Has three outcomes: updated, not updated with an empty error when no row matched the id, and not
// updated with the error text when the database was missing or threw.
QCoro::Task<AssignmentWrite> CompetitionRepository::updateAssignmentWithMovement(
    Assignment assignment, Json movementRow)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error updating assignment: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return AssignmentWrite { false, QStringLiteral("the database is not open") };
    }
    try {
        const bool updated = db->transaction([&](Database& tx) {
            if (!updateAssignment(tx, assignment)) {
                return false;
            }
            // Reached only after the assignment was updated, so no movement is recorded for a
            // change that did not happen. Replace lets a colliding movement row be overwritten
            // instead of failing both writes.
            tx.insert(QStringLiteral("shooter_movements"), movementRow, storage::ConflictAction::Replace);
            return true;
        });
        co_return AssignmentWrite { updated, {} };
    } catch (const std::exception& e) {
        repoFailure(prefix, e);
        co_return AssignmentWrite { false, QString::fromUtf8(e.what()) };
    }
}

// An empty answer stands for an unknown id as well as for a failed read; only the latter leaves a
// line in the log.
QCoro::Task<std::optional<Relay>> CompetitionRepository::getRelay(QString relayId)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error loading relay: "), std::optional<Relay>(), [=](Database& db) {
            return firstRecordOf<Relay>(
                db.query(QStringLiteral("relays"), QStringLiteral("id = ?"), { relayId }, {}, 1),
                relayFromMap);
        });
}

QCoro::Task<QList<std::pair<Assignment, std::optional<Relay>>>>
CompetitionRepository::getAssignmentsForPlayer(QString playerId)
{
    using Placed = QList<std::pair<Assignment, std::optional<Relay>>>;
    return guarded(
        QStringLiteral("[CompetitionRepo] Error loading player assignments: "), Placed(), [=](Database& db) {
            Placed placed;
            for (const Json& row : db.query(QStringLiteral("player_assignments"),
                     QStringLiteral("playerId = ?"), { playerId }, QStringLiteral("id ASC"))) {
                const Assignment assignment = assignmentFromMap(row);
                // An assignment whose relay row is not found stays in the list, paired with
                // nothing, so callers must check the relay before using it.
                placed.append({ assignment,
                    firstRecordOf<Relay>(db.query(QStringLiteral("relays"), QStringLiteral("id = ?"),
                                             { assignment.relayId }, {}, 1),
                        relayFromMap) });
            }
            return placed;
        });
}

// With a relay given, its whole set of assignments is replaced, shots included, and the relay row
// itself is left as stored. Without one, a new relay is added to the group. Either way a throw is
// answered with no relay and the error text.
QCoro::Task<RelayEditSave> CompetitionRepository::saveRelayEntries(
    QString relayGroupId, std::optional<Relay> relay, QList<Assignment> entries)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error saving relay: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return RelayEditSave { std::nullopt, QStringLiteral("the database is not open") };
    }
    try {
        Relay saved = db->transaction([&](Database& tx) {
            Relay target;
            if (relay) {
                target = *relay;
                deleteRelayAssignments(tx, target.id);
            } else {
                // The target count follows the highest lane and not the number of entries: lanes
                // 3, 7 and 5 give 7, and an empty list gives 0.
                int highestLane = 0;
                for (const Assignment& entry : entries) {
                    highestLane = std::max(highestLane, entry.laneNumber);
                }
                // MAX over no rows is null, which intOf reads as 0, so the first relay of a group
                // becomes number 1; after a largest number of 4 the next is 5.
                const Json largest = tx.queryValue(
                    QStringLiteral("SELECT MAX(relayNumber) FROM relays WHERE relayGroupId = ?"),
                    { relayGroupId });
                target = newRelay(relayGroupId, static_cast<int>(intOf(largest)) + 1);
                target.targetCount = highestLane;
                tx.insert(QStringLiteral("relays"), relayToMap(target));
            }
            for (Assignment entry : entries) {
                entry.relayId = target.id;
                tx.insert(QStringLiteral("player_assignments"), freshAssignmentRow(entry));
            }
            return target;
        });
        co_return RelayEditSave { saved, {} };
    } catch (const std::exception& e) {
        repoFailure(prefix, e);
        co_return RelayEditSave { std::nullopt, QString::fromUtf8(e.what()) };
    }
}

// Clears and refills only the offered lanes. With lanes 1 to 4 offered, a stored assignment on
// lane 3 goes with its shots, while one on lane 6 keeps its row and its scores.
QCoro::Task<bool> CompetitionRepository::replaceRelayLanes(
    QString relayId, QList<int> offeredLanes, QList<Assignment> entries)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error saving relay lanes: "), false, [=, this](Database& db) {
            db.transaction([&](Database& tx) {
                const QSet<int> offered(offeredLanes.cbegin(), offeredLanes.cend());
                for (const Assignment& stored : assignmentsForRelayIn(tx, relayId)) {
                    if (stored.id && offered.contains(stored.laneNumber)) {
                        deleteAssignmentChildren(tx, *stored.id);
                        tx.remove(
                            QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { *stored.id });
                    }
                }
                for (Assignment entry : entries) {
                    entry.relayId = relayId;
                    Json row = freshAssignmentRow(entry);
                    row["eventType"] = singleEventTypeFor(tx, row);
                    tx.insert(QStringLiteral("player_assignments"), row);
                }
            });
            return true;
        });
}

// False covers a taken lane as well as a database failure. The transaction keeps a player from
// losing the old place when inserting the new one fails.
QCoro::Task<bool> CompetitionRepository::moveAssignmentToRelay(std::optional<int> bibNumber,
    QString competitionId, std::optional<EventType> eventType, QString playerId, int laneNumber,
    QString relayId)
{
    Q_UNUSED(competitionId);
    return guarded(
        QStringLiteral("[CompetitionRepo] Error in moveAssignmentToRelay: "), false, [=](Database& db) {
            return db.transaction([&](Database& tx) {
                return moveAssignmentIn(tx, bibNumber, eventType, playerId, laneNumber, relayId);
            });
        });
}

// Answers how many shooters were seated. Each move commits on its own, so those already seated
// stay when a later one is refused.
QCoro::Task<int> CompetitionRepository::fillRelayFromPool(
    QList<int> laneNumbers, QString relayGroupId, QString relayId)
{
    if (laneNumbers.isEmpty()) {
        co_return 0;
    }
    QPointer<CompetitionRepository> self(this);
    const std::optional<RelayGroup> group = co_await getRelayGroup(relayGroupId);
    if (!self) {
        co_return 0;
    }
    if (!group) {
        repoLine(
            QStringLiteral("fillRelayFromPool: relay group %1 not found, aborting fill").arg(relayGroupId));
        co_return 0;
    }
    const QList<Assignment> onRelay = co_await getAssignmentsForRelay(relayId);
    const QList<MovableShooter> movable = co_await getMovableShootersForRelay(relayGroupId);
    const QHash<QString, QList<EventType>> registered
        = co_await getRegisteredEventTypesByPlayer(group->competitionId);
    if (!self) {
        co_return 0;
    }
    // Both sets show the relay as it was before the first move; a lane taken since then is caught
    // by the check inside the move.
    QSet<int> occupied;
    QSet<QString> seated;
    for (const Assignment& assignment : onRelay) {
        occupied.insert(assignment.laneNumber);
        seated.insert(assignment.playerId);
    }
    QList<MovableShooter> candidates;
    for (const MovableShooter& shooter : movable) {
        if (!seated.contains(shooter.player.id)) {
            candidates.append(shooter);
        }
    }
    // Shooters without a relay come first, and the stable sort keeps the given order within both
    // halves: A placed, B free, C placed, D free becomes B, D, A, C.
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const MovableShooter& a, const MovableShooter& b) {
            return !a.relayId.has_value() && b.relayId.has_value();
        });
    const std::optional<EventType> groupEvent = training::tryFromValueName<EventType>(group->eventType);
    std::sort(laneNumbers.begin(), laneNumbers.end());
    int filled = 0;
    qsizetype next = 0;
    for (const int lane : laneNumbers) {
        // A lane in use costs no candidate. For lanes 4, 1 and 2 with 1 in use and candidates B
        // and D, B gets lane 2 and D lane 4.
        if (occupied.contains(lane)) {
            continue;
        }
        if (next >= candidates.size()) {
            break;
        }
        // The index advances before the outcome is known, so a refused move uses up both the lane
        // and the shooter.
        const MovableShooter& candidate = candidates[next++];
        const QList<EventType> types = registered.value(candidate.player.id);
        std::optional<EventType> event;
        // The type is named only when registrations leave a choice and the group's event is among
        // them; a shooter with a single registered type gets it filled in by the move.
        if (types.size() >= 2 && groupEvent && types.contains(*groupEvent)) {
            event = groupEvent;
        }
        const bool moved = co_await moveAssignmentToRelay(
            candidate.player.bibNumber, group->competitionId, event, candidate.player.id, lane, relayId);
        if (!self) {
            co_return filled;
        }
        if (moved) {
            ++filled;
        } else {
            repoLine(QStringLiteral(
                "fillRelayFromPool: lane %1 rejected by moveAssignmentToRelay, skipping candidate")
                         .arg(lane));
        }
    }
    co_return filled;
}

} // namespace tarvex::competition
