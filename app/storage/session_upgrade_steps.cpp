/*
 * Holds the upgrade steps for the session side of the file: sessions, series, shots, their
 * metadata and the undo and practice tables. The earlier steps mainly add tables and columns,
 * testing for what is already there, while v75, v79 and v80 rewrite stored data. v79 and v80 each
 * choose their sessions and share removeStandIns to take placeholder shots out. Changed sessions
 * are followed by a recount of player figures, and that recount has to come after the rows are in
 * their final state. The steps run in the upgrade's transaction with foreign keys off, so a delete
 * here takes no dependent rows with it.
 */
#include "storage/session_upgrade_steps.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/placeholder_shot.h"
#include "storage/player_stats.h"
#include "storage/schema.h"
#include "storage/schema_upgrader.h"
#include "storage/time_text.h"
#include "storage/upgrade_step_failure.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

// Shots already stored all get index 0, so their order within a series has to come from something
// else; sessionWithSeries falls back on the id.
void SessionUpgradeSteps::v4()
{
    add(QStringLiteral("shots"), QStringLiteral("shotIndex"), QStringLiteral("INTEGER DEFAULT 0"));
    say(QStringLiteral("Added shotIndex column to shots"));
}

// Makes the table as it stands at this step. Columns such as undo_system_active (v16) and
// rifle_3p_state (v71) are added by later steps, so a file that already has the table goes the
// same way from here.
void SessionUpgradeSteps::v5()
{
    if (!table(QStringLiteral("session_metadata"))) {
        exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS session_metadata (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  seriesCompleted INTEGER DEFAULT 0,
  shotsFired INTEGER DEFAULT 0,
  timeElapsed INTEGER DEFAULT 0,
  timeRemaining INTEGER DEFAULT 0,
  finals_state TEXT,
  timerState TEXT,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
))"));
    }
    say(QStringLiteral("Created session_metadata table (v5)"));
}

void SessionUpgradeSteps::v6()
{
    // Leaving early protects stored values: the update further down sets every row and would
    // overwrite a target type already chosen.
    if (has(QStringLiteral("sessions"), QStringLiteral("targetType"))) {
        return;
    }
    add(QStringLiteral("sessions"), QStringLiteral("targetType"),
        QStringLiteral("TEXT DEFAULT 'TargetType.airPistol'"));
    say(QStringLiteral("Added targetType column to sessions table"));
    // Only 'MatchMode.airRifle' gives the rifle target. Every other match type, and a null one,
    // falls to ELSE and gets the pistol target.
    exec(QStringLiteral("UPDATE sessions SET targetType = CASE WHEN matchType = 'MatchMode.airRifle' "
                        "THEN 'TargetType.airRifle' ELSE 'TargetType.airPistol' END"));
    say(QStringLiteral("Updated targetType for existing sessions"));
}

void SessionUpgradeSteps::v9()
{
    say(QStringLiteral("🔧 CRITICAL FIX: Checking sessions table for eventType column..."));
    if (has(QStringLiteral("sessions"), QStringLiteral("eventType"))) {
        say(QStringLiteral("✅ Sessions table already has eventType column"));
    } else {
        say(QStringLiteral("🔧 Adding missing eventType column to sessions table"));
        // Run only when the column is missing, so event types already stored are not derived a
        // second time.
        sessionsEventType();
        say(QStringLiteral("✅ Added eventType column to sessions table and migrated data"));
    }
    say(QStringLiteral("✅ Version 9 migration complete - sessions table schema fixed"));
}

