/*
 * Stores and reads relay groups, relays, lane assignments, shots, corrections and lane transfers
 * for CompetitionRepository. The rows form a chain by id: a relay belongs to a group, an
 * assignment to a relay, and shots, corrections and transfers to an assignment, so deletions work
 * from the bottom of the chain upwards. The totals in player_assignments are derived from
 * comp_shots: voiding, overriding and keeping shots aside recompute them in the same transaction,
 * while saving or inserting a shot leaves them as they are until the caller updates or
 * recalculates them. Work that touches several rows runs in one transaction, and failures are
 * handed to guarded, guardedDo or orNeutral with a log prefix, except in the few methods that
 * await the database directly.
 */
#include "competition/competition_repository.h"
#include "competition/competition_repository_support.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace tarvex::competition
{

using namespace detail;
using storage::ConflictAction;
using storage::Database;
using training::EventType;

namespace
{

// Gives every timestamp written here the same local text form. Its year-first, fixed-width layout
// lets SQL order the values as text, which the sorting by startedAt and timestamp relies on.
QString nowText()
{
    return compDateText(QDateTime::currentDateTime());
}

// Totals over the counted shots; a null isVoided counts as not voided on every path.
void recomputeAssignmentTotals(Database& db, qint64 assignmentId)
{
    // An aggregate without GROUP BY gives one row even when no shot matches; SUM is then null, and
    // COALESCE turns it into 0 so the get<double>() calls below find a number. Inner tens come
    // from decimalScore >= 10.2, not from the isInnerTen column. Example: match shots of 10.4 and
    // 9.8 plus a voided 10.1 give a decimal total of 20.2, one inner ten and two shots.
    const QList<Json> rows = db.rawQuery(
        QStringLiteral(
            "SELECT COALESCE(SUM(score), 0.0) AS total, ROUND(COALESCE(SUM(decimalScore), 0.0), 1) AS "
            "decimal, "
            "COALESCE(SUM(CASE WHEN decimalScore >= 10.2 THEN 1 ELSE 0 END), 0) AS tens, COUNT(*) AS n "
            "FROM comp_shots WHERE assignmentId = ? AND isSighter = 0 AND (isVoided IS NULL OR isVoided = "
            "0)"),
        { assignmentId });
    if (rows.isEmpty()) {
        return;
    }
    const Json& row = rows.first();
    // Overwrites all four totals together, so values set earlier by updateAssignmentScores are
    // lost. Run it after the shot rows have changed and on the same transaction handle, or the
    // totals describe the shots as they were before.
    db.update(QStringLiteral("player_assignments"),
        Json { { "totalScore", row["total"].get<double>() },
            { "totalDecimalScore", row["decimal"].get<double>() }, { "innerTens", intOf(row["tens"]) },
            { "shotsFired", intOf(row["n"]) } },
        QStringLiteral("id = ?"), { assignmentId });
}

// Sighters and voided shots are not filtered out. voidShot depends on this: it must find a shot
// that is already voided to tell it from one that does not exist.
QList<Json> shotRowsOf(Database& db, qint64 assignmentId, int shotNumber)
{
    return db.query(QStringLiteral("comp_shots"), QStringLiteral("assignmentId = ? AND shotNumber = ?"),
        { assignmentId, shotNumber });
}

// Builds a shot_corrections row that keeps the shot's values from before the change, so stored
// must be read before comp_shots is updated. The new values start as null: a void leaves them so,
// and overrideShot fills them in. A column absent from stored becomes null as well.
Json correctionRow(qint64 assignmentId, int shotNumber, const char* type, const Json& stored,
    const QString& reason, const QString& authorizedBy)
{
    return Json { { "assignmentId", assignmentId }, { "shotNumber", shotNumber }, { "correctionType", type },
        { "originalScore", stored.value("score", Json()) },
        { "originalDecimalScore", stored.value("decimalScore", Json()) },
        { "originalX", stored.value("x", Json()) }, { "originalY", stored.value("y", Json()) },
        { "newScore", nullptr }, { "newDecimalScore", nullptr }, { "newX", nullptr }, { "newY", nullptr },
        { "reason", reason }, { "authorizedBy", authorizedBy }, { "authorizedRole", nullptr },
        { "timestamp", nowText() } };
}

} // namespace

// --- relay groups and relays ---

QCoro::Task<bool> CompetitionRepository::insertRelayGroup(RelayGroup group)
{
    // This method is not a coroutine, so its parameters end as soon as it returns the task. The
    // lambda therefore copies them with [=]; captured by reference they would dangle if the work
    // ran after that. The same holds for the other methods that return guarded or guardedDo
    // directly.
    return guarded(
        QStringLiteral("[CompetitionRepo] Error inserting relay group: "), false, [=](Database& db) {
            db.insert(QStringLiteral("relay_groups"), relayGroupToMap(group));
            return true;
        });
}

// Finds the group of an event or creates it on first use, so the caller gets a stored group either
// way. The filters play no part in the search, which means a group made by
// createFilteredRelayGroup also matches. There is no guard here: a database error or an unreadable
// row reaches the awaiting caller as an exception.
QCoro::Task<RelayGroup> CompetitionRepository::getRelayGroupForEvent(
    QString competitionId, QString eventTypeName)
{
    Database* db = co_await m_database.database();
    const QList<Json> rows = db->query(QStringLiteral("relay_groups"),
        QStringLiteral("competitionId = ? AND eventType = ?"), { competitionId, eventTypeName }, {}, 1);
    if (!rows.isEmpty()) {
        co_return relayGroupFromMap(rows.first());
    }
    const RelayGroup group = newRelayGroup(competitionId, eventTypeName);
    db->insert(QStringLiteral("relay_groups"), relayGroupToMap(group));
    co_return group;
}

// Removes a group with everything below it. Only a locked relay stands in the way; unlike
// deleteRelays, this does not ask whether relays are active or completed, so their results go with
// the group.
QCoro::Task<bool> CompetitionRepository::deleteRelayGroup(QString relayGroupId)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error deleting relay group: "), false, [=](Database& db) {
            // Checked before the transaction opens, so a refusal comes before anything has been
            // deleted.
            refuseLocked(db,
                QStringLiteral("SELECT relayNumber FROM relays WHERE relayGroupId = ? AND isLocked = 1"),
                { relayGroupId });
            db.transaction([&](Database& tx) {
                // The relays go before their group, because they are found through its id. The
                // shared transaction keeps a failure halfway from leaving a group without its
                // relays.
                deleteGroupRelays(tx, relayGroupId);
                tx.remove(QStringLiteral("relay_groups"), QStringLiteral("id = ?"), { relayGroupId });
            });
            return true;
        });
}

