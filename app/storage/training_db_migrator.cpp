/*
 * Brings an existing training database into the app's own database in steps that survive an
 * interruption. runMigration takes a raw backup, renames the training file to a sidecar, opens a
 * database at the app's path, attaches the sidecar to it, copies the tables in one transaction,
 * then refreshes player statistics and photo paths. A marker kept in m_state moves from `started`
 * to `copied` to `done`, and together with the sidecar's presence decides where the next run picks
 * up. completePostCopy repeats only the steps after the copy. Hooks in m_setup supply the backup,
 * the opener, progress reporting and preference conversion.
 */
#include "storage/training_db_migrator.h"

#include "platform/error_text.h"
#include "platform/paths.h"
#include "platform/startup_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/training_db_locator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <stdexcept>

namespace tarvex::storage
{

// Named rather than anonymous: the module is built in unity batches.
namespace migrator_detail
{

void migratorLog(const QString& text)
{
    startupLog(QStringLiteral("[TrainingDbMigrator] ") + text);
}

QString boolWord(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The schema name goes into the SQL unquoted, so it must stay a literal such as `main` or
// `training`. SQLite's own tables, for example sqlite_sequence, are in the list too; callers
// filter them where it matters.
QStringList tableNames(Database& db, const char* schema)
{
    QStringList names;
    for (const Json& row : db.rawQuery(QStringLiteral("SELECT name FROM ") + QLatin1String(schema)
             + QStringLiteral(".sqlite_master WHERE type = 'table'"))) {
        names.append(row["name"].get<QString>());
    }
    return names;
}

// An unknown table gives an empty list rather than an error, because table_info returns no rows
// for it. Names keep the spelling used in that schema, so comparisons between two schemas go
// through containsName.
QStringList columnsOf(Database& db, const char* schema, const QString& table)
{
    QStringList names;
    for (const Json& row : db.rawQuery(QStringLiteral("PRAGMA ") + QLatin1String(schema) + QStringLiteral(".table_info(")
             + quoteIdentifier(table) + QLatin1Char(')'))) {
        names.append(row["name"].get<QString>());
    }
    return names;
}

qint64 rowCount(Database& db, const char* schema, const QString& table)
{
    return db.queryValue(QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(schema) + QLatin1Char('.')
               + quoteIdentifier(table))
        .get<qint64>();
}

// SQLite treats column names as case-insensitive, so `playerID` in one schema and `playerId` in
// the other are the same column.
bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Common: the target's columns the source has, not excluded. Source-only: what the target lacks.
struct ColumnMatch {
    QStringList common;
    QStringList sourceOnly;
};

// Walks the target first, so `common` has the target's order and spelling. With source {id, Name,
// old}, target {id, name, lane} and excluded {id}, common is {name} and sourceOnly is {old}.
// `lane` appears in neither list and is left to the target's default, and an excluded column is
// not reported as lost because the target does have it.
ColumnMatch matchColumns(const QStringList& source, const QStringList& target, const QStringList& excluded = {})
{
    ColumnMatch match;
    for (const QString& column : target) {
        if (containsName(source, column) && !containsName(excluded, column)) {
            match.common.append(column);
        }
    }
    for (const QString& column : source) {
        if (!containsName(target, column)) {
            match.sourceOnly.append(column);
        }
    }
    return match;
}

// Tables that lose nothing get no entry, so a key in the map means that at least one column was
// left behind.
void recordSourceOnlyColumns(QMap<QString, QStringList>& dropped, const QString& table, const QStringList& columns)
{
    if (columns.isEmpty()) {
        return;
    }
    dropped.insert(table, columns);
    migratorLog(table + QStringLiteral(": %1 SOURCE-ONLY column(s) have no target and were NOT copied: ").arg(columns.size())
        + columns.join(QStringLiteral(", ")));
}

// Housekeeping tables of SQLite and Android. They are not copied, and listing them here keeps them
// out of the unplanned-table report; copy still counts their rows when it checks that the source
// did not change.
const QStringList& systemTables()
{
    static const QStringList names { QStringLiteral("sqlite_sequence"), QStringLiteral("sqlite_stat1"),
        QStringLiteral("sqlite_stat4"), QStringLiteral("android_metadata") };
    return names;
}

// Columns that zero_shot_log hands over to zero_review_log under the same name. copy checks each
// one against both tables, so a database lacking some of them still migrates.
const QStringList& zeroLogColumns()
{
    static const QStringList names { QStringLiteral("shotNumber"), QStringLiteral("isSighting"), QStringLiteral("decision"),
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("sensorN"), QStringLiteral("sensorE"),
        QStringLiteral("sensorS"), QStringLiteral("sensorW"), QStringLiteral("tempC"), QStringLiteral("heldTs"),
        QStringLiteral("decisionTs"), QStringLiteral("playerId"), QStringLiteral("sessionId"), QStringLiteral("eventType"),
        QStringLiteral("paperMode"), QStringLiteral("paperTimeMs"), QStringLiteral("stepTime"), QStringLiteral("stepCount") };
    return names;
}

// attributeBiometrics builds its probe from this list, with one session id bound per entry. The
// two INSERT statements there spell out their tables by hand, so a table added here would be
// probed but would give no rows until it is added there as well.
const QStringList& biometricTables()
{
    static const QStringList names { QStringLiteral("focus_samples"), QStringLiteral("blink_events"), QStringLiteral("rpeaks"),
        QStringLiteral("ecg_samples"), QStringLiteral("emg_samples"), QStringLiteral("shot_ecg_window"),
        QStringLiteral("shot_emg_window") };
    return names;
}

QString restoreConflictText()
{
    return QStringLiteral(
        "RESTORE CONFLICT: a training-shaped database is present at the app's own path while an unfinished migration's "
        "sidecar still exists. This is the shape a raw-backup restore produces when done before clearing the pending "
        "sidecar/state file (see docs/cutover_checklist.md §4). The database file was not modified.");
}

// QFile::rename does not overwrite: it returns false when the destination exists. Callers clear
// the destination first or check that it is free.
bool renameFile(const QString& from, const QString& to)
{
    return QFile::rename(from, to);
}

} // namespace migrator_detail

using namespace migrator_detail;

// m_state is built from the member m_proDbPath, because the parameter has been moved from by then;
// that works only while m_proDbPath is declared before m_state. The fingerprint and photo folder
// get defaults below, while the backup and opener have none here and must come with the setup.
TrainingDbMigrator::TrainingDbMigrator(QString proDbPath, TrainingDbMigratorSetup setup)
    : m_proDbPath(std::move(proDbPath))
    , m_setup(std::move(setup))
    , m_state(MigrationStateStore::forDatabase(m_proDbPath))
{
    if (!m_setup.fingerprint) {
        m_setup.fingerprint = [](const QString& path) { return TrainingDbLocator::fingerprint(path); };
    }
    if (!m_setup.photoFolder) {
        m_setup.photoFolder = [] { return QDir(Paths::applicationDocuments()).filePath(QStringLiteral("player_photos")); };
    }
}

// Each entry pairs a table with the columns to leave out. player_events drops `id` so that its
// rows get new ids in the target and cannot collide with events already there. players and
// zero_shot_log are absent because copy handles them with code of their own. Foreign keys are off
// during the copy, so the order here does not have to put parents before children.
const QList<std::pair<QString, QStringList>>& TrainingDbMigrator::copyPlan()
{
    static const QList<std::pair<QString, QStringList>> plan = [] {
        QList<std::pair<QString, QStringList>> entries { { QStringLiteral("player_events"), { QStringLiteral("id") } } };
        for (const char* table : { "sessions", "series", "shots", "sighting_shots", "session_metadata", "undo_records",
                 "tx_trainer_progress", "tx_trainer_sessions", "tx_trainer_certificates", "catch_me_progress",
                 "catch_me_sessions", "tx_spread_progress", "tx_spread_sessions", "shadow_finals_sessions",
                 "shot_timeline_analysis", "session_continuous_timeline", "player_performance_rag", "focus_samples",
                 "blink_events", "rpeaks", "ecg_samples", "emg_samples", "shot_emg_window", "shot_ecg_window",
                 "saved_devices", "favorite_opponents" }) {
            entries.append({ QLatin1String(table), {} });
        }
        return entries;
    }();
    return plan;
}

// Compares absolute paths before anything is opened, so a mismatch throws without creating a file.
// vacatedPath is taken by value because a coroutine can outlive its caller's temporaries; the
// helper is a reference and must live until the task finishes.
QCoro::Task<Database*> TrainingDbMigrator::openMigrationTarget(DatabaseHelper& helper, QString vacatedPath)
{
    const QString resolved = helper.databasePath();
    if (QFileInfo(resolved).absoluteFilePath() != QFileInfo(vacatedPath).absoluteFilePath()) {
        throw std::logic_error(("TrainingDbMigrator: DatabaseHelper resolves \"" + resolved + "\" but the migration vacated \""
            + vacatedPath
            + "\". Creating Pro's database at a different path than the one the training file was moved away from "
              "would leave the training DB in place for a later versioned open.")
                                   .toStdString());
    }
    co_return co_await helper.database();
}

// A sink that throws a std::exception costs only a log line, so a display problem cannot abort a
// migration halfway.
void TrainingDbMigrator::report(MigrationPhase phase, const QString& item, int done, int total)
{
    if (!m_setup.progress) {
        return;
    }
    try {
        m_setup.progress(MigrationProgress { phase, item, done, total });
    } catch (const std::exception& e) {
        migratorLog(QStringLiteral("progress sink threw (ignored): ") + errorText(e));
    }
}

// Unlike report, this lets exceptions through. A hook can therefore stop the run at a named point
// to exercise what the next run does from there.
void TrainingDbMigrator::point(const QString& name)
{
    if (m_setup.durablePoint) {
        m_setup.durablePoint(name);
    }
}

// Refusals and ordinary failures come back as a result with an outcome and error text. The backup
// is taken before any file is renamed or any marker is written. trainingDbPath is held by value
// because the coroutine suspends at the opener and uses the path again afterwards.
QCoro::Task<TrainingMigrationResult> TrainingDbMigrator::runMigration(QString trainingDbPath)
{
    report(MigrationPhase::preparing);
    const TrainingMigrationState marker = m_state.readMarker();
    if (marker == TrainingMigrationState::done) {
        migratorLog(QStringLiteral("marker says done — nothing to do"));
        co_return TrainingMigrationResult::alreadyDone();
    }
    const QString sidecar = QFileInfo(trainingDbPath).absoluteDir().filePath(QLatin1String(kSidecarFileName));
    // The sidecar's existence, not the marker, tells a resume from a first run. If a run stopped
    // after writing `started` but before the rename, there is no sidecar and the training file is
    // still in place, so the next run correctly begins again from the start.
    const bool resuming = QFileInfo::exists(sidecar);
    const QString source = resuming ? sidecar : trainingDbPath;

    TrainingMigrationResult result;
    result.state = marker;
    result.sidecarPath = sidecar;
    result.proDbPath = m_proDbPath;
    // With the copy already made, the file at the training path may be the app's new database,
    // since both paths can be the same. Going on as a first run would rename that database aside
    // and treat it as the source.
    if (marker == TrainingMigrationState::copied && !resuming) {
        migratorLog(QStringLiteral("REFUSING to migrate — the marker says `copied` but the sidecar ") + sidecar
            + QStringLiteral(" is gone. Whatever is at ") + trainingDbPath
            + QStringLiteral(" now is NOT the training database and must not be renamed aside."));
        result.outcome = TrainingMigrationOutcome::sidecarMissing;
        result.migrationError = QStringLiteral("marker is `copied` but the sidecar ") + sidecar + QStringLiteral(" is missing");
        co_return result;
    }
    if (!QFileInfo::exists(source)) {
        migratorLog(QStringLiteral("REFUSING to migrate — no training database at ") + source);
        result.outcome = TrainingMigrationOutcome::failed;
        result.migrationError = QStringLiteral("training source not found at ") + source;
        co_return result;
    }

    point(QStringLiteral("beforeBackup"));
    // The backup record holds the sidecar path, so it counts only for a resume from that same
    // sidecar. A first run backs up regardless of what was recorded earlier.
    if (resuming && m_state.readBackedUpSidecar() == sidecar) {
        migratorLog(QStringLiteral("raw backup for ") + sidecar
            + QStringLiteral(" already recorded — not re-copying it for this resume (D-F4 satisfied)"));
    } else {
        report(MigrationPhase::backingUp);
        const RawBackupResult backup = m_setup.backup->backupRawDatabase(source);
        result.backup = backup;
        if (!backup.succeeded) {
            migratorLog(QStringLiteral("REFUSING to migrate — the mandatory raw backup failed (D-F4): ") + backup.error.value_or(QString()));
            result.outcome = TrainingMigrationOutcome::backupRefused;
            result.migrationError = backup.error;
            co_return result;
        }
        // The sidecar path is recorded even when the backup was read from the training path,
        // because that file is about to be renamed to it. The next run then finds its own source
        // listed as backed up. If the write came before the success check, a failed backup would
        // be skipped on resume.
        m_state.recordBackedUpSidecar(sidecar);
    }

    // These three variables are captured by reference in the cleanup lambdas. They start out empty
    // so that cleanup does nothing for a step that was not reached, such as when a rename fails
    // before the database is opened.
    Database* db = nullptr;
    bool attached = false;
    bool keysOff = false;
    const auto restoreKeys = [&] {
        if (db && keysOff) {
            try {
                db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
            } catch (const std::exception& e) {
                migratorLog(QStringLiteral("could not restore foreign_keys=ON: ") + errorText(e));
            }
        }
    };
    // Clearing `attached` makes a second call harmless: the success path detaches early, and the
    // failure path calls this again. SQLite refuses DETACH inside a transaction, so it must run
    // after copy has committed or rolled back.
    const auto detach = [&] {
        if (db && attached) {
            try {
                db->execute(QStringLiteral("DETACH DATABASE training"));
            } catch (const std::exception& e) {
                migratorLog(QStringLiteral("DETACH failed (ignored): ") + errorText(e));
            }
            attached = false;
        }
    };
    std::optional<QString> failure;
    try {
        if (resuming) {
            migratorLog(QStringLiteral("resuming from the existing sidecar at ") + sidecar + QStringLiteral(" (marker: ")
                + stateName(marker) + QLatin1Char(')'));
            // A marker of `copied` must not be lowered to `started`, or the copy would be run
            // again over rows that are already in the target.
            if (marker != TrainingMigrationState::copied) {
                m_state.setMarker(TrainingMigrationState::started);
                result.state = TrainingMigrationState::started;
            }
            // The database file is renamed before its -wal and -shm, so a stop in between leaves
            // those two under the old name. They are claimed only if no database exists at either
            // path; otherwise they could be the live log of the app's own database. This has to
            // happen before the ATTACH, since the -wal may hold committed rows that are not yet in
            // the main file.
            if (!QFileInfo::exists(m_proDbPath) && !QFileInfo::exists(trainingDbPath)) {
                for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
                    if (QFileInfo::exists(trainingDbPath + suffix) && !QFileInfo::exists(sidecar + suffix)) {
                        migratorLog(QStringLiteral("rescuing stranded ") + trainingDbPath + suffix
                            + QStringLiteral(" left by an interrupted rename"));
                        renameFile(trainingDbPath + suffix, sidecar + suffix);
                    }
                }
            }
            // On a resume, the app's path should hold the app's own database or nothing. A
            // training-shaped file there means two candidate sources, and continuing would copy
            // the sidecar's rows into a training database.
            if (m_setup.fingerprint(m_proDbPath) == TrainingDbShape::trainingShaped) {
                migratorLog(QStringLiteral("REFUSING to resume — ") + restoreConflictText() + QStringLiteral(" (proDbPath=")
                    + m_proDbPath + QStringLiteral(", sidecarPath=") + sidecar + QLatin1Char(')'));
                result.outcome = TrainingMigrationOutcome::failed;
                result.restoreConflict = true;
                result.migrationError = restoreConflictText();
                co_return result;
            }
        } else {
            // When the two paths are equal, the file found there is the training source itself and
            // will be moved away. Only a file at a different path counts as occupying the target.
            if (QFileInfo(trainingDbPath).absoluteFilePath() != QFileInfo(m_proDbPath).absoluteFilePath()
                && QFileInfo::exists(m_proDbPath)) {
                migratorLog(QStringLiteral("REFUSING to migrate — ") + m_proDbPath
                    + QStringLiteral(" is already occupied and the training source is at a different path (") + trainingDbPath
                    + QLatin1Char(')'));
                result.outcome = TrainingMigrationOutcome::targetOccupied;
                result.migrationError = QStringLiteral("target path ") + m_proDbPath + QStringLiteral(" already occupied");
                co_return result;
            }
            // Written before the first rename, so that files are not moved while the marker still
            // claims nothing has begun.
            m_state.setMarker(TrainingMigrationState::started);
            result.state = TrainingMigrationState::started;
            report(MigrationPhase::movingAside);
            // The empty suffix comes first and stands for the database itself. SQLite finds a log
            // by the database's name, so -wal and -shm must take the sidecar's name too.
            for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
                const QString destination = sidecar + suffix;
                // Without the sidecar, a companion under its name belongs to no file being carried over.
                // Left there, SQLite would replay it into the sidecar on the attach, and the training
                // file's own log (its newest writes) would be set apart: the stranger makes way instead.
                if (QFileInfo::exists(destination)) {
                    int n = 1;
                    // Takes the first free number: if `.orphan-1` exists, the file becomes
                    // `.orphan-2`. Earlier leftovers are kept rather than overwritten.
                    while (QFileInfo::exists(destination + QStringLiteral(".orphan-%1").arg(n))) {
                        ++n;
                    }
                    const QString orphan = destination + QStringLiteral(".orphan-%1").arg(n);
                    if (!renameFile(destination, orphan)) {
                        throw std::runtime_error(
                            ("could not move " + destination + " aside to " + orphan).toStdString());
                    }
                    migratorLog(destination
                        + QStringLiteral(" was already present without its database — preserved as ")
                        + orphan);
                }
                // A missing companion is normal, for instance after a clean close, and is passed
                // over. A failed rename throws, and if the database has already moved, the next
                // run continues as a resume.
                if (QFileInfo::exists(trainingDbPath + suffix)
                    && !renameFile(trainingDbPath + suffix, destination)) {
                    throw std::runtime_error(("could not move " + trainingDbPath + suffix + " aside to " + destination).toStdString());
                }
            }
            point(QStringLiteral("afterMoveAside"));
        }

