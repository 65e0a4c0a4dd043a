/*
 * Opens a second SQLite connection and replays the writes of a session save over it with
 * precompiled statements. BareConnection compiles and owns the statements, and its static helpers
 * bind, run and read them. BareShotSave borrows a connection, has four statements compiled on it
 * at construction, and then writes one shot per save call in a transaction of its own. The
 * connection must therefore outlive the saver, and the shots must come in order from 0, as the
 * totals run on from call to call.
 */
#pragma once

#include "storage/database.h"
#include "storage/wal_checkpoints.h"

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvex::bench
{

// The statements the session save runs, as a hand-written program would write them.
inline constexpr char kBareSessionUpsert[]
    = "INSERT INTO sessions (id, playerId, matchType, targetType, eventType, status, totalScore, "
      "totalDecimalScore, startTime, duration, remainingTime, shotsRemaining, currentPhase, isPaused, "
      "lastUpdated, createdAt, updatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON "
      "CONFLICT (id) DO UPDATE SET playerId = excluded.playerId, matchType = excluded.matchType, targetType "
      "= "
      "excluded.targetType, eventType = excluded.eventType, status = excluded.status, totalScore = "
      "excluded.totalScore, totalDecimalScore = excluded.totalDecimalScore, startTime = excluded.startTime, "
      "duration = excluded.duration, remainingTime = excluded.remainingTime, shotsRemaining = "
      "excluded.shotsRemaining, currentPhase = excluded.currentPhase, isPaused = excluded.isPaused, "
      "lastUpdated = excluded.lastUpdated, createdAt = excluded.createdAt, updatedAt = excluded.updatedAt";
// isSighting is the literal 0, so the seventh parameter is undo_count and not the seventh column.
inline constexpr char kBareSeriesInsert[]
    = "INSERT OR REPLACE INTO series (id, sessionId, seriesIndex, totalScore, decimalTotalScore, isComplete, "
      "isSighting, undo_count, last_undo_time, position) VALUES (?, ?, ?, ?, ?, ?, 0, ?, NULL, NULL)";
// The id comes last here, as parameter 6, where the insert has it first.
inline constexpr char kBareSeriesUpdate[]
    = "UPDATE series SET seriesIndex = ?, totalScore = ?, decimalTotalScore = ?, isComplete = ?, isSighting "
      "= 0, "
      "undo_count = ?, last_undo_time = NULL, position = NULL WHERE id = ?";
inline constexpr char kBareShotInsert[]
    = "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex, was_undone, "
      "undo_timestamp, undo_reason, original_score) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The bare-SQLite reference: a second connection to the same file opened with exactly the settings
// the application gives its own (storage::Database::applyConnectionSettings: WAL, synchronous NORMAL,
// foreign keys, busy timeout), and statements compiled once, as a hand-written program would.
class BareConnection
{
public:
    // The file has to exist already, as the open flags do not ask for creation. After a failed
    // open the message is copied before the close, because SQLite owns its text, and the handle is
    // closed here because the destructor does not run for a constructor that throws.
    explicit BareConnection(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(m_db);
            sqlite3_close(m_db);
            throw std::runtime_error(message);
        }
        storage::Database::applyConnectionSettings(m_db, true);
        m_checkpoints = std::make_unique<storage::WalCheckpoints>(m_db);
    }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;
    // The order matters: sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalised.
    // The checkpoints object was built on m_db, so it is dropped by hand before the handle; left
    // to member destruction, it would go after the close.
    ~BareConnection()
    {
        for (sqlite3_stmt* statement : m_statements) {
            sqlite3_finalize(statement);
        }
        m_checkpoints.reset();
        sqlite3_close(m_db);
    }

    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // The log's checkpoints as the application's own connection has them (storage::WalCheckpoints):
    // on the loop's next turn after the commit that made one due.
    void deferCheckpointsToLoop() { m_checkpoints->deferToLoop(); }
    sqlite3* handle() const { return m_db; }

    // The connection keeps the statement and finalises it in its destructor, so callers must not.
    // A failed compile throws before anything is stored.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        m_statements.push_back(statement);
        return statement;
    }

    // Steps to the end, touching every column of every row; the number of rows.
    static int drain(sqlite3_stmt* statement, std::int64_t* checksum)
    {
        // The checksum is added to and not cleared, so one variable can gather several queries.
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_INTEGER:
                    *checksum += sqlite3_column_int64(statement, i);
                    break;
                case SQLITE_FLOAT:
                    *checksum += static_cast<std::int64_t>(sqlite3_column_double(statement, i));
                    break;
                // A text adds its byte length and the low bit of its first byte: "AB" adds 2 + 1.
                // A float is cut to its whole part, and NULLs and blobs add nothing.
                case SQLITE_TEXT:
                    *checksum
                        += sqlite3_column_bytes(statement, i) + (sqlite3_column_text(statement, i)[0] & 1);
                    break;
                default:
                    break;
                }
            }
        }
        // Readies the statement for another run and ends its read; its bindings stay.
        sqlite3_reset(statement);
        return rows;
    }

    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary strings that save builds from
    // literals may die right after the call. Parameter indexes start at 1.
    static void bindText(sqlite3_stmt* statement, int index, const std::string& text)
    {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    // Without the reset, the parameters could not be bound again for the next run.
    static void run(sqlite3_stmt* statement)
    {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
    std::unique_ptr<storage::WalCheckpoints> m_checkpoints;
};

// The bare reference of the solo screen's save after each shot: what the shot adds (the session row,
// its series row written or updated, its shot row) in one exclusive transaction.
class BareShotSave
{
public:
    BareShotSave(BareConnection& db, std::string sessionId, std::string playerId)
        : m_db(db)
        , m_sessionId(std::move(sessionId))
        , m_playerId(std::move(playerId))
        , m_session(db.prepare(kBareSessionUpsert))
        , m_newSeries(db.prepare(kBareSeriesInsert))
        , m_series(db.prepare(kBareSeriesUpdate))
        , m_shot(db.prepare(kBareShotInsert))
    {
    }

    // Shot n (from 0) of the session, ten to a series.
    void save(int n, std::int64_t timestamp)
    {
        // For n = 23 the series index is 2, the id ends in "-2" and inSeries below is 4.
        const int seriesIndex = n / 10;
        const std::string seriesId = m_sessionId + "-" + std::to_string(seriesIndex);
        m_total += 10;
        m_decimalTotal += 10.2;
        const std::string now = "2025-03-04T09:15:02.123";
        // One transaction makes the three writes a single commit, with the write lock taken here
        // and not at the first write. The session row goes first, then the series, then the shot,
        // so a row exists before another names its id.
        m_db.exec("BEGIN EXCLUSIVE");
        BareConnection::bindText(m_session, 1, m_sessionId);
        BareConnection::bindText(m_session, 2, m_playerId);
        BareConnection::bindText(m_session, 3, "MatchMode.practice");
        BareConnection::bindText(m_session, 4, "TargetType.airRifle");
        BareConnection::bindText(m_session, 5, "airRifle10m");
        BareConnection::bindText(m_session, 6, "in_progress");
        sqlite3_bind_double(m_session, 7, m_total);
        sqlite3_bind_double(m_session, 8, m_decimalTotal);
        BareConnection::bindText(m_session, 9, now);
        sqlite3_bind_int64(m_session, 10, n);
        sqlite3_bind_int64(m_session, 11, 0);
        sqlite3_bind_int64(m_session, 12, 0);
        BareConnection::bindText(m_session, 13, "MatchPhase.match");
        sqlite3_bind_int64(m_session, 14, 0);
        BareConnection::bindText(m_session, 15, now);
        BareConnection::bindText(m_session, 16, now);
        BareConnection::bindText(m_session, 17, now);
        BareConnection::run(m_session);
        const int inSeries = n % 10 + 1;
        // The first shot of ten inserts the series row and the next nine update it, so a run that
        // began mid-series would have no row to update.
        if (inSeries == 1) {
            BareConnection::bindText(m_newSeries, 1, seriesId);
            BareConnection::bindText(m_newSeries, 2, m_sessionId);
            sqlite3_bind_int64(m_newSeries, 3, seriesIndex);
            sqlite3_bind_int64(m_newSeries, 4, 10);
            sqlite3_bind_double(m_newSeries, 5, 10.2);
            sqlite3_bind_int64(m_newSeries, 6, 0);
            sqlite3_bind_int64(m_newSeries, 7, 0);
            BareConnection::run(m_newSeries);
        } else {
            sqlite3_bind_int64(m_series, 1, seriesIndex);
            // The totals come from the position in the series, without reading the row: the tenth
            // shot gives 100 and 102.0 and marks the series complete.
            sqlite3_bind_int64(m_series, 2, 10 * inSeries);
            sqlite3_bind_double(m_series, 3, 10.2 * inSeries);
            sqlite3_bind_int64(m_series, 4, inSeries >= 10 ? 1 : 0);
            sqlite3_bind_int64(m_series, 5, 0);
            BareConnection::bindText(m_series, 6, seriesId);
            BareConnection::run(m_series);
        }
        BareConnection::bindText(m_shot, 1, seriesId);
        sqlite3_bind_double(m_shot, 2, 0.2);
        sqlite3_bind_double(m_shot, 3, -0.1);
        sqlite3_bind_int64(m_shot, 4, 10);
        sqlite3_bind_double(m_shot, 5, 10.2);
        sqlite3_bind_int64(m_shot, 6, 0);
        sqlite3_bind_int64(m_shot, 7, timestamp);
        // Counts 0 to 9 within the series, one less than inSeries.
        sqlite3_bind_int64(m_shot, 8, n % 10);
        sqlite3_bind_int64(m_shot, 9, 0);
        sqlite3_bind_null(m_shot, 10);
        sqlite3_bind_null(m_shot, 11);
        sqlite3_bind_null(m_shot, 12);
        BareConnection::run(m_shot);
        m_db.exec("COMMIT");
    }

private:
    BareConnection& m_db;
    std::string m_sessionId;
    std::string m_playerId;
    // The connection finalises these four statements, so this class has no destructor of its own.
    sqlite3_stmt* m_session;
    sqlite3_stmt* m_newSeries;
    sqlite3_stmt* m_series;
    sqlite3_stmt* m_shot;
    double m_total = 0.0;
    double m_decimalTotal = 0.0;
};

} // namespace tarvex::bench
