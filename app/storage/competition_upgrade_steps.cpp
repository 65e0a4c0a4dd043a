/*
 * Brings the competition tables of an existing SQLite file forward, with one method per schema
 * version that hands over to the next only through the tables it leaves behind. The steps
 * therefore need ascending order: step 33, for instance, groups relays by the events that steps 30
 * to 32 rebuilt, and step 53 reads those groups. Plain new columns are added in place, while a
 * changed constraint or parent takes a rebuild: create a second table, copy the rows, drop the old
 * one, rename. Row ids pass through each rebuild unchanged, so rows elsewhere that refer to them
 * by id still match.
 */
#include "storage/competition_upgrade_steps.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/player_stats.h"
#include "storage/schema.h"
#include "storage/schema_upgrader.h"
#include "storage/time_text.h"
#include "storage/upgrade_step_failure.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

void CompetitionUpgradeSteps::v27()
{
    say(QStringLiteral("🔄 Upgrading to version 27: Adding competition tables + player profile fields"));
    for (const char* column : { "dob", "mobile", "email", "state", "country" }) {
        ensure(QStringLiteral("players"), QLatin1String(column), QStringLiteral("TEXT"));
    }
    ensure(QStringLiteral("players"), QStringLiteral("profileVersion"), QStringLiteral("INTEGER DEFAULT 0"));
    say(QStringLiteral("✅ Added player profile fields (dob, mobile, email, state, country, profileVersion)"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS competitions (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  venue TEXT,
  startDate TEXT NOT NULL,
  endDate TEXT,
  status TEXT NOT NULL DEFAULT 'created',
  notes TEXT,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL
))"));
    // One event per competition and event type is the rule at this step only; step 30 widens it by
    // gender and category. Steps 30 and 31 copy these columns by name, so a column renamed here
    // would break their SELECTs.
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_events (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  matchType TEXT NOT NULL,
  finalsEnabled INTEGER DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType)
))"));
    // The foreign key is turned to players because comp_players is not created until step 30. The
    // replacement must match the table text exactly: if the wording of that reference changes,
    // replace() finds nothing and the key names a table that this step does not have.
    QString registrations = currentTableSql(QStringLiteral("comp_registrations"));
    registrations.replace(
        QStringLiteral("REFERENCES comp_players(id)"), QStringLiteral("REFERENCES players(id)"));
    exec(registrations);
    // A relay belongs directly to one event here. Step 33 moves it under a relay group and uses
    // compEventId to find that group.
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relays (
  id TEXT PRIMARY KEY,
  compEventId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  startedAt TEXT,
  completedAt TEXT,
  FOREIGN KEY (compEventId) REFERENCES comp_events(id) ON DELETE CASCADE,
  UNIQUE (compEventId, relayNumber)
))"));
    // Of the names passed along, bibNumber and eventType are columns that steps 29 and 53 add with
    // ensure. The reference to comp_players is redirected to players below for the same reason as
    // in the registrations.
    QString assignments
        = tableForm(QStringLiteral("player_assignments"), QStringLiteral("player_assignments"),
            { QStringLiteral("bibNumber"), QStringLiteral("endReason"), QStringLiteral("eventType") });
    assignments.replace(
        QStringLiteral("REFERENCES comp_players(id)"), QStringLiteral("REFERENCES players(id)"));
    exec(assignments);
    // isVoided and voidReason are the two columns that step 52 ensures.
    exec(tableForm(QStringLiteral("comp_shots"), QStringLiteral("comp_shots"),
        { QStringLiteral("isVoided"), QStringLiteral("voidReason") }));
    // The shots' index belongs to the table; no later step would make it.
    createIndex(QStringLiteral("idx_comp_shots_assignment"));
    say(QStringLiteral("✅ Version 27 migration complete - Competition tables ready"));
}

