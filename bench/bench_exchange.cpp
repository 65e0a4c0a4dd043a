// The entry-list import of a 2,000-entrant file, as CSV and as XLSX, from the file's bytes to the
// stored players and match registrations, beside two bare references in the same run: the same
// rows stored with raw SQLite inserts in one transaction, and a bare read of the file (its bytes
// split into lines and cells, or its workbook parts inflated).
#include "bench/bare_connection.h"
#include "bench/finish_now.h"
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "competition/exchange/entry_list_import.h"
#include "storage/database_helper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <quazip.h>
#include <quazipfile.h>

using tarvex::bench::BareConnection;
using tarvex::bench::finishNow;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

QByteArray benchFile(const char* name)
{
    QFile file(QStringLiteral(TARVEX_BENCH_DATA) + QLatin1Char('/') + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One competition with the matches 101 and 102 and no players yet.
struct EntryDesk {
    EntryDesk()
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        db = finishNow(helper.database());
        competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        db->insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        for (const auto& [type, number] : { std::pair { tarvex::training::EventType::airRifle10m, "101" },
                 std::pair { tarvex::training::EventType::airPistol10m, "102" } }) {
            comp::CompEvent event
                = comp::newCompEvent(competition.id, type, tarvex::training::MatchMode::match60,
                    comp::Gender::men, comp::ParticipantCategory::open, comp::RuleSet::issf);
            event.matchNumber = QString::fromLatin1(number);
            db->insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
            eventIds.append(event.id);
        }
    }

    void clear()
    {
        db->execute(QStringLiteral("DELETE FROM comp_registrations"));
        db->execute(QStringLiteral("DELETE FROM comp_players"));
    }

    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    Database* db = nullptr;
    comp::Competition competition;
    QStringList eventIds;
};

void importEntryBytes(benchmark::State& state, const QString& name, const QByteArray& bytes, int entrants)
{
    EntryDesk desk;
    comp::EntryListImporter importer(desk.repo, desk.helper);
    int imported = 0;
    int registered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.clear();
        state.ResumeTiming();
        const comp::EntryRows rows = comp::readEntryFileBytes(name, bytes);
        const comp::EntryImportResult result = finishNow(importer.importEntryList(desk.competition, rows));
        imported = result.imported;
        registered = result.totalRegistrations();
        // The application's loop turns after the import, and its connection copies its log back on that
        // turn: without it the log grew to its bound over the repetitions and every page the import read
        // was looked for in it, where the reference's connection copies at the same frames in its commit.
        QCoreApplication::processEvents();
    }
    if (imported != entrants || registered != entrants) {
        state.SkipWithError("the import did not store and register every entrant");
    }
    state.SetItemsProcessed(state.iterations() * entrants);
}

void importEntries(benchmark::State& state, const char* name)
{
    importEntryBytes(state, QString::fromLatin1(name), benchFile(name), 2000);
}

// An entry list of the bench file's form with any number of rows: BIB, name, date of birth,
// gender, club, district, state, NRAI ID and one match number (101 and 102 taking turns).
QByteArray entryCsv(int entrants)
{
    QByteArray csv("BIB,Name,DOB,Gender,Club,District,State,NRAI ID,Match 1\n");
    for (int i = 1; i <= entrants; ++i) {
        csv += QByteArray::number(i) + ",Entrant " + QByteArray::number(i) + ",19"
            + QByteArray::number(60 + i % 40) + "-0" + QByteArray::number(1 + i % 9) + "-1"
            + QByteArray::number(i % 9) + (i % 2 ? ",M" : ",F") + ",Club " + QByteArray::number(i % 40)
            + ",District " + QByteArray::number(i % 12) + ",State " + QByteArray::number(i % 5) + ",NR"
            + QByteArray::number(i) + (i % 2 ? ",101\n" : ",102\n");
    }
    return csv;
}

void BM_ImportEntryCsv(benchmark::State& state)
{
    importEntries(state, "entries_2000.csv");
}
BENCHMARK(BM_ImportEntryCsv)->Unit(benchmark::kMillisecond);

void BM_ImportEntryXlsx(benchmark::State& state)
{
    importEntries(state, "entries_2000.xlsx");
}
BENCHMARK(BM_ImportEntryXlsx)->Unit(benchmark::kMillisecond);

