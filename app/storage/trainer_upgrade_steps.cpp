/*
 * Brings the trainer and solo Academy tables forward, one method per schema version, through the
 * statement and logging helpers inherited from UpgradeStepKit. Table definitions are taken from
 * the current schema, and older steps leave out or rename columns in that text to obtain an
 * earlier layout. The steps therefore depend on each other: a column left out in one is added by a
 * later one, and v19 settles the two names the score column can have. A change to the current
 * trainer schema also changes what the older steps create.
 */
#include "storage/trainer_upgrade_steps.h"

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

#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

void TrainerUpgradeSteps::v11()
{
    say(QStringLiteral("🔧 Adding VO Rerurav tables..."));
    // The listed columns are left out of the current definition because later steps add them:
    // lastPlayed in v12, the two personal best columns in v15.
    exec(tableForm(QStringLiteral("tx_trainer_progress"), QStringLiteral("tx_trainer_progress"),
        { QStringLiteral("lastPlayed"), QStringLiteral("bestStreakPerStage"),
            QStringLiteral("bestStreakDates") }));
    QString sessions
        = tableForm(QStringLiteral("tx_trainer_sessions"), QStringLiteral("tx_trainer_sessions"));
    // The current schema calls this column shotScores; here it gets its earlier name, which v19
    // looks for. The replacement matches the exact text, so rewording that column in the schema
    // would silently leave the new name in place.
    sessions.replace(QStringLiteral("shotScores TEXT"), QStringLiteral("scores TEXT"));
    exec(sessions);
    say(QStringLiteral("✅ Version 11 migration complete - VO Rerurav tables added"));
}

void TrainerUpgradeSteps::v12()
{
    say(QStringLiteral("🔧 Adding lastPlayed column to tx_trainer_progress..."));
    // The moment of the upgrade, written by this code, is the default for the rows already there.
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // SQLite accepts a new NOT NULL column on a table with rows only with a constant, non-null
    // default, and CURRENT_TIMESTAMP is refused there. The time is therefore written into the
    // statement as a literal.
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("lastPlayed"),
        QStringLiteral("TEXT NOT NULL DEFAULT ") + sqlText(now));
    say(QStringLiteral("✅ Version 12 migration complete - lastPlayed column added"));
}

// Rebuilds both tables from scratch, so the rows they held are not carried over. Progress now
// includes lastPlayed but still leaves the two personal best columns to v15, while sessions gets
// its current form with shotScores, so v19 finds nothing to rename after this step.
void TrainerUpgradeSteps::v13()
{
    say(QStringLiteral("🔧 Fixing VO Rerurav table data types..."));
    exec(QStringLiteral("DROP TABLE IF EXISTS tx_trainer_progress"));
    exec(QStringLiteral("DROP TABLE IF EXISTS tx_trainer_sessions"));
    exec(tableForm(QStringLiteral("tx_trainer_progress"), QStringLiteral("tx_trainer_progress"),
        { QStringLiteral("bestStreakPerStage"), QStringLiteral("bestStreakDates") }));
    exec(currentTableSql(QStringLiteral("tx_trainer_sessions")));
    say(QStringLiteral("✅ Version 13 migration complete - VO Rerurav data types fixed"));
}

void TrainerUpgradeSteps::v14()
{
    say(QStringLiteral("🔧 Adding VO Rerurav certificates table..."));
    createCurrent(QStringLiteral("tx_trainer_certificates"));
    say(QStringLiteral("✅ Version 14 migration complete - VO Rerurav certificates table added"));
}

void TrainerUpgradeSteps::v15()
{
    say(QStringLiteral("🔧 Adding Personal Best tracking to VO Rerurav..."));
    // The default is an empty JSON object as text, so progress rows that already exist satisfy NOT
    // NULL.
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("bestStreakPerStage"),
        QStringLiteral("TEXT NOT NULL DEFAULT '{}'"));
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("bestStreakDates"),
        QStringLiteral("TEXT NOT NULL DEFAULT '{}'"));
    say(QStringLiteral("✅ Version 15 migration complete - Personal Best tracking added"));
}

