// The memory one large entry list costs on the competition players screen.
//
// 10,000 entrants of one competition, the players screen opened on them in a shown window: the
// growth of the process's resident memory from before the screen to its first full draw. Beside
// it, in the same run, the bare reference: the same 10,000 records read into a list and nothing
// shown. The ratio says what the screen adds beyond the data it holds.
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_players_screen.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QCoroTask>

#include <unistd.h>

#include <memory>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;

namespace
{

constexpr int kEntrants = 10000;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.size() > 1 ? fields.at(1).toDouble() : 0.0;
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

template <typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// One database with the competition and its entrants, made once for both benchmarks.
struct EntrantsDatabase {
    QTemporaryDir dir;
    storage::DatabaseHelper helper { storage::StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) } };
    CompetitionRepository repository { helper };
    Competition competition
        = newCompetition(QStringLiteral("Nationals"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));

    EntrantsDatabase()
    {
        competition.id = QStringLiteral("c1");
        storage::Database* db = wait(helper.database());
        db->insert(QStringLiteral("competitions"), competitionToMap(competition));
        QList<CompPlayer> players;
        for (int i = 1; i <= kEntrants; ++i) {
            CompPlayer p
                = newCompPlayer(competition.id, QStringLiteral("Entrant %1").arg(i, 5, 10, QLatin1Char('0')));
            p.id = QStringLiteral("e%1").arg(i);
            p.bibNumber = i;
            p.isMale = i % 2 == 0;
            p.club = QStringLiteral("Club %1").arg(i % 40);
            p.district = QStringLiteral("District %1").arg(i % 12);
            p.dob = QDateTime(QDate(1960 + i % 50, 1 + i % 12, 1 + i % 28), QTime(0, 0));
            players.append(p);
        }
        wait(repository.bulkInsertCompPlayers(players));
        // Fonts, styles and the first window cost the same whatever is shown: paid here, once.
        QWidget warmUp;
        warmUp.resize(1280, 800);
        warmUp.show();
        QCoreApplication::processEvents();
    }
};

EntrantsDatabase& entrants()
{
    static EntrantsDatabase database;
    return database;
}

void BM_BarePlayersRecords(benchmark::State& state)
{
    EntrantsDatabase& data = entrants();
    for (auto _ : state) {
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        const QList<CompPlayer> players = wait(data.repository.getCompPlayers(data.competition.id));
        const double grown = residentMegabytes() - before;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rss_growth_MB"] = grown;
        state.counters["entrants"] = double(players.size());
    }
}
BENCHMARK(BM_BarePlayersRecords)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayersScreenMemory(benchmark::State& state)
{
    EntrantsDatabase& data = entrants();
    for (auto _ : state) {
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        CompetitionUiServices services;
        services.repository
            = std::shared_ptr<CompetitionRepository>(&data.repository, [](CompetitionRepository*) {});
        auto* screen = new CompetitionPlayersScreen(services, data.competition);
        screen->resize(1280, 800);
        screen->show();
        while (screen->isLoading()) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const double grown = residentMegabytes() - before;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rss_growth_MB"] = grown;
        state.counters["entrants"] = double(screen->players().size());
        delete screen;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlayersScreenMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
