// Writes the older database files the upgrade tests open: make_upgrade_fixtures <folder>.
//
// Each file v<N>.db is the version-1 layout brought to version N by the steps of the upgrade chain
// itself (2 … N), with sample rows added as the tables they belong to appear, and stamped N. The rows
// are chosen so that the data fixes of later steps have work: sessions saved with zero totals, a relay
// whose event is gone, duplicate bib numbers, a retired built-in athlete, a completed final.
#include "storage/database.h"
#include "storage/schema_upgrader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using tarvex::Json;
using tarvex::storage::Database;

namespace
{

// Each number gives one file, and its place against the stages in makeFixture decides the rows: 1
// and 16 hold only the first rows, 27 adds the competition, 30, 33 and 41 add its athletes, and 55
// onwards add the built-in athlete as well.
const int kVersions[] = { 1, 16, 27, 30, 33, 41, 55, 69, 73, 76 };

// The layout of the four tables every file had from the start: the current columns that no step adds.
const char* const kVersionOneLayout[] = {
    R"(CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  age INTEGER,
  gender TEXT,
  club TEXT,
  discipline TEXT,
  totalSessions INTEGER DEFAULT 0,
  averageScore REAL DEFAULT 0.0,
  bestScore INTEGER DEFAULT 0,
  totalTrainingTime INTEGER DEFAULT 0,
  isAirPistol INTEGER DEFAULT 1,
  lastActive TEXT,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL
))",
    R"(CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  matchType TEXT NOT NULL,
  status TEXT NOT NULL,
  totalScore INTEGER DEFAULT 0,
  decimalTotalScore REAL DEFAULT 0.0,
  totalDecimalScore REAL DEFAULT 0.0,
  startTime TEXT NOT NULL,
  duration INTEGER DEFAULT 0,
  remainingTime INTEGER DEFAULT 0,
  shotsRemaining INTEGER DEFAULT 0,
  currentPhase TEXT NOT NULL,
  isPaused INTEGER DEFAULT 0,
  lastUpdated TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
))",
    R"(CREATE TABLE series (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  seriesIndex INTEGER NOT NULL,
  totalScore INTEGER DEFAULT 0,
  decimalTotalScore REAL DEFAULT 0.0,
  isComplete INTEGER DEFAULT 0,
  startTime TEXT,
  endTime TEXT,
  isSighting INTEGER DEFAULT 0,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
))",
    R"(CREATE TABLE shots (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  seriesId TEXT NOT NULL,
  x REAL NOT NULL,
  y REAL NOT NULL,
  score INTEGER NOT NULL,
  decimalScore REAL NOT NULL,
  isInnerTen INTEGER NOT NULL,
  timestamp INTEGER NOT NULL,
  FOREIGN KEY (seriesId) REFERENCES series(id) ON DELETE CASCADE
))",
};

constexpr char kStamp[] = "2024-03-05T14:15:02.000";

// The statistics columns are left out and take the defaults of the layout.
Json player(const char* id, const char* name, int airPistol)
{
    return Json { { "id", id }, { "name", name }, { "age", 30 }, { "gender", "female" }, { "isAirPistol", airPistol },
        { "lastActive", kStamp }, { "createdAt", kStamp }, { "updatedAt", kStamp } };
}

// The one decimal total goes into both decimal columns, since the first layout already has the two
// side by side.
Json session(const char* id, const char* playerId, int total, double decimal, int minutes)
{
    return Json { { "id", id }, { "playerId", playerId }, { "matchType", "MatchMode.airRifle" },
        { "status", "complete" }, { "totalScore", total }, { "totalDecimalScore", decimal },
        { "decimalTotalScore", decimal }, { "startTime", kStamp }, { "duration", minutes },
        { "currentPhase", "completed" }, { "lastUpdated", kStamp }, { "createdAt", kStamp }, { "updatedAt", kStamp } };
}

// Totals and isComplete are left out, so a series reads as zero and incomplete even when shots
// hang on it.
Json series(const char* id, const char* sessionId, int index, int sighting)
{
    return Json { { "id", id }, { "sessionId", sessionId }, { "seriesIndex", index }, { "isSighting", sighting } };
}

// The id is left to AUTOINCREMENT. The position is the same for every shot and has no relation to
// the score.
Json shot(const char* seriesId, int score, double decimal, qint64 timestamp)
{
    return Json { { "seriesId", seriesId }, { "x", 1.5 }, { "y", -2.0 }, { "score", score },
        { "decimalScore", decimal }, { "isInnerTen", 0 }, { "timestamp", timestamp } };
}