QCoro::Task<bool> CompetitionRepository::insertRelay(Relay relay)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error inserting relay: "), false, [=](Database& db) {
        db.insert(QStringLiteral("relays"), relayToMap(relay));
        return true;
    });
}

// Writes the whole record as relayToMap gives it, so pass a relay that was read recently: older
// field values in it replace newer ones in the table. The result says that the statement ran; an
// id without a row also gives true.
QCoro::Task<bool> CompetitionRepository::updateRelay(Relay relay)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error updating relay: "), false, [=](Database& db) {
        db.update(QStringLiteral("relays"), relayToMap(relay), QStringLiteral("id = ?"), { relay.id });
        return true;
    });
}

// Clears the relays of a group that have not started and returns how many were removed. Locked
// relays are passed over rather than refused, so the call can succeed and still leave pending
// relays behind. A result of 0 can mean that nothing matched or that the work failed.
QCoro::Task<int> CompetitionRepository::deletePendingRelays(QString relayGroupId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error deleting pending relays: "), 0, [=](Database& db) {
        return db.transaction([&](Database& tx) {
            const QList<Json> rows = tx.query(QStringLiteral("relays"),
                QStringLiteral("relayGroupId = ? AND status = ? AND isLocked = 0"),
                { relayGroupId, QStringLiteral("pending") }, {}, -1, { QStringLiteral("id") });
            if (rows.isEmpty()) {
                return 0;
            }
            QList<Json> ids;
            QStringList marks;
            // Each relay's assignments go first, while the relay row still exists. The loop also
            // adds one placeholder per id, so three relays give "id IN (?,?,?)" with three bound
            // values; marks and ids must stay the same length.
            for (const Json& row : rows) {
                deleteRelayAssignments(tx, textOf(row["id"]));
                ids.append(row["id"]);
                marks.append(QStringLiteral("?"));
            }
            return tx.remove(QStringLiteral("relays"),
                QStringLiteral("id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), ids);
        });
    });
}