        report(MigrationPhase::creatingDatabase);
        // Must follow the renames. With equal paths, opening earlier would open the training file
        // itself instead of creating a new database.
        db = co_await m_setup.opener(m_proDbPath);
        db->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        keysOff = true;

        if (marker != TrainingMigrationState::copied) {
            if (!QFileInfo::exists(sidecar)) {
                throw std::runtime_error(("TrainingDbMigrator: refusing to ATTACH " + sidecar
                    + " — the file does not exist, and a plain ATTACH would CREATE an empty database there.")
                                             .toStdString());
            }
            // A `?`, `#` or `%` in a folder name would change the meaning of the URI, so the path
            // is percent-encoded with only the slashes kept. A folder `My Data` becomes
            // `My%20Data`.
            const QString uri = QStringLiteral("file:")
                + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(sidecar).absoluteFilePath(), "/"))
                + QStringLiteral("?mode=ro");
            try {
                db->execute(QStringLiteral("ATTACH DATABASE ? AS training"), { uri });
                attached = true;
                migratorLog(QStringLiteral("attached sidecar read-only (URI mode=ro)"));
            } catch (const std::exception& e) {
                migratorLog(QStringLiteral("URI read-only ATTACH unavailable (") + errorText(e)
                    + QStringLiteral(") — falling back to a plain ATTACH; only SELECTs are ever issued against the "
                                     "training schema and its row counts are verified after the copy"));
                // The plain form takes a file path, not the encoded URI. `attached` is set only
                // after the statement succeeds, so detach does not act on a schema that is not
                // there.
                db->execute(QStringLiteral("ATTACH DATABASE ? AS training"), { sidecar });
                attached = true;
            }
            const QStringList sourceTables = tableNames(*db, "training");
            // Checked before the marker can move on, so a wrong or empty file ends as a failure
            // and the marker stays at `started`.
            if (!sourceTables.contains(QStringLiteral("players"))) {
                throw std::runtime_error(QStringLiteral("TrainingDbMigrator: the attached training database has no `players` "
                                                        "table (%1 tables found). Refusing to record a migration of a source "
                                                        "that carries no shooter data.")
                                             .arg(sourceTables.size())
                                             .toStdString());
            }
            // Covers a stop between the copy's commit and the marker write that follows it. The
            // rows are in the target although the marker still says `started`, so only the marker
            // is brought up to date. The result's row counts stay empty in this case.
            if (alreadyCommitted(*db)) {
                m_state.setMarker(TrainingMigrationState::copied);
            } else {
                copy(*db, result);
                point(QStringLiteral("afterCopyCommit"));
                // Comes after the commit on purpose. In the opposite order, a stop in between
                // would leave `copied` over an empty target, and the next run would skip the copy.
                m_state.setMarker(TrainingMigrationState::copied);
            }
            result.state = TrainingMigrationState::copied;
            point(QStringLiteral("afterCopied"));
            detach();
        } else {
            migratorLog(QStringLiteral("marker says copied — skipping the copy and finishing the post-copy steps only"));
        }

        report(MigrationPhase::finishing);
        // The finishing steps work on the target alone, so they also run when the copy was skipped
        // and nothing is attached.
        recomputeStatistics(*db);
        const auto [rewritten, nulled] = repathPhotos(*db, trainingDbPath);
        result.photosRewritten = rewritten;
        result.photosNulled = nulled;
        // Set last. A stop before this leaves `copied`, and the next run repeats both finishing
        // steps; that is harmless because statistics are derived again from the sessions and photo
        // paths that already fit are skipped.
        m_state.setMarker(TrainingMigrationState::done);
        result.state = TrainingMigrationState::done;
        point(QStringLiteral("afterDone"));

        qint64 rows = 0;
        for (const qint64 count : result.rowCounts) {
            rows += count;
        }
        migratorLog(QStringLiteral("migration complete — %1 tables, %2 rows, %3 skipped, %4 FK violations, %5 photo(s) "
                                   "rewritten, %6 photo(s) nulled")
                        .arg(result.rowCounts.size())
                        .arg(rows)
                        .arg(result.skippedTables.size())
                        .arg(result.fkViolations)
                        .arg(rewritten)
                        .arg(nulled));
        result.outcome = TrainingMigrationOutcome::migrated;
        // There is nothing to detach here: the sidecar was either detached after the copy or not
        // attached at all.
        restoreKeys();
        co_return result;
    } catch (const InjectedMigrationStop&) {
        // Passed on without detaching or restoring foreign keys, so the caller sees the state as
        // it was at the stop. This handler has to stay ahead of the std::exception one, which
        // would otherwise turn a derived stop into an ordinary failed result.
        throw;
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    migratorLog(QStringLiteral("migration FAILED (sidecar intact at ") + sidecar
        + QStringLiteral("; the next cold start resumes): ") + *failure);
    result.outcome = TrainingMigrationOutcome::failed;
    // Read back from the store, because a failure can fall between a marker write and the matching
    // assignment to result.state.
    result.state = m_state.readMarker();
    result.migrationError = failure;
    // Detach comes before the keys are restored, and both work on whatever was reached: before the
    // opener returned, db is null and neither does anything.
    detach();
    restoreKeys();
    co_return result;
}