// Inserts the columns of the row that the table has at this version.
void put(Database& db, const char* table, const Json& row)
{
    // Read anew for each row because the upgrade steps change the tables between calls.
    const QStringList columns = db.columnNames(QLatin1String(table));
    Json kept = Json::object();
    for (const auto& [key, value] : row.items()) {
        // A key without a column is dropped silently, so a misspelt key looks the same as a column
        // that is not there yet.
        if (columns.contains(QString::fromStdString(key))) {
            kept[key] = value;
        }
    }
    db.insert(QLatin1String(table), kept);
}

void versionOneRows(Database& db)
{
    put(db, "players", player("p-ada", "Ada", 1));
    put(db, "players", player("p-ben", "Ben", 0));
    // Saved with zero totals although its match series hold shots; step 75 repairs it.
    put(db, "sessions", session("s-ada-1", "p-ada", 0, 0.0, 75));
    // The counterpart to Ada's session: the saved 10 and 10.4 already equal its single match shot.
    put(db, "sessions", session("s-ben-1", "p-ben", 10, 10.4, 50));
    put(db, "series", series("se-ada-sight", "s-ada-1", 0, 1));
    put(db, "series", series("se-ada-match", "s-ada-1", 1, 0));
    put(db, "series", series("se-ben-match", "s-ben-1", 1, 0));
    put(db, "shots", shot("se-ada-sight", 8, 8.2, 1709640000000));
    // Ada's match shots add up to 19 and 19.8. Counting the sighting shot as well would give 27
    // and 28.0, so a wrong sum shows.
    put(db, "shots", shot("se-ada-match", 10, 10.5, 1709640060000));
    put(db, "shots", shot("se-ada-match", 9, 9.3, 1709640120000));
    put(db, "shots", shot("se-ben-match", 10, 10.4, 1709640180000));
}

void competitionRows(Database& db)
{
    put(db, "competitions",
        Json { { "id", "c-spring" }, { "name", "Spring Open" }, { "startDate", "2024-03-01" },
            { "createdAt", kStamp }, { "updatedAt", kStamp } });
    // The ids c-spring and e-ap are shared with the rows of later stages and must stay the same
    // there.
    put(db, "comp_events",
        Json { { "id", "e-ap" }, { "competitionId", "c-spring" }, { "eventType", "airPistol10m" },
            { "matchType", "match60" }, { "createdAt", kStamp } });
    put(db, "relays", Json { { "id", "r-1" }, { "compEventId", "e-ap" }, { "relayNumber", 1 } });
    // Its event was deleted long ago: step 33 drops it with its assignment and shots.
    put(db, "relays", Json { { "id", "r-lost" }, { "compEventId", "e-gone" }, { "relayNumber", 1 } });
    put(db, "comp_registrations",
        Json { { "competitionId", "c-spring" }, { "compEventId", "e-ap" }, { "playerId", "p-ada" },
            { "registeredAt", kStamp } });
    // The assignment ids are set by hand because the shots below refer to them by number.
    put(db, "player_assignments", Json { { "id", 1 }, { "relayId", "r-1" }, { "playerId", "p-ada" }, { "laneNumber", 1 } });
    put(db, "player_assignments", Json { { "id", 2 }, { "relayId", "r-lost" }, { "playerId", "p-ben" }, { "laneNumber", 1 } });
    // One shot for each assignment: the first hangs on the intact relay r-1, the second on the
    // relay without an event, so the cleanup has both a row to keep and a row to drop.
    for (int assignment : { 1, 2 }) {
        put(db, "comp_shots",
            Json { { "assignmentId", assignment }, { "shotNumber", 1 }, { "seriesNumber", 1 }, { "x", 0.5 },
                { "y", 0.5 }, { "score", 10.0 }, { "decimalScore", 10.2 }, { "timestamp", kStamp } });
    }
}

// Runs with the tables at version 30, but the flag depends on the version the file will end at: 30
// and 33 get two athletes with bib 7, while 41 and later get one. Bib 8 clashes with nobody in
// either case.
void compPlayerRows(Database& db, bool duplicates)
{
    const auto athlete = [](const char* id, int bib) {
        return Json { { "id", id }, { "competitionId", "c-spring" }, { "name", id }, { "bibNumber", bib },
            { "createdAt", kStamp } };
    };
    put(db, "comp_players", athlete("cp-first", 7));
    if (duplicates) {
        put(db, "comp_players", athlete("cp-second", 7));
    }
    put(db, "comp_players", athlete("cp-other", 8));
}

void builtInRows(Database& db)
{
    Json retired = player("builtin-m-aldo", "Aldo", 0);
    retired["isBuiltIn"] = 1;
    retired["pin"] = "0000";
    put(db, "players", retired);
    // The saved 95 is neither zero nor the sum of the single shot of 10, so a repair that
    // recalculated every session, not just those with zero totals, would change this row.
    put(db, "sessions", session("s-aldo-1", "builtin-m-aldo", 95, 98.1, 20));
    put(db, "series", series("se-aldo-match", "s-aldo-1", 1, 0));
    put(db, "shots", shot("se-aldo-match", 10, 10.1, 1709640240000));
}

