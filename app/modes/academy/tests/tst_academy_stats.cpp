/*
 * Checks where the loader gets its Academy figures: the ready statistics pack, a count over the
 * historical data files, or the built-in fallback. PackFolder writes the packs into a folder and
 * records the reads, so a test can tell a cached answer from a fresh one. Some tests call one
 * loader several times, because what it remembers affects its later answers. The last test builds
 * the loader without a folder and so sees the application's own data.
 */
#include "modes/academy/academy_stats_loader.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;

namespace
{

// The project's pack folder with this file's historical data set.
struct PackFolder : test::PackFolder {
    Json entries(int n)
    {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) {
            list.push_back(Json { { "rank", i + 1 } });
        }
        return Json { { "entries", list } };
    }

    // Every historical file: finals 1..4 entries per group, 1 opponent per shadow file.
    void writeHistoricalData()
    {
        write(QStringLiteral("assets/competitions/10m_championship_sim.json"),
            Json { { "metadata", { { "total_entries", 321.9 }, { "total_competitions", 7 } } },
                { "competitions",
                    Json::array(
                        { Json { { "date", "2025-11-02" } }, Json { { "date", "2026-03-15" } } }) } });
        // The order sets the finals counts: APM gets 1 entry, APW 2, ARM 3 and ARW 4, which differ
        // so that swapped groups show up.
        const char* groups[] = { "APM", "APW", "ARM", "ARW" };
        for (int g = 0; g < 4; ++g) {
            write(QStringLiteral("assets/competitions/10m_finals_%1.json").arg(QLatin1String(groups[g])),
                entries(g + 1));
            for (const char* tier : { "beginner", "amateur", "pro", "elite", "champion" }) {
                write(QStringLiteral("assets/competitions/10m_shadow_%1_%2.json")
                          .arg(QLatin1String(groups[g]), QLatin1String(tier)),
                    entries(1));
            }
        }
        // The entry named bad holds a number where its neighbours hold an object, and the count
        // must still succeed for the other events.
        write(QStringLiteral("assets/competitions/difficulty_levels.json"),
            Json { { "events",
                { { "AR10",
                      { { "Beginner", { { "total_athletes", 10 } } },
                          { "Pro", { { "total_athletes", 5 } } } } },
                    { "AP10", { { "Elite", { { "total_athletes", 2 } } } } }, { "bad", 3 } } } });
    }
};

const QString kStats = QString::fromLatin1(AcademyStatsLoader::statsAsset);

} // namespace

