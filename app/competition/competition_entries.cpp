/*
 * Stores and removes competitions, their events, entrants and registrations, and works out which
 * events an entrant belongs in. Most methods hand guarded a log prefix, a neutral result and a
 * lambda that does the database work; those that need several steps fetch the database with
 * databaseOrNull and run under orLogged or orNeutral. Registration by rule has two paths:
 * autoRegister fills existing events for a whole competition, while lateRegisterIn serves one
 * player and first creates missing category events. The helpers ending in "In" take the Database
 * they work on, so reRegisterPlayer can run them inside its own transaction. Deletions go from
 * dependent rows up to their parent.
 */
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/competition_repository_support.h"
#include "storage/database_helper.h"

#include <QDate>

#include <algorithm>
#include <string_view>

namespace tarvex::competition
{

using namespace detail;
using storage::ConflictAction;
using storage::Database;
using training::EventType;

namespace
{

// Written with the columns of compPlayerToMap and registrationToMap, the texts bound straight from the
// records: an entry list of 10,000 built a row map and the SQL text for each row, most of its import.
constexpr std::string_view kInsertCompPlayer
    = "INSERT OR IGNORE INTO \"comp_players\" (\"id\", \"competitionId\", \"name\", \"dob\", \"gender\", "
      "\"club\", \"district\", \"state\", \"country\", \"bibNumber\", \"isPara\", \"isDeaf\", \"nraiId\", "
      "\"mobile\", \"email\", \"createdAt\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The id column is left out here, so this statement serves only registrations that carry no id of
// their own.
constexpr std::string_view kInsertRegistration
    = "INSERT OR IGNORE INTO \"comp_registrations\" (\"competitionId\", \"compEventId\", \"playerId\", "
      "\"registeredAt\") VALUES (?, ?, ?, ?)";

void bindOptional(Database::Statement& statement, int index, const std::optional<QString>& text)
{
    // A missing text is stored as NULL, which keeps it distinct from a text that is present but
    // empty.
    if (text) {
        statement.bind(index, *text);
    } else {
        statement.bindNull(index);
    }
}

// False when the player's id or BIB is taken already.
bool insertCompPlayerRow(Database& db, const CompPlayer& p)
{
    // The bind positions count from 1 and follow the column order of kInsertCompPlayer. A column
    // added or moved there needs the same change here, or values land in the wrong columns.
    Database::Statement statement = db.prepare(kInsertCompPlayer);
    statement.bind(1, p.id);
    statement.bind(2, p.competitionId);
    statement.bind(3, p.name);
    bindOptional(statement, 4, p.dob ? std::optional<QString>(compDateText(*p.dob)) : std::nullopt);
    statement.bind(5, std::string_view(p.isMale ? "male" : "female"));
    bindOptional(statement, 6, p.club);
    bindOptional(statement, 7, p.district);
    bindOptional(statement, 8, p.state);
    bindOptional(statement, 9, p.country);
    if (p.bibNumber) {
        statement.bind(10, *p.bibNumber);
    } else {
        statement.bindNull(10);
    }
    statement.bind(11, p.isPara ? 1 : 0);
    statement.bind(12, p.isDeaf ? 1 : 0);
    bindOptional(statement, 13, p.nraiId);
    bindOptional(statement, 14, p.mobile);
    bindOptional(statement, 15, p.email);
    statement.bind(16, compDateText(p.createdAt));
    // OR IGNORE turns a uniqueness conflict into zero changed rows instead of an error, and that
    // zero is what becomes false.
    return statement.exec() != 0;
}

// False when the player stands in the event already.
bool insertRegistrationRow(Database& db, const CompRegistration& r)
{
    if (r.id) {
        // A row with its own id goes through the general insert, which writes the id too.
        return db.insert(QStringLiteral("comp_registrations"), registrationToMap(r), ConflictAction::Ignore)
            != 0;
    }
    Database::Statement statement = db.prepare(kInsertRegistration);
    statement.bind(1, r.competitionId);
    statement.bind(2, r.compEventId);
    statement.bind(3, r.playerId);
    statement.bind(4, compDateText(r.registeredAt));
    return statement.exec() != 0;
}

// The event categories an entrant of this category may enter.
QList<ParticipantCategory> eligibleCategories(ParticipantCategory own)
{
    // Entry goes upward only: a youth may enter youth, junior and open, but a junior may not enter
    // youth. A category without a case of its own, open included, gets itself alone. Para and deaf
    // do not come from this ladder; autoRegister appends them from the player's flags.
    switch (own) {
    case ParticipantCategory::subYouth:
        return { ParticipantCategory::subYouth, ParticipantCategory::youth, ParticipantCategory::junior,
            ParticipantCategory::open };
    case ParticipantCategory::youth:
        return { ParticipantCategory::youth, ParticipantCategory::junior, ParticipantCategory::open };
    case ParticipantCategory::junior:
        return { ParticipantCategory::junior, ParticipantCategory::open };
    default:
        return { own };
    }
}

bool genderFits(Gender eventGender, const CompPlayer& player)
{
    // An event gender other than men admits only players whose isMale is false.
    return eventGender == Gender::men ? player.isMale : !player.isMale;
}

Json registrationRow(const QString& competitionId, const QString& eventId, const QString& playerId)
{
    return registrationToMap(
        CompRegistration { std::nullopt, competitionId, eventId, playerId, QDateTime::currentDateTime() });
}

// The distinct event types of the entrant's registrations in the competition.
QStringList registeredTypesOf(
    Database& db, const QString& competitionId, const QString& playerId, bool numberedOnly)
{
    // An empty list means different things to the two callers: autoRegister takes it as no
    // restriction on type, while reRegisterPlayer takes it as nothing to re-register. numberedOnly
    // narrows the search to events that have a match number.
    QStringList types;
    for (const Json& row : db.rawQuery(
             QStringLiteral("SELECT DISTINCT ce.eventType FROM comp_events ce JOIN comp_registrations cr ON "
                            "cr.compEventId = ce.id WHERE cr.playerId = ? AND cr.competitionId = ?")
                 + (numberedOnly ? QStringLiteral(" AND ce.matchNumber IS NOT NULL") : QString()),
             { playerId, competitionId })) {
        types.append(textOf(row["eventType"]));
    }
    return types;
}

// The four placeholders are competition, event type, gender and rule set, in that order;
// deleteCompEvent builds its scope list to match.
constexpr const char* kEventLockedRelays
    = "SELECT r.relayNumber FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE "
      "rg.competitionId = ? "
      "AND rg.eventType = ? AND rg.filterGender = ? AND rg.filterRuleSet = ? AND r.isLocked = 1";

} // namespace

// --- competitions ---

QCoro::Task<bool> CompetitionRepository::insertCompetition(Competition competition)
{
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    const auto write = [&competition](Database& db) {
        // Capturing the competition by reference works because this method is a coroutine: the
        // parameter lives in its frame until the awaited write has finished.
        db.insert(QStringLiteral("competitions"), competitionToMap(competition));
        return true;
    };
    const bool written
        = co_await guarded(QStringLiteral("[CompetitionRepo] Error inserting competition: "), false, write);
    // The competitions are read again only after a successful write, and before the caller gets
    // its answer. The list itself is not used here.
    if (written) {
        co_await getCompetitions();
    }
    co_return written;
}

QCoro::Task<bool> CompetitionRepository::updateCompetition(Competition competition)
{
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    const auto write = [&competition](Database& db) {
        db.update(QStringLiteral("competitions"), competitionToMap(competition), QStringLiteral("id = ?"),
            { competition.id });
        // True says that the statement ran without an error. The number of rows it changed is not
        // looked at, so an unknown id gives true as well.
        return true;
    };
    const bool written
        = co_await guarded(QStringLiteral("[CompetitionRepo] Error updating competition: "), false, write);
    if (written) {
        co_await getCompetitions();
    }
    co_return written;
}

QCoro::Task<bool> CompetitionRepository::deleteCompetition(QString competitionId)
{
    // This method is not a coroutine: it returns the task of guarded, and its own parameters are
    // gone by then. The lambda therefore captures by value; a reference could dangle if the work
    // runs after a suspension. The other methods that return guarded directly follow the same
    // rule.
    return guarded(
        QStringLiteral("[CompetitionRepo] Error deleting competition: "), false, [=](Database& db) {
            // The check for locked relays stands before the transaction, so it has its say before
            // any row is removed.
            refuseLocked(db,
                QStringLiteral(
                    "SELECT r.relayNumber FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId WHERE "
                    "rg.competitionId = ? AND r.isLocked = 1"),
                { competitionId });
            db.transaction([&](Database& tx) {
                // Relays hang on their group through relayGroupId, so they are removed while the
                // group ids can still be read. With the groups deleted first, nothing would lead
                // to their relays any more.
                for (const Json& group :
                    tx.query(QStringLiteral("relay_groups"), QStringLiteral("competitionId = ?"),
                        { competitionId }, {}, -1, { QStringLiteral("id") })) {
                    const QString groupId = textOf(group["id"]);
                    deleteGroupRelays(tx, groupId);
                }
                // These tables all carry competitionId, which lets one condition clear them. The
                // competition row follows last, when nothing in them refers to it.
                for (const char* table :
                    { "relay_groups", "comp_registrations", "comp_players", "comp_events" }) {
                    tx.remove(
                        QString::fromLatin1(table), QStringLiteral("competitionId = ?"), { competitionId });
                }
                tx.remove(QStringLiteral("competitions"), QStringLiteral("id = ?"), { competitionId });
            });
            return true;
        });
}

// --- events ---

QCoro::Task<bool> CompetitionRepository::insertCompEvent(CompEvent event)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error inserting event: "), false, [=](Database& db) {
        db.insert(QStringLiteral("comp_events"), compEventToMap(event));
        return true;
    });
}

