/*
 * Reads competitions, events, players, registrations, relays and shots from the database and turns
 * the rows into records, counts, ranked result lists and lists of shooters who can still be
 * placed. Public calls return tasks: they wait for the database handle, then query it directly,
 * often through a synchronous method ending in "In" that other methods reuse on the same handle.
 * Without a handle the reads give an empty or zero result, so a caller cannot tell a failure from
 * no data; getOrCreateCombinedGroup, which also writes, lets the failure through instead. Only
 * getCompetitions keeps its result in the object; the other reads query afresh on each call.
 */
#include "competition/competition_repository.h"

#include "competition/competition_repository_support.h"
#include "storage/database_helper.h"

#include <QPointer>

#include <algorithm>
#include <map>

namespace tarvex::competition
{

using namespace detail;
using storage::Database;
using training::EventType;

// One set of player conditions, filled either from call arguments or from the filter columns of a
// relay group. It is built by position, and the two flags stand next to each other with deaf
// before para, so swapping them or reordering the fields would still compile and select other
// players.
struct CompetitionRepository::FilterArgs {
    QString competitionId;
    std::optional<QString> gender;
    bool includeDeaf = false;
    bool includePara = false;
    std::optional<QString> ruleSet;
    std::optional<QString> weapon;
};

namespace
{

// A stored "both" means no restriction and becomes an empty optional, as does a missing value;
// other text is handed back unchanged. Applying it twice changes nothing, which matters because
// group filters pass through here when they are built and again in filteredPlayersIn.
std::optional<QString> restrictingFilter(const std::optional<QString>& filter)
{
    return filter && *filter != QLatin1String("both") ? filter : std::nullopt;
}

// The total a match ranks by: the whole-number total under NR, the decimal total otherwise; every
// list of one match's results uses it so that no two screens or documents name other medallists.
QString rankingTotalColumn(RuleSet ruleSet)
{
    // The text is spliced into ORDER BY, so it has to be a fixed column name under the alias pa
    // that the three result queries give to player_assignments. Example: totals 580 / 601.2 and
    // 579 / 602.0 put the first shooter ahead under NR and the second ahead otherwise.
    return ruleSet == RuleSet::nr ? QStringLiteral("pa.totalScore") : QStringLiteral("pa.totalDecimalScore");
}

// An assignment with one of these statuses uses up its event type for the player. "dns" is not
// among them, so a shooter who did not start can still be placed. The same three names are written
// out in the SQL of getMovableShootersForRelay and have to change together with these.
bool isStartedStatus(const QString& status)
{
    return status == QLatin1String("shooting") || status == QLatin1String("completed")
        || status == QLatin1String("dnf");
}

} // namespace

CompetitionRepository::CompetitionRepository(storage::DatabaseHelper& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
{
}

CompetitionRepository::~CompetitionRepository() = default;

// Waits for the handle and folds two cases into one null result: the database could not be
// obtained, or the repository was destroyed during the wait. Callers therefore have to test for
// null before they use the object again.
QCoro::Task<Database*> CompetitionRepository::databaseOrNull(QString failurePrefix)
{
    // The coroutine can outlive the object while it is suspended. This pointer lives in the
    // coroutine frame and turns null when the QObject is destroyed, so it can be tested after the
    // wait without touching the object.
    QPointer<CompetitionRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        if (!self) {
            co_return nullptr;
        }
        co_return db;
    } catch (const std::exception& e) {
        // The silent reads pass no prefix.
        if (!failurePrefix.isEmpty()) {
            // Logged only on a thrown error; a repository that went away during the wait ends the
            // call without a message.
            repoFailure(failurePrefix, e);
        }
        co_return nullptr;
    }
}

// --- single records and lists ---

QList<Competition> CompetitionRepository::competitionsIn(Database& db)
{
    // Nothing is caught here: an exception from the query travels on to getCompetitions, which
    // needs it to tell a failed read from an empty table. ISO-like text dates or numbers both sort
    // newest first under DESC.
    return recordsOf<Competition>(
        db.query(QStringLiteral("competitions"), {}, {}, QStringLiteral("startDate DESC")),
        competitionFromMap);
}

// Refreshes the stored list and announces it. On either failure path the method returns an empty
// list without emitting the signal, and m_competitions keeps what the last successful read put
// there.
QCoro::Task<QList<Competition>> CompetitionRepository::getCompetitions()
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error loading competitions: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    try {
        // The right side is evaluated in full before the assignment, so an exception during the
        // query or the row conversion leaves the old list in place.
        m_competitions = competitionsIn(*db);
    } catch (const std::exception& e) {
        repoFailure(prefix, e);
        co_return {};
    }
    // Emitted after the new list is stored, so a directly connected slot that reads the list sees
    // the new contents.
    Q_EMIT competitionsChanged();
    // A copy: the task's result is moved from what co_return names.
    co_return QList<Competition>(m_competitions);
}

std::optional<Competition> CompetitionRepository::competitionIn(Database& db, const QString& id)
{
    // The id is worked into the message so that a log line names the record that could not be
    // read.
    return recordById<Competition>(db, QStringLiteral("competitions"), id, competitionFromMap,
        QStringLiteral("[CompetitionRepo] Error getting competition %1: ").arg(id));
}

// The id is taken by value because the coroutine may still be suspended after the caller's own
// string is gone; a reference parameter would then dangle. The same holds for the other coroutines
// here.
QCoro::Task<std::optional<Competition>> CompetitionRepository::getCompetition(QString competitionId)
{
    Database* db = co_await databaseOrNull(
        QStringLiteral("[CompetitionRepo] Error getting competition %1: ").arg(competitionId));
    co_return db ? competitionIn(*db, competitionId) : std::nullopt;
}

QList<CompEvent> CompetitionRepository::compEventsIn(Database& db, const QString& competitionId)
{
    // Oldest event first, with rowid deciding between equal creation times. getScoreboard takes
    // the first event of a type from this list, so changing the order can change the rule set a
    // relay is ranked by. The lambda may capture by reference because the list is returned
    // directly, while the arguments are still alive.
    return orNeutral(QStringLiteral("[CompetitionRepo] Error loading events: "), QList<CompEvent>(), [&] {
        return recordsOf<CompEvent>(
            db.query(QStringLiteral("comp_events"), QStringLiteral("competitionId = ?"), { competitionId },
                QStringLiteral("createdAt ASC, rowid ASC")),
            compEventFromMap);
    });
}

QCoro::Task<QList<CompEvent>> CompetitionRepository::getCompEvents(QString competitionId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading events: "));
    co_return db ? compEventsIn(*db, competitionId) : QList<CompEvent>();
}

