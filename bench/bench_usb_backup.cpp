// The drive backup's cost to the range at the size of an 80-lane relay.
//
// One round: every one of 80 lanes accepts one shot, each handed to the backup on the UI thread,
// then the backup writes its queue (one transaction on the drive's live_shots.db, WAL). The time
// is per shot. Beside it, in the same run, the bare reference: the same 80 rows inserted into a
// table of the same shape with raw SQLite prepared statements in one transaction.
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "range/usb_backup/usb_backup_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <QCoroTask>

#include <sqlite3.h>

using namespace tarvex;

namespace
{

constexpr int kUsbBenchLanes = 80;

Json usbBenchShot(int lane, int n)
{
    return Json { { "assignmentId", 1000 + lane }, { "isInnerTen", n % 7 == 0 }, { "isSighter", false },
        { "lane", lane }, { "seriesNumber", n / 10 + 1 }, { "decimalScore", 9.5 + (n % 10) / 10.0 },
        { "score", 9 + n % 2 }, { "x", (n % 17) * 0.4 - 3.0 }, { "y", (n % 13) * 0.5 - 3.0 },
        { "shotNumber", n } };
}

void BM_UsbBackupRound(benchmark::State& state)
{
    // The temporary directory plays the folder where drives are mounted, with PEN as one drive in
    // it.
    QTemporaryDir volumes;
    const QString drive = volumes.filePath(QStringLiteral("PEN"));
    QDir().mkpath(drive + QStringLiteral("/Tarvex"));
    range::usb_backup::UsbBackupSources sources;
    sources.competitionFile
        = [](competition::Competition) -> QCoro::Task<QByteArray> { co_return QByteArray("x"); };
    range::usb_backup::UsbBackupService usb(volumes.path(), sources);
    competition::Competition competition;
    competition.id = QStringLiteral("bench");
    competition.name = QStringLiteral("Bench");
    // Both tasks are waited for before the loop, so choosing the drive and starting the backup
    // stay out of the timing.
    QCoro::waitFor(usb.selectUsbDrive(drive));
    QCoro::waitFor(usb.startCompetitionBackup(competition));
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int lane = 1; lane <= kUsbBenchLanes; ++lane) {
            usb.writeCompShot(usbBenchShot(lane, n));
        }
        usb.flushShotQueue();
    }
    state.SetItemsProcessed(state.iterations() * kUsbBenchLanes);
    // Shots divided by time, then inverted, give seconds per shot: 80,000 shots in 0.4 s come out
    // as 0.000005, which the console prints as 5u.
    state.counters["usPerShot"] = benchmark::Counter(double(state.iterations() * kUsbBenchLanes),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareSqliteRound(benchmark::State& state)
{
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("bare.db")).toUtf8().constData(), &db);
    // The settings come from the application's own storage code, so the reference follows them
    // when they change.
    tarvex::storage::Database::applyConnectionSettings(db, true);
    sqlite3_exec(db,
        "CREATE TABLE usb_shots (id INTEGER PRIMARY KEY AUTOINCREMENT, laneNumber INTEGER NOT NULL, "
        "assignmentId "
        "TEXT, shotNumber INTEGER NOT NULL, seriesNumber INTEGER NOT NULL, x REAL, y REAL, score REAL, "
        "decimalScore "
        "REAL, isInnerTen INTEGER DEFAULT 0, isSighter INTEGER DEFAULT 0, isVoided INTEGER DEFAULT 0, "
        "timestamp "
        "INTEGER NOT NULL)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO usb_shots (laneNumber, assignmentId, shotNumber, seriesNumber, x, y, score, "
        "decimalScore, "
        "isInnerTen, isSighter, isVoided, timestamp) VALUES (?,?,?,?,?,?,?,?,?,?,0,?)",
        -1, &insert, nullptr);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Without an explicit transaction SQLite would commit after each insert, 80 times a round
        // instead of once.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int lane = 1; lane <= kUsbBenchLanes; ++lane) {
            const std::string assignment = std::to_string(1000 + lane);
            sqlite3_bind_int(insert, 1, lane);
            // SQLITE_TRANSIENT makes SQLite copy the text, because the string dies at the end of
            // this pass while the binding stays.
            sqlite3_bind_text(insert, 2, assignment.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, n);
            sqlite3_bind_int(insert, 4, n / 10 + 1);
            sqlite3_bind_double(insert, 5, (n % 17) * 0.4 - 3.0);
            sqlite3_bind_double(insert, 6, (n % 13) * 0.5 - 3.0);
            sqlite3_bind_double(insert, 7, 9 + n % 2);
            sqlite3_bind_double(insert, 8, 9.5 + (n % 10) / 10.0);
            sqlite3_bind_int(insert, 9, n % 7 == 0);
            sqlite3_bind_int(insert, 10, 0);
            sqlite3_bind_int64(insert, 11, QDateTime::currentMSecsSinceEpoch());
            sqlite3_step(insert);
            // A stepped statement has to be reset before its parameters can be bound again; the
            // reset keeps the old bindings, but the next lane overwrites all eleven.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kUsbBenchLanes);
    state.counters["usPerShot"] = benchmark::Counter(double(state.iterations() * kUsbBenchLanes),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_UsbBackupRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteRound)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