QCoro::Task<int> CompetitionRepository::bulkInsertCompEvents(QList<CompEvent> events)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error bulk inserting events: "), 0, [=](Database& db) {
        db.transaction([&](Database& tx) {
            for (const CompEvent& event : events) {
                tx.insert(QStringLiteral("comp_events"), compEventToMap(event));
            }
        });
        // This line is reached only when the transaction went through without an exception, so the
        // size of the input stands for the number of inserts. A failure gives the neutral 0
        // instead.
        return static_cast<int>(events.size());
    });
}

QCoro::Task<bool> CompetitionRepository::createSelectedEvents(
    Competition competition, QList<std::pair<EventType, Gender>> pairs)
{
    // Nothing to create counts as success and does not touch the database.
    if (pairs.isEmpty()) {
        co_return true;
    }
    const QString prefix = QStringLiteral("[CompetitionRepo] Error creating selected events: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return false;
    }
    bool stored = false;
    orLogged(prefix, [&] {
        // The rule set and match type come from the competition and are the same for each pair;
        // only event type and gender vary.
        const RuleSet ruleSet = ruleSetForLevel(competition.level);
        const training::MatchMode matchType = defaultMatchType(ruleSet, competition.useIssf40Shot);
        db->transaction([&](Database& tx) {
            for (const auto& [eventType, gender] : pairs) {
                // Events made here are in the open category. They later act as the model from
                // which ensureCategoryEventIn derives the other categories. A row that conflicts
                // with a stored one is skipped, so the rest of the selection still goes in.
                tx.insert(QStringLiteral("comp_events"),
                    compEventToMap(newCompEvent(
                        competition.id, eventType, matchType, gender, ParticipantCategory::open, ruleSet)),
                    ConflictAction::Ignore);
            }
        });
        // The logged number is the number of pairs asked for, which includes those whose insert
        // was ignored.
        repoLine(QStringLiteral("Created %1 events for %2").arg(pairs.size()).arg(competition.name));
        // Set last, so an exception anywhere above leaves the answer at false.
        stored = true;
    });
    co_return stored;
}

