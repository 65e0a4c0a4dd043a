/*
 * Brings the biometric tables up to date, one method for each file version. The early steps add
 * columns to the shot tables and the later ones create whole tables. The steps v20 and v21 look
 * for their table first and build it together with its indexes, while v65 and v68 hand each table
 * name to createCurrent. Progress is logged along the way.
 */
#include "storage/biometric_upgrade_steps.h"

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

void BiometricUpgradeSteps::v17()
{
    say(QStringLiteral("🔧 Adding focus_level tracking for Velorin EEG..."));
    // The result of ensure picks the log line only; the step continues either way.
    if (ensure(QStringLiteral("shots"), QStringLiteral("focus_level"))) {
        say(QStringLiteral("✅ Added focus_level column to shots table"));
    } else {
        say(QStringLiteral("ℹ️ focus_level column already exists"));
    }
    say(QStringLiteral("✅ Version 17 migration complete - Focus tracking added"));
}

void BiometricUpgradeSteps::v18()
{
    say(QStringLiteral("🔧 Adding eye_blink_detected tracking for Velorin EEG..."));
    if (ensure(QStringLiteral("shots"), QStringLiteral("eye_blink_detected"))) {
        say(QStringLiteral("✅ Added eye_blink_detected column to shots table"));
    } else {
        say(QStringLiteral("ℹ️ eye_blink_detected column already exists in shots table"));
    }
    // `sighting_shots` is made on first use; without it this fails and the chain goes on.
    if (ensure(QStringLiteral("sighting_shots"), QStringLiteral("eye_blink_detected"),
            QStringLiteral("INTEGER"))) {
        say(QStringLiteral("✅ Added eye_blink_detected column to sighting_shots table"));
    } else {
        say(QStringLiteral("ℹ️ eye_blink_detected column already exists in sighting_shots table"));
    }
    // The sighting table gets its focus column here, one version after shots got its own in v17.
    if (ensure(QStringLiteral("sighting_shots"), QStringLiteral("focus_level"), QStringLiteral("REAL"))) {
        say(QStringLiteral("✅ Added focus_level column to sighting_shots table"));
    }
    say(QStringLiteral("✅ Version 18 migration complete - Eye blink tracking added"));
}

void BiometricUpgradeSteps::v20()
{
    say(QStringLiteral(
        "🎯 PHASE 5: Creating shot_timeline_analysis table for per-shot EEG timeline capture..."));
    // The indexes belong to the branch that creates the table: a file that already has the table
    // gets neither a new table nor new indexes from this step.
    if (table(QStringLiteral("shot_timeline_analysis"))) {
        say(QStringLiteral("ℹ️ shot_timeline_analysis table already exists"));
    } else {
        exec(currentTableSql(QStringLiteral("shot_timeline_analysis")));
        say(QStringLiteral("✅ Created shot_timeline_analysis table"));
        // Pairs each index name with the line logged once it has been created. The names have to
        // match index definitions known to createIndex.
        const std::pair<const char*, const char*> indexes[] = {
            { "idx_timeline_session", "✅ Created index on session_id" },
            { "idx_timeline_player", "✅ Created index on player_id" },
            { "idx_timeline_shot_number", "✅ Created index on session_id + shot_number" },
            { "idx_timeline_focus", "✅ Created index on at_shot_focus" },
            { "idx_timeline_timestamp", "✅ Created index on shot_timestamp" },
        };
        for (const auto& [name, line] : indexes) {
            createIndex(QLatin1String(name));
            // The log text holds characters outside Latin-1 and must be decoded as UTF-8: the
            // check mark takes three bytes and would otherwise become three wrong characters. The
            // index names are plain ASCII, so QLatin1String is enough for them.
            say(QString::fromUtf8(line));
        }
    }
    say(QStringLiteral("✅ Version 20 migration complete - PHASE 5 shot timeline analysis ready"));
}

void BiometricUpgradeSteps::v21()
{
    say(QStringLiteral("🎯 PHASE 2: Creating session_continuous_timeline table for full-match recording..."));
    // Same pattern as v20: table and indexes are made together, or both are left alone.
    if (table(QStringLiteral("session_continuous_timeline"))) {
        say(QStringLiteral("ℹ️ session_continuous_timeline table already exists"));
    } else {
        // Has to come before the loop, because an index can only be created on a table that
        // exists.
        exec(currentTableSql(QStringLiteral("session_continuous_timeline")));
        say(QStringLiteral("✅ Created session_continuous_timeline table"));
        const std::pair<const char*, const char*> indexes[] = {
            { "idx_continuous_session", "✅ Created index on session_id" },
            { "idx_continuous_player", "✅ Created index on player_id" },
            { "idx_continuous_start_time", "✅ Created index on start_time" },
        };
        for (const auto& [name, line] : indexes) {
            createIndex(QLatin1String(name));
            say(QString::fromUtf8(line));
        }
    }
    say(QStringLiteral("✅ Version 21 migration complete - PHASE 2 continuous timeline recording ready"));
}

void BiometricUpgradeSteps::v65()
{
    // There is no branch for a table already present and no log line for each table; one line
    // closes the step.
    for (const char* name : { "biometric_samples", "biometric_shot_windows", "biometric_pairings" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v65 biometric tables ensured"));
}

void BiometricUpgradeSteps::v68()
{
    // To add a table to this step its name must be one that createCurrent can resolve. The names
    // are ASCII, as QLatin1String requires.
    for (const char* name : { "focus_samples", "blink_events", "rpeaks", "ecg_samples", "emg_samples",
             "shot_emg_window", "shot_ecg_window" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v68 training biometrics tables ensured"));
}

} // namespace tarvex::storage::upgrade_steps