std::optional<CompEvent> CompetitionRepository::compEventIn(Database& db, const QString& eventId)
{
    // Besides serving getCompEvent, this lookup is the first step of the result and roster reads,
    // which need the event's type and rule set before they can build their query.
    return recordById<CompEvent>(db, QStringLiteral("comp_events"), eventId, compEventFromMap,
        QStringLiteral("[CompetitionRepo] Error getting comp event %1: ").arg(eventId));
}

QCoro::Task<std::optional<CompEvent>> CompetitionRepository::getCompEvent(QString eventId)
{
    Database* db = co_await databaseOrNull(
        QStringLiteral("[CompetitionRepo] Error getting comp event %1: ").arg(eventId));
    co_return db ? compEventIn(*db, eventId) : std::nullopt;
}

QList<CompPlayer> CompetitionRepository::compPlayersIn(Database& db, const QString& competitionId)
{
    return orNeutral(
        QStringLiteral("[CompetitionRepo] Error loading comp players: "), QList<CompPlayer>(), [&] {
            return recordsOf<CompPlayer>(
                db.query(QStringLiteral("comp_players"), QStringLiteral("competitionId = ?"),
                    { competitionId }, QStringLiteral("name ASC")),
                compPlayerFromMap);
        });
}

QCoro::Task<QList<CompPlayer>> CompetitionRepository::getCompPlayers(QString competitionId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading comp players: "));
    co_return db ? compPlayersIn(*db, competitionId) : QList<CompPlayer>();
}

QCoro::Task<QHash<QString, CompPlayer>> CompetitionRepository::getCompPlayerMap(QString competitionId)
{
    // A named local keeps the list alive for the loop. A failed load arrives here as an empty list
    // and gives an empty map.
    const QList<CompPlayer> players = co_await getCompPlayers(competitionId);
    QHash<QString, CompPlayer> byId;
    for (const CompPlayer& player : players) {
        // The name order of the list is lost in the hash; callers who need it have to use
        // getCompPlayers.
        byId.insert(player.id, player);
    }
    co_return byId;
}

QCoro::Task<QList<CompRegistration>> CompetitionRepository::getRegistrations(QString competitionId)
{
    // This method is no coroutine itself: it hands its work to guarded and returns the task. Its
    // parameter dies on return while the task may still be waiting, so the lambda copies the id
    // with [=]; capturing by reference would leave it dangling.
    return guarded(QStringLiteral("[CompetitionRepo] Error loading registrations: "),
        QList<CompRegistration>(), [=](Database& db) {
            return recordsOf<CompRegistration>(
                db.query(QStringLiteral("comp_registrations"), QStringLiteral("competitionId = ?"),
                    { competitionId }, QStringLiteral("registeredAt ASC")),
                registrationFromMap);
        });
}

QCoro::Task<QList<CompPlayer>> CompetitionRepository::getRegisteredPlayersForEvent(QString eventId)
{
    // Goes through the registrations because a player row carries no event. The inner join also
    // means that a registration whose player is not in comp_players adds nothing to the list.
    return guarded(QStringLiteral("[CompetitionRepo] Error loading registered comp players: "),
        QList<CompPlayer>(), [=](Database& db) {
            return recordsOf<CompPlayer>(
                db.rawQuery(
                    QStringLiteral(
                        "SELECT cp.* FROM comp_players cp JOIN comp_registrations cr ON cr.playerId = "
                        "cp.id WHERE cr.compEventId = ? ORDER BY cp.name ASC"),
                    { eventId }),
                compPlayerFromMap);
        });
}

QList<RelayGroup> CompetitionRepository::relayGroupsIn(Database& db, const QString& competitionId)
{
    // No sort order is requested, so callers must not rely on the sequence of groups.
    // getRelaysWithAssignmentCounts sorts its combined list itself for that reason among others.
    return orNeutral(
        QStringLiteral("[CompetitionRepo] Error loading relay groups: "), QList<RelayGroup>(), [&] {
            return recordsOf<RelayGroup>(db.query(QStringLiteral("relay_groups"),
                                             QStringLiteral("competitionId = ?"), { competitionId }),
                relayGroupFromMap);
        });
}

QCoro::Task<QList<RelayGroup>> CompetitionRepository::getRelayGroups(QString competitionId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading relay groups: "));
    co_return db ? relayGroupsIn(*db, competitionId) : QList<RelayGroup>();
}

