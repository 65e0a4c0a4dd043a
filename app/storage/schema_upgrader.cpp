/*
 * Brings an existing database file forward by running a fixed table of migration steps, and
 * deletes rows together with the rows that refer to them. runSchemaUpgrade hands over to runSteps,
 * which walks steps() from top to bottom, picks the rows that lie between the old and the new
 * version and calls their bodies. A step reports failure by throwing, and its row decides whether
 * the chain ends there or goes on. deleteWithDependents works separately from the chain and
 * follows the foreign keys it reads from the live schema. Small helpers supply the placeholder PIN
 * test and the stored event names.
 */
#include "storage/schema_upgrader.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/account_upgrade_steps.h"
#include "storage/biometric_upgrade_steps.h"
#include "storage/competition_upgrade_steps.h"
#include "storage/database.h"
#include "storage/finals_upgrade_steps.h"
#include "storage/player_upgrade_steps.h"
#include "storage/range_upgrade_steps.h"
#include "storage/session_upgrade_steps.h"
#include "storage/trainer_upgrade_steps.h"
#include "storage/upgrade_step_failure.h"
#include "storage/upgrade_step_kit.h"

#include <stdexcept>
#include <vector>

#ifndef TARVEX_DEFAULT_PIN_PREFIX
#error "TARVEX_DEFAULT_PIN_PREFIX must be defined by the build"
#endif

