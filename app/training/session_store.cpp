/*
 * Saves sessions with their series and shots to SQLite, retrying a failed save and, when switched
 * on, writing only what differs from the last one. saveSessionCritical checks the player, then
 * runs writeSession in a transaction; that upserts the session row and hands the series to
 * saveSeriesAndShotsRobust. The returned rows are kept in m_saved with the change counters of that
 * moment, and unchangedSince lends them to the next save only while the counters still match. A
 * failed attempt, a delete or a save inside a caller's transaction drops them, so the next save
 * rewrites the series in full.
 */
#include "training/session_store.h"
#include "training/decimal_score.h"

#include "platform/debug_log.h"
#include "storage/database_exception.h"
#include "storage/player_stats.h"
#include "training/decimal_score.h"
#include "training/event_rules.h"
#include "training/record_values.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

#include "platform/error_text.h"
#include <chrono>
#include <cmath>

namespace tarvex::training
{

namespace
{

using storage::Database;
using storage::DatabaseException;

// Total tries, not extra ones: three tries mean at most two pauses.
constexpr int kSaveAttempts = 3;

// Upper bound of m_saved: a fifth session pushes out the one saved longest ago.
constexpr std::size_t kSavedSessions = 4;

// The counters are per table, not per session, so storing another session's shots also makes an
// older snapshot stale.
std::uint64_t seriesTableChanges(Database& db)
{
    return db.rowChanges("series") + db.rowChanges("shots") + db.rowChanges("sighting_shots");
}

// SQLite changes this value when another connection commits to the file, but not for commits of
// the asking connection; those are covered by seriesTableChanges. Two values can be compared only
// if they come from the same connection.
std::int64_t dataVersion(Database& db)
{
    Database::Statement version = db.prepare(std::string_view("PRAGMA data_version"));
    return version.step() ? version.columnInt64(0) : 0;
}

void logSeries(const SessionRows::Series& series)
{
    debugPrint(QStringLiteral("💾 Processing series ") + QString::number(series.seriesIndex)
        + QStringLiteral(" (ID: ") + series.id + QLatin1Char(')'));
    debugPrint(QStringLiteral("   Match shots: %1").arg(series.shots.size()));
    debugPrint(QStringLiteral("   Sighting shots: %1").arg(series.sightingShots.size()));
}

// True when the stored shots are the unchanged start of the new list, so that only the tail needs
// inserting: before {A, B} passes with now {A, B, C} and fails with {A, C} or {A}. An empty before
// passes too. The size test must come first, because this form of std::equal would otherwise read
// past the end of now.
bool extendsPrefix(const std::vector<SessionRows::Shot>& before, const std::vector<SessionRows::Shot>& now)
{
    return before.size() <= now.size() && std::equal(before.begin(), before.end(), now.begin());
}

// writeSession binds the eighteen placeholders by position, so a new column has to be added to the
// column list, the placeholders, the DO UPDATE part and the binds alike. The name excluded stands
// for the row the insert tried to add. On a conflict, columns not listed keep their values.
constexpr char kUpsertSession[]
    = "INSERT INTO \"sessions\" (\"id\", \"playerId\", \"matchType\", "
      "\"targetType\", \"eventType\", \"status\", \"totalScore\", \"totalDecimalScore\", \"startTime\", "
      "\"duration\", \"remainingTime\", \"shotsRemaining\", \"currentPhase\", \"isPaused\", "
      "\"lastUpdated\", \"createdAt\", \"updatedAt\", \"decimalTotalScore\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?) ON CONFLICT (\"id\") DO UPDATE SET \"playerId\" = excluded.\"playerId\", "
      "\"matchType\" = "
      "excluded.\"matchType\", \"targetType\" = excluded.\"targetType\", \"eventType\" = "
      "excluded.\"eventType\", \"status\" = excluded.\"status\", \"totalScore\" = excluded.\"totalScore\", "
      "\"totalDecimalScore\" = excluded.\"totalDecimalScore\", \"startTime\" = excluded.\"startTime\", "
      "\"duration\" = excluded.\"duration\", \"remainingTime\" = excluded.\"remainingTime\", "
      "\"shotsRemaining\" = excluded.\"shotsRemaining\", \"currentPhase\" = excluded.\"currentPhase\", "
      "\"isPaused\" = excluded.\"isPaused\", \"lastUpdated\" = excluded.\"lastUpdated\", \"createdAt\" = "
      "excluded.\"createdAt\", \"updatedAt\" = excluded.\"updatedAt\", \"decimalTotalScore\" = "
      "excluded.\"decimalTotalScore\"";

// The store can be deleted while a coroutine is suspended. Fetching it through this function after
// a co_await turns that into an exception instead of a use of a dead object. The returned pointer
// is good only until the next suspension.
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
    // An empty function is replaced by the default, because saveSessionCritical calls m_wait
    // without testing it.
    m_wait = wait ? std::move(wait) : defaultRetryWait();
}

// This is bookkeeping for the log: no database transaction is opened here, and a nested one is
// reported but let through. The id is the name plus the clock's milliseconds, so save_session_7 at
// 1000 ms gives save_session_7-1000. It has to be passed to endTransaction to leave the list.
QString SessionStore::beginTransaction(const QString& name)
{
    const QString id = name + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    // The dash belongs to the prefix: without it, save_session_1 would also match an active
    // save_session_12.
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

// A null error means success. The id leaves the list in both cases, and removeOne takes out one
// entry, so two equal ids from the same millisecond are ended one by one.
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

// A failed query also answers false. In saveSessionCritical a missing player and a database error
// are therefore handled alike, as a failed attempt that is tried again.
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

// The session is taken by value so that it lives in the coroutine's frame across the suspensions;
// the write lambda refers to that copy. A normal return means that one attempt succeeded. After
// the last failure a DatabaseException carries the text of the last error.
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

        // The outcome leaves the try block through this flag: a catch handler may not contain
        // co_await, so the pause has to come after it.
        bool saved = false;
        try {
            co_await m_helper.ensureDatabaseReady();
            const bool exists = co_await checked(self)->playerExists(session.playerId);
            if (!exists) {
                throw DatabaseException(QStringLiteral("CRITICAL: Player ") + session.playerId
                    + QStringLiteral(" does not exist. Cannot save session."));
            }
            // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
            std::optional<SessionRows> written;
            // The staleness check and the writes run on the same tx, so nothing written between
            // them goes unnoticed by the transaction. The rows come out through written, as the
            // return value is only a success flag.
            auto write = [self, &session, &written](Database& tx) {
                const SavedRows* previous
                    = self->m_writesOnlyChanges ? self->unchangedSince(tx, session.id) : nullptr;
                written = self->writeSession(tx, session, previous);
                return true;
            };
            co_await checked(self)->runTransaction(
                QStringLiteral("save_session_") + session.id, std::move(write));
            Database* db = co_await checked(self)->m_helper.database();
            // Inside a caller's transaction the rows are not final until that one commits.
            if (written && !db->inTransaction()) {
                checked(self)->rememberSaved(*db, session.id, std::move(*written));
            } else {
                checked(self)->forgetSaved(session.id);
            }
            saved = true;
        } catch (const std::exception& e) {
            lastError = errorText(e);
            // The exception may come from checked() because the store is gone, so self has to be
            // tested before it is used.
            if (self) {
                // Whatever the attempt left, the next one rewrites everything.
                self->forgetSaved(session.id);
            }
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
        // The pause grows with the square of the attempt: 100 ms after the first failure, 400 ms
        // after the second. The third goes straight on to the schema repair.
        if (attempt < kSaveAttempts) {
            const std::chrono::milliseconds pause(100 * attempt * attempt);
            debugPrint(QStringLiteral("🔄 Waiting %1ms before retry...").arg(pause.count()));
            // This stands outside the try block, so a store that is gone by now ends the save with
            // the runtime_error from checked().
            co_await checked(self)->m_wait(pause);
        }
    }

    debugPrint(QStringLiteral("💥 CRITICAL: All session save attempts failed for ") + session.id);
    // The repair can only help later saves, since this one throws whatever it achieves. Its own
    // error is logged and not passed on, so the caller gets the save's error.
    try {
        co_await checked(self)->m_helper.repairSessionSchema();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Database fix also failed: ") + errorText(e));
    }
    debugPrint(QStringLiteral("🚨 CRITICAL SESSION SAVE FAILURE - ID: ") + session.id
        + QStringLiteral(", Player: ") + session.playerId + QStringLiteral(", Series: ")
        + QString::number(session.series.size()) + QStringLiteral(", Error: ") + lastError);
    // The message spells out the 3, so it has to change together with kSaveAttempts.
    throw DatabaseException(QStringLiteral("CRITICAL: Failed to save session after 3 attempts"), lastError);
}

void SessionStore::setWritesOnlyChanges(bool on)
{
    m_writesOnlyChanges = on;
    // Snapshots are dropped on each call, whichever way the switch goes, so the first save
    // afterwards rewrites its series in full.
    m_saved.clear();
}

// Returns the kept rows only if they can still be taken for what the tables hold; null asks for a
// full rewrite. The pointer leads into m_saved, so it must not be used after a call that changes
// that list.
const SessionStore::SavedRows* SessionStore::unchangedSince(Database& db, const QString& sessionId) const
{
    for (const SavedRows& saved : m_saved) {
        if (saved.sessionId == sessionId) {
            if (saved.tableChanges != seriesTableChanges(db) || saved.dataVersion != dataVersion(db)) {
                return nullptr;
            }
            // The counters start again with a new connection; the rows themselves tell a file that
            // is not the one last written.
            Database::Statement series
                = db.prepare(std::string_view("SELECT COUNT(*) FROM \"series\" WHERE sessionId = ?"));
            series.bind(1, sessionId);
            // With 4 remembered series and 0 found in a newly opened file, the answer is null even
            // if both counters happen to match.
            const bool same = series.step()
                && series.columnInt64(0) == static_cast<std::int64_t>(saved.rows.series.size());
            return same ? &saved : nullptr;
        }
    }
    return nullptr;
}

// Has to run after the commit: the counters are read here and must include this save's own writes,
// or the next check would see a difference and rewrite everything. Rows with repeated ids are not
// kept, because the comparison looks series up by id.
void SessionStore::rememberSaved(Database& db, const QString& sessionId, SessionRows rows)
{
    forgetSaved(sessionId);
    if (!m_writesOnlyChanges || rows.repeatsIds) {
        return;
    }
    m_saved.insert(
        m_saved.begin(), SavedRows { sessionId, std::move(rows), seriesTableChanges(db), dataVersion(db) });
    // New entries go in at the front, so the back holds the oldest.
    if (m_saved.size() > kSavedSessions) {
        m_saved.pop_back();
    }
}

void SessionStore::forgetSaved(const QString& sessionId)
{
    std::erase_if(m_saved, [&sessionId](const SavedRows& saved) { return saved.sessionId == sessionId; });
}

// Belongs inside a transaction: it may touch players as well as the session's own tables, and a
// failure part way has to undo all of it. The sessions row is written before the series rows that
// carry its id.
SessionRows SessionStore::writeSession(Database& db, const Session& session, const SavedRows* previous)
{
    QString eventType = QStringLiteral("airPistol10m");
    // Stays unset when the player has no row, while a row with an empty or NULL column sets it.
    // Only the second case is repaired below.
    std::optional<Json> storedEvent;
    Json isAirPistol;
    {
        // The inner braces end this read statement before the players row may be updated.
        Database::Statement player = db.prepare(
            std::string_view("SELECT \"eventType\", \"isAirPistol\" FROM \"players\" WHERE id = ?"));
        player.bind(1, session.playerId);
        if (player.step()) {
            storedEvent = player.columnJson(0);
            isAirPistol = player.columnJson(1);
        }
    }
    // The session's own type wins, then the text stored with the player. Failing both, the type
    // follows from isAirPistol and is written back to the player, so later saves find it. Without
    // a players row the initial airPistol10m stands.
    if (session.eventType) {
        eventType = toStoredName(*session.eventType);
    } else if (storedEvent) {
        const QString stored = storedEvent->is_string() ? storedEvent->get<QString>() : QString();
        if (!stored.isEmpty()) {
            eventType = stored;
        } else {
            eventType
                = isIntegerOne(isAirPistol) ? QStringLiteral("airPistol10m") : QStringLiteral("airRifle10m");
            db.update(QStringLiteral("players"), Json { { "eventType", eventType } },
                QStringLiteral("id = ?"), { session.playerId });
            debugPrint(QStringLiteral("🔧 Fixed NULL eventType for player ") + session.playerId
                + QStringLiteral(": ") + eventType);
        }
    }

    // An update in place: a replacing insert would delete the row first and take with it, through
    // the cascades, the metadata, notes and mode results of the session, and reset its other columns.
    const QString now = isoText(QDateTime::currentDateTime());
    {
        Database::Statement upsert = db.prepare(std::string_view(kUpsertSession));
        upsert.bind(1, session.id);
        upsert.bind(2, session.playerId);
        upsert.bind(3, toStoredName(session.matchType));
        upsert.bind(4, toStoredName(session.targetType));
        upsert.bind(5, eventType);
        upsert.bind(6, session.status);
        upsert.bind(7, session.totalScore);
        upsert.bind(8, decimalTotalInTenths(session.totalDecimalScore));
        upsert.bind(9, isoJson(session.startTime));
        upsert.bind(10, static_cast<std::int64_t>(wholeSeconds(session.duration)));
        upsert.bind(11, static_cast<std::int64_t>(wholeSeconds(session.remainingTime)));
        upsert.bind(12, session.shotsRemaining);
        upsert.bind(13, toStoredName(session.currentPhase));
        upsert.bind(14, session.isPaused ? 1 : 0);
        // lastUpdated and updatedAt share one reading of the clock, so each save gives them the
        // same text.
        upsert.bind(15, now);
        // createdAt takes the start time, not the moment of saving, so saving again keeps it as
        // long as startTime is unchanged.
        upsert.bind(16, isoJson(session.startTime));
        upsert.bind(17, now);
        // The older readers take the decimal total from this column: both hold the same figure.
        upsert.bind(18, decimalTotalInTenths(session.totalDecimalScore));
        upsert.exec();
    }

    SessionRows rows = saveSeriesAndShotsRobust(db, session, previous);
    debugPrint(QStringLiteral("✅ CRITICAL SESSION SAVE COMPLETED SUCCESSFULLY"));
    return rows;
}

// Without usable previous rows it deletes and rewrites all series of the session; otherwise it
// matches them by id and inserts, rewrites, extends or skips each one. Errors are logged and
// thrown on as a DatabaseException, since swallowing one could let a half-written session be
// committed.
SessionRows SessionStore::saveSeriesAndShotsRobust(
    Database& db, const Session& session, const SavedRows* previous)
{
    try {
        debugPrint(QStringLiteral("💾 Saving %1 series with comprehensive error handling")
                       .arg(session.series.size()));
        // A database that never held a sighting shot may not have the table yet.
        if (!db.tableExists(QStringLiteral("sighting_shots"))) {
            ensureSightingShotsTable(db);
        }
        SessionRows rows = SessionRows::of(session, previous ? &previous->rows : nullptr);
        const std::string sessionId = session.id.toStdString();

        // Repeated ids rule out the comparison, because the lookup by id holds one entry for each.
        if (!previous || rows.repeatsIds) {
            // The series rows go last: both subqueries find the shots through them and would match
            // nothing once they are deleted.
            for (const char* sql :
                { "DELETE FROM \"shots\" WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?)",
                    "DELETE FROM \"sighting_shots\" WHERE seriesId IN (SELECT id FROM series WHERE sessionId "
                    "= ?)",
                    "DELETE FROM \"series\" WHERE sessionId = ?" }) {
                Database::Statement remove = db.prepare(std::string_view(sql));
                remove.bind(1, std::string_view(sessionId));
                remove.exec();
            }
            for (const SessionRows::Series& series : rows.series) {
                logSeries(series);
                SessionRows::insertSeries(db, sessionId, series);
            }
        } else {
            // Only the difference to the last save; series that went away first, as a rewrite would.
            QHash<QString, const SessionRows::Series*> before;
            for (const SessionRows::Series& series : previous->rows.series) {
                before.insert(series.id, &series);
            }
            QSet<QString> now;
            for (const SessionRows::Series& series : rows.series) {
                now.insert(series.id);
            }
            for (const SessionRows::Series& series : previous->rows.series) {
                if (!now.contains(series.id)) {
                    SessionRows::deleteSeries(db, series.idUtf8);
                }
            }
            for (const SessionRows::Series& series : rows.series) {
                // An unknown id yields a null pointer, which marks a series added since the last
                // save.
                const SessionRows::Series* old = before.value(series.id);
                if (!old) {
                    logSeries(series);
                    SessionRows::insertSeries(db, sessionId, series);
                    continue;
                }
                if (!extendsPrefix(old->shots, series.shots)
                    || !extendsPrefix(old->sightingShots, series.sightingShots)) {
                    // A shot taken back or changed: this series is written again as a whole.
                    logSeries(series);
                    SessionRows::deleteSeries(db, series.idUtf8);
                    SessionRows::insertSeries(db, sessionId, series);
                    continue;
                }
                // If 5 shots are stored and the list now has 6 with a higher total, both flags are
                // true: the row is updated and one shot inserted. A series with neither change
                // costs no statement.
                const bool rowChanged = !series.sameRow(*old);
                const bool newShots = old->shots.size() < series.shots.size()
                    || old->sightingShots.size() < series.sightingShots.size();
                if (!rowChanged && !newShots) {
                    continue;
                }
                logSeries(series);
                if (rowChanged) {
                    SessionRows::updateSeries(db, series);
                }
                // Starting at the old size writes only the new tail; a list that did not grow
                // returns at once inside insertShots.
                SessionRows::insertShots(db, "shots", series.idUtf8, series.shots, old->shots.size());
                SessionRows::insertShots(
                    db, "sighting_shots", series.idUtf8, series.sightingShots, old->sightingShots.size());
            }
        }
        debugPrint(QStringLiteral("✅ Batch save completed successfully for all series and shots"));
        return rows;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("❌ Error in _saveSeriesAndShotsRobust: ") + errorText(e));
        throw DatabaseException(QStringLiteral("Failed to save series and shots"), errorText(e));
    }
}

