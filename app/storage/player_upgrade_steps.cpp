#include "storage/player_upgrade_steps.h"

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

constexpr char kStep7TrainingPreferences[]
    = R"({"enableTimer":true,"enableSoundAlerts":true,"showDecimalScores":true,"autoAdvanceSeries":true,)"
      R"("shotsPerSeries":10,"enableGroupAnalysis":true,"showShotHistory":true,"enableVibration":false,)"
      R"("preparationTimeSeconds":900,"sightingTimeSeconds":900})";

constexpr char kStep10AnnouncementPreferences[]
    = R"({"shotAnnouncements":true,"seriesAnnouncements":true,"matchAnnouncements":true,"voiceEnabled":true})";

void PlayerUpgradeSteps::v2()
{
    add(QStringLiteral("players"), QStringLiteral("photoPath"), QStringLiteral("TEXT"));
    say(QStringLiteral("Added photoPath column to players"));
}

void PlayerUpgradeSteps::v3()
{
    add(QStringLiteral("players"), QStringLiteral("pin"), QStringLiteral("TEXT"));
    say(QStringLiteral("Added pin column to players"));
}

void PlayerUpgradeSteps::v7()
{
    if (!has(QStringLiteral("players"), QStringLiteral("trainingPreferences"))) {
        add(QStringLiteral("players"), QStringLiteral("trainingPreferences"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added trainingPreferences column to players table"));
        exec(QStringLiteral("UPDATE players SET trainingPreferences = ? WHERE trainingPreferences IS NULL"),
            { QString::fromLatin1(kStep7TrainingPreferences) });
        say(QStringLiteral("Initialized training preferences for existing players"));
    }
    const QList<Json> pin = m_db.rawQuery(
        QStringLiteral("SELECT \"notnull\" AS nn FROM pragma_table_info('players') WHERE name = 'pin'"));
    if (!pin.isEmpty() && pin.first()["nn"].get<int>() != 1) {
        // The placeholder is not a secret and counts as no PIN; the player is asked to set one.
        exec(QStringLiteral("UPDATE players SET pin = ? || id WHERE pin IS NULL OR pin = ''"),
            { m_options.pinPrefix });
        say(QStringLiteral("Set default PINs for existing players without PINs"));
    }
}

void PlayerUpgradeSteps::v8()
{
    if (!has(QStringLiteral("players"), QStringLiteral("eventType"))) {
        add(QStringLiteral("players"), QStringLiteral("eventType"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added eventType column to players table"));
        exec(QStringLiteral("UPDATE players SET eventType = CASE WHEN isAirPistol = 1 THEN 'airPistol10m' "
                            "ELSE 'airRifle10m' END WHERE eventType IS NULL"));
        say(QStringLiteral("Migrated existing players to use eventType based on isAirPistol"));
    }
    if (!has(QStringLiteral("sessions"), QStringLiteral("eventType"))) {
        sessionsEventType();
        say(QStringLiteral("Added eventType column to sessions table"));
        say(QStringLiteral("Migrated existing sessions to use eventType"));
    }
}

void PlayerUpgradeSteps::v10()
{
    say(QStringLiteral("🔧 Adding announcementPreferences column to players table..."));
    if (has(QStringLiteral("players"), QStringLiteral("announcementPreferences"))) {
        say(QStringLiteral("✅ Players table already has announcementPreferences column"));
    } else {
        add(QStringLiteral("players"), QStringLiteral("announcementPreferences"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added announcementPreferences column to players table"));
        exec(QStringLiteral(
                 "UPDATE players SET announcementPreferences = ? WHERE announcementPreferences IS NULL"),
            { QString::fromLatin1(kStep10AnnouncementPreferences) });
        say(QStringLiteral("Initialized announcement preferences for existing players"));
    }
    say(QStringLiteral("✅ Version 10 migration complete - announcement preferences added"));
}

void PlayerUpgradeSteps::v26()
{
    say(QStringLiteral("🔄 Upgrading to version 26: Adding additionalEventTypes column"));
    say(ensure(QStringLiteral("players"), QStringLiteral("additionalEventTypes"),
            QStringLiteral("TEXT DEFAULT ''"))
            ? QStringLiteral("✅ Added additionalEventTypes column to players")
            : QStringLiteral("ℹ️ additionalEventTypes column already exists in players"));
    say(QStringLiteral("✅ Version 26 migration complete - Multi-event support ready"));
}

void PlayerUpgradeSteps::v47()
{
    const std::pair<const char*, const char*> columns[] = {
        { "undo_system_enabled", "INTEGER DEFAULT 0" },
        { "undo_system_enabled_date", "INTEGER" },
        { "undo_system_reason", "TEXT" },
    };
    for (const auto& [name, definition] : columns) {
        if (ensure(QStringLiteral("players"), QLatin1String(name), QLatin1String(definition))) {
            say(QStringLiteral("✅ v47 added players.") + QLatin1String(name));
        }
    }
}

void PlayerUpgradeSteps::v48()
{
    if (ensure(QStringLiteral("players"), QStringLiteral("district"))) {
        say(QStringLiteral("✅ v48 added players.district"));
    }
}

void PlayerUpgradeSteps::v49()
{
    if (ensure(QStringLiteral("players"), QStringLiteral("isBuiltIn"))) {
        say(QStringLiteral("✅ v49 added players.isBuiltIn"));
    }
    seedBuiltInPlayers(m_db, m_options.guestPin, m_options.preferenceDefaults);
    say(QStringLiteral("✅ v49 seeded built-in player profiles"));
}

void PlayerUpgradeSteps::v66()
{
    createCurrent(QStringLiteral("player_performance_rag"));
    say(QStringLiteral("✅ v66 player_performance_rag ensured"));
}

void PlayerUpgradeSteps::v67()
{
    add(QStringLiteral("players"), QStringLiteral("isRightHanded"), QStringLiteral("INTEGER DEFAULT 1"));
    say(QStringLiteral("✅ v67 players.isRightHanded added"));
}

void PlayerUpgradeSteps::backfillPlayerEvents(const QStringList& playerColumns)
{
    if (!playerColumns.contains(QStringLiteral("eventType"))
        || !playerColumns.contains(QStringLiteral("isAirPistol"))) {
        say(QStringLiteral("ℹ️ v69 backfill skipped — players lacks the event columns"));
        return;
    }
    const bool created = playerColumns.contains(QStringLiteral("createdAt"));
    exec(QStringLiteral(
             "INSERT OR IGNORE INTO player_events (playerId, eventType, isPrimary, addedAt) SELECT id, "
             "COALESCE(eventType, CASE WHEN isAirPistol = 1 THEN 'airPistol10m' ELSE 'airRifle10m' END), 1, ")
        + (created ? QStringLiteral("COALESCE(createdAt, datetime('now'))")
                   : QStringLiteral("datetime('now')"))
        + QStringLiteral(" FROM players"));
    say(QStringLiteral("✅ v69 backfilled primary player_events rows"));

    if (playerColumns.contains(QStringLiteral("additionalEventTypes"))) {
        const QList<Json> rows = m_db.rawQuery(QStringLiteral("SELECT id, additionalEventTypes")
            + (created ? QStringLiteral(", createdAt") : QString())
            + QStringLiteral(
                " FROM players WHERE additionalEventTypes IS NOT NULL AND additionalEventTypes != ''"));
        for (const Json& row : rows) {
            const Json createdAt = created ? row["createdAt"] : Json();
            const QString addedAt = createdAt.is_string() ? createdAt.get<QString>() : localIsoNow();
            for (const QString& part : row["additionalEventTypes"].get<QString>().split(QLatin1Char(','))) {
                const QString event = part.trimmed();
                if (event.isEmpty() || !storedEventNames().contains(event)) {
                    continue;
                }
                m_db.insert(QStringLiteral("player_events"),
                    Json { { "playerId", row["id"] }, { "eventType", event }, { "isPrimary", 0 },
                        { "bestScore", 0.0 }, { "avgScore", 0.0 }, { "totalSessions", 0 },
                        { "addedAt", addedAt } },
                    ConflictAction::Ignore);
            }
        }
        say(QStringLiteral("✅ v69 backfilled additionalEventTypes player_events rows"));
    }

    try {
        exec(QStringLiteral(
            "UPDATE player_events SET totalSessions = stats.n, bestScore = stats.best, avgScore = "
            "stats.average "
            "FROM (SELECT pe.playerId AS playerId, pe.eventType AS eventType, COUNT(s.id) AS n, "
            "MAX(COALESCE(s.totalDecimalScore, 0)) AS best, ROUND(AVG(COALESCE(s.totalDecimalScore, 0)), 2) "
            "AS average "
            "FROM player_events pe JOIN sessions s ON s.playerId = pe.playerId AND s.eventType = "
            "pe.eventType "
            "AND s.status = 'complete' GROUP BY pe.playerId, pe.eventType) AS stats "
            "WHERE player_events.playerId = stats.playerId AND player_events.eventType = stats.eventType"));
        say(QStringLiteral("✅ v69 backfilled per-event stats from sessions"));
    } catch (const std::exception& e) {
        say(QStringLiteral("⚠️ Warning: v69 stats backfill failed (non-critical): ") + errorText(e));
    }
}

void PlayerUpgradeSteps::v69()
{
    try {
        const QStringList columns = m_db.columnNames(QStringLiteral("players"));
        if (!columns.isEmpty()) {
            if (ensure(QStringLiteral("players"), QStringLiteral("hardwarePreferences"),
                    QStringLiteral("TEXT"))) {
                say(QStringLiteral("✅ v69 players.hardwarePreferences added"));
            }
            if (ensure(QStringLiteral("players"), QStringLiteral("coachName"), QStringLiteral("TEXT"))) {
                say(QStringLiteral("✅ v69 players.coachName added"));
            }
        }
        createCurrent(QStringLiteral("player_events"));
        say(QStringLiteral("✅ v69 player_events table ensured"));
        if (!columns.isEmpty()) {
            backfillPlayerEvents(columns);
        }
    } catch (const std::exception& e) {
        throw StepFailure(
            QStringLiteral("❌ Error in v69 upgrade (superset Player + events): "), errorText(e));
    }
    try {
        addColumnsIfMissing(QStringLiteral("zero_review_log"),
            { { QStringLiteral("eventType"), QStringLiteral("TEXT") },
                { QStringLiteral("paperMode"), QStringLiteral("TEXT") },
                { QStringLiteral("paperTimeMs"), QStringLiteral("INTEGER") },
                { QStringLiteral("stepTime"), QStringLiteral("INTEGER") },
                { QStringLiteral("stepCount"), QStringLiteral("INTEGER") } },
            QStringLiteral("v69"));
    } catch (const std::exception& e) {
        throw StepFailure(
            QStringLiteral("❌ Error in v69 upgrade (zero_review_log solo cols): "), errorText(e));
    }
}

void PlayerUpgradeSteps::v73()
{
    addColumnsIfMissing(QStringLiteral("players"), { { QStringLiteral("avatarId"), QStringLiteral("TEXT") } },
        QStringLiteral("v73"));
    say(QStringLiteral("✅ v73 players.avatarId added"));
}

void PlayerUpgradeSteps::v77()
{
    QStringList marks;
    QList<Json> ids;
    for (const QString& id : retiredBuiltInPlayerIds()) {
        marks.append(QStringLiteral("?"));
        ids.append(id);
    }
    const QString in = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    try {
        exec(QStringLiteral("DELETE FROM player_events WHERE playerId IN ") + in, ids);
    } catch (const std::exception& e) {
        say(QStringLiteral("v77: player_events cleanup skipped: ") + errorText(e));
    }
    const int removed
        = deleteWithDependents(m_db, QStringLiteral("players"), QStringLiteral("id IN ") + in, ids);
    seedBuiltInPlayers(m_db, m_options.guestPin, m_options.preferenceDefaults);
    say(QStringLiteral("✅ v77 removed %1 retired built-in players; Guest ensured").arg(removed));
}

} // namespace tarvex::storage::upgrade_steps