// Unlike getRelayGroups, a failure is swallowed without a log entry, so an unknown id, an
// unavailable database and a destroyed repository give the same empty optional. It waits for the
// handle itself and needs its own check of the object afterwards.
QCoro::Task<std::optional<RelayGroup>> CompetitionRepository::getRelayGroup(QString relayGroupId)
{
    QPointer<CompetitionRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        if (!self) {
            co_return std::nullopt;
        }
        // The final argument limits the read to one row, enough for a lookup by id.
        const QList<Json> rows
            = db->query(QStringLiteral("relay_groups"), QStringLiteral("id = ?"), { relayGroupId }, {}, 1);
        co_return rows.isEmpty() ? std::nullopt : std::optional(relayGroupFromMap(rows.first()));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QList<Relay> CompetitionRepository::relaysForGroupIn(Database& db, const QString& relayGroupId)
{
    // Sorted by relay number within this one group; numbers of different groups are not compared
    // here.
    return orNeutral(QStringLiteral("[CompetitionRepo] Error loading relays: "), QList<Relay>(), [&] {
        return recordsOf<Relay>(db.query(QStringLiteral("relays"), QStringLiteral("relayGroupId = ?"),
                                    { relayGroupId }, QStringLiteral("relayNumber ASC")),
            relayFromMap);
    });
}

QCoro::Task<QList<Relay>> CompetitionRepository::getRelaysForGroup(QString relayGroupId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading relays: "));
    co_return db ? relaysForGroupIn(*db, relayGroupId) : QList<Relay>();
}

QList<Assignment> CompetitionRepository::assignmentsForRelayIn(Database& db, const QString& relayId)
{
    // Lane order, as the shooters stand on the range. The size of this list is also what
    // getRelaysWithAssignmentCounts reports as the number of assignments.
    return orNeutral(
        QStringLiteral("[CompetitionRepo] Error loading assignments: "), QList<Assignment>(), [&] {
            return recordsOf<Assignment>(
                db.query(QStringLiteral("player_assignments"), QStringLiteral("relayId = ?"), { relayId },
                    QStringLiteral("laneNumber ASC")),
                assignmentFromMap);
        });
}

QCoro::Task<QList<Assignment>> CompetitionRepository::getAssignmentsForRelay(QString relayId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading assignments: "));
    co_return db ? assignmentsForRelayIn(*db, relayId) : QList<Assignment>();
}

QCoro::Task<QList<CompShot>> CompetitionRepository::getShotsForAssignment(qint64 assignmentId)
{
    // Sighters are not filtered out, so callers have to separate them from the match shots.
    return guarded(
        QStringLiteral("[CompetitionRepo] Error loading shots: "), QList<CompShot>(), [=](Database& db) {
            return recordsOf<CompShot>(
                db.query(QStringLiteral("comp_shots"), QStringLiteral("assignmentId = ?"), { assignmentId },
                    QStringLiteral("shotNumber ASC")),
                compShotFromMap);
        });
}

// --- counts ---

QCoro::Task<int> CompetitionRepository::getNextBibNumber(QString competitionId)
{
    // Takes the largest number in the competition plus one and does not fill gaps: 1, 2 and 7 give
    // 8. MAX over no rows is NULL, which gives 1 for the first player. Nothing is reserved, so two
    // calls with no player saved in between return the same number.
    return guarded(
        QStringLiteral("[CompetitionRepo] Error getting next comp player BIB: "), 1, [=](Database& db) {
            const Json largest = db.queryValue(QStringLiteral("SELECT MAX(bibNumber) FROM comp_players WHERE "
                                                              "competitionId = ? AND bibNumber IS NOT NULL"),
                { competitionId });
            return largest.is_null() ? 1 : static_cast<int>(intOf(largest)) + 1;
        });
}

// Returns 0 for a failure as well as for a competition without players, and logs nothing; use it
// where that difference does not matter.
QCoro::Task<int> CompetitionRepository::countCompPlayers(QString competitionId)
{
    QPointer<CompetitionRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        if (!self) {
            co_return 0;
        }
        co_return static_cast<int>(intOf(db->queryValue(
            QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE competitionId = ?"), { competitionId })));
    } catch (const std::exception&) {
        co_return 0;
    }
}

QCoro::Task<int> CompetitionRepository::countCompetitionShots(QString competitionId)
{
    // A shot knows only its assignment, and the competition id is stored on the relay group, so
    // the count climbs from shot to assignment to relay to group. Sighters are included.
    return guarded(QStringLiteral("[CompetitionRepo] Error counting comp shots: "), 0, [=](Database& db) {
        return static_cast<int>(intOf(db.queryValue(
            QStringLiteral(
                "SELECT COUNT(*) FROM comp_shots s JOIN player_assignments a ON s.assignmentId = a.id "
                "JOIN relays r ON a.relayId = r.id JOIN relay_groups g ON r.relayGroupId = g.id "
                "WHERE g.competitionId = ?"),
            { competitionId })));
    });
}

QCoro::Task<QList<Json>> CompetitionRepository::getCompetitionShotRows(QString competitionId)
{
    // Follows the same path from shot to group as countCompetitionShots, so the number of rows
    // matches that count for unchanged data. The rows stay raw, with the lane taken from the
    // assignment; sorting by shot id mixes the lanes instead of grouping them.
    return guarded(
        QStringLiteral("[CompetitionRepo] Error reading comp shots: "), QList<Json>(), [=](Database& db) {
            return db.rawQuery(
                QStringLiteral(
                    "SELECT a.laneNumber AS lane, s.assignmentId, s.shotNumber, s.seriesNumber, s.x, "
                    "s.y, s.score, s.decimalScore, s.isInnerTen, s.isSighter FROM comp_shots s JOIN "
                    "player_assignments a ON s.assignmentId = a.id JOIN relays r ON a.relayId = r.id "
                    "JOIN relay_groups g ON r.relayGroupId = g.id WHERE g.competitionId = ? ORDER BY "
                    "s.id"),
                { competitionId });
        });
}

QCoro::Task<QHash<QString, int>> CompetitionRepository::countRegistrationsByEvent(QString competitionId)
{
    // Registrations without a matching player row are left out by the join. GROUP BY yields no row
    // for an event nobody entered, so such an event is absent from the hash rather than present
    // with 0; read it with value(), which then gives 0.
    return guarded(QStringLiteral("[CompetitionRepo] Error counting registrations: "), QHash<QString, int>(),
        [=](Database& db) {
            QHash<QString, int> counts;
            const QList<Json> rows = db.rawQuery(
                QStringLiteral(
                    "SELECT cr.compEventId AS eventId, COUNT(*) AS n FROM comp_registrations cr JOIN "
                    "comp_players cp ON cp.id = cr.playerId WHERE cr.competitionId = ? GROUP BY "
                    "cr.compEventId"),
                { competitionId });
            for (const Json& row : rows) {
                counts.insert(textOf(row["eventId"]), static_cast<int>(intOf(row["n"])));
            }
            return counts;
        });
}

QCoro::Task<CompetitionCounts> CompetitionRepository::getCompetitionCounts(QString competitionId)
{
    // Two queries fill one result: the first covers relays, the second the people placed in them.
    // They are separate because joining the assignments to the first would repeat each relay once
    // per lane and inflate both relay counts.
    return guarded(QStringLiteral("[CompetitionRepo] Error loading relay stats: "), CompetitionCounts(),
        [=](Database& db) {
            CompetitionCounts counts;
            const QList<Json> rows = db.rawQuery(
                QStringLiteral(
                    "SELECT COUNT(*) AS total, COALESCE(SUM(CASE WHEN r.status = 'completed' THEN 1 ELSE 0 "
                    "END), 0) AS completed FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId "
                    "WHERE "
                    "rg.competitionId = ?"),
                { competitionId });
            // An aggregate without GROUP BY returns one row even if no relay matches, so row 0 is
            // there. SUM over no rows would be NULL; COALESCE in the query makes it 0.
            counts.totalRelays = static_cast<int>(intOf(rows.value(0).value("total", Json())));
            counts.completedRelays = static_cast<int>(intOf(rows.value(0).value("completed", Json())));
            // DISTINCT counts people, not lanes: a shooter placed in three relays of the
            // competition adds 1.
            counts.assignedPlayers = static_cast<int>(intOf(db.queryValue(
                QStringLiteral(
                    "SELECT COUNT(DISTINCT pa.playerId) FROM player_assignments pa JOIN relays r ON r.id = "
                    "pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE rg.competitionId = ?"),
                { competitionId })));
            return counts;
        });
}

// The counterpart of the relay part of getCompetitionCounts for a single group. Failures are
// silent and yield the default progress, which callers cannot tell apart from a real result with
// the same values.
QCoro::Task<RelayGroupProgress> CompetitionRepository::getRelayGroupProgress(QString relayGroupId)
{
    QPointer<CompetitionRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        if (!self) {
            co_return {};
        }
        const QList<Json> rows = db->rawQuery(
            QStringLiteral(
                "SELECT COUNT(*) AS total, COALESCE(SUM(CASE WHEN status = 'completed' THEN 1 ELSE 0 "
                "END), 0) AS completed FROM relays WHERE relayGroupId = ?"),
            { relayGroupId });
        co_return RelayGroupProgress { static_cast<int>(intOf(rows.value(0).value("total", Json()))),
            static_cast<int>(intOf(rows.value(0).value("completed", Json()))) };
    } catch (const std::exception&) {
        co_return {};
    }
}

// Three separate counts instead of one join, so that lanes do not multiply relays. For 2 relays,
// one of them completed, with 10 lanes each and the same 10 players in both, the result is 2
// relays, 10 players and 1 completed. One failing query discards the whole result, without a log
// entry.
QCoro::Task<RelayGroupStats> CompetitionRepository::getRelayGroupStats(QString relayGroupId)
{
    QPointer<CompetitionRepository> self(this);
    try {
        Database* db = co_await m_database.database();
        if (!self) {
            co_return {};
        }
        RelayGroupStats stats;
        stats.relayCount = static_cast<int>(intOf(db->queryValue(
            QStringLiteral("SELECT COUNT(*) FROM relays WHERE relayGroupId = ?"), { relayGroupId })));
        stats.playerCount = static_cast<int>(intOf(db->queryValue(
            QStringLiteral(
                "SELECT COUNT(DISTINCT pa.playerId) FROM player_assignments pa JOIN relays r ON r.id = "
                "pa.relayId WHERE r.relayGroupId = ?"),
            { relayGroupId })));
        stats.completedRelays = static_cast<int>(intOf(db->queryValue(
            QStringLiteral("SELECT COUNT(*) FROM relays WHERE relayGroupId = ? AND status = 'completed'"),
            { relayGroupId })));
        co_return stats;
    } catch (const std::exception&) {
        co_return {};
    }
}

QCoro::Task<QHash<QString, int>> CompetitionRepository::getAssignedCountsByGroup(QString competitionId)
{
    // Runs one query per group, which gives a group without assignments an entry of 0 that a
    // single GROUP BY over the assignments would leave out. A player placed in two groups counts
    // once in each, so the sum can exceed assignedPlayers of getCompetitionCounts.
    return guarded(QStringLiteral("[CompetitionRepo] Error getting assigned counts: "), QHash<QString, int>(),
        [=, this](Database& db) {
            QHash<QString, int> counts;
            for (const RelayGroup& group : relayGroupsIn(db, competitionId)) {
                counts.insert(group.id,
                    static_cast<int>(intOf(db.queryValue(
                        QStringLiteral(
                            "SELECT COUNT(DISTINCT pa.playerId) FROM player_assignments pa JOIN relays r ON "
                            "r.id = pa.relayId WHERE r.relayGroupId = ?"),
                        { group.id }))));
            }
            return counts;
        });
}

QCoro::Task<QHash<QString, int>> CompetitionRepository::getPlayerCountsByGroup(QString competitionId)
{
    // Counts the players each group's filter admits, whether or not they hold a lane. Together
    // with getAssignedCountsByGroup it allows a comparison of placed against eligible players per
    // group.
    return guarded(QStringLiteral("[CompetitionRepo] Error getting player counts: "), QHash<QString, int>(),
        [=, this](Database& db) {
            QHash<QString, int> counts;
            for (const RelayGroup& group : relayGroupsIn(db, competitionId)) {
                // The fields are filled by position in the order of FilterArgs. groupFilterIn
                // makes the same translation from a stored group, so a new filter column has to be
                // added in both places.
                const FilterArgs filter { group.competitionId, restrictingFilter(group.filterGender),
                    group.filterIncludeDeaf, group.filterIncludePara, restrictingFilter(group.filterRuleSet),
                    restrictingFilter(group.filterWeapon) };
                counts.insert(group.id, static_cast<int>(filteredPlayersIn(db, filter).size()));
            }
            return counts;
        });
}

// --- results and rosters ---

QCoro::Task<QList<Json>> CompetitionRepository::getScoreboard(QString relayId)
{
    // Ranks one relay in two steps: find the rule set of the relay's match, then sort the lanes by
    // the total that rule set uses, with inner tens breaking ties. Assignments of every status are
    // listed, including "dns", unlike in the event results.
    return guarded(QStringLiteral("[CompetitionRepo] Error loading scoreboard: "), QList<Json>(),
        [=, this](Database& db) {
            // Stays in force when the relay has no group row or no event of the competition has
            // the group's type; the ranking then uses the decimal total.
            RuleSet ruleSet = RuleSet::issf;
            const QList<Json> group = db.rawQuery(
                QStringLiteral("SELECT rg.competitionId, rg.eventType FROM relays r JOIN relay_groups rg ON "
                               "rg.id = r.relayGroupId WHERE r.id = ?"),
                { relayId });
            if (!group.isEmpty()) {
                // The relay's match is the first of its competition with the group's event type, as
                // the relay sheets and the relay end pick it.
                const QString groupType = textOf(group.first().value("eventType", Json()));
                for (const CompEvent& event :
                    compEventsIn(db, textOf(group.first().value("competitionId", Json())))) {
                    // The group stores its type as text, so the event's enum value is turned into
                    // the same text for the comparison.
                    if (training::valueName(event.eventType) == groupType) {
                        ruleSet = event.ruleSet;
                        break;
                    }
                }
            }
            // An assignment's player may be found in comp_players or in players, so both are left
            // joined and COALESCE prefers the competition's own record. A lane stays on the board
            // even if neither table knows the player. Only fixed SQL fragments are spliced in; the
            // relay id is bound as a parameter.
            QList<Json> rows = db.rawQuery(
                QStringLiteral(
                    "SELECT pa.id AS assignmentId, pa.playerId, pa.laneNumber, pa.totalScore, "
                    "pa.totalDecimalScore, "
                    "%1 AS innerTens, pa.shotsFired, pa.status, pa.bibNumber, %2 AS eventType, "
                    "COALESCE(cp.name, p.name) AS name, COALESCE(cp.club, p.club) AS club, COALESCE(cp.dob, "
                    "p.dob) AS dob, "
                    "COALESCE(cp.district, p.district) AS district, COALESCE(cp.state, p.state) AS state "
                    "FROM player_assignments pa JOIN relays r ON r.id = pa.relayId JOIN relay_groups rg ON "
                    "rg.id "
                    "= "
                    "r.relayGroupId LEFT JOIN comp_players cp ON cp.id = pa.playerId LEFT JOIN players p ON "
                    "p.id "
                    "= "
                    "pa.playerId WHERE pa.relayId = ? ORDER BY %3 DESC, innerTens DESC")
                    .arg(QLatin1String(kInnerTensOfAssignment), QLatin1String(kEffectiveEventType),
                        rankingTotalColumn(ruleSet)),
                { relayId });
            return rows;
        });
}

// Needs the event first, because its rule set chooses the sort column and its type selects the
// assignments. An unknown event gives an empty list before any result query runs.
QList<Json> CompetitionRepository::eventResultsIn(Database& db, const QString& eventId)
{
    const std::optional<CompEvent> event = compEventIn(db, eventId);
    if (!event) {
        return {};
    }
    return orNeutral(QStringLiteral("[CompetitionRepo] Error loading event results: "), QList<Json>(), [&] {
        // The registration join ties the results to the event's entrants, and the type condition
        // drops lanes they shot in another discipline. The first placeholder is the one inside the
        // join, so the event id has to precede the type in the arguments. The one call to arg with
        // three values replaces the markers in a single pass, leaving any percent signs in the
        // inserted text alone.
        QList<Json> rows = db.rawQuery(
            QStringLiteral(
                "SELECT pa.id AS assignmentId, pa.playerId, pa.totalScore, pa.totalDecimalScore, %1 AS "
                "innerTens, "
                "pa.shotsFired, pa.status, pa.bibNumber, COALESCE(cp.name, p.name) AS name, "
                "COALESCE(cp.club, p.club) AS club, COALESCE(cp.state, p.state) AS state, "
                "COALESCE(cp.dob, p.dob) AS dob, COALESCE(cp.district, p.district) AS district, "
                "r.relayNumber "
                "FROM player_assignments pa JOIN relays r ON r.id = pa.relayId JOIN relay_groups rg ON rg.id "
                "= "
                "r.relayGroupId JOIN comp_registrations cr ON cr.playerId = pa.playerId AND cr.compEventId = "
                "? "
                "LEFT JOIN comp_players cp ON cp.id = pa.playerId LEFT JOIN players p ON p.id = pa.playerId "
                "WHERE pa.status != 'dns' AND %2 = ? ORDER BY %3 DESC, innerTens DESC")
                .arg(QLatin1String(kInnerTensOfAssignment), QLatin1String(kEffectiveEventType),
                    rankingTotalColumn(event->ruleSet)),
            { eventId, training::valueName(event->eventType) });
        return rows;
    });
}

QCoro::Task<QList<Json>> CompetitionRepository::getEventResults(QString eventId)
{
    Database* db = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error loading event results: "));
    co_return db ? eventResultsIn(*db, eventId) : QList<Json>();
}

// Ranks like eventResultsIn but is limited to groups of the event's competition and to players
// with a row in comp_players. It also returns that row's number as playerBib, next to the number
// stored on the assignment, so the two may be compared.
QCoro::Task<QList<Json>> CompetitionRepository::getMatchResults(QString eventId)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error getting match results: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    // The event supplies three of the query's ingredients: competition id, type and rule set.
    // Without it there is nothing to select by.
    const std::optional<CompEvent> event = compEventIn(*db, eventId);
    if (!event) {
        co_return {};
    }
    // A lambda run on the spot, with no suspension inside, so capturing db and event by reference
    // is sound.
    co_return orNeutral(prefix, QList<Json>(), [&] {
        const QString order = rankingTotalColumn(event->ruleSet);
        return db->rawQuery(
            QStringLiteral(
                "SELECT pa.id AS assignmentId, pa.playerId, pa.totalScore, pa.totalDecimalScore, %1 AS "
                "innerTens, "
                "pa.shotsFired, pa.status, pa.bibNumber, cp.name, cp.club, cp.district, cp.state, cp.dob, "
                "cp.bibNumber AS playerBib, r.relayNumber FROM player_assignments pa JOIN relays r ON r.id = "
                "pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId JOIN comp_players cp ON cp.id = "
                "pa.playerId JOIN comp_registrations cr ON cr.playerId = pa.playerId WHERE rg.competitionId "
                "= ? AND "
                "cr.compEventId = ? AND %2 = ? AND pa.status != 'dns' ORDER BY %3 DESC, innerTens DESC")
                .arg(QLatin1String(kInnerTensOfAssignment), QLatin1String(kEffectiveEventType), order),
            { event->competitionId, eventId, training::valueName(event->eventType) });
    });
}

// Starts from the registrations instead of the assignments, so entrants who have no lane yet are
// listed too, and it sorts by name instead of by score.
QCoro::Task<QList<Json>> CompetitionRepository::getEventRoster(QString eventId)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error loading event roster: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    const std::optional<CompEvent> event = compEventIn(*db, eventId);
    if (!event) {
        co_return {};
    }
    // The left joins keep an entrant without an assignment, with empty score columns; the CASE
    // gives 0 inner tens there instead of evaluating the fragment on a missing row. With
    // assignments 12 and 30 of the event's type, MAX picks 30. Here the type is bound before the
    // event id, the reverse of the result queries, because the type's placeholder stands in the
    // leading WITH part.
    co_return orNeutral(prefix, QList<Json>(), [&] {
        // The latest assignment of the event's type per entrant, found once through the index on the player.
        return db->rawQuery(
            QStringLiteral(
                "WITH chosen AS (SELECT pa.playerId, MAX(pa.id) AS id FROM player_assignments pa JOIN relays "
                "r ON "
                "r.id = pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE %1 = ? GROUP BY "
                "pa.playerId) "
                "SELECT cp.id AS playerId, cp.bibNumber, cp.name, cp.club, cp.district, cp.state, cp.dob, "
                "pa.id AS "
                "assignmentId, pa.totalScore, pa.totalDecimalScore, pa.shotsFired, pa.status, pa.laneNumber, "
                "CASE WHEN pa.id IS NULL THEN 0 ELSE %2 END AS innerTens, r.relayNumber FROM "
                "comp_registrations cr "
                "JOIN comp_players cp ON cp.id = cr.playerId LEFT JOIN chosen ON chosen.playerId = cp.id "
                "LEFT JOIN "
                "player_assignments pa ON pa.id = chosen.id LEFT JOIN relays r ON r.id = pa.relayId WHERE "
                "cr.compEventId = ? ORDER BY cp.name ASC")
                .arg(QLatin1String(kEffectiveEventType), QLatin1String(kInnerTensOfAssignment)),
            { training::valueName(event->eventType), eventId });
    });
}