// Returns the active relay joined with its group and competition, or nothing when none is active.
// It is more than a read: when several relays are active it keeps one and closes the others, so
// calling it can change relays and assignments. The inner joins mean a relay without its group or
// competition row is not found.
QCoro::Task<std::optional<Json>> CompetitionRepository::getActiveRelay()
{
    return guarded(QStringLiteral("[CompetitionRepo] Error finding active relay: "), std::optional<Json>(),
        [=](Database& db) -> std::optional<Json> {
            // The first sort key puts relays without a start time last, the second puts the latest
            // start first. With relays started at 09:00 and 10:00 and one with no start time, the
            // 10:00 relay comes first and is the one kept.
            const QList<Json> rows = db.rawQuery(QStringLiteral(
                "SELECT r.id AS relayId, r.relayGroupId, r.relayNumber, r.targetCount, r.startedAt, "
                "rg.competitionId, "
                "rg.eventType, c.name AS compName, c.venue, c.status AS compStatus FROM relays r JOIN "
                "relay_groups rg ON "
                "rg.id = r.relayGroupId JOIN competitions c ON c.id = rg.competitionId WHERE r.status = "
                "'active' "
                "ORDER BY r.startedAt IS NULL, r.startedAt DESC"));
            if (rows.isEmpty()) {
                return std::nullopt;
            }
            if (rows.size() > 1) {
                repoLine(
                    QStringLiteral("WARNING: %1 active relays found, keeping most recent").arg(rows.size()));
                db.transaction([&](Database& tx) {
                    // Starts at 1 because row 0 is the relay that stays active. The transaction
                    // closes all the others or none of them.
                    for (qsizetype i = 1; i < rows.size(); ++i) {
                        const Json relayId = rows[i]["relayId"];
                        tx.update(QStringLiteral("relays"),
                            Json { { "status", "completed" }, { "completedAt", nowText() } },
                            QStringLiteral("id = ?"), { relayId });
                        // Only shooters still marked as shooting become dnf. Assignments of the
                        // interrupted relay in another state, such as completed, keep their status
                        // and end reason.
                        tx.update(QStringLiteral("player_assignments"),
                            Json { { "status", "dnf" }, { "endReason", "relay_interrupted" } },
                            QStringLiteral("relayId = ? AND status = ?"),
                            { relayId, QStringLiteral("shooting") });
                    }
                });
            }
            return rows.first();
        });
}

// Numbers the new relay one above the largest in the group, so gaps are not refilled: with relays
// 1, 2 and 5 the next is 6. MAX gives null for a group without relays.
QCoro::Task<Relay> CompetitionRepository::createNextRelay(QString relayGroupId, int targetCount)
{
    Database* db = co_await m_database.database();
    const Json largest = db->queryValue(
        QStringLiteral("SELECT MAX(relayNumber) FROM relays WHERE relayGroupId = ?"), { relayGroupId });
    Relay relay = newRelay(relayGroupId, static_cast<int>(intOf(largest)) + 1);
    relay.targetCount = targetCount;
    co_await insertRelay(relay);
    co_return relay;
}

// Deletes a group's relays on a handle supplied by the caller. Both checks stand outside
// orNeutral, so a refusal leaves this method as an exception, while a failure of the deletion
// itself is turned into false. With refuseResults unset, active and completed relays are deleted
// too, unless locked.
bool CompetitionRepository::deleteRelaysIn(Database& db, const QString& relayGroupId, bool refuseResults)
{
    refuseLocked(db, QStringLiteral("SELECT relayNumber FROM relays WHERE relayGroupId = ? AND isLocked = 1"),
        { relayGroupId });
    if (refuseResults) {
        // A bulk rebuild never destroys scores.
        const QList<Json> scored
            = db.rawQuery(QStringLiteral("SELECT relayNumber FROM relays WHERE relayGroupId = ? AND status "
                                         "IN ('active', 'completed')"),
                { relayGroupId });
        if (!scored.isEmpty()) {
            throw RelaysLockedException::withResults(relayNumbersOf(scored));
        }
    }
    return orNeutral(QStringLiteral("[CompetitionRepo] Error deleting relays: "), false, [&] {
        db.transaction([&](Database& tx) { deleteGroupRelays(tx, relayGroupId); });
        return true;
    });
}

// Always asks for the results check, so a group with an active or completed relay is refused even
// when nothing is locked. This is the form createRelaysForGroup uses before it rebuilds a group.
QCoro::Task<bool> CompetitionRepository::deleteRelays(QString relayGroupId)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error deleting relays: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return false;
    }
    // Capturing by reference works here because this method is itself a coroutine: its parameters
    // live in the coroutine frame until it has finished, and orNeutral gives its result before
    // that.
    co_return orNeutral(prefix, false, [&] { return deleteRelaysIn(*db, relayGroupId, true); });
}

// Replaces the relays of a group with just enough to seat all players, numbered from 1. An empty
// list means that the counts were below 1 or that the old relays were not removed.
QCoro::Task<QList<Relay>> CompetitionRepository::createRelaysForGroup(
    int playerCount, QString relayGroupId, int lanesPerRelay)
{
    // Comes before the deletion, so a call with no players or no lanes leaves the existing relays
    // untouched. It also keeps zero out of the division below.
    if (lanesPerRelay < 1 || playerCount < 1) {
        co_return {};
    }
    // Relays made over old ones that could not be removed would give the group each number twice.
    if (!co_await deleteRelays(relayGroupId)) {
        co_return {};
    }
    QList<Relay> relays;
    // Division rounded up: 25 players on 10 lanes give (25 + 9) / 10 = 3 relays, and 20 players
    // give exactly 2. Each relay gets the full lane count as its target count, even when the last
    // one has fewer players.
    const int count = (playerCount + lanesPerRelay - 1) / lanesPerRelay;
    for (int number = 1; number <= count; ++number) {
        Relay relay = newRelay(relayGroupId, number);
        relay.targetCount = lanesPerRelay;
        co_await insertRelay(relay);
        relays.append(relay);
    }
    co_return relays;
}