QCoro::Task<bool> CompetitionRepository::updateCompEvent(CompEvent event)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error updating event: "), false, [=](Database& db) {
        db.update(
            QStringLiteral("comp_events"), compEventToMap(event), QStringLiteral("id = ?"), { event.id });
        return true;
    });
}

QCoro::Task<bool> CompetitionRepository::deleteCompEvent(QString eventId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error deleting event: "), false, [=](Database& db) {
        // The row is read first because the scope of its relay groups is known only from its
        // stored type, gender and rule set. An unknown id answers false without any deletion.
        const QList<Json> rows
            = db.query(QStringLiteral("comp_events"), QStringLiteral("id = ?"), { eventId }, {}, 1);
        if (rows.isEmpty()) {
            return false;
        }
        const CompEvent event = compEventFromMap(rows.first());
        // The order of these four values is fixed by three statements: the locked-relay query, the
        // count of sibling events and the search for relay groups. Changing it in one place breaks
        // the others.
        const QList<Json> scope { event.competitionId, training::valueName(event.eventType),
            training::valueName(event.gender), training::valueName(event.ruleSet) };
        refuseLocked(db, QString::fromLatin1(kEventLockedRelays), scope);
        db.transaction([&](Database& tx) {
            // The groups serve every category of this type, gender and rule set: they go with the last one.
            const bool shared
                = intOf(tx.queryValue(
                      QStringLiteral("SELECT COUNT(*) FROM comp_events WHERE competitionId = ? AND "
                                     "eventType = ? AND gender = ? AND ruleSet = ? AND id != ?"),
                      scope + QList<Json> { eventId }))
                > 0;
            if (!shared) {
                for (const Json& group :
                    tx.query(QStringLiteral("relay_groups"),
                        QStringLiteral(
                            "competitionId = ? AND eventType = ? AND filterGender = ? AND filterRuleSet = ?"),
                        scope, {}, -1, { QStringLiteral("id") })) {
                    const QString groupId = textOf(group["id"]);
                    deleteGroupRelays(tx, groupId);
                    tx.remove(QStringLiteral("relay_groups"), QStringLiteral("id = ?"), { groupId });
                }
            }
            // Registrations belong to this one event, so they go even when the relay groups stay
            // for a sibling category.
            tx.remove(QStringLiteral("comp_registrations"), QStringLiteral("compEventId = ?"), { eventId });
            tx.remove(QStringLiteral("comp_events"), QStringLiteral("id = ?"), { eventId });
        });
        return true;
    });
}