// --- players by filter and progress ---

QList<CompPlayer> CompetitionRepository::filteredPlayersIn(Database& db, const FilterArgs& filter)
{
    // Builds one query from the given conditions and returns the players who have at least one
    // registration matching them. The conditions on rule set, gender and weapon refer to the same
    // event row, so an NR pistol filter is not met by an NR rifle entry plus an ISSF pistol entry.
    return orNeutral(
        QStringLiteral("[CompetitionRepo] Error getting filtered players: "), QList<CompPlayer>(), [&] {
            // Conditions and bound values grow side by side. A step that adds a placeholder has to
            // append its value at the same point, or later values would bind to the wrong column.
            QStringList conditions { QStringLiteral("ce.competitionId = ?") };
            QList<Json> args { filter.competitionId };
            if (const auto ruleSet = restrictingFilter(filter.ruleSet)) {
                conditions.append(QStringLiteral("ce.ruleSet = ?"));
                args.append(*ruleSet);
            }
            if (const auto gender = restrictingFilter(filter.gender)) {
                conditions.append(QStringLiteral("ce.gender = ?"));
                args.append(*gender);
            }
            // The weapon is turned into a fixed list of event types, so it needs no bound value.
            // An empty optional, "both" or other text matches neither branch and leaves the weapon
            // open. A new event type has to be added to one of the lists, or weapon filters will
            // not find it.
            if (filter.weapon == QStringLiteral("Pistol")) {
                conditions.append(
                    QStringLiteral("ce.eventType IN ('airPistol10m','sportsPistol25m','standardPistol25m',"
                                   "'centreFire25m','rapidFire25m','freePistol50m')"));
            } else if (filter.weapon == QStringLiteral("Rifle")) {
                conditions.append(
                    QStringLiteral("ce.eventType IN ('airRifle10m','rifleProne50m','rifle3P50m')"));
            }
            // Each flag admits a category in addition to the players who belong to neither; it
            // does not narrow the list to that category.
            QStringList terms;
            if (filter.includePara) {
                terms.append(QStringLiteral("cp.isPara = 1"));
            }
            if (filter.includeDeaf) {
                terms.append(QStringLiteral("cp.isDeaf = 1"));
            }
            // With only para set, the clause admits para players and players in neither category,
            // and shuts out those who are deaf but not para. With neither flag set no clause is
            // added and category plays no part. The parentheses are needed because AND binds
            // tighter than OR; without them the OR terms would bypass the competition condition.
            const QString category = terms.isEmpty()
                ? QString()
                : QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR "))
                    + QStringLiteral(" OR (cp.isPara = 0 AND cp.isDeaf = 0))");
            // DISTINCT is needed because the joins yield a row per matching registration: a player
            // entered in two fitting events would otherwise appear twice and raise the size
            // getPlayerCountsByGroup reports.
            return recordsOf<CompPlayer>(
                db.rawQuery(
                    QStringLiteral("SELECT DISTINCT cp.* FROM comp_players cp JOIN comp_registrations cr ON "
                                   "cr.playerId = cp.id JOIN comp_events ce ON ce.id = cr.compEventId WHERE ")
                        + conditions.join(QStringLiteral(" AND ")) + category
                        + QStringLiteral(" ORDER BY cp.bibNumber ASC"),
                    args),
                compPlayerFromMap);
        });
}