QCoro::Task<> SessionStore::deleteSession(QString sessionId)
{
    try {
        Database* db = co_await m_helper.database();
        // The snapshot goes before the delete is tried, so a failed delete costs at most one full
        // rewrite later.
        forgetSaved(sessionId);
        // Only the sessions row is named; dependent rows are left to the cascades. Immediate takes
        // SQLite's write lock at the start instead of at the first write.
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

// Works on the caller's connection, so it can join a transaction that is already open. The
// coroutine overload fetches the database itself and opens no transaction.
void SessionStore::recomputePlayerBestAndAverage(Database& db, const QString& playerId)
{
    storage::recomputePlayerStats(db, playerId);
}

QCoro::Task<> SessionStore::recomputePlayerBestAndAverage(QString playerId)
{
    Database* db = co_await m_helper.database();
    recomputePlayerBestAndAverage(*db, playerId);
}

// A repeated call changes nothing once the table exists. Called from a save, it runs in that
// save's transaction, and SQLite rolls a table creation back along with the rest.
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
        // Deleting and cascading by seriesId can use this index instead of scanning the whole
        // table.
        db.execute(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_sighting_shots_series ON sighting_shots(seriesId)"));
        debugPrint(QStringLiteral("Successfully created sighting_shots table"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Failed to create sighting_shots table: ") + errorText(e));
        // Passed on after logging, because the save cannot store sighting shots without the table.
        throw;
    }
}

} // namespace tarvex::training

#include "moc_session_store.cpp"