// Chooses by the columns actually present, not by the version. If shotScores exists or neither
// name does, the table is left alone; only a table with scores alone is rebuilt and its rows
// copied.
void TrainerUpgradeSteps::v19()
{
    say(QStringLiteral("🔧 Fixing VO Rerurav schema: renaming scores to shotScores..."));
    const QString trainer = QStringLiteral("tx_trainer_sessions");
    const QStringList columns = m_db.columnNames(trainer);
    if (columns.contains(QStringLiteral("shotScores"))) {
        say(QStringLiteral("ℹ️ shotScores column already exists in tx_trainer_sessions table"));
    } else if (!columns.contains(QStringLiteral("scores"))) {
        say(QStringLiteral("⚠️ Neither scores nor shotScores column found - table may need recreation"));
    } else {
        say(QStringLiteral("📝 Migrating tx_trainer_sessions table..."));
        // The replacement is built under a temporary name so that the old table stays readable
        // until its rows have been copied.
        exec(tableForm(trainer, QStringLiteral("tx_trainer_sessions_new")));
        QStringList targets;
        QStringList sources;
        for (const QString& item : parseTable(currentTableSql(trainer)).items) {
            const QString name = firstWord(item);
            // The items of a table definition also include table-level constraints, which are not
            // columns and cannot appear in the INSERT or SELECT lists.
            if (name == QLatin1String("FOREIGN") || name == QLatin1String("UNIQUE")) {
                continue;
            }
            targets.append(q(name));
            // The two lists stay in step, one entry each per column. For shotScores the target
            // list gets shotScores and the source list gets scores; any other column is read under
            // its own name.
            sources.append(q(name == QLatin1String("shotScores") ? QStringLiteral("scores") : name));
        }
        // Naming the columns on both sides pairs them by name, so the old table's column order
        // does not matter.
        exec(QStringLiteral("INSERT INTO tx_trainer_sessions_new (") + targets.join(QStringLiteral(", "))
            + QStringLiteral(") SELECT ") + sources.join(QStringLiteral(", "))
            + QStringLiteral(" FROM tx_trainer_sessions"));
        // The old table goes only after the copy, and it must go before the rename because the new
        // table takes over its name.
        exec(QStringLiteral("DROP TABLE tx_trainer_sessions"));
        exec(QStringLiteral("ALTER TABLE tx_trainer_sessions_new RENAME TO tx_trainer_sessions"));
        say(QStringLiteral("✅ Successfully renamed scores to shotScores in tx_trainer_sessions"));
    }
    say(QStringLiteral("✅ Version 19 migration complete - VO Rerurav schema fixed"));
}

void TrainerUpgradeSteps::v70()
{
    for (const char* name : { "catch_me_progress", "catch_me_sessions", "tx_spread_progress",
             "tx_spread_sessions", "shadow_finals_sessions", "favorite_opponents" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v70 solo academy tables ensured"));
    try {
        // Covers progress tables that reach this step without the personal best columns; those
        // that already have them need no change.
        addColumnsIfMissing(QStringLiteral("tx_trainer_progress"),
            { { QStringLiteral("bestStreakPerStage"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'") },
                { QStringLiteral("bestStreakDates"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'") } },
            QStringLiteral("v70"));
    } catch (const std::exception& e) {
        // Adds the failing part of the step to the error text. Only the column additions are
        // wrapped this way; an error from the table creation above passes through as it is.
        throw StepFailure(QStringLiteral("❌ Error in v70 upgrade (tx_trainer PB columns): "), errorText(e));
    }
}

void TrainerUpgradeSteps::v76()
{
    createCurrent(QStringLiteral("academy_mode_sessions"));
    say(QStringLiteral("✅ v76 academy_mode_sessions ensured"));
}

} // namespace tarvex::storage::upgrade_steps