QCoro::Task<QList<CompPlayer>> CompetitionRepository::getFilteredPlayers(QString competitionId,
    std::optional<QString> genderFilter, bool includeDeaf, bool includePara,
    std::optional<QString> ruleSetFilter, std::optional<QString> weaponFilter)
{
    Database* db
        = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error getting filtered players: "));
    if (db == nullptr) {
        co_return {};
    }
    // Unlike the group paths, the filters go in as given; a "both" is removed inside
    // filteredPlayersIn.
    co_return filteredPlayersIn(*db,
        FilterArgs { competitionId, genderFilter, includeDeaf, includePara, ruleSetFilter, weaponFilter });
}

// Loads a group and turns its filter columns into player conditions. The empty optional means that
// the group does not exist, which differs from a group whose filters restrict nothing. Errors are
// not caught here, so it has to run inside a guarded call, as both of its callers do.
std::optional<CompetitionRepository::FilterArgs> CompetitionRepository::groupFilterIn(
    Database& db, const QString& relayGroupId)
{
    const QList<Json> rows
        = db.query(QStringLiteral("relay_groups"), QStringLiteral("id = ?"), { relayGroupId }, {}, 1);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const RelayGroup group = relayGroupFromMap(rows.first());
    return FilterArgs { group.competitionId, restrictingFilter(group.filterGender), group.filterIncludeDeaf,
        group.filterIncludePara, restrictingFilter(group.filterRuleSet),
        restrictingFilter(group.filterWeapon) };
}