class tst_AcademyStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStatisticsPackFeedsAllThreePaths()
    {
        PackFolder packs;
        Json file = academyStatsToMap(academyStatsFallback());
        // The fraction is cut to 12, not rounded to 13, and the date erased below must come back
        // from the fallback figures.
        file["totalEntries"] = 12.7;
        file.erase("latestDate");
        packs.write(kStats, file);
        AcademyStatsLoader loader(packs.loader());
        AcademyStats expected = academyStatsFallback();
        expected.totalEntries = 12;
        QCOMPARE(loader.loadAcademyStats(), expected);
        QCOMPARE(loader.loadAcademyStatsCached(), expected);
        QCOMPARE(loader.fetchLiveStats(), expected);
        // Read once, then cached; the live path reads no data file.
        QCOMPARE(packs.reads, QStringList { QStringLiteral("assets/competitions/academy_stats.txc") });
    }

    void withoutTheStatisticsTheLiveCountComesFromTheData()
    {
        PackFolder packs;
        packs.writeHistoricalData();
        AcademyStatsLoader loader(packs.loader());
        const AcademyStats live = loader.fetchLiveStats();
        QVERIFY(!live.isFallback);
        // 321.9 in the metadata is cut off, not rounded, and the later of the two competition
        // dates becomes the month text.
        QCOMPARE(live.totalEntries, 321);
        QCOMPARE(live.totalCompetitions, 7);
        QCOMPARE(live.latestDate, QStringLiteral("March 2026"));
        QCOMPARE(live.finalsAPM, 1);
        QCOMPARE(live.finalsARW, 4);
        // Finals add up to 1 + 2 + 3 + 4 = 10; opponents are 4 groups times 5 tiers with 1 entry
        // each, 20. The opponents per group stay 0.
        QCOMPARE(live.totalFinalists, 10);
        QCOMPARE(live.totalOpponents, 20);
        QCOMPARE(live.opponentsAPM + live.opponentsAPW + live.opponentsARM + live.opponentsARW, 0);
        QCOMPARE(live.beginnerCount, 10);
        QCOMPARE(live.proCount, 5);
        QCOMPARE(live.eliteCount, 2);
        QCOMPARE(live.amateurCount, 0);
        // Athletes are summed over tiers and events: 10 + 5 from AR10 and 2 from AP10.
        QCOMPARE(live.rankMeAthletes, 17);
        // The hub's path keeps answering the fallback without caching it.
        QVERIFY(loader.loadAcademyStatsCached().isFallback);
        // Clearing the list leaves only the reads of the next call, so the entry below proves that
        // the pack was tried again.
        packs.reads.clear();
        QVERIFY(loader.loadAcademyStatsCached().isFallback);
        QCOMPARE(packs.reads, QStringList { QStringLiteral("assets/competitions/academy_stats.txc") });
    }

    void oneMissingDataPackGivesTheFallbackForTheRestOfTheRun()
    {
        PackFolder packs;
        packs.writeHistoricalData();
        // One absent file is enough to fail the whole count; no partial figures are returned.
        packs.remove(QStringLiteral("assets/competitions/10m_shadow_ARW_elite.json"));
        AcademyStatsLoader loader(packs.loader());
        test::LogCapture log;
        AcademyStats expected = academyStatsFallback();
        QCOMPARE(loader.fetchLiveStats(), expected);
        QVERIFY(log.contains(QStringLiteral("AcademyTourService.fetchLiveStats failed: ")));
        // The files are complete again, but the same loader keeps to its fallback after the
        // failure.
        packs.writeHistoricalData();
        QCOMPARE(loader.fetchLiveStats(), expected);
    }

    void aDamagedStatisticsPackFallsBackWithOneLogLine_data()
    {
        QTest::addColumn<bool>("truncated");
        QTest::newRow("truncated") << true;
        QTest::newRow("scrambled with another key") << false;
    }

    void aDamagedStatisticsPackFallsBackWithOneLogLine()
    {
        QFETCH(bool, truncated);
        PackFolder packs;
        packs.write(kStats, academyStatsToMap(academyStatsFallback()));
        if (truncated) {
            packs.corrupt(kStats);
        } else {
            QFile file(packs.dir.filePath(shell::dataPackNameFor(kStats)));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The first 8 bytes stay as they are; the payload after them is restored and then
            // scrambled again with a different key. The same function serves for both directions
            // here.
            const QByteArray plain = shell::unscramblePackPayload(bytes.mid(8));
            bytes = bytes.left(8) + shell::unscramblePackPayload(plain, QByteArray(32, 'x'));
            file.seek(0);
            file.write(bytes);
        }
        AcademyStatsLoader loader(packs.loader());
        test::LogCapture log;
        const AcademyStats stats = loader.loadAcademyStats();
        QVERIFY(stats.isFallback);
        QCOMPARE(log.count(QStringLiteral("loadAcademyStats failed, using fallback: ")), 1);
    }

    void theApplicationAsBuiltShowsTheFallbackFigures()
    {
        AcademyStatsLoader loader;
        const AcademyStats hub = loader.loadAcademyStatsCached();
        QVERIFY(hub.isFallback);
        AcademyStats live = loader.fetchLiveStats();
        QVERIFY(!live.isFallback);
        // The flag is the one expected difference: the live path reports its figures as real, the
        // hub's as fallback. Setting it equal lets one comparison cover the remaining fields.
        live.isFallback = true;
        QCOMPARE(live, hub);
        QCOMPARE(hub.totalOpponents, 19407);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AcademyStats)
#include "tst_academy_stats.moc"