std::optional<CompEvent> CompetitionRepository::ensureCategoryEventIn(Database& db,
    ParticipantCategory category, const QString& competitionId, EventType eventType, Gender gender)
{
    // The open event is the model for the others, so it is never derived here. Callers may pass
    // open freely, as lateRegisterIn does when it walks all eligible categories.
    if (category == ParticipantCategory::open) {
        return std::nullopt;
    }
    const QString where
        = QStringLiteral("competitionId = ? AND eventType = ? AND gender = ? AND participantCategory = ?");
    const QList<Json> own = db.query(QStringLiteral("comp_events"), where,
        { competitionId, training::valueName(eventType), training::valueName(gender),
            training::valueName(category) },
        {}, 1);
    // An existing event of the category is returned as stored, which makes repeated calls
    // harmless.
    if (!own.isEmpty()) {
        return compEventFromMap(own.first());
    }
    const QList<Json> open = db.query(QStringLiteral("comp_events"), where,
        { competitionId, training::valueName(eventType), training::valueName(gender),
            QStringLiteral("open") },
        {}, 1);
    // Without an open event of this type and gender there is no match type or rule set to copy, so
    // no category event is made.
    if (open.isEmpty()) {
        return std::nullopt;
    }
    const CompEvent model = compEventFromMap(open.first());
    // Match type and rule set are taken over from the open event; only the category differs from
    // it. If the open event follows a given rule set, the junior event made from it follows the
    // same one.
    const CompEvent event
        = newCompEvent(competitionId, eventType, model.matchType, gender, category, model.ruleSet);
    db.insert(QStringLiteral("comp_events"), compEventToMap(event), ConflictAction::Ignore);
    return event;
}

QCoro::Task<std::optional<CompEvent>> CompetitionRepository::ensureCategoryEvent(
    ParticipantCategory category, QString competitionId, EventType eventType, Gender gender)
{
    // The same test stands in ensureCategoryEventIn; here it spares the wait for a database when
    // the answer is known.
    if (category == ParticipantCategory::open) {
        co_return std::nullopt;
    }
    const QString prefix = QStringLiteral("[CompetitionRepo] Error ensuring category event: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return std::nullopt;
    }
    co_return orNeutral(prefix, std::optional<CompEvent>(),
        [&] { return ensureCategoryEventIn(*db, category, competitionId, eventType, gender); });
}

QCoro::Task<std::optional<CompEvent>> CompetitionRepository::getEventByMatchNumber(
    QString competitionId, QString matchNumber)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error getting event by match number: "),
        std::optional<CompEvent>(), [=](Database& db) -> std::optional<CompEvent> {
            return firstRecordOf<CompEvent>(db.query(QStringLiteral("comp_events"),
                                                QStringLiteral("competitionId = ? AND matchNumber = ?"),
                                                { competitionId, matchNumber }, {}, 1),
                compEventFromMap);
        });
}

// --- entrants ---

QCoro::Task<bool> CompetitionRepository::insertCompPlayer(CompPlayer player)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error inserting comp player: "), false, [=](Database& db) {
            db.insert(QStringLiteral("comp_players"), compPlayerToMap(player));
            return true;
        });
}

QCoro::Task<int> CompetitionRepository::bulkInsertCompPlayers(QList<CompPlayer> players)
{
    // Only rows really stored are counted: flags of true, false, true give 2.
    const QList<bool> stored = co_await insertCompPlayers(std::move(players));
    co_return static_cast<int>(std::count(stored.begin(), stored.end(), true));
}