QCoro::Task<QList<CompPlayer>> CompetitionRepository::getUnassignedPlayers(QString relayGroupId)
{
    // Subtracts the placed players from those the group's filter admits. Placement is checked
    // across the whole competition: a player with a lane in another group is not offered here
    // either, whatever the status of that assignment.
    return guarded(QStringLiteral("[CompetitionRepo] Error getting unassigned players: "),
        QList<CompPlayer>(), [=, this](Database& db) -> QList<CompPlayer> {
            const std::optional<FilterArgs> filter = groupFilterIn(db, relayGroupId);
            if (!filter) {
                return {};
            }
            const QList<CompPlayer> filtered = filteredPlayersIn(db, *filter);
            // Collected once as a set, so each player is tested by a hash lookup instead of a
            // query.
            QSet<QString> assigned;
            for (const Json& row : db.rawQuery(
                     QStringLiteral(
                         "SELECT DISTINCT pa.playerId FROM player_assignments pa JOIN relays r ON r.id = "
                         "pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE rg.competitionId = "
                         "?"),
                     { filter->competitionId })) {
                assigned.insert(textOf(row["playerId"]));
            }
            QList<CompPlayer> free;
            // Walking the filtered list keeps its order by bib number in the result.
            for (const CompPlayer& player : filtered) {
                if (!assigned.contains(player.id)) {
                    free.append(player);
                }
            }
            return free;
        });
}

QCoro::Task<QHash<QString, QSet<RuleSet>>> CompetitionRepository::getRegisteredRuleSetsByPlayer(
    QString competitionId)
{
    // Gathers for each player the rule sets of the events they entered. Players without a
    // registration have no key.
    return guarded(QStringLiteral("[CompetitionRepo] Error in getRegisteredRuleSetsByPlayer: "),
        QHash<QString, QSet<RuleSet>>(), [=](Database& db) {
            QHash<QString, QSet<RuleSet>> byPlayer;
            for (const Json& row :
                db.rawQuery(QStringLiteral("SELECT DISTINCT cr.playerId, ce.ruleSet FROM comp_registrations "
                                           "cr JOIN comp_events ce "
                                           "ON ce.id = cr.compEventId WHERE cr.competitionId = ?"),
                    { competitionId })) {
                // Text that names no known rule set is skipped. The entry is created by operator[]
                // only after this test, so a player with nothing but unknown texts gets no entry
                // instead of an empty set.
                if (const auto ruleSet = training::tryFromValueName<RuleSet>(textOf(row["ruleSet"]))) {
                    byPlayer[textOf(row["playerId"])].insert(*ruleSet);
                }
            }
            return byPlayer;
        });
}