// Called once the chain has reached the final version, so these rows go through no step while the
// file is made. The thresholds add up: 41 gets none of them, 55 the first two, 69 and above all
// four.
void laterRows(Database& db, int version)
{
    if (version >= 54) {
        put(db, "zero_review_log",
            Json { { "mode", "solo" }, { "lane", 0 }, { "shotNumber", 3 }, { "heldTs", 1709640300000 },
                { "playerId", 1 }, { "sessionId", "s-ada-1" } });
    }
    if (version >= 55) {
        put(db, "finals",
            Json { { "id", "f-1" }, { "competitionId", "c-spring" }, { "weapon", "airPistol" }, { "status", "complete" } });
    }
    if (version >= 60) {
        put(db, "account_player_link", Json { { "uid", "uid-ada" }, { "player_id", "p-ada" } });
    }
    if (version >= 69) {
        put(db, "player_events",
            Json { { "playerId", "builtin-m-aldo" }, { "eventType", "airPistol10m" }, { "isPrimary", 0 },
                { "addedAt", kStamp } });
    }
}

// The starting version comes from the caller's own counter, so it must match the steps already run
// on this database.
bool upgradeTo(Database& db, int from, int to)
{
    tarvex::storage::UpgradeOptions options;
    options.guestPin = QStringLiteral("0000");
    options.readIndexes = false;
    return tarvex::storage::runSchemaUpgrade(db, from, to, options);
}

bool makeFixture(const QString& path, int version)
{
    // The old file must go first, or CREATE TABLE would meet its existing tables. A leftover -wal
    // or -shm belongs to the old database and must not sit beside the new one. Removing a file
    // that does not exist just returns false, which is ignored.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    {
        // The inner block destroys the transaction first and then the database, before the
        // function returns.
        Database db(path, false);
        Database::Transaction tx(db);
        for (const char* statement : kVersionOneLayout) {
            db.execute(QString::fromLatin1(statement));
        }
        versionOneRows(db);
        // Rows join as their tables appear, so each one passes through the steps after that point.
        int at = 1;
        // Stages must stay in ascending order, because the loop stops at the first one above the
        // wanted version. For 33, the chain runs from 1 to 27, adds the competition, runs to 30,
        // adds the athletes, stops at stage 49 and then finishes from 30 to 33.
        const std::pair<int, void (*)(Database&, int)> stages[] = {
            { 27, [](Database& d, int) { competitionRows(d); } },
            { 30, [](Database& d, int v) { compPlayerRows(d, v < 34); } },
            { 49, [](Database& d, int) { builtInRows(d); } },
        };
        for (const auto& [stage, rows] : stages) {
            if (version < stage) {
                break;
            }
            if (!upgradeTo(db, at, stage)) {
                // Leaves without reaching the commit, and main stops at this version.
                return false;
            }
            at = stage;
            // Passes the final version, not the stage, since the choice of duplicate bibs depends
            // on where the file ends.
            rows(db, version);
        }
        // When the version is itself a stage, or is 1, both numbers are equal here.
        if (!upgradeTo(db, at, version)) {
            return false;
        }
        laterRows(db, version);
        // Stamped before the commit, after every row is in.
        db.setUserVersion(version);
        tx.commit();
        // These statements must follow the commit, as SQLite refuses to change the journal mode or
        // to VACUUM inside a transaction. The checkpoint moves the log into the main file.
        db.rawQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // Leaving WAL mode makes the result a single file, and it must come before the page size,
        // which SQLite cannot change in WAL mode.
        db.rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // Small pages keep the committed files small: most of their tables are empty.
        db.rawQuery(QStringLiteral("PRAGMA page_size = 1024"));
        // The new page size takes effect only when VACUUM rebuilds the file.
        db.execute(QStringLiteral("VACUUM"));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_upgrade_fixtures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so the tool can be run again on the
    // same one.
    if (!QDir().mkpath(folder.absolutePath())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Stops at the first failure, and files finished before it stay in the folder. The exit code
    // is 2 for wrong usage and 1 for a failed run.
    for (const int version : kVersions) {
        const QString path = folder.absoluteFilePath(QStringLiteral("v%1.db").arg(version));
        if (!makeFixture(path, version)) {
            std::fprintf(stderr, "the steps up to %d failed\n", version);
            return 1;
        }
        // Printed only after the file is finished, so standard output lists just the completed
        // ones.
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