QCoro::Task<QList<bool>> CompetitionRepository::insertCompPlayers(QList<CompPlayer> players)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error bulk inserting comp players: "), QList<bool>(),
        [=](Database& db) {
            // One flag per player, in the order of the input, so a caller can match index i to its
            // player. A failure of the whole call gives an empty list rather than a list of false,
            // so the size has to be checked before indexing.
            QList<bool> stored;
            stored.reserve(players.size());
            // One transaction covers the whole list, which also spares a commit for each row. A
            // taken id or BIB only sets that player's flag to false, and two entries with the same
            // id in one list give true for the first and false for the second.
            db.transaction([&](Database& tx) {
                for (const CompPlayer& player : players) {
                    stored.append(insertCompPlayerRow(tx, player));
                }
            });
            repoLine(QStringLiteral("Bulk inserted %1 comp players")
                         .arg(std::count(stored.begin(), stored.end(), true)));
            return stored;
        });
}

QCoro::Task<bool> CompetitionRepository::updateCompPlayer(CompPlayer player)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error updating comp player: "), false, [=](Database& db) {
            db.update(QStringLiteral("comp_players"), compPlayerToMap(player), QStringLiteral("id = ?"),
                { player.id });
            return true;
        });
}

QCoro::Task<bool> CompetitionRepository::deleteCompPlayer(QString playerId)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error deleting comp player: "), false, [=](Database& db) {
            db.transaction([&](Database& tx) {
                // The assignment ids are collected before the assignments go, because
                // deleteAssignmentChildren needs them to find what hangs on each one. The order
                // below keeps to the same idea: assignments and registrations first, the player
                // last.
                for (const Json& row : tx.query(QStringLiteral("player_assignments"),
                         QStringLiteral("playerId = ?"), { playerId }, {}, -1, { QStringLiteral("id") })) {
                    deleteAssignmentChildren(tx, intOf(row["id"]));
                }
                tx.remove(QStringLiteral("player_assignments"), QStringLiteral("playerId = ?"), { playerId });
                tx.remove(QStringLiteral("comp_registrations"), QStringLiteral("playerId = ?"), { playerId });
                tx.remove(QStringLiteral("comp_players"), QStringLiteral("id = ?"), { playerId });
            });
            return true;
        });
}

QCoro::Task<QList<CompPlayer>> CompetitionRepository::getPlayersForRelayGroup(
    QString competitionId, QString eventTypeName)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error getting players for relay group: "),
        QList<CompPlayer>(), [=](Database& db) {
            // DISTINCT matters because a junior registered in both the junior and the open event
            // of one type matches the join twice. The condition covers competition and event type
            // only, so gender and rule set do not narrow the result. SQLite sorts players without
            // a BIB number first.
            return recordsOf<CompPlayer>(
                db.rawQuery(
                    QStringLiteral("SELECT DISTINCT cp.* FROM comp_players cp JOIN comp_registrations cr ON "
                                   "cr.playerId = cp.id JOIN comp_events ce ON ce.id = cr.compEventId WHERE "
                                   "ce.competitionId = ? AND ce.eventType = ? ORDER BY cp.bibNumber ASC"),
                    { competitionId, eventTypeName }),
                compPlayerFromMap);
        });
}

// --- registrations ---

QCoro::Task<bool> CompetitionRepository::registerPlayer(CompRegistration registration)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error registering player: "), false, [=](Database& db) {
        // A registration that conflicts with a stored one is skipped and still answers true.
        // Callers that must tell a new row from an old one use addRegistrations.
        db.insert(
            QStringLiteral("comp_registrations"), registrationToMap(registration), ConflictAction::Ignore);
        return true;
    });
}

QCoro::Task<QList<bool>> CompetitionRepository::addRegistrations(QList<CompRegistration> registrations)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error registering player: ");
    // Sized up front with false, so each answer keeps the index of its registration even when the
    // database cannot be had.
    QList<bool> made(registrations.size(), false);
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return made;
    }
    for (qsizetype i = 0; i < registrations.size(); ++i) {
        // Each row has its own orLogged and there is no shared transaction: a registration that
        // raises leaves its flag false, and the loop goes on with the next. This differs from
        // insertCompPlayers, where an exception ends the whole batch.
        orLogged(prefix, [&] { made[i] = insertRegistrationRow(*db, registrations.at(i)); });
    }
    co_return made;
}

QCoro::Task<bool> CompetitionRepository::unregisterPlayer(QString eventId, QString playerId)
{
    return guarded(
        QStringLiteral("[CompetitionRepo] Error unregistering player: "), false, [=](Database& db) {
            // True is returned whether or not such a registration existed; bulkUnregister is the
            // variant that reports how many rows went.
            db.remove(QStringLiteral("comp_registrations"),
                QStringLiteral("compEventId = ? AND playerId = ?"), { eventId, playerId });
            return true;
        });
}