void CompetitionUpgradeSteps::v28()
{
    say(QStringLiteral("🔄 Upgrading to version 28: Adding shotsFired to player_assignments"));
    // The result of ensure only decides whether the addition is reported; a column that is already
    // there is no error.
    if (ensure(QStringLiteral("player_assignments"), QStringLiteral("shotsFired"))) {
        say(QStringLiteral("✅ Added shotsFired column to player_assignments"));
    }
}

void CompetitionUpgradeSteps::v29()
{
    say(QStringLiteral("🔄 Upgrading to version 29: Adding competition mode fields"));
    ensure(QStringLiteral("players"), QStringLiteral("district"));
    ensure(QStringLiteral("competitions"), QStringLiteral("level"));
    ensure(QStringLiteral("competitions"), QStringLiteral("organizerName"));
    ensure(QStringLiteral("competitions"), QStringLiteral("organizerPhone"));
    ensure(QStringLiteral("player_assignments"), QStringLiteral("bibNumber"));
    say(QStringLiteral("✅ v29 competition mode fields added"));
}

// comp_events of steps 30 and 31: the step-27 columns with gender and category, four-column rule.
QString compEventsStep30(const QString& name)
{
    // The name is pasted into the SQL unquoted, so it must be a plain identifier. The columns are
    // spelled out because both callers copy into exactly this set; ruleSet and matchNumber only
    // arrive with step 32. IF NOT EXISTS means that a table already bearing the name is kept with
    // its rows.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + name + QStringLiteral(R"( (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  matchType TEXT NOT NULL,
  gender TEXT NOT NULL DEFAULT 'men',
  participantCategory TEXT NOT NULL DEFAULT 'open',
  finalsEnabled INTEGER DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType, gender, participantCategory)
))");
}

void CompetitionUpgradeSteps::v30()
{
    say(QStringLiteral("🔄 Upgrading to version 30: Competition-scoped players + event gender/category"));
    // The gender column marks a table that already has the new form. Without it the table is
    // rebuilt, since SQLite cannot change a UNIQUE constraint of an existing table.
    if (!has(QStringLiteral("comp_events"), QStringLiteral("gender"))) {
        // A leftover table would survive the IF NOT EXISTS below, and its rows would then collide
        // with the copied ids.
        exec(QStringLiteral("DROP TABLE IF EXISTS comp_events_new"));
        exec(compEventsStep30(QStringLiteral("comp_events_new")));
        // A plain INSERT is enough: the old rule allowed one row per competition and event type,
        // so giving every row 'men' and 'open' cannot produce two equal keys.
        exec(QStringLiteral(
            "INSERT INTO comp_events_new (id, competitionId, eventType, matchType, gender, "
            "participantCategory, finalsEnabled, status, createdAt) SELECT id, competitionId, "
            "eventType, matchType, 'men', 'open', finalsEnabled, status, createdAt FROM comp_events"));
        // With foreign key enforcement on, SQLite deletes a table's rows before dropping it, and
        // the cascade from comp_events would empty relays. This swap and the later ones of parent
        // tables thus depend on enforcement being off while they run. The child tables name
        // comp_events in their keys and so refer to the new table after the rename.
        exec(QStringLiteral("DROP TABLE comp_events"));
        exec(QStringLiteral("ALTER TABLE comp_events_new RENAME TO comp_events"));
        say(QStringLiteral(
            "✅ Recreated comp_events with gender/participantCategory + new UNIQUE constraint"));
    }
    // A bib unique within its competition comes with the partial index of step 34, which clears
    // duplicates first.
    exec(tableForm(
        QStringLiteral("comp_players"), QStringLiteral("comp_players"), { QStringLiteral("UNIQUE") }));
    createIndex(QStringLiteral("idx_comp_players_comp"));
    say(QStringLiteral("✅ v30 comp_players table + event gender/category added"));
}