// The copy is one transaction, so its rows are in the target together or not at all, and two
// tables are enough to tell. If training has 3 players and 40 sessions and the target holds only a
// seeded guest who is one of the 3, then 2 are missing and the answer is false. After a commit, 0
// are missing and 40 sessions match, so it is true.
bool TrainingDbMigrator::alreadyCommitted(Database& db)
{
    try {
        const qint64 players = rowCount(db, "training", QStringLiteral("players"));
        // With no source players the comparison below would find none missing and pass without
        // having shown anything.
        if (players == 0) {
            return false;
        }
        const qint64 missing = db.queryValue(QStringLiteral(
                                                 "SELECT COUNT(*) FROM training.\"players\" t WHERE NOT EXISTS (SELECT 1 "
                                                 "FROM main.\"players\" m WHERE m.id = t.id)"))
                                   .get<qint64>();
        if (missing > 0) {
            return false;
        }
        if (tableNames(db, "training").contains(QStringLiteral("sessions"))
            && tableNames(db, "main").contains(QStringLiteral("sessions"))) {
            const qint64 sessions = rowCount(db, "training", QStringLiteral("sessions"));
            // Counts only sessions whose id is in the source, so sessions the app has added itself
            // do not upset the comparison.
            const qint64 present = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM main.\"sessions\" m WHERE m.id IN "
                                                                "(SELECT id FROM training.\"sessions\")"))
                                       .get<qint64>();
            if (present != sessions) {
                return false;
            }
        }
        migratorLog(QStringLiteral("an earlier run already committed the copy (%1 players present, sessions agree) — "
                                   "treating this as `copied` instead of re-copying")
                        .arg(players));
        return true;
    } catch (const std::exception& e) {
        migratorLog(QStringLiteral("already-committed probe failed (") + errorText(e)
            + QStringLiteral(") — assuming the copy has NOT run"));
        // False leads to the copy being tried, and its transaction rolls back if it fails.
        // Answering true on an error could mark as `copied` a database that received nothing.
        return false;
    }
}