// Needs session_metadata, which v5 makes, for the last of its column additions. The undo_records
// table comes after the columns and does not depend on them.
void SessionUpgradeSteps::v16()
{
    say(QStringLiteral("🔧 Adding Shot Correction System tables and fields..."));
    for (const char* column : { "was_undone", "undo_timestamp", "undo_reason", "original_score" }) {
        addCurrent(QStringLiteral("shots"), QLatin1String(column));
    }
    say(QStringLiteral("✅ Added undo fields to shots table"));
    addCurrent(QStringLiteral("series"), QStringLiteral("undo_count"));
    addCurrent(QStringLiteral("series"), QStringLiteral("last_undo_time"));
    say(QStringLiteral("✅ Added undo fields to series table"));
    for (const char* column : { "undo_system_enabled", "undo_system_enabled_date", "undo_system_reason" }) {
        addCurrent(QStringLiteral("players"), QLatin1String(column));
    }
    say(QStringLiteral("✅ Added undo system fields to players table"));
    addCurrent(QStringLiteral("session_metadata"), QStringLiteral("undo_system_active"));
    say(QStringLiteral("✅ Added undo system field to session_metadata table"));
    // The series and session ids are foreign keys, but shot_id is a plain number, so the table
    // itself does not tie a record to a row of shots.
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS undo_records (
  id TEXT PRIMARY KEY,
  series_id TEXT NOT NULL,
  session_id TEXT NOT NULL,
  shot_id INTEGER NOT NULL,
  timestamp INTEGER NOT NULL,
  original_score REAL NOT NULL,
  shot_average REAL NOT NULL,
  reason TEXT NOT NULL,
  shot_index INTEGER NOT NULL,
  event_type TEXT NOT NULL,
  FOREIGN KEY (series_id) REFERENCES series(id) ON DELETE CASCADE,
  FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE
))"));
    // SQLite makes no index for a foreign key's own column. Without the first two, deleting a
    // series or session with foreign keys on would scan the whole table for its undo records.
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_series ON undo_records(series_id)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_session ON undo_records(session_id)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_timestamp ON undo_records(timestamp)"));
    say(QStringLiteral("✅ Created undo_records table with indexes"));
    say(QStringLiteral("✅ Version 16 migration complete - Shot Correction System added"));
}

void SessionUpgradeSteps::v22()
{
    say(QStringLiteral("🎯 Adding stage_type column for 25m pistol events..."));
    // ensure answers true when it had to add the column, and that picks the message; a file that
    // already has it passes through unchanged.
    say(ensure(QStringLiteral("series"), QStringLiteral("stage_type"))
            ? QStringLiteral("✅ Added stage_type column to series table")
            : QStringLiteral("ℹ️ stage_type column already exists in series table"));
    say(ensure(QStringLiteral("series"), QStringLiteral("series_within_stage"))
            ? QStringLiteral("✅ Added series_within_stage column to series table")
            : QStringLiteral("ℹ️ series_within_stage column already exists"));
    say(QStringLiteral("✅ Version 22 migration complete - 25m pistol event support ready"));
}

void SessionUpgradeSteps::v23()
{
    say(QStringLiteral("🎯 Adding position column for 50m Rifle 3P..."));
    say(ensure(QStringLiteral("series"), QStringLiteral("position"))
            ? QStringLiteral("✅ Added position column to series table")
            : QStringLiteral("ℹ️ position column already exists in series table"));
    say(QStringLiteral("✅ Version 23 migration complete - 50m Rifle 3P position tracking ready"));
}

// Sets up the practice tables and the session columns that go with them. A column already there is
// left as it is.
void SessionUpgradeSteps::v44()
{
    say(QStringLiteral("🔄 Upgrading to version 44: practice mode parity foundation"));
    for (const char* name : { "practice_template", "practice_session_group", "coach_notes", "practice_group",
             "practice_group_member" }) {
        createCurrent(QLatin1String(name));
    }
    for (const char* column : { "groupId", "coachName", "livePin", "syncedToFirebase" }) {
        ensure(QStringLiteral("sessions"), QLatin1String(column));
    }
    createIndex(QStringLiteral("idx_sessions_groupId"));
    say(QStringLiteral("✅ v44 practice parity foundation created"));
}

void SessionUpgradeSteps::v50()
{
    if (ensure(QStringLiteral("sessions"), QStringLiteral("isSimulation"))) {
        say(QStringLiteral("✅ v50 added sessions.isSimulation"));
    }
    if (ensure(QStringLiteral("sessions"), QStringLiteral("simSourceRef"))) {
        say(QStringLiteral("✅ v50 added sessions.simSourceRef"));
    }
    // Outside the tests above, because a file can have the column but lack the index. It has to
    // follow them, since the index is on a column that may just have been added.
    createIndex(QStringLiteral("idx_sessions_simulation"));
    say(QStringLiteral("✅ v50 indexed sessions.isSimulation"));
}

