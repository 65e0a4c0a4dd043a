/*
 * Builds a complete database file of the older edition for migration tests and returns how many
 * rows it wrote. The tables, the rows and the version number go in through one transaction;
 * afterwards the journal is folded back so that the file stands alone. The counts are raised
 * beside the inserts, so a test can compare them with what a migration carried over.
 */
#pragma once

#include "platform/json.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/schema.h"

#include <QString>

namespace tarvex::storage::test
{

// What makeTrainingFile wrote, for the checks after a migration.
struct TrainingFileCounts {
    // For 2 players, 3 sessions each and 4 shots a session the counts are 2 players, 6 sessions,
    // 24 shots and 2 zero shots, one zero shot for each player.
    int players = 0;
    int sessions = 0;
    int shots = 0;
    int zeroShots = 0;
};

// A database of the older training edition: user_version 49, this edition's training tables plus
// `zero_shot_log`, a players column and a table this edition does not know, and the built-in guest
// among the players. Sessions are complete, each `durationSeconds` long.
inline TrainingFileCounts makeTrainingFile(const QString& path, int players, int sessionsPerPlayer, int shotsPerSession,
    int durationSeconds = 3000)
{
    TrainingFileCounts counts;
    Database db(path, false);
    const QStringList tables { QStringLiteral("players"), QStringLiteral("sessions"), QStringLiteral("series"),
        QStringLiteral("shots"), QStringLiteral("player_events"), QStringLiteral("catch_me_progress") };
    // Only creation statements tagged with one of the six tables run, in the order
    // creationStatements() gives them, so the rest of the current schema is absent from the file.
    db.transaction([&](Database& tx) {
        for (const SchemaStatement& statement : creationStatements()) {
            if (tables.contains(statement.table)) {
                tx.execute(statement.sql);
            }
        }
        // The extra column and `old_notes` give a migration something it has no place for; the
        // column is filled for each player, while the table stays empty.
        tx.execute(QStringLiteral("ALTER TABLE players ADD COLUMN legacyNote TEXT"));
        tx.execute(QStringLiteral("CREATE TABLE zero_shot_log (id INTEGER PRIMARY KEY AUTOINCREMENT, shotNumber INTEGER NOT NULL, "
                                  "isSighting INTEGER NOT NULL DEFAULT 0, decision TEXT NOT NULL DEFAULT 'PENDING', x REAL, y REAL, "
                                  "sensorN INTEGER, sensorE INTEGER, sensorS INTEGER, sensorW INTEGER, tempC REAL, heldTs INTEGER, "
                                  "decisionTs INTEGER, playerId INTEGER, sessionId TEXT, eventType TEXT, oldFlag INTEGER)"));
        tx.execute(QStringLiteral("CREATE TABLE old_notes (id INTEGER PRIMARY KEY, note TEXT)"));
        const QString stamp = QStringLiteral("2024-03-05T14:15:02.000");
        for (int p = 0; p < players; ++p) {
            // The first player takes the guest's id and the others are "tp-1", "tp-2" and so on.
            // `players` must be at least 1, because the catch_me_progress row below belongs to the
            // guest.
            const QString id = p == 0 ? QString::fromLatin1(kGuestPlayerId) : QStringLiteral("tp-%1").arg(p);
            tx.insert(QStringLiteral("players"),
                Json { { "id", id }, { "name", p == 0 ? QStringLiteral("Guest") : QStringLiteral("Shooter %1").arg(p) }, { "age", 20 + p },
                    { "createdAt", stamp }, { "updatedAt", stamp }, { "pin", "1234" }, { "eventType", "airRifle10m" },
                    { "trainingPreferences", R"({"enableTimer":false,"shotsPerSeries":10})" }, { "legacyNote", "kept aside" } });
            tx.insert(QStringLiteral("player_events"),
                Json { { "playerId", id }, { "eventType", "airRifle10m" }, { "isPrimary", 1 }, { "addedAt", stamp } });
            ++counts.players;
            for (int s = 0; s < sessionsPerPlayer; ++s) {
                // Ids are built from the parent's id: player "tp-1" gets session "tp-1-s0" with
                // the single series "tp-1-s0-m", which keeps them unique over the whole file.
                const QString session = QStringLiteral("%1-s%2").arg(id).arg(s);
                tx.insert(QStringLiteral("sessions"),
                    Json { { "id", session }, { "playerId", id }, { "matchType", "MatchMode.airRifle" }, { "status", "complete" },
                        { "totalScore", 10 * shotsPerSession }, { "totalDecimalScore", 10.3 * shotsPerSession },
                        { "startTime", stamp }, { "duration", durationSeconds }, { "currentPhase", "completed" },
                        { "lastUpdated", stamp }, { "createdAt", stamp }, { "updatedAt", stamp } });
                ++counts.sessions;
                const QString series = session + QStringLiteral("-m");
                tx.insert(QStringLiteral("series"), Json { { "id", series }, { "sessionId", session }, { "seriesIndex", 0 } });
                for (int n = 0; n < shotsPerSession; ++n) {
                    // Timestamps grow by one millisecond a shot, so sorting by time and sorting by
                    // `shotIndex` give the same order.
                    tx.insert(QStringLiteral("shots"),
                        Json { { "seriesId", series }, { "x", 0.5 }, { "y", -0.25 }, { "score", 10 }, { "decimalScore", 10.3 },
                            { "isInnerTen", 1 }, { "timestamp", 1709640000000 + n }, { "shotIndex", n } });
                    ++counts.shots;
                }
            }
            // Refers to the player's first session and is held 300000 ms, five minutes, after the
            // first shot's timestamp. `playerId`, the sensor columns and `decisionTs` are left
            // null.
            tx.insert(QStringLiteral("zero_shot_log"),
                Json { { "shotNumber", 4 }, { "decision", "ACCEPTED" }, { "heldTs", 1709640300000 }, { "sessionId", id + QStringLiteral("-s0") },
                    { "eventType", "airRifle10m" }, { "oldFlag", 1 } });
            ++counts.zeroShots;
        }
        tx.insert(QStringLiteral("catch_me_progress"),
            Json { { "id", "cm-1" }, { "playerId", QString::fromLatin1(kGuestPlayerId) }, { "eventType", "airRifle10m" },
                { "lastPlayed", stamp }, { "createdAt", stamp }, { "updatedAt", stamp } });
        tx.setUserVersion(49);
    });
    // The checkpoint moves the write-ahead log into the main file, and leaving WAL mode drops the
    // side files, so copying the one file copies everything. Both have to wait until the
    // transaction has ended, since SQLite does neither inside one.
    db.rawQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
    return counts;
}

} // namespace tarvex::storage::test