// Deletes one relay with its assignments unless it is locked. An active or completed relay is no
// obstacle here, in contrast to deleteRelays.
QCoro::Task<bool> CompetitionRepository::deleteRelay(QString relayId)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error deleting relay: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return false;
    }
    co_return orNeutral(prefix, false, [&] {
        refuseLocked(
            *db, QStringLiteral("SELECT relayNumber FROM relays WHERE id = ? AND isLocked = 1"), { relayId });
        db->transaction([&](Database& tx) {
            deleteRelayAssignments(tx, relayId);
            tx.remove(QStringLiteral("relays"), QStringLiteral("id = ?"), { relayId });
        });
        return true;
    });
}

// Sets the flag that the deletion methods for relays and groups look at. It is stored as 1 or 0
// because their queries compare it with those numbers. Errors are not caught here, so the caller
// learns when a lock was not stored.
QCoro::Task<> CompetitionRepository::setRelayLocked(QString relayId, bool locked)
{
    Database* db = co_await m_database.database();
    db->update(QStringLiteral("relays"), Json { { "isLocked", locked ? 1 : 0 } }, QStringLiteral("id = ?"),
        { relayId });
}

// Always inserts a new group, even when the competition already has one for this event, so an
// event can be split by gender, weapon or rule set. The filters are only stored here; no players
// are selected.
QCoro::Task<std::optional<RelayGroup>> CompetitionRepository::createFilteredRelayGroup(QString competitionId,
    QString eventTypeName, std::optional<QString> genderFilter, bool includeDeaf, bool includePara,
    std::optional<QString> ruleSetFilter, std::optional<QString> weaponFilter)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error creating filtered relay group: "),
        std::optional<RelayGroup>(), [=](Database& db) {
            RelayGroup group = newRelayGroup(competitionId, eventTypeName);
            group.filterRuleSet = ruleSetFilter;
            group.filterWeapon = weaponFilter;
            group.filterGender = genderFilter;
            group.filterIncludePara = includePara;
            group.filterIncludeDeaf = includeDeaf;
            db.insert(QStringLiteral("relay_groups"), relayGroupToMap(group));
            return std::optional(group);
        });
}

// --- assignments ---

QCoro::Task<std::optional<qint64>> CompetitionRepository::insertAssignmentRow(Assignment assignment)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error inserting assignment: "), std::optional<qint64>(),
        [=](Database& db) {
            Json row = assignmentToMap(assignment);
            // Replaces whatever event type the record gave with the answer of singleEventTypeFor,
            // which gets the full row to work from. insertAssignments differs: it looks up a type
            // only when the record has none.
            row["eventType"] = singleEventTypeFor(db, row);
            return std::optional(db.insert(QStringLiteral("player_assignments"), row));
        });
}

// Stores a batch in one transaction and returns the assignments that were stored, each with its
// new row id. Rows that fail are left out, so the result can be shorter than the input and must
// not be matched to it by position.
QCoro::Task<QList<Assignment>> CompetitionRepository::insertAssignments(QList<Assignment> assignments)
{
    if (assignments.isEmpty()) {
        co_return {};
    }
    const QString prefix = QStringLiteral("[CompetitionRepo] Error inserting assignment: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return orNeutral(prefix, QList<Assignment>(), [&] {
        return db->transaction([&](Database& tx) {
            // The players' only event types, read once for the whole batch.
            QHash<QString, Json> singleTypes;
            // The competition is taken from the relay of the first assignment, so a batch must
            // belong to one competition. HAVING keeps players whose registrations name one
            // distinct event type, and MIN merely picks that single value. A player registered
            // twice for the same type is kept; one registered for two types is not.
            for (const Json& row :
                tx.rawQuery(QStringLiteral(
                                "SELECT cr.playerId, MIN(ce.eventType) AS eventType FROM comp_registrations "
                                "cr JOIN comp_events ce ON ce.id = cr.compEventId WHERE cr.competitionId = "
                                "(SELECT rg.competitionId FROM relays r JOIN relay_groups rg ON rg.id = "
                                "r.relayGroupId WHERE r.id = ?) GROUP BY cr.playerId HAVING COUNT(DISTINCT "
                                "ce.eventType) = 1"),
                    { assignments.first().relayId })) {
                singleTypes.insert(textOf(row["playerId"]), row["eventType"]);
            }
            QList<Assignment> stored;
            for (const Assignment& assignment : assignments) {
                Json row = assignmentToMap(assignment);
                // A player who is not in the map gets null, which leaves the event type to the
                // relay group.
                if (row.value("eventType", Json()).is_null()) {
                    row["eventType"] = singleTypes.value(assignment.playerId, Json());
                }
                // The catch sits inside the loop so that one bad row, such as a lane already
                // taken, is logged and the rest still go in. The returned copy gets the row id
                // only; an event type filled in from the registrations is written to the table but
                // not to the copy.
                try {
                    Assignment made = assignment;
                    made.id = tx.insert(QStringLiteral("player_assignments"), row);
                    stored.append(made);
                } catch (const std::exception& e) {
                    repoFailure(prefix, e);
                }
            }
            return stored;
        });
    });
}