void SessionUpgradeSteps::v51()
{
    if (ensure(QStringLiteral("sessions"), QStringLiteral("academy_state_json"))) {
        say(QStringLiteral("✅ v51 added sessions.academy_state_json"));
    }
    if (ensure(QStringLiteral("sessions"), QStringLiteral("academy_session_group_id"))) {
        say(QStringLiteral("✅ v51 added sessions.academy_session_group_id"));
    }
    createIndex(QStringLiteral("idx_sessions_academy_group"));
    say(QStringLiteral("✅ v51 indexed sessions.academy_session_group_id"));
}

// Goes over the columns that v16, v22, v23 and v44 add once more, for files that reached this
// version without them. Columns already present are skipped, so a file that took all those steps
// gains only what is new here.
void SessionUpgradeSteps::v71()
{
    // Pairs each name with its definition from the current schema, so an upgraded column is
    // declared as in a newly made file.
    const auto current = [](const char* tableName, std::initializer_list<const char*> names) {
        QList<std::pair<QString, QString>> columns;
        for (const char* name : names) {
            columns.append({ QLatin1String(name),
                currentColumnDefinition(QLatin1String(tableName), QLatin1String(name)) });
        }
        return columns;
    };
    const QString label = QStringLiteral("v71");
    addColumnsIfMissing(QStringLiteral("series"),
        current(
            "series", { "undo_count", "last_undo_time", "stage_type", "series_within_stage", "position" }),
        label);
    // One list for both tables: sighting shots get the undo columns with the definitions that
    // shots has. v16 gave them to shots only.
    const QList<std::pair<QString, QString>> undo
        = current("shots", { "was_undone", "undo_timestamp", "undo_reason", "original_score" });
    addColumnsIfMissing(QStringLiteral("shots"), undo, label);
    addColumnsIfMissing(QStringLiteral("sighting_shots"), undo, label);
    addColumnsIfMissing(QStringLiteral("session_metadata"),
        { { QStringLiteral("undo_system_active"),
              currentColumnDefinition(
                  QStringLiteral("session_metadata"), QStringLiteral("undo_system_active")) },
            // Not part of the created table: the session code adds it on first use.
            { QStringLiteral("rifle_3p_state"), QStringLiteral("TEXT") } },
        label);
    addColumnsIfMissing(QStringLiteral("sessions"),
        current("sessions", { "groupId", "coachName", "livePin", "syncedToFirebase" }), label);
    say(QStringLiteral("✅ v71 create/upgrade drift closed"));
}

// Fills in session totals that stayed at zero although scoring shots are stored, then recounts
// every player.
void SessionUpgradeSteps::v75()
{
    // Only the shots the totals count give them: an undone or not-counted shot and a recovery's
    // stand-in stay in the table but never add to a score.
    const QString counted = QStringLiteral(" AND COALESCE(sh.was_undone, 0) = 0 AND ")
        + realShotCondition(QStringLiteral("sh"));
    // Both totals must be zero and at least one counted shot must exist. A session stored with
    // totals only is therefore untouched, and a null total does not match "= 0". The shared
    // condition starts with AND and names the alias sh, so both queries must keep that alias and
    // put the condition after another one.
    const QList<Json> sessions = m_db.rawQuery(
        QStringLiteral(
            "SELECT s.id AS id FROM sessions s WHERE s.totalScore = 0 AND s.totalDecimalScore = 0 AND "
            "EXISTS (SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = s.id "
            "AND se.isSighting = 0")
        + counted + QStringLiteral(")"));
    for (const Json& session : sessions) {
        // Shots scored 10 and 9 with decimals 10.4 and 9.8 give 19 and 20.2. Rounding to one
        // decimal takes off the noise of adding in binary. A sum without GROUP BY gives exactly
        // one row, so first() is there even if no shot matches.
        const Json sums
            = m_db.rawQuery(QStringLiteral(
                                "SELECT COALESCE(SUM(sh.score), 0) AS total, "
                                "ROUND(COALESCE(SUM(sh.decimalScore), 0), 1) AS decimalTotal FROM shots sh "
                                "JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = ? AND "
                                "se.isSighting = 0")
                          + counted,
                      { session["id"] })
                  .first();
        // The cast keeps the whole-number total an integer in the database, though it was read as
        // a double.
        exec(QStringLiteral("UPDATE sessions SET totalScore = ?, totalDecimalScore = ? WHERE id = ?"),
            { static_cast<qint64>(sums["total"].is_number() ? sums["total"].get<double>() : 0.0),
                sums["decimalTotal"].is_number() ? sums["decimalTotal"].get<double>() : 0.0, session["id"] });
    }
    // Every player is recounted, not just those whose sessions changed, and only after the loop,
    // so that the figures can take in the new totals.
    const QList<Json> players = m_db.rawQuery(QStringLiteral("SELECT DISTINCT id FROM players"));
    for (const Json& player : players) {
        recomputePlayerStats(m_db, player["id"].get<QString>());
    }
    say(QStringLiteral("✅ v75 backfilled %1 session totals + recomputed stats for %2 players")
            .arg(sessions.size())
            .arg(players.size()));
}

