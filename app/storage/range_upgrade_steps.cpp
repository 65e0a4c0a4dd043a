/*
 * Migrates the range's operation tables in small steps, each run on its own by the upgrade chain
 * and passing its changes to the inherited kit helpers. No step keeps state for the next, so what
 * links them is the database file: v25 extends the table from v24, and v46 replaces one of the two
 * tables from v45. The step table in schema_upgrader.cpp marks all of these steps as non-stopping,
 * so if one throws, the rest of its calls are skipped and the chain goes on.
 */
#include "storage/range_upgrade_steps.h"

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

// Creates the table and its index together, and only when the table is missing. If the table is
// already there, the index is not looked at either.
void RangeUpgradeSteps::v24()
{
    say(QStringLiteral("📡 Adding saved_devices table for ESP32-S3 connectivity..."));
    if (table(QStringLiteral("saved_devices"))) {
        say(QStringLiteral("ℹ️ saved_devices table already exists"));
    } else {
        exec(currentTableSql(QStringLiteral("saved_devices")));
        say(QStringLiteral("✅ Created saved_devices table"));
        createIndex(QStringLiteral("idx_saved_devices_ip"));
        say(QStringLiteral("✅ Created index on saved_devices.ip_address"));
    }
    say(QStringLiteral("✅ Version 24 migration complete - ESP32-S3 device storage ready"));
}

// Tells three cases apart: no table, column added, column already there. The first can occur
// because a failure in v24 does not stop the chain. The last can occur because v24 builds the
// table from currentTableSql, which may already include the column.
void RangeUpgradeSteps::v25()
{
    say(QStringLiteral("🔄 Upgrading to version 25: Adding is_default column"));
    if (!table(QStringLiteral("saved_devices"))) {
        say(QStringLiteral("ℹ️ saved_devices table does not exist yet, skipping is_default migration"));
    } else if (ensure(QStringLiteral("saved_devices"), QStringLiteral("is_default"))) {
        say(QStringLiteral("✅ Added is_default column to saved_devices"));
    } else {
        say(QStringLiteral("ℹ️ is_default column already exists in saved_devices"));
    }
    say(QStringLiteral("✅ Version 25 migration complete - Default device feature ready"));
}

void RangeUpgradeSteps::v37()
{
    say(QStringLiteral("🔄 Upgrading to version 37: relay_timer_state table"));
    createCurrent(QStringLiteral("relay_timer_state"));
    say(QStringLiteral("✅ v37 relay_timer_state table created"));
}

// Extends three tables that other steps create, then adds two new ones. The column calls come
// first, so a throw there leaves shot_corrections and lane_transfers uncreated by this step.
void RangeUpgradeSteps::v38()
{
    say(QStringLiteral("🔄 Upgrading to version 38: Competition operations tables"));
    addCurrent(QStringLiteral("player_assignments"), QStringLiteral("endReason"));
    addCurrent(QStringLiteral("relays"), QStringLiteral("endReason"));
    addCurrent(QStringLiteral("comp_shots"), QStringLiteral("isVoided"));
    addCurrent(QStringLiteral("comp_shots"), QStringLiteral("voidReason"));
    createCurrent(QStringLiteral("shot_corrections"));
    createCurrent(QStringLiteral("lane_transfers"));
    say(QStringLiteral("✅ v38 competition operations tables created"));
}

void RangeUpgradeSteps::v39()
{
    say(QStringLiteral("🔄 Upgrading to version 39: Connection health events"));
    createCurrent(QStringLiteral("connection_events"));
    say(QStringLiteral("✅ v39 connection_events table created"));
}

void RangeUpgradeSteps::v42()
{
    say(QStringLiteral("🔄 Upgrading to version 42: shooter_movements audit table"));
    createCurrent(QStringLiteral("shooter_movements"));
    say(QStringLiteral("✅ v42 shooter_movements table created"));
}

void RangeUpgradeSteps::v45()
{
    say(QStringLiteral("🔄 Upgrading to version 45: lane display dual-mode tables"));
    createCurrent(QStringLiteral("lane_journal"));
    createCurrent(QStringLiteral("lane_display_cache"));
    say(QStringLiteral("✅ v45 lane display dual-mode tables created"));
}

// Drops the table first so that it is built anew rather than kept in its v45 form; the cached rows
// are lost, while lane_journal is left alone. IF EXISTS covers a file where v45 failed before
// creating it.
void RangeUpgradeSteps::v46()
{
    exec(QStringLiteral("DROP TABLE IF EXISTS lane_display_cache"));
    createCurrent(QStringLiteral("lane_display_cache"));
    say(QStringLiteral("✅ v46 lane_display_cache rebuilt with session_id"));
}

// The table has to exist before its index can be created, so the order of these two calls matters.
void RangeUpgradeSteps::v54()
{
    exec(tableForm(QStringLiteral("zero_review_log"), QStringLiteral("zero_review_log"),
        { QStringLiteral("eventType"), QStringLiteral("paperMode"), QStringLiteral("paperTimeMs"),
            QStringLiteral("stepTime"), QStringLiteral("stepCount") }));
    createIndex(QStringLiteral("idx_zero_review_comp"));
    say(QStringLiteral("✅ v54 created zero_review_log + idx_zero_review_comp"));
}

} // namespace tarvex::storage::upgrade_steps