QCoro::Task<bool> CompetitionRepository::insertAssignment(Assignment assignment)
{
    co_return (co_await insertAssignmentRow(std::move(assignment))).has_value();
}

QCoro::Task<> CompetitionRepository::updateAssignmentStatus(
    qint64 assignmentId, AssignmentStatus status, std::optional<QString> endReason)
{
    return guardedDo(
        QStringLiteral("[CompetitionRepo] Error updating assignment status: "), [=](Database& db) {
            // endReason enters the update only when given, so a call without one keeps the reason
            // stored earlier instead of clearing it. The completion time is not set here;
            // completeAssignment does that.
            Json values { { "status", training::valueName(status) } };
            if (endReason) {
                values["endReason"] = *endReason;
            }
            db.update(
                QStringLiteral("player_assignments"), values, QStringLiteral("id = ?"), { assignmentId });
        });
}

QCoro::Task<> CompetitionRepository::updateAssignmentEventType(qint64 assignmentId, EventType eventType)
{
    return guardedDo(
        QStringLiteral("[CompetitionRepo] Error updating assignment eventType: "), [=](Database& db) {
            db.update(QStringLiteral("player_assignments"),
                Json { { "eventType", training::valueName(eventType) } }, QStringLiteral("id = ?"),
                { assignmentId });
        });
}

QCoro::Task<> CompetitionRepository::updateAssignmentLane(qint64 assignmentId, int laneNumber)
{
    return guardedDo(QStringLiteral("[CompetitionRepo] Error updating assignment lane: "), [=](Database& db) {
        db.update(QStringLiteral("player_assignments"), Json { { "laneNumber", laneNumber } },
            QStringLiteral("id = ?"), { assignmentId });
    });
}

QCoro::Task<> CompetitionRepository::completeAssignment(qint64 assignmentId)
{
    return guardedDo(QStringLiteral("[CompetitionRepo] Error completing assignment: "), [=](Database& db) {
        db.update(QStringLiteral("player_assignments"),
            Json { { "status", "completed" }, { "completedAt", nowText() } }, QStringLiteral("id = ?"),
            { assignmentId });
    });
}

// Stores totals the caller has worked out, without comparing them with the shots. The next
// recalculation, void, override or keepShotsAside replaces them with the sums from comp_shots.
QCoro::Task<> CompetitionRepository::updateAssignmentScores(
    qint64 assignmentId, double totalScore, double totalDecimalScore, int innerTens, int shotsFired)
{
    return guardedDo(
        QStringLiteral("[CompetitionRepo] Error updating assignment scores: "), [=](Database& db) {
            db.execute(
                QStringLiteral(
                    "UPDATE player_assignments SET totalScore = ?, totalDecimalScore = ?, innerTens = ?, "
                    "shotsFired = ? WHERE id = ?"),
                { totalScore, totalDecimalScore, innerTens, shotsFired, assignmentId });
        });
}

QCoro::Task<> CompetitionRepository::recalculateAssignmentScores(qint64 assignmentId)
{
    return guardedDo(QStringLiteral("[CompetitionRepo] Error recalculating scores: "),
        [=](Database& db) { recomputeAssignmentTotals(db, assignmentId); });
}

// Each lane parameter names the assignment that receives it: laneForB is the lane A gives up,
// laneForA the one B gives up. With A on lane 3 and B on lane 7 the call is (A, 3, B, 7), and the
// steps are A to -1, B to 3, A to 7. The transaction keeps the temporary -1 from remaining after a
// failure.
QCoro::Task<bool> CompetitionRepository::swapAssignmentLanes(
    qint64 assignmentA, int laneForB, qint64 assignmentB, int laneForA)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error swapping lanes: "), false, [=](Database& db) {
        db.transaction([&](Database& tx) {
            const QString where = QStringLiteral("id = ?");
            // Lane -1 first, so the relay and lane pair stays unique at every step.
            tx.update(
                QStringLiteral("player_assignments"), Json { { "laneNumber", -1 } }, where, { assignmentA });
            tx.update(QStringLiteral("player_assignments"), Json { { "laneNumber", laneForB } }, where,
                { assignmentB });
            tx.update(QStringLiteral("player_assignments"), Json { { "laneNumber", laneForA } }, where,
                { assignmentA });
        });
        return true;
    });
}

QCoro::Task<bool> CompetitionRepository::deleteAssignment(qint64 assignmentId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error deleting assignment: "), false, [=](Database& db) {
        db.transaction([&](Database& tx) {
            // Rows that refer to the assignment go first, in the same transaction, so a failure
            // cannot leave the assignment stripped of them.
            deleteAssignmentChildren(tx, assignmentId);
            tx.remove(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { assignmentId });
        });
        return true;
    });
}