// Takes the stand-in shots the old start-up repair gave these sessions away again, with the series and
// metadata row it made when the session had none, and counts their players' figures anew.
void SessionUpgradeSteps::removeStandIns(const QList<Json>& sessions)
{
    const QString placeholder = QString::fromLatin1(kPlaceholderShotReason);
    QSet<QString> players;
    for (const Json& session : sessions) {
        const Json id = session["id"];
        // Chosen by reason text, so a shot the shooter fired stays, even one undone for another
        // reason. This must come before the series are looked at, because those are removed only
        // once they hold no shot.
        exec(QStringLiteral("DELETE FROM shots WHERE undo_reason = ? AND seriesId IN "
                            "(SELECT id FROM series WHERE sessionId = ?)"),
            { placeholder, id });
        // The recovery's metadata row means the session had no series either: the series it made go too.
        const Json recoveryRow = m_db.queryValue(
            QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE sessionId = ? AND id = ? || '_meta' "
                           "AND shotsFired = 1"),
            { id, id });
        if (recoveryRow.is_number() && recoveryRow.get<double>() > 0) {
            exec(QStringLiteral("DELETE FROM session_metadata WHERE sessionId = ? AND id = ? || '_meta'"),
                { id, id });
            // A series that still holds a shot is kept, so this removes only what the recovery's
            // own shots had filled or what was empty.
            exec(QStringLiteral("DELETE FROM series WHERE sessionId = ? AND NOT EXISTS "
                                "(SELECT 1 FROM shots sh WHERE sh.seriesId = series.id)"),
                { id });
        }
        // A set, so a player with several of these sessions is recounted once. A session without a
        // text player id has nobody to recount.
        if (session["playerId"].is_string()) {
            players.insert(session["playerId"].get<QString>());
        }
    }
    // After all sessions are done, so no player is counted from a half-finished state. as_const
    // keeps the loop from detaching the Qt container.
    for (const QString& player : std::as_const(players)) {
        recomputePlayerStats(m_db, player);
    }
}