namespace tarvex::storage
{

namespace upgrade_steps
{

using Body = void (*)(Database& db, const UpgradeOptions& options);

// One step of the chain: the version it brings the file to, whether its failure stops the chain,
// the error line it logs, its body in the group of steps that migrates the same records.
struct Step {
    // Used to select the step and passed to beforeStep; it does not decide the order in which
    // steps run.
    int version;
    // When false, a failure is logged and the later steps still run, so a later step cannot take
    // this one's change for granted.
    bool stops;
    // Null for versions 2 to 5, whose failures then appear only in the closing line that runSteps
    // logs for a stopping step, unless the exception brings its own prefix.
    const char* errorLine;
    Body body;
    // A second line logged after the error, whichever prefix that error had. Only versions 20 and
    // 21 set it, to say which recording stays off.
    const char* afterError = nullptr;
};

// Turns a member function of any step group into a plain function, so that steps from different
// classes fit in one table. The group object is built for this one call and destroyed afterwards,
// so nothing held in its members carries over to another step; lasting results have to be in the
// database.
template <typename Group, void (Group::*Run)()> void runStep(Database& db, const UpgradeOptions& options)
{
    Group group(db, options);
    (group.*Run)();
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<Step>& steps()
{
    // Rows run in the order written, not by number: after 73 come 77, 76, 75 and 74, then 78.
    // Moving a row therefore changes what the later steps find in the file. A new step needs a
    // version above the old version of the files it should reach and no higher than the requested
    // one, or the filter in runSteps passes over it.
    static const std::vector<Step> table {
        { 2, true, nullptr, &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v2> },
        { 3, true, nullptr, &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v3> },
        { 4, true, nullptr, &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v4> },
        { 5, true, nullptr, &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v5> },
        { 6, false,
            "Error adding targetType column: ", &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v6> },
        { 7, false, "Error in v7 upgrade: ", &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v7> },
        { 8, false, "Error in v8 upgrade (EventType support): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v8> },
        { 9, false, "❌ Error in v9 upgrade (Sessions eventType fix): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v9> },
        { 10, false, "❌ Error in v10 upgrade (AnnouncementPreferences): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v10> },
        { 11, true, "❌ Error in v11 upgrade (VO Rerurav tables): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v11> },
        { 12, true, "❌ Error in v12 upgrade (lastPlayed column): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v12> },
        { 13, true, "❌ Error in v13 upgrade (VO Rerurav data types): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v13> },
        { 14, true, "❌ Error in v14 upgrade (VO Rerurav certificates): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v14> },
        { 15, true, "❌ Error in v15 upgrade (Personal Best tracking): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v15> },
        { 16, true, "❌ Error in v16 upgrade (Shot Correction System): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v16> },
        { 17, false, "❌ Error in v17 upgrade (Focus tracking): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v17> },
        { 18, false, "❌ Error in v18 upgrade (Eye blink tracking): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v18> },
        { 19, true, "❌ Error in v19 upgrade (VO Rerurav schema fix): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v19> },
        { 20, false, "❌ Error in v20 upgrade (PHASE 5 timeline analysis): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v20>,
            "⚠️ PHASE 5 timeline capture will be disabled until database is fixed" },
        { 21, false, "❌ Error in v21 upgrade (PHASE 2 continuous timeline): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v21>,
            "⚠️ PHASE 2 continuous timeline recording will be disabled until database is fixed" },
        { 22, false, "❌ Error in v22 upgrade (25m pistol support): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v22> },
        { 23, false, "❌ Error in v23 upgrade (3P position support): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v23> },
        { 24, false, "❌ Error in v24 upgrade (saved_devices table): ",
            &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v24> },
        { 25, false, "❌ Error in v25 upgrade (is_default column): ",
            &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v25> },
        { 26, false, "❌ Error in v26 upgrade (additionalEventTypes column): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v26> },
        { 27, false,
            "❌ Error in v27 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v27> },
        { 28, false,
            "❌ Error in v28 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v28> },
        { 29, false,
            "❌ Error in v29 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v29> },
        { 30, false,
            "❌ Error in v30 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v30> },
        { 31, false,
            "❌ Error in v31 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v31> },
        { 32, false,
            "❌ Error in v32 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v32> },
        { 33, false,
            "❌ Error in v33 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v33> },
        { 34, false,
            "❌ Error in v34 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v34> },
        { 35, false,
            "❌ Error in v35 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v35> },
        { 36, false,
            "❌ Error in v36 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v36> },
        { 37, false, "❌ Error in v37 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v37> },
        { 38, false, "❌ Error in v38 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v38> },
        { 39, false, "❌ Error in v39 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v39> },
        { 40, false,
            "❌ Error in v40 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v40> },
        { 41, false,
            "❌ Error in v41 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v41> },
        { 42, false, "❌ Error in v42 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v42> },
        { 43, false,
            "❌ Error in v43 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v43> },
        { 44, false, "❌ Error in v44 upgrade: ", &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v44> },
        { 45, false, "❌ Error in v45 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v45> },
        { 46, false, "❌ Error in v46 upgrade: ", &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v46> },
        { 47, false, "❌ Error in v47 upgrade (undo_system_* backfill): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v47> },
        { 48, false, "❌ Error in v48 upgrade (district backfill): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v48> },
        { 49, false, "❌ Error in v49 upgrade (built-in players seed): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v49> },
        { 50, false, "❌ Error in v50 upgrade (TX Academy sim flags): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v50> },
        { 51, false, "❌ Error in v51 upgrade (TX Academy resume): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v51> },
        { 52, false,
            "❌ Error in v52 upgrade: ", &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v52> },
        { 53, false, "❌ Error in v53 upgrade (mixed-weapon relays): ",
            &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v53> },
        { 54, false, "❌ Error in v54 upgrade (zero_review_log): ",
            &runStep<RangeUpgradeSteps, &RangeUpgradeSteps::v54> },
        { 55, true,
            "❌ Error in v55 upgrade (finals): ", &runStep<FinalsUpgradeSteps, &FinalsUpgradeSteps::v55> },
        { 56, true, "❌ Error in v56 upgrade (isCombined): ",
            &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v56> },
        { 57, true, "❌ Error in v57 upgrade (isLocked): ",
            &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v57> },
        { 58, true, "❌ Error in v58 upgrade (afterShot/soRound): ",
            &runStep<FinalsUpgradeSteps, &FinalsUpgradeSteps::v58> },
        { 59, true, "❌ Error in v59 upgrade (finals.isLocked): ",
            &runStep<FinalsUpgradeSteps, &FinalsUpgradeSteps::v59> },
        { 60, true, "❌ Error in v60 upgrade (account_player_link): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v60> },
        { 61, false, "ℹ️ v61 last_synced_at already present (skipping): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v61> },
        { 62, true, "❌ Error in v62 upgrade (clubs org layer): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v62> },
        { 63, true, "❌ Error in v63 upgrade (invites/requests): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v63> },
        { 64, true, "❌ Error in v64 upgrade (profile_claims): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v64> },
        { 65, true, "❌ Error in v65 upgrade (biometrics): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v65> },
        { 66, true, "❌ Error in v66 upgrade (player_performance_rag): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v66> },
        { 67, false, "ℹ️ v67 isRightHanded already present (skipping): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v67> },
        { 68, true, "❌ Error in v68 upgrade (training biometrics): ",
            &runStep<BiometricUpgradeSteps, &BiometricUpgradeSteps::v68> },
        { 69, true, "❌ Error in v69 upgrade (superset Player + events): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v69> },
        { 70, true, "❌ Error in v70 upgrade (solo academy tables): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v70> },
        { 71, true, "❌ Error in v71 upgrade (create/upgrade drift): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v71> },
        { 72, true,
            "❌ Error in v72 upgrade (clubs v2): ", &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v72> },
        { 73, true,
            "❌ Error in v73 upgrade (avatarId): ", &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v73> },
        { 77, true, "❌ Error in v77 upgrade (retired built-ins): ",
            &runStep<PlayerUpgradeSteps, &PlayerUpgradeSteps::v77> },
        { 76, true, "❌ Error in v76 upgrade (academy_mode_sessions): ",
            &runStep<TrainerUpgradeSteps, &TrainerUpgradeSteps::v76> },
        { 75, false, "⚠️ Warning: v75 data fix skipped (non-critical): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v75> },
        { 74, true, "❌ Error in v74 upgrade (assignedByClub): ",
            &runStep<AccountUpgradeSteps, &AccountUpgradeSteps::v74> },
        { 78, true, "❌ Error in v78 upgrade (target shot numbers): ",
            &runStep<CompetitionUpgradeSteps, &CompetitionUpgradeSteps::v78> },
        { 79, false, "⚠️ Warning: v79 data fix skipped (non-critical): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v79> },
        { 80, false, "⚠️ Warning: v80 data fix skipped (non-critical): ",
            &runStep<SessionUpgradeSteps, &SessionUpgradeSteps::v80> },
    };
    return table;
}

// Returns false only when a stopping step fails. True means that the chain reached its end, not
// that every step succeeded, since failures of the other steps are just logged. Changes made
// before a failure are not undone here.
bool runSteps(Database& db, int oldVersion, int newVersion, const UpgradeOptions& options)
{
    for (const Step& step : steps()) {
        // Runs versions above oldVersion, up to and including newVersion. Going from 75 to 80
        // skips 75 and 74 and runs 77, 76, 78, 79 and 80, in that order.
        if (oldVersion >= step.version || step.version > newVersion) {
            continue;
        }
        try {
            // The hook is optional and sits inside the try block. If it throws, the step's body
            // does not run, and the exception is handled as a failure of that step.
            if (options.beforeStep) {
                options.beforeStep(step.version);
            }
            step.body(db, options);
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            // A StepFailure carries its own prefix, which replaces the fixed error line of the
            // row. The cast gives null for any other exception, and the row's line is used if it
            // has one.
            const auto* failure = dynamic_cast<const StepFailure*>(&e);
            if (failure) {
                say(failure->prefix + error);
            } else if (step.errorLine) {
                say(QString::fromUtf8(step.errorLine) + error);
            }
            if (step.afterError) {
                say(QString::fromUtf8(step.afterError));
            }
            // Leaving here skips the remaining steps and also the read indexes below.
            if (step.stops) {
                say(QStringLiteral("Error during database upgrade: ") + error);
                return false;
            }
        }
    }
    // New files have these read indexes; older ones get them here.
    if (!options.readIndexes) {
        // Without the readIndexes option the work ends here, with the same message and result as
        // the full path.
        say(QStringLiteral("Database upgrade successful"));
        return true;
    }
    // These statements run even when no step was due, and IF NOT EXISTS makes repeating them
    // harmless. They stand outside the try block, so an exception from them goes to the caller
    // instead of becoming a false result.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sessions_player ON sessions(playerId)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_series_session ON series(sessionId)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_shots_series ON shots(seriesId)"));
    say(QStringLiteral("Database upgrade successful"));
    return true;
}

// Deletes the matching rows of a table after dealing with the rows that refer to them, working
// depth first. The children are found through the schema at run time, so a new table with a
// foreign key is covered without a change here. The where text is pasted into the SQL and must be
// a complete condition on this table, with args filling its placeholders in order.
int deleteDependents(
    Database& db, const QString& table, const QString& where, const QList<Json>& args, int depth)
{
    // The recursion follows the schema and not the rows, so two tables that refer to each other
    // would lead back and forth without end. The outer call has depth 0, so twelve nested levels
    // are allowed and the thirteenth throws.
    if (depth > 12) {
        throw std::runtime_error("foreign keys nest too deeply below " + table.toStdString());
    }
    // Asks for tables only and leaves out SQLite's internal ones.
    const QList<Json> tables = db.rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const Json& child : tables) {
        const QString childName = child["name"].get<QString>();
        // Lists the foreign keys declared by the child. The aliases avoid column names that are
        // SQL keywords, such as table, from and to.
        const QList<Json> keys = db.rawQuery(
            QStringLiteral("SELECT \"table\" AS parent, \"from\" AS col, \"to\" AS target, on_delete AS rule "
                           "FROM pragma_foreign_key_list(?)"),
            { childName });
        for (const Json& key : keys) {
            // Skips keys that point to some other table, and also keys from a table to itself,
            // which would make the call repeat itself down to the depth limit. Rows linked only by
            // such a self-reference are not followed. Case is ignored because SQLite table names
            // are case-insensitive.
            if (key["parent"].get<QString>().compare(table, Qt::CaseInsensitive) != 0
                || childName.compare(table, Qt::CaseInsensitive) == 0) {
                continue;
            }
            // The target is null when the foreign key names no parent column and so means the
            // primary key. The rowid is the same value when that key is an INTEGER PRIMARY KEY.
            const QString target
                = key["target"].is_string() ? key["target"].get<QString>() : QStringLiteral("rowid");
            // Wraps the parent's condition in a subquery, so each level nests one deeper. With the
            // condition id = ? on a parent, a child column parent_id gets parent_id IN (SELECT id
            // FROM parent WHERE id = ?), and a grandchild wraps that whole text again. The
            // original condition appears exactly once at every level, so the same args fit
            // unchanged.
            const QString match = q(key["col"].get<QString>()) + QStringLiteral(" IN (SELECT ") + q(target)
                + QStringLiteral(" FROM ") + q(table) + QStringLiteral(" WHERE ") + where
                + QStringLiteral(")");
            // The child rows survive and only lose their link. Any other rule, including RESTRICT
            // and NO ACTION, leads to the deletion below.
            if (key["rule"].get<QString>().compare(QLatin1String("SET NULL"), Qt::CaseInsensitive) == 0) {
                db.execute(QStringLiteral("UPDATE ") + q(childName) + QStringLiteral(" SET ")
                        + q(key["col"].get<QString>()) + QStringLiteral(" = NULL WHERE ") + match,
                    args);
            } else {
                // The child may have dependents of its own, so it goes through the same process.
                // The returned number is dropped.
                deleteDependents(db, childName, match, args, depth + 1);
            }
        }
    }
    // Must come last: the conditions built above select from this table and would find nothing
    // once its rows were gone. The result covers this table alone, without the dependents.
    return db.execute(QStringLiteral("DELETE FROM ") + q(table) + QStringLiteral(" WHERE ") + where, args);
}

} // namespace upgrade_steps

// The build supplies the value, which has to be a string literal for QStringLiteral to accept it.
QString defaultPinPrefix()
{
    return QStringLiteral(TARVEX_DEFAULT_PIN_PREFIX);
}

// True for a PIN that is empty or begins with the default prefix, whatever follows the prefix.
bool isPlaceholderPin(const QString& pin)
{
    return pin.isEmpty() || pin.startsWith(defaultPinPrefix());
}

// The nine event names as they are spelled in stored data. Changing a spelling would stop it from
// matching rows already written. The list is created once, so callers may keep the reference.
const QStringList& storedEventNames()
{
    static const QStringList names { QStringLiteral("airPistol10m"), QStringLiteral("airRifle10m"),
        QStringLiteral("sportsPistol25m"), QStringLiteral("standardPistol25m"),
        QStringLiteral("centreFire25m"), QStringLiteral("rapidFire25m"), QStringLiteral("rifleProne50m"),
        QStringLiteral("rifle3P50m"), QStringLiteral("freePistol50m") };
    return names;
}

// Public entry to the chain. With equal versions no step runs, but the read indexes are still
// ensured if the options ask for them.
bool runSchemaUpgrade(Database& db, int oldVersion, int newVersion, const UpgradeOptions& options)
{
    return upgrade_steps::runSteps(db, oldVersion, newVersion, options);
}

// Starts the recursion at depth 0, so callers cannot use up part of the nesting limit. The result
// counts towards the named table only, not the dependents removed with it.
int deleteWithDependents(Database& db, const QString& table, const QString& where, const QList<Json>& args)
{
    return upgrade_steps::deleteDependents(db, table, where, args, 0);
}

} // namespace tarvex::storage