QHash<QString, QList<EventType>> CompetitionRepository::registeredEventTypesIn(
    Database& db, const QString& competitionId)
{
    // DISTINCT works on the pair of player and type, so entering two events of the same type, for
    // example under different rule sets, lists the type once. The query names no order, so the
    // sequence of types in a list carries no meaning.
    return orNeutral(QStringLiteral("[CompetitionRepo] Error in getRegisteredEventTypesByPlayer: "),
        QHash<QString, QList<EventType>>(), [&] {
            QHash<QString, QList<EventType>> byPlayer;
            for (const Json& row :
                db.rawQuery(QStringLiteral(
                                "SELECT DISTINCT cr.playerId, ce.eventType FROM comp_registrations cr JOIN "
                                "comp_events ce ON ce.id = cr.compEventId WHERE cr.competitionId = ?"),
                    { competitionId })) {
                // Types that cannot be parsed are left out here, and so they can never show up as
                // available in availableEventTypesIn either.
                if (const auto type = training::tryFromValueName<EventType>(textOf(row["eventType"]))) {
                    byPlayer[textOf(row["playerId"])].append(*type);
                }
            }
            return byPlayer;
        });
}

QCoro::Task<QHash<QString, QList<EventType>>> CompetitionRepository::getRegisteredEventTypesByPlayer(
    QString competitionId)
{
    Database* db = co_await databaseOrNull(
        QStringLiteral("[CompetitionRepo] Error in getRegisteredEventTypesByPlayer: "));
    co_return db ? registeredEventTypesIn(*db, competitionId) : QHash<QString, QList<EventType>>();
}

// Takes the event types each player registered for and removes those already started. For entries
// in airPistol10m and airRifle10m with a completed airPistol10m assignment, only airRifle10m
// remains.
QHash<QString, QList<EventType>> CompetitionRepository::availableEventTypesIn(
    Database& db, const QString& competitionId)
{
    const QHash<QString, QList<EventType>> registered = registeredEventTypesIn(db, competitionId);
    return orNeutral(QStringLiteral("[CompetitionRepo] Error getAvailableEventTypesByPlayer: "),
        QHash<QString, QList<EventType>>(), [&] {
            // Player id to the names of the started types. They stay text because the query
            // delivers text; the registered types are converted for the comparison further down.
            QHash<QString, QSet<QString>> started;
            for (const Json& row : db.rawQuery(
                     QStringLiteral(
                         "SELECT pa.playerId, %1 AS eventType, pa.status FROM player_assignments pa JOIN "
                         "relays r ON r.id = pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId "
                         "WHERE rg.competitionId = ?")
                         .arg(QLatin1String(kEffectiveEventType)),
                     { competitionId })) {
                // The status of the assignment decides, not that of the relay. A lane that is
                // merely assigned leaves the type available, which is what lets its shooter still
                // be moved.
                if (isStartedStatus(textOf(row["status"]))) {
                    started[textOf(row["playerId"])].insert(textOf(row["eventType"]));
                }
            }
            QHash<QString, QList<EventType>> available;
            for (auto it = registered.begin(); it != registered.end(); ++it) {
                QList<EventType> left;
                for (EventType type : it.value()) {
                    // value() returns an empty set for a player with no started assignment and,
                    // unlike operator[], adds no entry to the hash.
                    if (!started.value(it.key()).contains(training::valueName(type))) {
                        left.append(type);
                    }
                }
                // Players with nothing left get no key at all. getMovableShootersForCompetition
                // relies on this, since it tests only whether the key is present.
                if (!left.isEmpty()) {
                    available.insert(it.key(), left);
                }
            }
            return available;
        });
}

QCoro::Task<QHash<QString, QList<EventType>>> CompetitionRepository::getAvailableEventTypesByPlayer(
    QString competitionId)
{
    Database* db
        = co_await databaseOrNull(QStringLiteral("[CompetitionRepo] Error getAvailableEventTypesByPlayer: "));
    co_return db ? availableEventTypesIn(*db, competitionId) : QHash<QString, QList<EventType>>();
}

namespace
{

// Where a player currently stands in a relay that has not begun; it carries the relay's id for
// lookups and its number for display and ordering.
struct PendingLane {
    QString relayId;
    int relayNumber = 0;
    int laneNumber = 0;
};

// Each player's first pending-relay assignment of the competition, lowest relay number first.
QHash<QString, PendingLane> earliestPendingLanes(Database& db, const QString& competitionId)
{
    QHash<QString, PendingLane> earliest;
    for (const Json& row : db.rawQuery(
             QStringLiteral(
                 "SELECT pa.playerId, pa.relayId, r.relayNumber, pa.laneNumber FROM player_assignments pa "
                 "JOIN relays r ON r.id = pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE "
                 "rg.competitionId = ? AND r.status = 'pending' ORDER BY r.relayNumber ASC"),
             { competitionId })) {
        const QString player = textOf(row["playerId"]);
        // The rows come sorted by relay number, so the first one seen per player wins and later
        // ones are ignored. With relay 2 lane 7 and relay 5 lane 3 both pending, the player is
        // reported in relay 2 lane 7.
        if (!earliest.contains(player)) {
            earliest.insert(player,
                PendingLane { textOf(row["relayId"]), static_cast<int>(intOf(row["relayNumber"])),
                    static_cast<int>(intOf(row["laneNumber"])) });
        }
    }
    return earliest;
}

// Joins a player with the place found by earliestPendingLanes. The three optionals are set
// together or stay empty together; empty means that the player has no lane in a pending relay.
MovableShooter movableShooter(const CompPlayer& player, const QHash<QString, PendingLane>& pending)
{
    MovableShooter shooter { player, std::nullopt, std::nullopt, std::nullopt };
    const auto found = pending.constFind(player.id);
    if (found != pending.constEnd()) {
        shooter.relayId = found->relayId;
        shooter.relayNumber = found->relayNumber;
        shooter.laneNumber = found->laneNumber;
    }
    return shooter;
}

} // namespace