QCoro::Task<int> CompetitionRepository::bulkUnregister(QString eventId, QStringList playerIds)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error bulk unregistering: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return 0;
    }
    // The total is kept outside the lambda, so if one removal raises, the rows removed before it
    // are still reported.
    int total = 0;
    orLogged(prefix, [&] {
        for (const QString& playerId : playerIds) {
            total += db->remove(QStringLiteral("comp_registrations"),
                QStringLiteral("compEventId = ? AND playerId = ?"), { eventId, playerId });
        }
    });
    co_return total;
}

QCoro::Task<QList<CompRegistration>> CompetitionRepository::getRegistrationsForEvent(QString eventId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error loading registrations: "),
        QList<CompRegistration>(), [=](Database& db) {
            return recordsOf<CompRegistration>(
                db.query(QStringLiteral("comp_registrations"), QStringLiteral("compEventId = ?"), { eventId },
                    QStringLiteral("registeredAt ASC")),
                registrationFromMap);
        });
}

QCoro::Task<int> CompetitionRepository::countRegistrationsForEvent(QString eventId)
{
    Database* db = co_await databaseOrNull({});
    if (db == nullptr) {
        co_return 0;
    }
    try {
        // The join with comp_players leaves out registrations whose player no longer exists, so
        // the count can be lower than the number of rows getRegistrationsForEvent returns.
        co_return static_cast<int>(intOf(db->queryValue(
            QStringLiteral(
                "SELECT COUNT(*) FROM comp_registrations cr JOIN comp_players cp ON cp.id = cr.playerId "
                "WHERE cr.compEventId = ?"),
            { eventId })));
    } catch (const std::exception&) {
        // A failed count reads the same as an event without entrants, and nothing is logged at
        // this point.
        co_return 0;
    }
}

QCoro::Task<int> CompetitionRepository::cleanupOrphanRegistrations(QString competitionId)
{
    return guarded(QStringLiteral("[CompetitionRepo] Error cleaning orphans: "), 0, [=](Database& db) {
        // The competition id is bound twice: once for the registrations and once for the list of
        // known players. A registration that names a player of another competition is therefore an
        // orphan too and is removed.
        const int deleted = db.execute(
            QStringLiteral(
                "DELETE FROM comp_registrations WHERE competitionId = ? AND playerId NOT IN (SELECT id FROM "
                "comp_players WHERE competitionId = ?)"),
            { competitionId, competitionId });
        if (deleted > 0) {
            repoLine(QStringLiteral("Cleaned up %1 orphan registrations").arg(deleted));
        }
        return deleted;
    });
}

QCoro::Task<int> CompetitionRepository::smartAutoRegister(QString competitionId)
{
    // The cleanup runs to its end before new rows are made, and the number of orphans it removed
    // is not part of the answer.
    co_await cleanupOrphanRegistrations(competitionId);
    co_return co_await autoRegister(competitionId, true);
}

QCoro::Task<int> CompetitionRepository::countSmartAutoRegistrations(QString competitionId)
{
    // A dry run of the same rules, so the preview and the later write cannot drift apart. It skips
    // the orphan cleanup and leaves the registrations untouched.
    return autoRegister(competitionId, false);
}