// Goes row by row, unlike the other tables, because the preference columns may pass through
// conversion hooks on the way. Returns how many source players the target already had; copy adds
// that to the number inserted. With no shared columns it returns 0, and copy then rejects a source
// that has players.
qint64 TrainingDbMigrator::copyPlayers(Database& db, QMap<QString, QStringList>& dropped)
{
    const QString table = QStringLiteral("players");
    const ColumnMatch match = matchColumns(columnsOf(db, "training", table), columnsOf(db, "main", table));
    recordSourceOnlyColumns(dropped, table, match.sourceOnly);
    if (match.common.isEmpty()) {
        return 0;
    }
    // Looked up once so that the loop can compare names directly. Each is empty when either
    // database lacks the column, and then no conversion is tried.
    const std::optional<QString> training = findCommonColumn(match.common, QStringLiteral("trainingPreferences"));
    const std::optional<QString> announcement = findCommonColumn(match.common, QStringLiteral("announcementPreferences"));
    const std::optional<QString> idColumn = findCommonColumn(match.common, QStringLiteral("id"));
    QStringList marks;
    for (qsizetype i = 0; i < match.common.size(); ++i) {
        marks.append(QStringLiteral("?"));
    }
    const QString insert = QStringLiteral("INSERT INTO main.") + quoteIdentifier(table) + QStringLiteral(" (")
        + quotedColumnList(match.common) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    qint64 alreadyThere = 0;
    for (const Json& row : db.rawQuery(QStringLiteral("SELECT ") + aliasedSelectList(match.common) + QStringLiteral(" FROM training.")
             + quoteIdentifier(table))) {
        // A player this edition already has (the seeded guest) keeps its row; its records join it.
        if (idColumn
            && !db.rawQuery(QStringLiteral("SELECT 1 FROM main.\"players\" WHERE id = ?"), { row[idColumn->toStdString()] }).isEmpty()) {
            ++alreadyThere;
            continue;
        }
        QList<Json> values;
        for (const QString& column : match.common) {
            // Rows are read by the target's spelling of the column, which is why the SELECT above
            // gives its columns aliases. A preference value without a hook goes over unchanged.
            Json value = row[column.toStdString()];
            if (training && column == *training && m_setup.trainingPreferences) {
                value = m_setup.trainingPreferences(value);
            } else if (announcement && column == *announcement && m_setup.announcementPreferences) {
                value = m_setup.announcementPreferences(value);
            }
            values.append(value);
        }
        db.execute(insert, values);
    }
    return alreadyThere;
}