// The import as the entry list grows, 100 to 10,000 rows of the same form: its time per entrant
// (items_per_second) beside BM_BareEntryInsertsGrowing's at the same sizes. Args: entrants.
void BM_ImportEntryCsvGrowing(benchmark::State& state)
{
    const int entrants = static_cast<int>(state.range(0));
    importEntryBytes(state, QStringLiteral("entries.csv"), entryCsv(entrants), entrants);
}
BENCHMARK(BM_ImportEntryCsvGrowing)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same players and registrations as raw inserts in one transaction.
void bareEntryInserts(benchmark::State& state, int entrants)
{
    EntryDesk desk;
    BareConnection bare(desk.db->path());
    sqlite3_stmt* player = bare.prepare(
        "INSERT INTO comp_players (id, competitionId, name, dob, gender, club, district, state, bibNumber, "
        "nraiId, createdAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* registration = bare.prepare("INSERT OR IGNORE INTO comp_registrations (competitionId, "
                                              "compEventId, playerId, registeredAt) VALUES (?, ?, ?, ?)");
    const std::string competitionId = desk.competition.id.toStdString();
    const std::string rifle = desk.eventIds.at(0).toStdString();
    const std::string pistol = desk.eventIds.at(1).toStdString();
    const std::string now = "2026-03-01T09:30:00.000";
    for (auto _ : state) {
        state.PauseTiming();
        desk.clear();
        state.ResumeTiming();
        bare.exec("BEGIN");
        for (int i = 1; i <= entrants; ++i) {
            const std::string id = "p" + std::to_string(i);
            BareConnection::bindText(player, 1, id);
            BareConnection::bindText(player, 2, competitionId);
            BareConnection::bindText(player, 3, "Entrant " + std::to_string(i));
            BareConnection::bindText(player, 4, "1990-01-01T00:00:00.000");
            BareConnection::bindText(player, 5, i % 2 ? "male" : "female");
            BareConnection::bindText(player, 6, "Club " + std::to_string(i % 40));
            BareConnection::bindText(player, 7, "District " + std::to_string(i % 12));
            BareConnection::bindText(player, 8, "State " + std::to_string(i % 5));
            sqlite3_bind_int64(player, 9, i);
            BareConnection::bindText(player, 10, "NR" + std::to_string(i));
            BareConnection::bindText(player, 11, now);
            BareConnection::run(player);
            BareConnection::bindText(registration, 1, competitionId);
            BareConnection::bindText(registration, 2, i % 2 ? rifle : pistol);
            BareConnection::bindText(registration, 3, id);
            BareConnection::bindText(registration, 4, now);
            BareConnection::run(registration);
        }
        bare.exec("COMMIT");
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * entrants);
}

void BM_BareEntryInserts(benchmark::State& state)
{
    bareEntryInserts(state, 2000);
}
BENCHMARK(BM_BareEntryInserts)->Unit(benchmark::kMillisecond);

void BM_BareEntryInsertsGrowing(benchmark::State& state)
{
    bareEntryInserts(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BareEntryInsertsGrowing)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The CSV's bytes split at line feeds and commas, nothing more.
void BM_BareReadCsv(benchmark::State& state)
{
    const QByteArray bytes = benchFile("entries_2000.csv");
    for (auto _ : state) {
        const QByteArrayView all(bytes);
        qsizetype cells = 0;
        for (qsizetype start = 0; start < all.size();) {
            qsizetype end = all.indexOf('\n', start);
            if (end < 0) {
                end = all.size();
            }
            cells += all.sliced(start, end - start).count(',') + 1;
            start = end + 1;
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BareReadCsv)->Unit(benchmark::kMillisecond);

// Every part of the workbook inflated, nothing parsed.
void BM_BareReadXlsx(benchmark::State& state)
{
    QByteArray bytes = benchFile("entries_2000.xlsx");
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        QuaZip zip(&buffer);
        zip.open(QuaZip::mdUnzip);
        qsizetype total = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile part(&zip);
            part.open(QIODevice::ReadOnly);
            total += part.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BareReadXlsx)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