void CompetitionUpgradeSteps::v31()
{
    say(QStringLiteral("🔄 Upgrading to version 31: Fixing comp_events UNIQUE constraint"));
    // Step 30 leaves a table that already has gender untouched, whatever its UNIQUE rule, so this
    // step rebuilds without asking. Existing genders and categories are kept; the constants serve
    // only a table without those columns. Either branch supplies two values, as the nine-column
    // list requires.
    const bool gendered = has(QStringLiteral("comp_events"), QStringLiteral("gender"));
    exec(compEventsStep30(QStringLiteral("comp_events_v31")));
    // OR IGNORE lets the rebuild go through when two events share competition, type, gender and
    // category: one row is kept and the other is dropped without a message.
    exec(QStringLiteral(
             "INSERT OR IGNORE INTO comp_events_v31 (id, competitionId, eventType, matchType, gender, "
             "participantCategory, finalsEnabled, status, createdAt) SELECT id, competitionId, "
             "eventType, matchType, ")
        + (gendered ? QStringLiteral("gender, participantCategory") : QStringLiteral("'men', 'open'"))
        + QStringLiteral(", finalsEnabled, status, createdAt FROM comp_events"));
    exec(QStringLiteral("DROP TABLE comp_events"));
    exec(QStringLiteral("ALTER TABLE comp_events_v31 RENAME TO comp_events"));
    say(QStringLiteral("✅ v31 comp_events table recreated with correct UNIQUE constraint"));
}

void CompetitionUpgradeSteps::v32()
{
    say(QStringLiteral("🔄 Upgrading to version 32: matchNumber, ruleSet, logoPath"));
    ensure(QStringLiteral("competitions"), QStringLiteral("logoPath"));
    // The new table is built from the current form of comp_events under a temporary name. Existing
    // events get 'issf' as their rule set and no match number, and a row that breaks a constraint
    // of the new form is skipped.
    exec(tableForm(QStringLiteral("comp_events"), QStringLiteral("comp_events_v32")));
    exec(QStringLiteral(
        "INSERT OR IGNORE INTO comp_events_v32 (id, competitionId, eventType, matchType, gender, "
        "participantCategory, ruleSet, matchNumber, finalsEnabled, status, createdAt) SELECT id, "
        "competitionId, eventType, matchType, gender, participantCategory, 'issf', NULL, "
        "finalsEnabled, status, createdAt FROM comp_events"));
    exec(QStringLiteral("DROP TABLE comp_events"));
    exec(QStringLiteral("ALTER TABLE comp_events_v32 RENAME TO comp_events"));
    say(QStringLiteral("✅ v32 matchNumber, ruleSet, logoPath added"));
}