void SessionUpgradeSteps::v79()
{
    // Earlier starts took every completed session stored with its totals only (the form the cloud
    // and player files give) for one that had lost its shots, and gave it a stand-in shot: the
    // session then counted as holding a 10.9. A session whose only shots are those stand-ins and
    // that nothing the shooting wrote marks as fired (a series total, a metadata count other than
    // the recovery's own row) gets its stored form back.
    const QString placeholder = QString::fromLatin1(kPlaceholderShotReason);
    // A file may lack this table, and SQLite refuses a statement that names a missing one, so the
    // condition is left out altogether then.
    const bool hasSighting = table(QStringLiteral("sighting_shots"));
    const QString noSighting = hasSighting
        ? QStringLiteral(
            "AND NOT EXISTS (SELECT 1 FROM sighting_shots sg JOIN series se ON sg.seriesId = se.id "
            "WHERE se.sessionId = s.id) ")
        : QString();
    const QList<Json> sessions = m_db.rawQuery(
        QStringLiteral(
            "SELECT s.id AS id, s.playerId AS playerId FROM sessions s WHERE s.status = 'complete' "
            "AND EXISTS (SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = se.id "
            "WHERE se.sessionId = s.id AND sh.undo_reason = ?) "
            "AND NOT EXISTS (SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = se.id "
            "WHERE se.sessionId = s.id AND ")
            + realShotCondition(QStringLiteral("sh"))
            + QStringLiteral(") "
                             "AND NOT EXISTS (SELECT 1 FROM series se WHERE se.sessionId = s.id AND "
                             "(COALESCE(se.totalScore, 0) <> 0 OR COALESCE(se.decimalTotalScore, 0) <> 0)) ")
            + noSighting
            + QStringLiteral(
                "AND NOT EXISTS (SELECT 1 FROM session_metadata m WHERE m.sessionId = s.id AND "
                "COALESCE(m.shotsFired, 0) > 0 AND NOT (m.id = s.id || '_meta' AND m.shotsFired = 1 "
                "AND COALESCE(m.seriesCompleted, 0) = 0 AND COALESCE(m.timeElapsed, 0) = 0 AND "
                "COALESCE(m.timeRemaining, 0) = 0))"),
        { placeholder });
    removeStandIns(sessions);

    // A decimal total is a sum of one-decimal scores, a whole number of tenths; summing them in
    // binary left some a hair off (391.99999999999994). Only such noise is mended.
    int mended = 0;
    const auto toTenths = [this, &mended](const QString& tableName, const QString& column) {
        // The names differ between tables and files, so a column that is not there is passed over
        // instead of failing the step.
        if (!has(tableName, column)) {
            return;
        }
        const QString c = q(column);
        // 391.99999999999994 times ten lies far less than 0.000001 from 3920, so it becomes 392.0.
        // A stored 10.25 gives 102.5, half a unit from a whole number, and is left alone because
        // it is no rounding noise.
        const QString noisy = QStringLiteral(" WHERE %1 IS NOT NULL AND %1 <> ROUND(%1, 1) AND "
                                             "ABS(%1 * 10 - ROUND(%1 * 10)) < 0.000001")
                                  .arg(c);
        // Counted before the update, as afterwards no row matches the condition any more. Both
        // statements use the same condition, so the count is the number of rows changed, added up
        // over the three calls.
        const Json count = m_db.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + q(tableName) + noisy);
        mended += count.is_number() ? static_cast<int>(count.get<double>()) : 0;
        exec(QStringLiteral("UPDATE ") + q(tableName) + QStringLiteral(" SET %1 = ROUND(%1, 1)").arg(c)
            + noisy);
    };
    toTenths(QStringLiteral("sessions"), QStringLiteral("totalDecimalScore"));
    toTenths(QStringLiteral("sessions"), QStringLiteral("decimalTotalScore"));
    toTenths(QStringLiteral("series"), QStringLiteral("decimalTotalScore"));
    say(QStringLiteral(
        "✅ v79 stand-in shots removed from %1 sessions stored with totals only, %2 decimal totals "
        "put in tenths")
            .arg(sessions.size())
            .arg(mended));
}

void SessionUpgradeSteps::v80()
{
    // The range simulation wrote its rows still going as "inProgress", beside every other
    // session's "in_progress": one word for a session in progress across the file, so every reader
    // and the start-up closes see them alike (a run's rows are told apart by their run group).
    const Json count
        = m_db.queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'inProgress'"));
    // The count was taken first because no row has the old word once this has run.
    exec(QStringLiteral("UPDATE sessions SET status = 'in_progress' WHERE status = 'inProgress'"));
    // Earlier starts also gave a run's row whose shooter had not fired yet a stand-in shot, which its
    // resume then put on the lane as a shot fired: a run's rows hold only what its targets sent.
    QList<Json> runRows;
    // Without the column the file holds no run rows; the list stays empty and the log reports 0.
    if (has(QStringLiteral("sessions"), QStringLiteral("academy_session_group_id"))) {
        runRows = m_db.rawQuery(
            QStringLiteral("SELECT s.id AS id, s.playerId AS playerId FROM sessions s WHERE "
                           "s.academy_session_group_id IS NOT NULL AND EXISTS (SELECT 1 FROM shots sh "
                           "JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = s.id AND sh.undo_reason = ?)"),
            { QString::fromLatin1(kPlaceholderShotReason) });
        removeStandIns(runRows);
    }
    say(QStringLiteral("✅ v80 %1 sessions in progress given the one status word, stand-in shots removed "
                       "from %2 range simulation rows")
            .arg(count.is_number() ? static_cast<int>(count.get<double>()) : 0)
            .arg(runRows.size()));
}

} // namespace tarvex::storage::upgrade_steps