// Everything that changes the target happens in one transaction, so a throw anywhere in it leaves
// the target as it was. A table missing on either side is skipped and reported, not treated as a
// failure.
void TrainingDbMigrator::copy(Database& db, TrainingMigrationResult& result)
{
    const QStringList sourceTables = tableNames(db, "training");
    const QStringList targetTables = tableNames(db, "main");
    // These two names are added by hand because copyPlan leaves them out. Without them they would
    // be logged as tables that were not migrated.
    QSet<QString> planned { QStringLiteral("players"), QStringLiteral("zero_shot_log") };
    // Starts at 1 for players, which has no entry in the plan. With 5 planned tables present on
    // both sides and a zero log, the total is 7.
    int total = 1;
    for (const auto& [table, excluded] : copyPlan()) {
        planned.insert(table);
        total += sourceTables.contains(table) && targetTables.contains(table) ? 1 : 0;
    }
    const bool zeroLog = sourceTables.contains(QStringLiteral("zero_shot_log")) && targetTables.contains(QStringLiteral("zero_review_log"));
    total += zeroLog ? 1 : 0;
    QStringList unplanned;
    for (const QString& table : sourceTables) {
        if (!planned.contains(table) && !systemTables().contains(table)) {
            unplanned.append(table);
        }
    }
    unplanned.sort();
    if (!unplanned.isEmpty()) {
        migratorLog(QStringLiteral("%1 source table(s) are not in the copy plan and were NOT migrated: ").arg(unplanned.size())
            + unplanned.join(QStringLiteral(", ")));
    }

    // Filled inside the transaction and handed to the caller only after the commit, so a
    // rolled-back copy does not report rows that are no longer there.
    TrainingMigrationResult copied;
    // Immediate makes SQLite take the write lock at the start, so a competing writer shows up
    // before any copying rather than midway.
    db.transaction([&](Database& tx) {
        // Holds a row count for each source table, the system ones included. It serves as the
        // expected number for each copied table and as the baseline for the final check that the
        // source did not change.
        QMap<QString, qint64> expected;
        for (const QString& table : sourceTables) {
            expected.insert(table, rowCount(tx, "training", table));
        }
        int done = 0;
        report(MigrationPhase::copying, QStringLiteral("players"), done, total);
        const qint64 before = rowCount(tx, "main", QStringLiteral("players"));
        const qint64 alreadyThere = copyPlayers(tx, copied.droppedColumns);
        // Players already in the target count as carried over. With a seeded guest in the target
        // and 3 source players including that guest, the table goes from 1 to 3 rows and 1 was
        // already there, so 3 - 1 + 1 gives 3. A source holding only the guest gives 1, which
        // keeps the no-players check below from rejecting it.
        copied.rowCounts.insert(QStringLiteral("players"), rowCount(tx, "main", QStringLiteral("players")) - before + alreadyThere);
        ++done;

        for (const auto& [table, excluded] : copyPlan()) {
            const bool inSource = sourceTables.contains(table);
            const bool inTarget = targetTables.contains(table);
            if (!inSource || !inTarget) {
                copied.skippedTables.append(table);
                migratorLog(QStringLiteral("skipping ") + table + QStringLiteral(" — source=") + boolWord(inSource)
                    + QStringLiteral(" target=") + boolWord(inTarget));
                continue;
            }
            report(MigrationPhase::copying, table, done, total);
            const ColumnMatch match = matchColumns(columnsOf(tx, "training", table), columnsOf(tx, "main", table), excluded);
            qint64 landed = 0;
            if (match.common.isEmpty()) {
                migratorLog(table + QStringLiteral(" has no columns in common — skipped"));
            } else {
                const qint64 countBefore = rowCount(tx, "main", table);
                QString select = QStringLiteral("SELECT ") + quotedColumnList(match.common) + QStringLiteral(" FROM training.")
                    + quoteIdentifier(table);
                if (table == QLatin1String("player_events")) {
                    // The seeded guest's own events are there already; the source's copies of them are not repeated.
                    select += QStringLiteral(" AS s WHERE NOT EXISTS (SELECT 1 FROM main.\"player_events\" m WHERE "
                                             "m.playerId = s.playerId AND m.eventType = s.eventType)");
                }
                // The same column list is used on both sides, which ties each value to its column
                // whatever order the two tables declare. The target's spelling works on the source
                // as well, since SQLite ignores case in column names.
                tx.execute(QStringLiteral("INSERT INTO main.") + quoteIdentifier(table) + QStringLiteral(" (")
                    + quotedColumnList(match.common) + QStringLiteral(") ") + select);
                // Measured as a difference because the target table may hold rows already, such as
                // the guest's events.
                landed = rowCount(tx, "main", table) - countBefore;
            }
            ++done;
            copied.rowCounts.insert(table, landed);
            recordSourceOnlyColumns(copied.droppedColumns, table, match.sourceOnly);
            // Logged without stopping the copy. For player_events a shortfall can simply mean
            // skipped duplicates: of 10 source events, 2 that match the guest's leave 8 landed.
            if (landed != expected.value(table, landed)) {
                migratorLog(QStringLiteral("SHORTFALL on ") + table + QStringLiteral(": %1 rows landed, %2 expected").arg(landed).arg(expected.value(table)));
            }
        }

        // Has to follow the loop, because it reads the biometric rows from the target. Being
        // inside the transaction, its rows are committed or dropped together with the rest.
        if (sourceTables.contains(QStringLiteral("sessions"))) {
            attributeBiometrics(tx);
        }

        if (zeroLog) {
            report(MigrationPhase::copying, QStringLiteral("zero_review_log"), done, total);
            const QStringList source = columnsOf(tx, "training", QStringLiteral("zero_shot_log"));
            const QStringList target = columnsOf(tx, "main", QStringLiteral("zero_review_log"));
            // targetList and values grow in step, and entry n of one fills entry n of the other.
            // The values are SQL text: `'solo'` and `0` are constants for columns set on each
            // copied row, while the later entries are mostly quoted source columns.
            QStringList targetList { QStringLiteral("mode"), QStringLiteral("lane") };
            QStringList values { QStringLiteral("'solo'"), QStringLiteral("0") };
            for (const QString& column : zeroLogColumns()) {
                const std::optional<QString> sourceName = findCommonColumn(source, column);
                if (containsName(target, column) && sourceName) {
                    targetList.append(column);
                    // Uses the name found in the source's own column list, while the target side
                    // keeps the spelling from zeroLogColumns.
                    values.append(quoteIdentifier(*sourceName));
                } else if (column == QLatin1String("heldTs") && containsName(target, column)) {
                    // heldTs is filled with 0 when the source has no such column. Other absent
                    // columns are left out of the INSERT and get the target's default.
                    targetList.append(column);
                    values.append(QStringLiteral("0"));
                }
            }
            const qint64 countBefore = rowCount(tx, "main", QStringLiteral("zero_review_log"));
            tx.execute(QStringLiteral("INSERT INTO main.\"zero_review_log\" (") + quotedColumnList(targetList)
                + QStringLiteral(") SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM training.\"zero_shot_log\""));
            copied.rowCounts.insert(QStringLiteral("zero_review_log"), rowCount(tx, "main", QStringLiteral("zero_review_log")) - countBefore);
            QStringList sourceOnly;
            for (const QString& column : source) {
                if (!containsName(zeroLogColumns(), column) && !containsName(target, column)) {
                    sourceOnly.append(column);
                }
            }
            recordSourceOnlyColumns(copied.droppedColumns, QStringLiteral("zero_shot_log"), sourceOnly);
        } else {
            copied.skippedTables.append(QStringLiteral("zero_shot_log"));
            migratorLog(QStringLiteral("skipping zero_shot_log — source=") + boolWord(sourceTables.contains(QStringLiteral("zero_shot_log")))
                + QStringLiteral(" target(zero_review_log)=") + boolWord(targetTables.contains(QStringLiteral("zero_review_log"))));
        }

        const qint64 sourcePlayers = expected.value(QStringLiteral("players"));
        // An empty source is accepted, but a source with players of which none arrived is not.
        // Throwing here undoes the tables copied so far and keeps the marker from reaching
        // `copied`.
        if (sourcePlayers > 0 && copied.rowCounts.value(QStringLiteral("players")) == 0) {
            throw std::runtime_error(QStringLiteral("TrainingDbMigrator: the source has %1 players but none were copied. "
                                                    "Refusing to record this as a migration.")
                                         .arg(sourcePlayers)
                                         .toStdString());
        }
        // Matters most after the plain ATTACH, where the source is not opened read-only. It
        // compares row counts, so it notices added or removed rows but not edited values.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const qint64 now = rowCount(tx, "training", it.key());
            if (now != it.value()) {
                throw std::runtime_error(QStringLiteral("TrainingDbMigrator: the attached training sidecar CHANGED during "
                                                        "the copy (%1: %2 -> %3). The source must never be written.")
                                             .arg(it.key())
                                             .arg(it.value())
                                             .arg(now)
                                             .toStdString());
            }
        }
        // Returns one row per violation and works with enforcement switched off. The count is only
        // reported, so rows that pointed at a deleted parent in the training database are still
        // committed.
        copied.fkViolations = static_cast<int>(tx.rawQuery(QStringLiteral("PRAGMA main.foreign_key_check")).size());
        if (copied.fkViolations > 0) {
            migratorLog(QStringLiteral("%1 foreign-key violation(s) carried over from the training database (rows preserved, "
                                       "not deleted — a dangling reference must not cost a shooter their history)")
                            .arg(copied.fkViolations));
        }
    },
        TransactionBehavior::Immediate);
    result.rowCounts = copied.rowCounts;
    result.skippedTables = copied.skippedTables;
    result.droppedColumns = copied.droppedColumns;
    result.unplannedSourceTables = unplanned;
    result.fkViolations = copied.fkViolations;
}