void CompetitionUpgradeSteps::v33()
{
    say(QStringLiteral("🔄 Upgrading to version 33: relay_groups + relays migration"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relay_groups (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  name TEXT,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType)
))"));
    // Maps the id of an event to the id of its relay group; the copy of the relays below finds the
    // new parent through it.
    QHash<QString, QString> groupOfEvent;
    // DISTINCT yields one group per competition and event type, and only where relays exist. If a
    // competition has a men's and a women's event of one type, both with relays, the query returns
    // one pair and the loop below maps both event ids to the same group.
    const QList<Json> pairs = m_db.rawQuery(QStringLiteral(
        "SELECT DISTINCT ce.competitionId AS competitionId, ce.eventType AS eventType FROM relays r "
        "JOIN comp_events ce ON ce.id = r.compEventId"));
    // Read once, so all groups of this run share the time part of their id and differ only by the
    // hash.
    const qint64 now = epochMsNow();
    for (const Json& pair : pairs) {
        const QString competition = pair["competitionId"].get<QString>();
        const QString event = pair["eventType"].get<QString>();
        // The competition is part of the hash: two competitions with one event type would otherwise
        // get one id in the same millisecond, and the second insert would fail the whole step.
        const QString id = QString::number(now) + QLatin1Char('_')
            + QString::number(stableHash(competition + QChar(0x1f) + event));
        m_db.insert(QStringLiteral("relay_groups"),
            Json { { "id", id }, { "competitionId", competition }, { "eventType", event },
                { "name", nullptr } });
        // Takes in every event of the pair, including those without relays; their entries are
        // simply not looked up.
        for (const Json& row : m_db.rawQuery(
                 QStringLiteral("SELECT id FROM comp_events WHERE competitionId = ? AND eventType = ?"),
                 { competition, event })) {
            groupOfEvent.insert(row["id"].get<QString>(), id);
        }
    }
    // The CREATE that follows has no IF NOT EXISTS and would fail on a leftover table.
    exec(QStringLiteral("DROP TABLE IF EXISTS relays_v33"));
    exec(QStringLiteral(R"(CREATE TABLE relays_v33 (
  id TEXT PRIMARY KEY,
  relayGroupId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  scheduledDay INTEGER,
  startedAt TEXT,
  completedAt TEXT,
  FOREIGN KEY (relayGroupId) REFERENCES relay_groups(id) ON DELETE CASCADE,
  UNIQUE (relayGroupId, relayNumber)
))"));
    // The events of one competition and event type that differ by gender or category share a group,
    // and each numbered its relays from 1: a relay whose number its group already holds takes the next
    // free one, so that it keeps its lanes and their shots. The relays of the event entered first keep
    // their numbers.
    QHash<QString, QSet<qint64>> numbersOfGroup;
    // The order decides who keeps a number. If the first event has relays 1, 2 and 3 and the
    // second has 1 and 2, the second's become 4 and 5. With 1 and 3 against 1 and 2, the second's
    // relay 1 becomes 4 while its relay 2 stays 2, because that number is still free.
    for (const Json& relay :
        m_db.rawQuery(QStringLiteral("SELECT id, compEventId, relayNumber, status, targetCount, startedAt, "
                                     "completedAt FROM relays ORDER BY (SELECT ce.rowid FROM comp_events ce "
                                     "WHERE ce.id = relays.compEventId), relayNumber, rowid"))) {
        const QString event
            = relay["compEventId"].is_string() ? relay["compEventId"].get<QString>() : QString();
        const auto group = groupOfEvent.constFind(event);
        // No group means that the event row of the relay is gone, since every event with a relay
        // was mapped above. Such a relay is not copied and is removed with its dependents after
        // the loop.
        if (group == groupOfEvent.cend()) {
            continue;
        }
        // This must be a reference: the numbers inserted below have to be seen by the group's
        // later relays. The first access creates an empty set.
        QSet<qint64>& taken = numbersOfGroup[*group];
        Json number = relay["relayNumber"];
        if (number.is_number_integer() && taken.contains(number.get<qint64>())) {
            // The set holds at least the clashing number here, so max_element has something to
            // point at. The new number is one above the highest taken, not the lowest gap.
            number = *std::max_element(taken.cbegin(), taken.cend()) + 1;
        }
        // SQLite can hold a value of another type in an INTEGER column; such a number is passed on
        // unchanged and takes no part in the counting.
        if (number.is_number_integer()) {
            taken.insert(number.get<qint64>());
        }
        // A row that breaks NOT NULL or UNIQUE, such as one with a null relay number, is skipped
        // rather than failing the step, and the delete below then treats it as left behind.
        // scheduledDay is not listed and starts as NULL.
        exec(QStringLiteral(
                 "INSERT OR IGNORE INTO relays_v33 (id, relayGroupId, relayNumber, status, targetCount, "
                 "startedAt, completedAt) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { relay["id"], *group, number, relay["status"], relay["targetCount"], relay["startedAt"],
                relay["completedAt"] });
    }
    // The relays left behind take their assignments (and what hangs on them) along, as a delete would.
    deleteWithDependents(
        m_db, QStringLiteral("relays"), QStringLiteral("id NOT IN (SELECT id FROM relays_v33)"));
    // The old table may go only now, because the delete above compares it with the filled
    // relays_v33.
    exec(QStringLiteral("DROP TABLE relays"));
    exec(QStringLiteral("ALTER TABLE relays_v33 RENAME TO relays"));
    say(QStringLiteral("✅ v33 relay_groups created, relays migrated"));
}