QCoro::Task<QList<MovableShooter>> CompetitionRepository::getMovableShootersForCompetition(
    QString competitionId)
{
    // Lists entrants who still have at least one event type they have not started, with their
    // current pending place if they have one. Having shot one discipline does not remove a player
    // who is entered in another.
    const QString prefix = QStringLiteral("[CompetitionRepo] Error getMovableShootersForCompetition: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    // Fetched outside the lambda because availableEventTypesIn does its own error handling. If it
    // comes back empty, the list of shooters is empty too.
    const QHash<QString, QList<EventType>> available = availableEventTypesIn(*db, competitionId);
    co_return orNeutral(prefix, QList<MovableShooter>(), [&] {
        // Sorted by bib number, with the name deciding between equal or missing numbers. DISTINCT
        // folds several registrations of a player into one row.
        const QList<CompPlayer> entrants = recordsOf<CompPlayer>(
            db->rawQuery(
                QStringLiteral("SELECT DISTINCT cp.* FROM comp_players cp JOIN comp_registrations cr ON "
                               "cr.playerId = cp.id WHERE cr.competitionId = ? ORDER BY cp.bibNumber ASC, "
                               "cp.name ASC"),
                { competitionId }),
            compPlayerFromMap);
        const QHash<QString, PendingLane> pending = earliestPendingLanes(*db, competitionId);
        QList<MovableShooter> shooters;
        for (const CompPlayer& player : entrants) {
            if (available.contains(player.id)) {
                shooters.append(movableShooter(player, pending));
            }
        }
        return shooters;
    });
}

QCoro::Task<QList<MovableShooter>> CompetitionRepository::getMovableShootersForRelay(QString relayGroupId)
{
    // Stricter than getMovableShootersForCompetition: the player has to pass the group's filter,
    // and one started assignment anywhere in the competition rules them out, even if it was in
    // another event type. Despite the method's name the id is that of a relay group.
    return guarded(QStringLiteral("[CompetitionRepo] Error getMovableShootersForRelay: "),
        QList<MovableShooter>(), [=, this](Database& db) -> QList<MovableShooter> {
            const std::optional<FilterArgs> filter = groupFilterIn(db, relayGroupId);
            if (!filter) {
                return {};
            }
            const QList<CompPlayer> filtered = filteredPlayersIn(db, *filter);
            // Holds players, not pairs of player and type, which is why a single start is enough
            // to exclude someone here.
            QSet<QString> started;
            for (const Json& row : db.rawQuery(
                     QStringLiteral(
                         "SELECT DISTINCT pa.playerId FROM player_assignments pa JOIN relays r ON r.id = "
                         "pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE rg.competitionId = "
                         "? "
                         "AND pa.status IN ('shooting', 'completed', 'dnf')"),
                     { filter->competitionId })) {
                started.insert(textOf(row["playerId"]));
            }
            // Looks at the pending relays of the whole competition, so a shooter can be shown with
            // a place that belongs to another group.
            const QHash<QString, PendingLane> pending = earliestPendingLanes(db, filter->competitionId);
            QList<MovableShooter> shooters;
            for (const CompPlayer& player : filtered) {
                if (!started.contains(player.id)) {
                    shooters.append(movableShooter(player, pending));
                }
            }
            return shooters;
        });
}

// --- relays of a competition ---

QCoro::Task<QList<Json>> CompetitionRepository::getAllRelaysForCompetition(QString competitionId)
{
    // Lane count and weapons come from subqueries per relay, so a relay stays one row and one
    // without assignments is kept, with 0 lanes and no weapons text. The types are made distinct
    // in an inner SELECT because SQLite does not accept DISTINCT together with a separator
    // argument in GROUP_CONCAT. Relays of combined groups come first.
    return guarded(QStringLiteral("[CompetitionRepo] Error getAllRelaysForCompetition: "), QList<Json>(),
        [=](Database& db) {
            return db.rawQuery(
                QStringLiteral(
                    "SELECT r.id, r.relayNumber, r.status, r.targetCount, r.startedAt, r.completedAt, "
                    "r.isLocked, "
                    "r.relayGroupId, rg.isCombined, (SELECT COUNT(*) FROM player_assignments pa WHERE "
                    "pa.relayId = r.id) "
                    "AS laneCount, (SELECT GROUP_CONCAT(t, ',') FROM (SELECT DISTINCT %1 AS t FROM "
                    "player_assignments pa "
                    "WHERE pa.relayId = r.id)) AS weapons FROM relays r JOIN relay_groups rg ON rg.id "
                    "= r.relayGroupId "
                    "WHERE rg.competitionId = ? ORDER BY rg.isCombined DESC, r.relayNumber ASC")
                    .arg(QLatin1String(kEffectiveEventType)),
                { competitionId });
        });
}

// Walks from groups to relays to assignments with a separate awaited read for each step: 2 groups
// with 3 relays each take 1 + 2 + 6 = 9 reads. A relay without assignments is kept with a count of
// 0.
QCoro::Task<QList<RelayEntry>> CompetitionRepository::getRelaysWithAssignmentCounts(QString competitionId)
{
    QList<RelayEntry> entries;
    // Held in a named local because the loop suspends in its body; the list has to live in the
    // coroutine frame until the last iteration.
    const QList<RelayGroup> groups = co_await getRelayGroups(competitionId);
    for (const RelayGroup& group : groups) {
        const QList<Relay> relays = co_await getRelaysForGroup(group.id);
        for (const Relay& relay : relays) {
            const QList<Assignment> assignments = co_await getAssignmentsForRelay(relay.id);
            entries.append(RelayEntry { group, relay, static_cast<int>(assignments.size()) });
        }
    }
    // Merges the groups into one sequence by relay number. Being stable, the sort leaves equal
    // numbers in group order: A1, A3 followed by B1, B2 becomes A1, B1, B2, A3.
    std::stable_sort(entries.begin(), entries.end(),
        [](const RelayEntry& a, const RelayEntry& b) { return a.relay.relayNumber < b.relay.relayNumber; });
    co_return entries;
}

// Finds the competition's combined group or creates it on first use, so repeated calls return the
// same group. There is no neutral value for a group, so errors from the database are thrown to the
// awaiting caller, who has to handle them.
QCoro::Task<RelayGroup> CompetitionRepository::getOrCreateCombinedGroup(QString competitionId)
{
    QPointer<CompetitionRepository> self(this);
    Database* db = co_await m_database.database();
    if (!self) {
        // A destroyed repository is reported by exception too, since an empty group could be
        // mistaken for a real one.
        throw std::runtime_error("the competition repository is gone");
    }
    // From this lookup to the insert the coroutine does not suspend, so another call on the same
    // thread cannot slip in between and create a second combined group. Adding a co_await in
    // between would lose that.
    const QList<Json> rows = db->query(QStringLiteral("relay_groups"),
        QStringLiteral("competitionId = ? AND isCombined = 1"), { competitionId }, {}, 1);
    if (!rows.isEmpty()) {
        co_return relayGroupFromMap(rows.first());
    }
    // The event type is fixed and not derived from the events of the competition; isCombined is
    // the mark by which the lookup above finds the group next time.
    RelayGroup group = newRelayGroup(competitionId, training::valueName(EventType::airRifle10m));
    group.name = QStringLiteral("All Relays");
    group.isCombined = true;
    // The row has to be stored before the group is returned, as the caller may refer to its id at
    // once. If the insert throws, no group is handed out.
    db->insert(QStringLiteral("relay_groups"), relayGroupToMap(group));
    co_return group;
}

// Takes the shared pointer by value: the copy in the coroutine frame keeps the repository alive
// until the awaited lookup has finished, even if the caller lets go of its own pointer. A failed
// lookup also answers false, so false does not prove that the competition is missing.
QCoro::Task<bool> competitionExists(std::shared_ptr<CompetitionRepository> repository, QString competitionId)
{
    if (!repository) {
        co_return false;
    }
    co_return (co_await repository->getCompetition(competitionId)).has_value();
}

} // namespace tarvex::competition

#include "moc_competition_repository.cpp"