// Writes summary rows to biometric_samples, tying a session's readings to its player. It does not
// look for rows from an earlier pass, so it relies on running once within the copy's transaction.
// The probe names each table in biometricTables; if one is absent from the target, the query
// throws and the copy rolls back.
void TrainingDbMigrator::attributeBiometrics(Database& db)
{
    int attributed = 0;
    QStringList probes;
    for (const QString& table : biometricTables()) {
        probes.append(QStringLiteral("SELECT 1 FROM main.") + quoteIdentifier(table) + QStringLiteral(" WHERE ")
            + quoteIdentifier(QStringLiteral("session_id")) + QStringLiteral(" = ?"));
    }
    // EXISTS can stop at the first table with a match, so a session with readings is recognised
    // without counting them.
    const QString probe = QStringLiteral("SELECT EXISTS(") + probes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS has_bio");
    for (const Json& session : db.rawQuery(QStringLiteral("SELECT id, playerId FROM training.\"sessions\""))) {
        const QString id = session["id"].is_string() ? session["id"].get<QString>() : QString();
        if (id.isEmpty()) {
            continue;
        }
        const QString player = session["playerId"].is_string() ? session["playerId"].get<QString>() : QString();
        if (player.isEmpty()) {
            migratorLog(QStringLiteral("biometric attribution (Task 5): skipping session ") + id + QStringLiteral(" — no playerId to attribute to"));
            continue;
        }
        // The probe has one placeholder per table, so the same id is bound once for each.
        QList<Json> args;
        for (qsizetype i = 0; i < biometricTables().size(); ++i) {
            args.append(id);
        }
        if (db.queryValue(probe, args).get<qint64>() == 0) {
            continue;
        }
        const bool focus = !db.rawQuery(QStringLiteral("SELECT 1 FROM main.\"focus_samples\" WHERE session_id = ? LIMIT 1"), { id }).isEmpty();
        if (focus) {
            // Keeps one row for each block of 1000 timestamp units. Timestamps 5200, 5900 and 6100
            // fall into groups 5, 5 and 6 and give two rows, at 5200 and 6100. With a single MIN,
            // SQLite takes the plain `focus` column from the row that holds the minimum, so the
            // value belongs to the stored timestamp.
            db.execute(QStringLiteral("INSERT INTO main.\"biometric_samples\" (sessionId, playerId, lane, ts, focus) SELECT ?, ?, 0, "
                                      "MIN(timestamp), focus FROM main.\"focus_samples\" WHERE session_id = ? GROUP BY timestamp / 1000"),
                { id, player, id });
        } else {
            // Without focus readings, the timestamps of the other six tables are pooled and
            // grouped the same way, with focus left NULL. The first plain `?` is parameter 1, so
            // each `?1` reuses the session id and only two values are bound.
            db.execute(QStringLiteral("INSERT INTO main.\"biometric_samples\" (sessionId, playerId, lane, ts, focus) SELECT ?, ?, 0, "
                                      "MIN(t), NULL FROM (SELECT timestamp AS t FROM main.\"blink_events\" WHERE session_id = ?1 "
                                      "UNION ALL SELECT timestamp FROM main.\"rpeaks\" WHERE session_id = ?1 UNION ALL SELECT timestamp "
                                      "FROM main.\"ecg_samples\" WHERE session_id = ?1 UNION ALL SELECT timestamp FROM main.\"emg_samples\" "
                                      "WHERE session_id = ?1 UNION ALL SELECT shot_timestamp FROM main.\"shot_ecg_window\" WHERE "
                                      "session_id = ?1 UNION ALL SELECT shot_timestamp FROM main.\"shot_emg_window\" WHERE session_id = ?1) "
                                      "GROUP BY t / 1000"),
                { id, player });
        }
        ++attributed;
    }
    migratorLog(QStringLiteral("biometric attribution synthesis (Task 5): %1 session(s) attributed").arg(attributed));
}