void CompetitionUpgradeSteps::v34()
{
    say(QStringLiteral("🔄 Upgrading to version 34: Unique BIB constraint"));
    // Of athletes sharing a bib in one competition the first entered keeps it; the others stay
    // entered, with their results, and are left without a bib for the organiser to give them one.
    exec(QStringLiteral(
        "UPDATE comp_players SET bibNumber = NULL WHERE bibNumber IS NOT NULL AND rowid NOT IN (SELECT "
        "MIN(rowid) FROM comp_players WHERE bibNumber IS NOT NULL GROUP BY competitionId, bibNumber)"));
    // The index could not be created while duplicates remain, so the update has to come first. If
    // rowids 3 and 7 share bib 12 in one competition, row 7 loses it; the same bib in another
    // competition is untouched. Athletes without a bib stay outside the index, so any number of
    // them may be entered.
    exec(QStringLiteral(
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_comp_players_bib ON comp_players(competitionId, "
        "bibNumber) WHERE bibNumber IS NOT NULL"));
    say(QStringLiteral("✅ v34 unique BIB constraint added"));
}

void CompetitionUpgradeSteps::v35()
{
    say(QStringLiteral("🔄 Upgrading to version 35: Add useDecimalScoringForAR to competitions"));
    addCurrent(QStringLiteral("competitions"), QStringLiteral("useDecimalScoringForAR"));
    say(QStringLiteral("✅ v35 useDecimalScoringForAR column added"));
}

void CompetitionUpgradeSteps::v36()
{
    say(QStringLiteral("🔄 Upgrading to version 36: Relay filters, scheduledTime, drop UNIQUE constraint"));
    add(QStringLiteral("relays"), QStringLiteral("scheduledTime"), QStringLiteral("TEXT"));
    exec(QStringLiteral("DROP TABLE IF EXISTS relay_groups_new"));
    // Rebuilt to lose UNIQUE (competitionId, eventType), which SQLite cannot drop in place. From
    // here on a competition may hold several groups for one event type, told apart by their
    // filters.
    exec(QStringLiteral(R"(CREATE TABLE relay_groups_new (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  name TEXT,
  filterRuleSet TEXT,
  filterWeapon TEXT,
  filterGender TEXT,
  filterIncludePara INTEGER DEFAULT 0,
  filterIncludeDeaf INTEGER DEFAULT 0,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE
))"));
    // Only the four old columns are copied; the text filters of existing groups start as NULL and
    // the two include flags as 0.
    exec(QStringLiteral(
        "INSERT INTO relay_groups_new (id, competitionId, eventType, name) SELECT id, competitionId, "
        "eventType, name FROM relay_groups"));
    exec(QStringLiteral("DROP TABLE relay_groups"));
    exec(QStringLiteral("ALTER TABLE relay_groups_new RENAME TO relay_groups"));
    // Dropping a table drops its indexes too, so this one has to come after the comp_events
    // rebuilds of steps 30 to 32.
    exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_comp_events_filter ON comp_events(competitionId, eventType, "
        "ruleSet, gender)"));
    say(QStringLiteral("✅ v36 relay filters and scheduledTime added"));
}

void CompetitionUpgradeSteps::v40()
{
    say(QStringLiteral("🔄 Upgrading to version 40: ISSF 40-shot toggle"));
    addCurrent(QStringLiteral("competitions"), QStringLiteral("useIssf40Shot"));
    say(QStringLiteral("✅ v40 useIssf40Shot column added"));
}