QCoro::Task<bool> CompetitionRepository::deleteAssignments(QString relayId)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error deleting assignments: "), false, [=](Database& db) {
            db.transaction([&](Database& tx) { deleteRelayAssignments(tx, relayId); });
            return true;
        });
}

// --- shots, corrections and transfers ---

bool CompetitionRepository::saveCompShot(Database& db, const CompShot& shot)
{
    // Check and insert in one statement: two saves of one shot never both store it. A shot the target
    // numbered is the same shot only under the same number of the target's.
    const Json row = compShotToMap(shot);
    const Json targetN = shot.targetN ? Json(*shot.targetN) : Json();
    // Chooses what makes a shot a duplicate within its assignment. A shot with targetN 17 is
    // compared by targetN = 17 only; stored rows with a null targetN never match that, even when
    // their shotNumber is the same. Without a target number, shotNumber decides.
    const QString same = shot.targetN ? QStringLiteral("targetN = ?") : QStringLiteral("shotNumber = ?");
    // The first thirteen values fill the SELECT in the order of the column list, and the last two
    // belong to the NOT EXISTS test, so a new column needs a change in all three places. One
    // changed row means the shot was stored; 0 means it was already there, and the result is
    // false.
    return db.execute(QStringLiteral(
                          "INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, y, score, "
                          "decimalScore, isInnerTen, isSighter, isVoided, voidReason, timestamp, targetN) "
                          "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM "
                          "comp_shots WHERE assignmentId = ? AND ")
                   + same + QLatin1Char(')'),
               { row["assignmentId"], row["shotNumber"], row["seriesNumber"], row["x"], row["y"],
                   row["score"], row["decimalScore"], row["isInnerTen"], row["isSighter"], row["isVoided"],
                   row.value("voidReason", Json()), row["timestamp"], targetN, row["assignmentId"],
                   shot.targetN ? targetN : row["shotNumber"] })
        == 1;
}

// False covers three cases the caller cannot tell apart: no database, a failed statement, and a
// shot that was already stored.
QCoro::Task<bool> CompetitionRepository::saveCompShot(CompShot shot)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error inserting shot: ");
    Database* db = co_await databaseOrNull(prefix);
    co_return db&& orNeutral(prefix, false, [&] { return saveCompShot(*db, shot); });
}

// Plain insert without the duplicate test of saveCompShot. It works on the caller's handle and
// catches nothing, so it can take part in the caller's transaction and an error can undo the whole
// of it.
void CompetitionRepository::insertCompShot(Database& db, const CompShot& shot)
{
    db.insert(QStringLiteral("comp_shots"), compShotToMap(shot));
}

QCoro::Task<bool> CompetitionRepository::insertCompShot(CompShot shot)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error inserting shot: ");
    Database* db = co_await databaseOrNull(prefix);
    co_return db&& orNeutral(prefix, false, [&] {
        db->insert(QStringLiteral("comp_shots"), compShotToMap(shot));
        return true;
    });
}

// Marks a shot as not counting and records who decided it and why. The correction, the mark and
// the new totals are written in one transaction. An unknown or already voided shot gives false and
// writes nothing, so repeating the call adds no second correction.
QCoro::Task<bool> CompetitionRepository::voidShot(
    qint64 assignmentId, int shotNumber, QString reason, QString authorizedBy)
{
    return guarded(QStringLiteral("[CompetitionRepo] Void shot error: "), false, [=](Database& db) {
        return db.transaction([&](Database& tx) {
            const QList<Json> rows = shotRowsOf(tx, assignmentId, shotNumber);
            if (rows.isEmpty()) {
                return false;
            }
            if (intOf(rows.first().value("isVoided", Json())) == 1) {
                repoLine(QStringLiteral("Shot #%1 already voided — skipping").arg(shotNumber));
                return false;
            }
            tx.insert(QStringLiteral("shot_corrections"),
                correctionRow(assignmentId, shotNumber, "void", rows.first(), reason, authorizedBy));
            tx.update(QStringLiteral("comp_shots"), Json { { "isVoided", 1 }, { "voidReason", reason } },
                QStringLiteral("assignmentId = ? AND shotNumber = ?"), { assignmentId, shotNumber });
            // Must follow the update, because the sums leave out voided shots by reading the mark
            // just set.
            recomputeAssignmentTotals(tx, assignmentId);
            repoLine(QStringLiteral("Shot #%1 voided: %2").arg(shotNumber).arg(reason));
            return true;
        });
    });
}