QCoro::Task<int> CompetitionRepository::autoRegister(QString competitionId, bool write)
{
    // Both lists are loaded before the lambda below, which is an ordinary function and cannot
    // await anything.
    const QList<CompPlayer> players = co_await getCompPlayers(competitionId);
    const QList<CompEvent> events = co_await getCompEvents(competitionId);
    if (players.isEmpty() || events.isEmpty()) {
        co_return 0;
    }
    const QString prefix = QStringLiteral("[CompetitionRepo] Error in smart auto-register: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return 0;
    }
    int added = 0;
    orLogged(prefix, [&] {
        const int year = QDate::currentDate().year();
        for (const CompPlayer& player : players) {
            // Types are read before this player gets any new row, so additions made in this run do
            // not widen or narrow the choice. A player already standing in a numbered event of one
            // type is offered only events of that type, across the eligible categories; a player
            // with none is offered all types.
            const QStringList types = registeredTypesOf(*db, competitionId, player.id, true);
            QList<ParticipantCategory> eligible = eligibleCategories(categoryForPlayer(player, year));
            // Para and deaf come on top of the age categories: a junior with isPara set may enter
            // junior, open and para events.
            if (player.isPara) {
                eligible.append(ParticipantCategory::para);
            }
            if (player.isDeaf) {
                eligible.append(ParticipantCategory::deaf);
            }
            for (const CompEvent& event : events) {
                // An event is passed over as soon as gender, type or category does not fit. The
                // type test applies only when the player has numbered registrations to go by.
                if (!genderFits(event.gender, player)
                    || (!types.isEmpty() && !types.contains(training::valueName(event.eventType)))
                    || !eligible.contains(event.participantCategory)) {
                    continue;
                }
                // The dry run counts the pairs that have no row yet; one found row is enough to
                // decide, hence the limit of 1. If two events fit and the player already stands in
                // one, this adds 1, as the writing branch does.
                if (!write) {
                    added += db->query(QStringLiteral("comp_registrations"),
                                   QStringLiteral("compEventId = ? AND playerId = ?"),
                                   { event.id, player.id }, {}, 1)
                                 .isEmpty()
                        ? 1
                        : 0;
                    continue;
                }
                // An ignored insert reports 0 rows, so existing registrations are not counted and
                // a second run over unchanged data adds nothing.
                added += db->insert(QStringLiteral("comp_registrations"),
                             registrationRow(competitionId, event.id, player.id), ConflictAction::Ignore)
                        != 0
                    ? 1
                    : 0;
            }
        }
        if (!write) {
            // This leaves only the lambda; the count still reaches the caller through the
            // co_return below.
            return;
        }
        repoLine(QStringLiteral("Smart auto-register: %1 registrations for %2 players")
                     .arg(added)
                     .arg(players.size()));
    });
    co_return added;
}

LateRegistration CompetitionRepository::lateRegisterIn(Database& db, const QString& competitionId,
    const QString& playerId, const std::optional<QStringList>& eventTypeNames,
    const std::optional<QString>& ruleSetName)
{
    const QList<Json> playerRows
        = db.query(QStringLiteral("comp_players"), QStringLiteral("id = ?"), { playerId }, {}, 1);
    // An unknown player gives an empty result before any category event is created.
    if (playerRows.isEmpty()) {
        return {};
    }
    const CompPlayer player = compPlayerFromMap(playerRows.first());
    const std::optional<Competition> competition = competitionIn(db, competitionId);
    // Age is judged by the year the competition starts, so the category does not change when the
    // registration is made in another calendar year. Today's year serves only when the competition
    // is not found.
    const int year = competition ? competition->startDate.date().year() : QDate::currentDate().year();
    const ParticipantCategory category = categoryForPlayer(player, year);
    const QList<ParticipantCategory> eligible = eligibleCategories(category);
    const Gender gender = player.isMale ? Gender::men : Gender::women;
    // Players of another category than open may lack events to enter, so the missing ones are
    // created first. An open player needs none, since open events are never derived.
    if (category != ParticipantCategory::open) {
        QList<EventType> types;
        if (eventTypeNames) {
            for (const QString& name : *eventTypeNames) {
                // Names that match no event type are dropped here. In the filter further down they
                // match no event either, so they have no effect.
                if (const auto type = training::tryFromValueName<EventType>(name)) {
                    types.append(*type);
                }
            }
        } else {
            // Without a given list, all event types are tried. This does not flood the
            // competition, because ensureCategoryEventIn creates an event only where an open one
            // of that type and gender exists.
            types = training::allValues<EventType>();
        }
        for (EventType type : types) {
            // For a junior the eligible list is junior and open: the junior event is found or
            // created from the open one, and the open entry returns at once.
            for (ParticipantCategory each : eligible) {
                ensureCategoryEventIn(db, each, competitionId, type, gender);
            }
        }
    }
    LateRegistration made;
    // This query must follow the creation step, otherwise the new category events would be missed
    // and the player would not be registered in them.
    const QList<CompEvent> events = recordsOf<CompEvent>(
        db.query(QStringLiteral("comp_events"), QStringLiteral("competitionId = ?"), { competitionId }),
        compEventFromMap);
    for (const CompEvent& event : events) {
        // An absent type list or rule set means no restriction, whereas a list that is present but
        // empty matches no event at all.
        if ((eventTypeNames && !eventTypeNames->contains(training::valueName(event.eventType)))
            || (ruleSetName && *ruleSetName != training::valueName(event.ruleSet))
            || !genderFits(event.gender, player) || !eligible.contains(event.participantCategory)
            || (event.participantCategory == ParticipantCategory::para && !player.isPara)
            || (event.participantCategory == ParticipantCategory::deaf && !player.isDeaf)) {
            continue;
        }
        db.insert(QStringLiteral("comp_registrations"), registrationRow(competitionId, event.id, playerId),
            ConflictAction::Ignore);
        // This counts the events that fit, not the rows added: a player who already stands in two
        // fitting events still gets 2. Match numbers are collected only from events that have one,
        // so that list can be shorter than the count.
        ++made.events;
        if (event.matchNumber) {
            made.matchNumbers.append(*event.matchNumber);
        }
    }
    return made;
}