void CompetitionUpgradeSteps::v41()
{
    say(QStringLiteral("🔄 Upgrading to version 41: Relay renumbering + Day Planner prep"));
    // A savepoint inside the open's transaction: a failed rebuild leaves the relays as they were.
    Database::Transaction savepoint(m_db);
    // Each statement has its own try, so a dayLabel that already exists does not keep sortOrder
    // from being added. The catch takes any failure, but a dayLabel that is really missing still
    // stops the step, because the copy below selects it.
    for (const auto& statement : { QStringLiteral("ALTER TABLE relays ADD COLUMN dayLabel TEXT"),
             QStringLiteral("ALTER TABLE relay_groups ADD COLUMN sortOrder INTEGER DEFAULT 0") }) {
        try {
            exec(statement);
        } catch (const std::exception&) {
            // Already there from an earlier attempt.
        }
    }
    exec(QStringLiteral("DROP TABLE IF EXISTS relays_new"));
    // The rebuild leaves out UNIQUE (relayGroupId, relayNumber), so relays can be renumbered
    // without clashing on the way and a number may repeat within a group.
    exec(QStringLiteral(R"(CREATE TABLE relays_new (
  id TEXT PRIMARY KEY,
  relayGroupId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  scheduledDay INTEGER,
  scheduledTime TEXT,
  dayLabel TEXT,
  startedAt TEXT,
  completedAt TEXT,
  endReason TEXT,
  FOREIGN KEY (relayGroupId) REFERENCES relay_groups(id) ON DELETE CASCADE
))"));
    // One list serves both sides of the copy, so the columns cannot fall out of line. The old
    // relays table must already have all of them: scheduledTime comes from step 36, dayLabel from
    // the loop above, and endReason has to be there before this step starts.
    const QString columns
        = QStringLiteral("id, relayGroupId, relayNumber, status, targetCount, scheduledDay, "
                         "scheduledTime, dayLabel, startedAt, completedAt, endReason");
    exec(QStringLiteral("INSERT INTO relays_new (") + columns + QStringLiteral(") SELECT ") + columns
        + QStringLiteral(" FROM relays"));
    exec(QStringLiteral("DROP TABLE relays"));
    exec(QStringLiteral("ALTER TABLE relays_new RENAME TO relays"));
    savepoint.commit();
    say(QStringLiteral("✅ v41 relay renumbering schema ready"));
}

void CompetitionUpgradeSteps::v43()
{
    say(QStringLiteral("🔄 Upgrading to version 43: rangeOfficers + juryMembers on competitions"));
    ensure(QStringLiteral("competitions"), QStringLiteral("rangeOfficers"));
    ensure(QStringLiteral("competitions"), QStringLiteral("juryMembers"));
    // Rows without a list get the text of an empty JSON array. The IS NULL test leaves filled
    // lists alone, also when the step runs again.
    exec(QStringLiteral("UPDATE competitions SET rangeOfficers = '[]' WHERE rangeOfficers IS NULL"));
    exec(QStringLiteral("UPDATE competitions SET juryMembers = '[]' WHERE juryMembers IS NULL"));
    say(QStringLiteral("✅ v43 officials columns added to competitions"));
}

void CompetitionUpgradeSteps::v52()
{
    if (ensure(QStringLiteral("comp_shots"), QStringLiteral("isVoided"))) {
        say(QStringLiteral("✅ v52 added comp_shots.isVoided"));
    }
    if (ensure(QStringLiteral("comp_shots"), QStringLiteral("voidReason"))) {
        say(QStringLiteral("✅ v52 added comp_shots.voidReason"));
    }
}