// Voids shots by row id rather than by shot number and writes no shot_corrections rows. Returns
// how many shots changed.
QCoro::Task<int> CompetitionRepository::keepShotsAside(qint64 assignmentId, QList<qint64> rowIds, QString reason)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error keeping shots aside: "), 0, [=](Database& db) {
        return db.transaction([&](Database& tx) {
            int changed = 0;
            for (const qint64 id : rowIds) {
                // The condition skips shots already voided, so their first reason is kept and they
                // are not counted again, even when an id appears twice in the list. It also
                // ignores ids that belong to another assignment. If two of three ids qualify, the
                // result is 2.
                changed += tx.update(QStringLiteral("comp_shots"), Json { { "isVoided", 1 }, { "voidReason", reason } },
                    QStringLiteral("id = ? AND assignmentId = ? AND (isVoided IS NULL OR isVoided = 0)"),
                    { id, assignmentId });
            }
            recomputeAssignmentTotals(tx, assignmentId);
            return changed;
        });
    });
}

// Replaces the score and position of a shot and keeps the old values in shot_corrections.
// Overriding a voided shot is allowed but does not change the totals, as the shot still does not
// count. Repeated overrides each add a correction whose original values are those left by the one
// before.
QCoro::Task<bool> CompetitionRepository::overrideShot(qint64 assignmentId, int shotNumber, double newScore,
    double newDecimalScore, double newX, double newY, bool isInnerTen, QString reason, QString authorizedBy)
{
    return guarded(QStringLiteral("[CompetitionRepo] Override shot error: "), false, [=](Database& db) {
        return db.transaction([&](Database& tx) {
            const QList<Json> rows = shotRowsOf(tx, assignmentId, shotNumber);
            if (rows.isEmpty()) {
                return false;
            }
            Json correction
                = correctionRow(assignmentId, shotNumber, "override", rows.first(), reason, authorizedBy);
            correction["correctionType"] = "override";
            correction["newScore"] = newScore;
            correction["newDecimalScore"] = newDecimalScore;
            correction["newX"] = newX;
            correction["newY"] = newY;
            tx.insert(QStringLiteral("shot_corrections"), correction);
            // The void mark is not touched: a voided shot stays voided.
            tx.update(QStringLiteral("comp_shots"),
                Json { { "score", newScore }, { "decimalScore", newDecimalScore }, { "x", newX },
                    { "y", newY }, { "isInnerTen", isInnerTen ? 1 : 0 } },
                QStringLiteral("assignmentId = ? AND shotNumber = ?"), { assignmentId, shotNumber });
            // Inner tens are counted again from the new decimal score; the isInnerTen value stored
            // above has no effect on that total.
            recomputeAssignmentTotals(tx, assignmentId);
            const Json before = rows.first().value("decimalScore", Json());
            repoLine(
                QStringLiteral("Shot #%1 overridden: %2 → %3")
                    .arg(shotNumber)
                    .arg(before.is_number() ? QString::number(before.get<double>()) : QStringLiteral("null"))
                    .arg(QString::number(newDecimalScore)));
            return true;
        });
    });
}

// Failures are swallowed without a log line in the query's catch, so an empty list can mean no
// corrections or a failed read.
QCoro::Task<QList<Json>> CompetitionRepository::getShotCorrections(qint64 assignmentId)
{
    Database* db = co_await databaseOrNull({});
    if (db == nullptr) {
        co_return {};
    }
    try {
        co_return db->query(QStringLiteral("shot_corrections"), QStringLiteral("assignmentId = ?"),
            { assignmentId }, QStringLiteral("shotNumber ASC"));
    } catch (const std::exception&) {
        co_return {};
    }
}

// Uses the same shot filter and the same 10.2 limit as recomputeAssignmentTotals; change them
// together, or the series will no longer add up to the stored totals. A series without a counted
// shot has no row, so shots in series 1 and 3 give two rows. The sums are not rounded here.
QCoro::Task<QList<Json>> CompetitionRepository::getSeriesBreakdown(qint64 assignmentId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error loading series breakdown: "), QList<Json>(),
        [=](Database& db) {
            return db.rawQuery(
                QStringLiteral("SELECT seriesNumber, SUM(score) AS seriesIntegerScore, SUM(decimalScore) AS "
                               "seriesDecimalScore, SUM(CASE WHEN decimalScore >= 10.2 THEN 1 ELSE 0 END) AS "
                               "seriesInnerTens, COUNT(*) AS shotCount FROM comp_shots WHERE assignmentId = "
                               "? AND isSighter "
                               "= 0 AND (isVoided IS NULL OR isVoided = 0) GROUP BY seriesNumber ORDER BY "
                               "seriesNumber ASC"),
                { assignmentId });
        });
}