// Totals can only rise: a stored 12 sessions with 9 complete ones in the table stays 12, since
// older sessions may no longer be stored. A duration sum of 5430 seconds adds up to 90 minutes in
// integer division. The average is replaced instead, leaving out practice matches, and keeps its
// old value if nothing else remains. Players without a complete session are not touched. A failure
// is logged and does not hold back `done`.
void TrainingDbMigrator::recomputeStatistics(Database& db)
{
    try {
        // totalTrainingTime counts minutes; session durations are seconds.
        db.execute(QStringLiteral(
            "UPDATE players SET "
            "totalSessions = MAX(COALESCE(totalSessions, 0), (SELECT COUNT(*) FROM sessions s WHERE s.playerId = players.id AND s.status = 'complete')), "
            "bestScore = MAX(COALESCE(bestScore, 0), (SELECT COALESCE(MAX(s.totalDecimalScore), 0) FROM sessions s WHERE s.playerId = players.id AND s.status = 'complete')), "
            "totalTrainingTime = MAX(COALESCE(totalTrainingTime, 0), (SELECT COALESCE(SUM(s.duration), 0) / 60 FROM sessions s WHERE s.playerId = players.id AND s.status = 'complete')), "
            "averageScore = COALESCE((SELECT AVG(s.totalDecimalScore) FROM sessions s WHERE s.playerId = players.id AND s.status = 'complete' "
            "AND (s.matchType IS NULL OR s.matchType != 'MatchMode.practice')), averageScore) "
            "WHERE EXISTS (SELECT 1 FROM sessions s WHERE s.playerId = players.id AND s.status = 'complete')"));
    } catch (const std::exception& e) {
        migratorLog(QStringLiteral("player stat recompute failed (data is already migrated; stats stay as training left them): ") + errorText(e));
    }
}