// Fills only assignments whose eventType is NULL, so known values stay and a second run does no
// harm. The player's registrations are asked first, then the group of the assigned relay; if
// neither gives an answer, the column remains NULL.
void CompetitionUpgradeSteps::backfillAssignmentEventTypes()
{
    // The registrations count only when they agree. A player registered twice for one event type
    // gets that type. With two different types the distinct count is 2, the CASE has no ELSE and
    // yields NULL, and COALESCE moves on to the relay group. A player without registrations has a
    // count of 0 and takes the same way.
    exec(QStringLiteral(
        "UPDATE player_assignments SET eventType = COALESCE("
        "(SELECT CASE WHEN COUNT(DISTINCT ce.eventType) = 1 AND COUNT(*) = COUNT(ce.eventType) "
        "THEN MIN(ce.eventType) END FROM comp_registrations cr JOIN comp_events ce ON ce.id = cr.compEventId "
        "WHERE cr.playerId = player_assignments.playerId), "
        "(SELECT rg.eventType FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId "
        "WHERE r.id = player_assignments.relayId)) WHERE eventType IS NULL"));
}

void CompetitionUpgradeSteps::v53()
{
    if (ensure(QStringLiteral("player_assignments"), QStringLiteral("eventType"))) {
        say(QStringLiteral("✅ v53 added player_assignments.eventType"));
    }
    // Runs whether or not the column was just added, so rows left NULL in a column that already
    // existed are filled as well.
    backfillAssignmentEventTypes();
    say(QStringLiteral("✅ v53 backfilled player_assignments.eventType"));
}

void CompetitionUpgradeSteps::v56()
{
    // A file without the table passes through this step unchanged instead of failing on the
    // missing table; steps 57 and 78 guard their tables in the same way.
    if (table(QStringLiteral("relay_groups"))) {
        ensure(QStringLiteral("relay_groups"), QStringLiteral("isCombined"));
    }
    say(QStringLiteral("✅ v56 relay_groups.isCombined ensured"));
}

void CompetitionUpgradeSteps::v57()
{
    if (table(QStringLiteral("relays"))) {
        ensure(QStringLiteral("relays"), QStringLiteral("isLocked"));
    }
    say(QStringLiteral("✅ v57 relays.isLocked ensured"));
}

void CompetitionUpgradeSteps::v78()
{
    // Shots -2, -1, 1, 2, 3 qualify: five distinct numbers, two sighters with lowest -2, three
    // match shots with highest 3. Sighters -1 and -2 become 1 and 2, and match shots 1 to 3 become
    // 3 to 5. Shots 1, 2, 4 have three match shots but a highest of 4, so they stay NULL. The
    // update writes targetN while its subqueries count by shotNumber, so the order in which rows
    // are updated does not matter.
    if (table(QStringLiteral("comp_shots"))) {
        ensure(QStringLiteral("comp_shots"), QStringLiteral("targetN"));
        // A target numbers every shot of its competition once, sighters first. An assignment whose
        // rows hold each sighter -1 .. -s and each match shot 1 .. m exactly once gives the target's
        // numbers back; any other (a gap, a number twice) is left without them.
        exec(QStringLiteral(
            "UPDATE comp_shots SET targetN = CASE WHEN shotNumber < 0 THEN -shotNumber ELSE shotNumber + "
            "(SELECT COUNT(*) FROM comp_shots s WHERE s.assignmentId = comp_shots.assignmentId AND "
            "s.shotNumber < 0) END WHERE targetN IS NULL AND assignmentId IN (SELECT assignmentId FROM "
            "comp_shots GROUP BY assignmentId HAVING COUNT(*) = COUNT(DISTINCT shotNumber) AND "
            "SUM(shotNumber = 0) = 0 AND SUM(shotNumber < 0) = -COALESCE(MIN(CASE WHEN shotNumber < 0 "
            "THEN shotNumber END), 0) AND SUM(shotNumber > 0) = COALESCE(MAX(CASE WHEN shotNumber > 0 "
            "THEN shotNumber END), 0))"));
    }
    if (table(QStringLiteral("finals_shots"))) {
        // A final's stored shots never held its sighters: the target's numbers are not known.
        ensure(QStringLiteral("finals_shots"), QStringLiteral("targetN"));
    }
    say(QStringLiteral("✅ v78 comp_shots.targetN and finals_shots.targetN ensured"));
}

} // namespace tarvex::storage::upgrade_steps