QCoro::Task<bool> CompetitionRepository::recordLaneTransfer(qint64 assignmentId, int fromLane, int toLane,
    int shotsFiredAtTransfer, double scoreAtTransfer, QString reason, std::optional<QString> authorizedBy,
    qint64 matchTimeRemainingMs)
{
    return guarded(QStringLiteral("[CompetitionRepo] Lane transfer error: "), false, [=](Database& db) {
        // The transfer row and the lane change stand or fall together.
        db.transaction([&](Database& tx) {
            // The sighter time is fixed at 300000 ms, which is five minutes, whatever the caller
            // passes. Shots and score are recorded as they stood at the moment of the transfer.
            tx.insert(QStringLiteral("lane_transfers"),
                Json { { "assignmentId", assignmentId }, { "fromLane", fromLane }, { "toLane", toLane },
                    { "shotsFiredAtTransfer", shotsFiredAtTransfer }, { "scoreAtTransfer", scoreAtTransfer },
                    { "reason", reason }, { "authorizedBy", authorizedBy ? Json(*authorizedBy) : Json() },
                    { "sighterTimeGrantedMs", 300000 }, { "matchTimeRemainingMs", matchTimeRemainingMs },
                    { "timestamp", nowText() } });
            // Only the lane changes. The shots hang on the assignment id, so those fired on the
            // old lane stay with the shooter.
            tx.update(QStringLiteral("player_assignments"), Json { { "laneNumber", toLane } },
                QStringLiteral("id = ?"), { assignmentId });
        });
        // Logged after the transaction has returned, so a transfer that was rolled back is not
        // reported.
        repoLine(QStringLiteral("Lane transfer: %1 → %2").arg(fromLane).arg(toLane));
        return true;
    });
}

QCoro::Task<QList<Json>> CompetitionRepository::getLaneTransfers(qint64 assignmentId)
{
    Database* db = co_await databaseOrNull({});
    if (db == nullptr) {
        co_return {};
    }
    try {
        co_return db->query(QStringLiteral("lane_transfers"), QStringLiteral("assignmentId = ?"),
            { assignmentId }, QStringLiteral("timestamp ASC"));
    } catch (const std::exception&) {
        co_return {};
    }
}

// --- other reads ---

QCoro::Task<QList<FinalsQualifier>> CompetitionRepository::getTopQualifiers(
    QString competitionId, EventType eventType)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error loading top qualifiers: "),
        QList<FinalsQualifier>(), [=, this](Database& db) {
            const std::optional<Competition> competition = competitionIn(db, competitionId);
            const bool decimal
                = competition && competition->useDecimalScoringForAR && eventType == EventType::airRifle10m;
            const auto better = [decimal](const FinalsQualifier& a, const FinalsQualifier& b) {
                if (decimal) {
                    return a.totalDecimalScore > b.totalDecimalScore;
                }
                return a.totalScore > b.totalScore
                    || (a.totalScore == b.totalScore && a.innerTens > b.innerTens);
            };
            QList<FinalsQualifier> entries;
            QHash<QString, qsizetype> index;
            for (const CompEvent& event : compEventsIn(db, competitionId)) {
                if (event.eventType != eventType || event.ruleSet != RuleSet::issf
                    || event.participantCategory != ParticipantCategory::open) {
                    continue;
                }
                for (const Json& row : eventResultsIn(db, event.id)) {
                    const QString playerId = textOf(row.value("playerId", Json()));
                    if (textOf(row.value("status", Json())) != QLatin1String("completed")
                        || playerId.isEmpty()) {
                        continue;
                    }
                    FinalsQualifier entry;
                    entry.playerId = playerId;
                    entry.name = row.value("name", Json()).is_string() ? textOf(row["name"])
                                                                       : QStringLiteral("Unknown");
                    if (row.value("bibNumber", Json()).is_number()) {
                        entry.bibNumber = static_cast<int>(intOf(row["bibNumber"]));
                    }
                    if (row.value("club", Json()).is_string()) {
                        entry.club = textOf(row["club"]);
                    }
                    entry.totalDecimalScore = row.value("totalDecimalScore", Json()).is_number()
                        ? row["totalDecimalScore"].get<double>()
                        : 0.0;
                    entry.totalScore = static_cast<int>(intOf(row.value("totalScore", Json())));
                    entry.innerTens = static_cast<int>(intOf(row.value("innerTens", Json())));
                    entry.usesDecimal = decimal;
                    const auto found = index.constFind(playerId);
                    if (found == index.constEnd()) {
                        index.insert(playerId, entries.size());
                        entries.append(entry);
                    } else if (better(entry, entries[*found])) {
                        entries[*found] = entry;
                    }
                }
            }
            std::stable_sort(entries.begin(), entries.end(),
                [decimal](const FinalsQualifier& a, const FinalsQualifier& b) {
                    if (decimal) {
                        return a.totalDecimalScore > b.totalDecimalScore;
                    }
                    return a.totalScore > b.totalScore
                        || (a.totalScore == b.totalScore && a.innerTens > b.innerTens);
                });
            return entries.mid(0, 8);
        });
}

QCoro::Task<std::optional<CompPlayer>> CompetitionRepository::getCompPlayer(QString playerId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error getting comp player %1: ").arg(playerId),
        std::optional<CompPlayer>(), [=](Database& db) -> std::optional<CompPlayer> {
            return firstRecordOf<CompPlayer>(
                db.query(QStringLiteral("comp_players"), QStringLiteral("id = ?"), { playerId }, {}, 1),
                compPlayerFromMap);
        });
}

} // namespace tarvex::competition
