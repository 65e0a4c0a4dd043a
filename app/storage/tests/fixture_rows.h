/*
 * Writes the smallest useful rows for storage tests through Database::insert, one row for each
 * call. The caller chooses the ids and hands them on, so rows are linked in the order player,
 * session, series, shot. Times are fixed values, so tests that depend on order have to use the
 * indexes instead.
 */
#pragma once

#include "storage/database.h"

#include <QString>

namespace tarvex::storage::test
{

// Minimal valid rows of the training tables, for fixtures.
inline void insertPlayer(Database& db, const QString& id)
{
    db.insert(QStringLiteral("players"),
        Json { { "id", id }, { "name", id }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" },
            { "bestScore", 111 }, { "averageScore", 22.2 } });
}

// `matchType` is a Json value rather than a QString, so a fixture can store null or an odd type
// there as well as a text.
inline void insertSession(Database& db, const QString& id, const QString& playerId, const Json& matchType,
    const QString& status = QStringLiteral("in_progress"),
    const QString& targetType = QStringLiteral("TargetType.airPistol"), int totalScore = 0,
    double totalDecimalScore = 0.0)
{
    db.insert(QStringLiteral("sessions"),
        Json { { "id", id }, { "playerId", playerId }, { "matchType", matchType },
            { "targetType", targetType }, { "status", status }, { "totalScore", totalScore },
            { "totalDecimalScore", totalDecimalScore }, { "startTime", "t" },
            { "currentPhase", "MatchPhase.match" }, { "lastUpdated", "t" }, { "createdAt", "t" },
            { "updatedAt", "t" } });
}

inline void insertSeries(
    Database& db, const QString& id, const QString& sessionId, int index, int isSighting = 0)
{
    db.insert(QStringLiteral("series"),
        Json { { "id", id }, { "sessionId", sessionId }, { "seriesIndex", index },
            { "isSighting", isSighting } });
}

// `table` lets the same row go to "shots" or to "sighting_shots"; the latter has to exist first,
// see createSightingShots. The timestamp is the same for every shot, so only `shotIndex` tells
// them apart in time.
inline void insertShot(
    Database& db, const QString& table, const QString& seriesId, int score, double decimalScore, int index)
{
    db.insert(table,
        Json { { "seriesId", seriesId }, { "x", 1.5 }, { "y", -2.0 }, { "score", score },
            { "decimalScore", decimalScore }, { "isInnerTen", 0 }, { "timestamp", 1700000000000 },
            { "shotIndex", index } });
}

// The sighting shot table as the session code creates it on first use.
inline void createSightingShots(Database& db)
{
    // IF NOT EXISTS makes a repeated call harmless. The columns that are NOT NULL here, apart from
    // the automatic id, are exactly the ones insertShot fills.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS sighting_shots (id INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, seriesId TEXT NOT NULL, "
                              "x REAL NOT NULL, y REAL NOT NULL, score INTEGER NOT NULL, decimalScore REAL "
                              "NOT NULL, isInnerTen INTEGER "
                              "NOT NULL, timestamp INTEGER NOT NULL, shotIndex INTEGER NOT NULL, focus_level "
                              "REAL, eye_blink_detected "
                              "INTEGER, was_undone INTEGER DEFAULT 0, undo_timestamp INTEGER, undo_reason "
                              "TEXT, original_score REAL, "
                              "FOREIGN KEY (seriesId) REFERENCES series(id) ON DELETE CASCADE)"));
}

} // namespace tarvex::storage::test