QCoro::Task<QStringList> CompetitionRepository::lateRegisterPlayer(QString competitionId, QString playerId,
    std::optional<QStringList> eventTypeNames, std::optional<QString> ruleSetName)
{
    const LateRegistration made = co_await lateRegisterPlayerToEvents(
        std::move(competitionId), std::move(playerId), std::move(eventTypeNames), std::move(ruleSetName));
    // An empty answer does not prove that nothing was registered, because events without a match
    // number are left out. lateRegisterPlayerToEvents gives the number of events as well.
    co_return made.matchNumbers;
}

QCoro::Task<LateRegistration> CompetitionRepository::lateRegisterPlayerToEvents(QString competitionId,
    QString playerId, std::optional<QStringList> eventTypeNames, std::optional<QString> ruleSetName)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error in late registration: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    co_return orNeutral(prefix, LateRegistration(),
        [&] { return lateRegisterIn(*db, competitionId, playerId, eventTypeNames, ruleSetName); });
}

QCoro::Task<QStringList> CompetitionRepository::reRegisterPlayer(QString competitionId, QString playerId)
{
    const QString prefix = QStringLiteral("[CompetitionRepo] Error re-registering player: ");
    Database* db = co_await databaseOrNull(prefix);
    if (db == nullptr) {
        co_return {};
    }
    // The hook, when set, is told of each step reached. An exception it raises at "deleted" leaves
    // through the transaction to orNeutral, while one raised at "registered" is caught like a
    // failed registration. Both undo the deletion.
    const auto step = [this](const QString& name) {
        if (m_reRegisterHook) {
            m_reRegisterHook(name);
        }
    };
    // One transaction: a failure part-way leaves the old registrations as they were.
    // Raised once the failure is logged as a restore: the rollback restores, nothing more is logged.
    struct Restored {
    };
    co_return orNeutral(prefix, QStringList(), [&]() -> QStringList {
        try {
            return db->transaction([&](Database& tx) -> QStringList {
                // The types have to be read before the deletion, since the registrations are their
                // only source here. Unnumbered events count too, unlike in autoRegister.
                const QStringList types = registeredTypesOf(tx, competitionId, playerId, false);
                if (types.isEmpty()) {
                    return {};
                }
                // The rows are kept as they were read, so that they can be written back should the
                // new registration come out empty.
                const QList<Json> copy = tx.query(QStringLiteral("comp_registrations"),
                    QStringLiteral("playerId = ? AND competitionId = ?"), { playerId, competitionId });
                tx.remove(QStringLiteral("comp_registrations"),
                    QStringLiteral("playerId = ? AND competitionId = ?"), { playerId, competitionId });
                step(QStringLiteral("deleted"));
                QStringList result;
                try {
                    // The remembered types limit the new registration, but no rule set is passed,
                    // so events of those types count under any rule set. It runs on tx, which
                    // keeps the events and rows it creates part of this transaction.
                    result = lateRegisterIn(tx, competitionId, playerId, types, std::nullopt).matchNumbers;
                    step(QStringLiteral("registered"));
                } catch (const std::exception& e) {
                    repoLine(QStringLiteral("lateRegisterPlayer failed — restoring: ")
                        + QString::fromUtf8(e.what()));
                    // Returning normally from here would commit the deletion. Throwing makes the
                    // transaction roll back, and a type of its own lets the outer catch tell this
                    // case from errors that still have to be logged.
                    throw Restored {};
                }
                // No match number came back although there were registrations before, so the old
                // rows return. This path commits rather than rolls back: category events and
                // unnumbered registrations made just now stay, and Ignore passes over an old row
                // that conflicts with one of them.
                if (result.isEmpty() && !copy.isEmpty()) {
                    repoLine(QStringLiteral("Re-registration empty — restoring"));
                    for (const Json& row : copy) {
                        tx.insert(QStringLiteral("comp_registrations"), row, ConflictAction::Ignore);
                    }
                }
                return result;
            });
        } catch (const Restored&) {
            // The old registrations stand again at this point. The caller gets the same empty list
            // as for a player who had nothing to re-register.
            return {};
        }
    });
}

} // namespace tarvex::competition
