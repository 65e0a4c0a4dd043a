#include "training/session_store.h"

#include "platform/debug_log.h"
#include "storage/database_exception.h"
#include "storage/player_stats.h"
#include "training/event_rules.h"
#include "training/record_values.h"

#include <QDateTime>

#include <chrono>
#include <cmath>
#include "platform/error_text.h"

namespace tarvex::training
{

namespace
{

using storage::Database;
using storage::DatabaseException;

constexpr int kSaveAttempts = 3;



bool isValidShot(const Shot& shot)
{
    // A decimal score that is not a number is let through: only negative values mark a broken shot.
    return !std::isnan(shot.x) && !std::isnan(shot.y) && shot.score >= 0 && !(shot.decimalScore < 0);
}

QString seriesRowId(const Session& session, const Series& series)
{
    if (!series.id.isEmpty()) {
        return series.id;
    }
    return session.id + QLatin1Char('_') + QStringLiteral("%1").arg(series.index, 2, 10, QLatin1Char('0'));
}

SessionStore* checked(const QPointer<SessionStore>& self)
{
    if (!self) {
        throw std::runtime_error("session store went away");
    }
    return self.data();
}

} // namespace

SessionStore::SessionStore(storage::DatabaseHelper& helper, QObject* parent)
    : QObject(parent)
    , m_helper(helper)
    , m_wait(defaultRetryWait())
{
}

void SessionStore::setRetryWait(RetryWait wait)
{
    m_wait = wait ? std::move(wait) : defaultRetryWait();
}

QString SessionStore::beginTransaction(const QString& name)
{
    const QString id = name + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString prefix = name + QLatin1Char('-');
    for (const QString& active : m_activeTransactions) {
        if (active.startsWith(prefix)) {
            debugPrint(QStringLiteral("WARNING: Nested transaction detected for ") + name);
            break;
        }
    }
    m_activeTransactions.append(id);
    debugPrint(QStringLiteral("Starting transaction ") + id + QStringLiteral(" (")
        + QString::number(m_activeTransactions.size()) + QStringLiteral(" active)"));
    return id;
}

void SessionStore::endTransaction(const QString& id, const QString* error)
{
    if (error) {
        debugPrint(QStringLiteral("Transaction ") + id + QStringLiteral(" failed: ") + *error);
    } else {
        debugPrint(QStringLiteral("Transaction ") + id + QStringLiteral(" completed successfully"));
    }
    m_activeTransactions.removeOne(id);
    debugPrint(QStringLiteral("Ended transaction ") + id + QStringLiteral(" (")
        + QString::number(m_activeTransactions.size()) + QStringLiteral(" active)"));
}

QCoro::Task<bool> SessionStore::playerExists(QString playerId)
{
    try {
        Database* db = co_await m_helper.database();
        const Json count = db->queryValue(
            QStringLiteral("SELECT COUNT(*) as count FROM players WHERE id = ?"), { playerId });
        co_return toInteger(count) > 0;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error verifying player exists: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<> SessionStore::saveSessionCritical(Session session)
{
    QPointer<SessionStore> self(this);
    QString lastError;
    for (int attempt = 1; attempt <= kSaveAttempts; ++attempt) {
        debugPrint(QStringLiteral("💾 CRITICAL SESSION SAVE - Attempt %1/%2").arg(attempt).arg(kSaveAttempts));
        debugPrint(QStringLiteral("Session ID: ") + session.id);
        debugPrint(QStringLiteral("Player ID: ") + session.playerId);
        debugPrint(QStringLiteral("Series count: ") + QString::number(session.series.size()));
        debugPrint(QStringLiteral("Status: ") + session.status);

        bool saved = false;
        try {
            co_await m_helper.ensureDatabaseReady();
            const bool exists = co_await checked(self)->playerExists(session.playerId);
            if (!exists) {
                throw DatabaseException(QStringLiteral("CRITICAL: Player ") + session.playerId
                    + QStringLiteral(" does not exist. Cannot save session."));
            }
            // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
            auto write = [self, &session](Database& tx) {
                self->writeSession(tx, session);
                return true;
            };
            co_await checked(self)->runTransaction(
                QStringLiteral("save_session_") + session.id, std::move(write));
            saved = true;
        } catch (const std::exception& e) {
            lastError = errorText(e);
        }
        if (saved) {
            debugPrint(QStringLiteral("🎉 Session ") + session.id
                + QStringLiteral(" saved successfully on attempt ") + QString::number(attempt));
            co_return;
        }

        debugPrint(QStringLiteral("❌ Session save attempt ") + QString::number(attempt)
            + QStringLiteral(" failed: ") + lastError);
        debugPrint(QStringLiteral("📊 Session save attempt failed - ID: ") + session.id
            + QStringLiteral(", Error: ") + lastError + QStringLiteral(", Attempt: ")
            + QString::number(attempt));
        if (attempt < kSaveAttempts) {
            const std::chrono::milliseconds pause(100 * attempt * attempt);
            debugPrint(QStringLiteral("🔄 Waiting %1ms before retry...").arg(pause.count()));
            co_await checked(self)->m_wait(pause);
        }
    }

    debugPrint(QStringLiteral("💥 CRITICAL: All session save attempts failed for ") + session.id);
    try {
        co_await checked(self)->m_helper.repairSessionSchema();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Database fix also failed: ") + errorText(e));
    }
    debugPrint(QStringLiteral("🚨 CRITICAL SESSION SAVE FAILURE - ID: ") + session.id
        + QStringLiteral(", Player: ") + session.playerId + QStringLiteral(", Series: ")
        + QString::number(session.series.size()) + QStringLiteral(", Error: ") + lastError);
    throw DatabaseException(QStringLiteral("CRITICAL: Failed to save session after 3 attempts"), lastError);
}

void SessionStore::writeSession(Database& db, const Session& session)
{
    QString eventType = QStringLiteral("airPistol10m");
    const QList<Json> players = db.query(QStringLiteral("players"), QStringLiteral("id = ?"),
        { session.playerId }, {}, -1, { QStringLiteral("eventType"), QStringLiteral("isAirPistol") });
    if (!players.isEmpty()) {
        const QString stored = jsonString(players.first(), "eventType");
        if (!stored.isEmpty()) {
            eventType = stored;
        } else {
            eventType = isIntegerOne(member(players.first(), "isAirPistol")) ? QStringLiteral("airPistol10m")
                                                                             : QStringLiteral("airRifle10m");
            db.update(QStringLiteral("players"), Json { { "eventType", eventType } },
                QStringLiteral("id = ?"), { session.playerId });
            debugPrint(QStringLiteral("🔧 Fixed NULL eventType for player ") + session.playerId
                + QStringLiteral(": ") + eventType);
        }
    }

    const QString now = isoText(QDateTime::currentDateTime());
    Json row = Json::object();
    row["id"] = session.id;
    row["playerId"] = session.playerId;
    row["matchType"] = toStoredName(session.matchType);
    row["targetType"] = toStoredName(session.targetType);
    row["eventType"] = eventType;
    row["status"] = session.status;
    row["totalScore"] = session.totalScore;
    row["totalDecimalScore"] = session.totalDecimalScore;
    row["startTime"] = isoJson(session.startTime);
    row["duration"] = wholeSeconds(session.duration);
    row["remainingTime"] = wholeSeconds(session.remainingTime);
    row["shotsRemaining"] = session.shotsRemaining;
    row["currentPhase"] = toStoredName(session.currentPhase);
    row["isPaused"] = session.isPaused ? 1 : 0;
    row["lastUpdated"] = now;
    row["createdAt"] = isoJson(session.startTime);
    row["updatedAt"] = now;
    // An update in place: a replacing insert would delete the row first and take with it, through
    // the cascades, the metadata, notes and mode results of the session, and reset its other columns.
    db.upsert(QStringLiteral("sessions"), row, { QStringLiteral("id") });

    saveSeriesAndShotsRobust(db, session);
    debugPrint(QStringLiteral("✅ CRITICAL SESSION SAVE COMPLETED SUCCESSFULLY"));
}

void SessionStore::saveSeriesAndShotsRobust(Database& db, const Session& session)
{
    try {
        debugPrint(QStringLiteral("💾 Saving %1 series with comprehensive error handling")
                       .arg(session.series.size()));
        // A database that never held a sighting shot may not have the table yet.
        if (!db.tableExists(QStringLiteral("sighting_shots"))) {
            ensureSightingShotsTable(db);
        }
        const QString ofSession = QStringLiteral("seriesId IN (SELECT id FROM series WHERE sessionId = ?)");
        db.remove(QStringLiteral("shots"), ofSession, { session.id });
        db.remove(QStringLiteral("sighting_shots"), ofSession, { session.id });
        db.remove(QStringLiteral("series"), QStringLiteral("sessionId = ?"), { session.id });

        const int completeAt = shotsPerSeriesForMode(session.matchType);
        for (const Series& series : session.series) {
            const QString id = seriesRowId(session, series);
            debugPrint(QStringLiteral("💾 Processing series ") + QString::number(series.index)
                + QStringLiteral(" (ID: ") + id + QLatin1Char(')'));
            debugPrint(QStringLiteral("   Match shots: %1").arg(series.shots.size()));
            debugPrint(QStringLiteral("   Sighting shots: %1").arg(series.sightingShots.size()));

            const Json map = series.toMap();
            Json row = Json::object();
            row["id"] = id;
            row["sessionId"] = session.id;
            row["seriesIndex"] = series.index;
            row["totalScore"] = series.totalScore;
            row["decimalTotalScore"] = series.decimalTotalScore;
            row["isComplete"] = series.shots.size() >= completeAt ? 1 : 0;
            row["isSighting"] = 0;
            row["undo_count"] = member(map, "undo_count");
            row["last_undo_time"] = member(map, "last_undo_time");
            row["position"] = member(map, "position");
            db.insert(QStringLiteral("series"), row, storage::ConflictAction::Replace);

            for (qsizetype j = 0; j < series.shots.size(); ++j) {
                const Shot& shot = series.shots[j];
                if (!isValidShot(shot)) {
                    debugPrint(QStringLiteral("⚠️  Skipping invalid shot at index ") + QString::number(j)
                        + QStringLiteral(": ") + jsonText(shot.toMap()));
                    continue;
                }
                db.insert(QStringLiteral("shots"), shot.toRow(id));
            }
            for (qsizetype j = 0; j < series.sightingShots.size(); ++j) {
                const Shot& shot = series.sightingShots[j];
                if (!isValidShot(shot)) {
                    debugPrint(QStringLiteral("⚠️  Skipping invalid sighting shot at index ")
                        + QString::number(j) + QStringLiteral(": ") + jsonText(shot.toMap()));
                    continue;
                }
                db.insert(QStringLiteral("sighting_shots"), shot.toRow(id));
            }
        }
        debugPrint(QStringLiteral("✅ Batch save completed successfully for all series and shots"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("❌ Error in _saveSeriesAndShotsRobust: ") + errorText(e));
        throw DatabaseException(QStringLiteral("Failed to save series and shots"), errorText(e));
    }
}

QCoro::Task<> SessionStore::deleteSession(QString sessionId)
{
    try {
        Database* db = co_await m_helper.database();
        db->transaction(
            [&sessionId](Database& tx) {
                tx.remove(QStringLiteral("sessions"), QStringLiteral("id = ?"), { sessionId });
            },
            storage::TransactionBehavior::Immediate);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error deleting session: ") + errorText(e));
        throw;
    }
}

void SessionStore::recomputePlayerBestAndAverage(Database& db, const QString& playerId)
{
    storage::recomputePlayerStats(db, playerId);
}

QCoro::Task<> SessionStore::recomputePlayerBestAndAverage(QString playerId)
{
    Database* db = co_await m_helper.database();
    recomputePlayerBestAndAverage(*db, playerId);
}

void SessionStore::ensureSightingShotsTable(Database& db)
{
    if (db.tableExists(QStringLiteral("sighting_shots"))) {
        debugPrint(QStringLiteral("sighting_shots table already exists"));
        return;
    }
    debugPrint(QStringLiteral("sighting_shots table does not exist, creating it now"));
    try {
        // The same columns as `shots`: the save writes the undo columns into both tables.
        db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS sighting_shots (id INTEGER PRIMARY KEY AUTOINCREMENT, seriesId TEXT "
            "NOT "
            "NULL, x REAL NOT NULL, y REAL NOT NULL, score INTEGER NOT NULL, decimalScore REAL NOT NULL, "
            "isInnerTen "
            "INTEGER NOT NULL, timestamp INTEGER NOT NULL, shotIndex INTEGER NOT NULL, focus_level REAL, "
            "eye_blink_detected INTEGER, was_undone INTEGER DEFAULT 0, undo_timestamp INTEGER, undo_reason "
            "TEXT, "
            "original_score REAL, FOREIGN KEY (seriesId) REFERENCES series (id) ON DELETE CASCADE)"));
        db.execute(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_sighting_shots_series ON sighting_shots(seriesId)"));
        debugPrint(QStringLiteral("Successfully created sighting_shots table"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Failed to create sighting_shots table: ") + errorText(e));
        throw;
    }
}

} // namespace tarvex::training