// Stored paths may point to a folder that no longer applies, so photos are looked up by file name
// and the path is rewritten to the app's photo folder. Files are copied, which leaves the
// originals in place. Returns the numbers of rewritten and cleared paths, or two zeros when an
// exception ends the work.
std::pair<int, int> TrainingDbMigrator::repathPhotos(Database& db, const QString& trainingDbPath)
{
    int rewritten = 0;
    int nulled = 0;
    try {
        const QString photos = m_setup.photoFolder();
        // Created up front because QFile::copy does not make missing folders.
        QDir().mkpath(photos);
        const QString trainingFolder = QFileInfo(trainingDbPath).absolutePath();
        QHash<QString, QString> index;
        QSet<QString> seen;
        // The order sets the priority, since the first file found under a name wins. The app's own
        // photo folder leads, so a photo brought over by an earlier run is reused. Subfolders are
        // not searched.
        for (const QString& folder : { photos, QDir(trainingFolder).filePath(QStringLiteral("player_photos")), Paths::documents(), trainingFolder }) {
            const QString absolute = QDir(folder).absolutePath();
            // The folders can coincide, for example when the training database lies directly in
            // the documents folder, and are then read only once.
            if (seen.contains(absolute)) {
                continue;
            }
            seen.insert(absolute);
            for (const QFileInfo& file : QDir(absolute).entryInfoList(QDir::Files)) {
                if (!index.contains(file.fileName())) {
                    index.insert(file.fileName(), file.absoluteFilePath());
                }
            }
        }
        const std::pair<const char*, const char*> columns[] = { { "players", "photoPath" }, { "tx_trainer_certificates", "playerPhotoPath" } };
        for (const auto& [table, column] : columns) {
            // Checked for each table, so a missing certificates table does not stop the players'
            // photos from being handled.
            if (!db.tableExists(QLatin1String(table))) {
                continue;
            }
            const QString quotedTable = quoteIdentifier(QLatin1String(table));
            const QString quotedColumn = quoteIdentifier(QLatin1String(column));
            for (const Json& row : db.rawQuery(QStringLiteral("SELECT id, ") + quotedColumn + QStringLiteral(" AS path FROM ") + quotedTable)) {
                const QString id = row["id"].is_string() ? row["id"].get<QString>() : QString();
                const QString stored = row["path"].is_string() ? row["path"].get<QString>() : QString();
                if (id.isEmpty() || stored.isEmpty()) {
                    continue;
                }
                const QString name = QFileInfo(stored).fileName();
                QString found = index.value(name);
                // Last resort for a photo outside the searched folders whose stored path still
                // works.
                if (found.isEmpty() && QFileInfo::exists(stored)) {
                    found = stored;
                }
                // Stays null when no file is found or copying fails, which clears the column.
                // Otherwise it becomes the path in the app's photo folder.
                Json value = nullptr;
                if (!found.isEmpty()) {
                    const QString target = QDir(photos).filePath(name);
                    bool ok = true;
                    // Copies only when the photo lies elsewhere and the name is still free there.
                    // A file already present under that name is used as it is, so two source
                    // photos sharing a name end up as one.
                    if (QFileInfo(found).absoluteFilePath() != QFileInfo(target).absoluteFilePath() && !QFileInfo::exists(target)) {
                        QFile source(found);
                        if (!source.copy(target)) {
                            migratorLog(QStringLiteral("photo re-pathing: failed to copy ") + found + QStringLiteral(" -> ") + target
                                + QStringLiteral(" (") + source.errorString() + QStringLiteral(") — NULLing rather than leaving a dangling absolute"));
                            ok = false;
                        }
                    }
                    if (ok) {
                        value = target;
                    }
                }
                // A path that is already right is neither written nor counted, so a repeated run
                // reports 0 rewritten for it.
                if (value.is_string() && value.get<QString>() == stored) {
                    continue;
                }
                db.execute(QStringLiteral("UPDATE ") + quotedTable + QStringLiteral(" SET ") + quotedColumn + QStringLiteral(" = ? WHERE id = ?"), { value, id });
                value.is_null() ? ++nulled : ++rewritten;
            }
        }
        migratorLog(QStringLiteral("photo re-pathing (Task 6): %1 rewritten, %2 nulled (missing file)").arg(rewritten).arg(nulled));
    } catch (const std::exception& e) {
        migratorLog(QStringLiteral("photo re-pathing failed (data is already migrated; photoPath columns left as training wrote them): ") + errorText(e));
        return { 0, 0 };
    }
    return { rewritten, nulled };
}

// Finishes a migration whose rows are already committed, without needing the sidecar. It does not
// check the marker itself, so the caller must know that the copy is complete. No backup is taken
// and nothing is attached, and the result carries no row counts or sidecar path.
QCoro::Task<TrainingMigrationResult> TrainingDbMigrator::completePostCopy()
{
    report(MigrationPhase::finishing);
    TrainingMigrationResult result;
    result.proDbPath = m_proDbPath;
    try {
        Database* db = co_await m_setup.opener(m_proDbPath);
        recomputeStatistics(*db);
        // The training path is not known here, so the folder of the app's own database stands in
        // for it in the photo search.
        const auto [rewritten, nulled] = repathPhotos(*db, m_proDbPath);
        m_state.setMarker(TrainingMigrationState::done);
        migratorLog(QStringLiteral("post-copy completion finished — %1 photo(s) rewritten, %2 photo(s) nulled").arg(rewritten).arg(nulled));
        result.outcome = TrainingMigrationOutcome::migrated;
        result.state = TrainingMigrationState::done;
        result.photosRewritten = rewritten;
        result.photosNulled = nulled;
        co_return result;
    } catch (const std::exception& e) {
        migratorLog(QStringLiteral("post-copy completion FAILED (marker left at `copied`; the next cold start retries): ") + errorText(e));
        result.outcome = TrainingMigrationOutcome::failed;
        // `done` is written only after both steps, so an earlier failure leaves the marker as it
        // was; reading it back reports what the next start will find.
        result.state = m_state.readMarker();
        result.migrationError = errorText(e);
        co_return result;
    }
}

} // namespace tarvex::storage
