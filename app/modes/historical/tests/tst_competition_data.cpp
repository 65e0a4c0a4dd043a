/*
 * Tests the loading of competition data and the queries that run on it. Some cases load the
 * shipped packs and check their contents, down to the score of single shots. Others write fixture
 * packs into a folder, remove or damage one of them, and check the log, the load error and what is
 * still held. The folder also records reads, which shows whether a call read files again, joined a
 * running load or touched nothing. Loads are coroutines, so each is waited for before its result
 * is checked.
 */
#include "modes/academy/academy_stats_loader.h"
#include "modes/historical/competition_data.h"
#include "modes/historical/historical_queries.h"
#include "modes/historical/tests/historical_fixture.h"
#include "tests/support/log_capture.h"
#include "training/target_geometry.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;
using namespace tarvex::historical::test;

class tst_CompetitionData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theShippedPacksLoadWithTheirLogLines()
    {
        // Capturing has to start before the load, or its log lines would be missed.
        tarvex::test::LogCapture log;
        // No loader is passed, so this reads the shipped packs instead of a fixture folder.
        CompetitionData data(CompetitionDataRole::laneDisplay);
        QCoro::waitFor(data.loadCompetitionData());
        QVERIFY(data.isLoaded());
        QVERIFY(!data.loadError());
        QCOMPARE(log.count(QStringLiteral("Competition data loaded successfully")), 1);
        for (const char* group : kGroups) {
            const QString name = QLatin1String(group);
            QCOMPARE(log.count(QStringLiteral(" finals entries for ") + name), 1);
            QCOMPARE(difficultyLevels(data, name).size(), 5);
            // The last level must be open at the top, so that no score is too high for it.
            QVERIFY(!difficultyLevels(data, name).constLast().maxScore);
            const auto tiers = finalsCompetitionsByTier(data, name);
            for (FinalsCompetitionTier tier : kFinalsTiers) {
                QVERIFY2(!tiers.at(tier).isEmpty(), qPrintable(name + toStoredName(tier)));
            }
            QVERIFY(!goldMedalists(data, name).isEmpty());
            // The six-finalist final and the two Hannover finals of one date.
            QList<QString> keys;
            for (const HistoricalFinalist& finalist : data.finalists().at(name)) {
                keys << finalsGroupKey(finalist);
            }
            // Finalists of one final share a key, so the number of equal keys is the size of the
            // final. The two Hannover finals come out as 8 and 8, not as one group of 16, because
            // the competition name is part of the key.
            QCOMPARE(keys.count(QStringLiteral("Sudamericana Open Lima_Lima_2023-08-30")), 6);
            QCOMPARE(keys.count(QStringLiteral("Hannover Spring Open_Hannover_2025-03-22")), 8);
            QCOMPARE(keys.count(QStringLiteral("Hannover Club Masters Cup_Hannover_2025-03-22")), 8);
        }
        QVERIFY(championshipSimCompetitorCount(data, QStringLiteral("cs_wc_cai_2025"), QStringLiteral("ARW"))
            >= 40);
    }

    // Every shot's position scores what its row says, under the event's own rings.
    void theShippedShotsScoreByTheirPositions()
    {
        CompetitionData data(CompetitionDataRole::training);
        QCoro::waitFor(data.loadCompetitionData());
        int checked = 0;
        for (const char* group : kGroups) {
            // The second letter of the group tells the events apart: "ARM" is scored on the rifle
            // target and "APM" on the pistol target.
            const auto geometry = training::targetGeometryFor(
                group[1] == 'R' ? training::EventType::airRifle10m : training::EventType::airPistol10m);
            // Finalists' shots and shadow opponents' shots go into one list, so both sources pass
            // the same check.
            QList<HistoricalShot> shots;
            for (const HistoricalFinalist& finalist : data.finalists().at(QLatin1String(group))) {
                shots += finalist.shots;
            }
            const auto opponents
                = QCoro::waitFor(data.loadShadowOpponents(QLatin1String(group), QStringLiteral("Elite")));
            QCOMPARE(opponents.size(), 25);
            for (const HistoricalAthleteEntry& opponent : opponents) {
                QCOMPARE(opponent.shots.size(), 60);
                QCOMPARE(opponent.series.size(), 6);
                shots += opponent.shots;
            }
            for (const HistoricalShot& shot : shots) {
                // Positions are stored in metres, and the factor of 1000 turns them into
                // millimetres: 0.001 becomes 1.0. A shot that has no inner ten flag counts as not
                // being one.
                const auto scored = training::scorePosition(*geometry, shot.x * 1000.0, shot.y * 1000.0);
                QCOMPARE(scored.decimalScore, shot.score);
                QCOMPARE(scored.isInnerTen, shot.innerTen.value_or(false));
                ++checked;
            }
        }
        // Guards against loops that ran over nothing. The opponents alone give 4 groups of 25 with
        // 60 shots, or 6000.
        QVERIFY(checked > 4000);
    }

    void oneMissingFinalsPackFailsOnlyItsGroup()
    {
        tarvex::test::PackFolder packs;
        writeFixtureData(packs);
        // Removed after the full set was written, so exactly one of the six files is absent.
        packs.remove(finalsFile(QStringLiteral("ARM")));
        tarvex::test::LogCapture log;
        CompetitionData lane(CompetitionDataRole::laneDisplay, packs.loader());
        QCoro::waitFor(lane.loadCompetitionData());
        // For the lane display one missing group makes the whole load count as failed, yet the
        // groups and competitions that could be read stay available. The error names the kind of
        // file, while the log names the file itself.
        QVERIFY(!lane.isLoaded());
        QCOMPARE(lane.loadError(), std::optional<QString>(QStringLiteral("Failed to load: finals")));
        QVERIFY(log.contains(
            QStringLiteral("Failed to load finals file assets/competitions/10m_finals_ARM.json: ")));
        QVERIFY(lane.finalists().count(QStringLiteral("APM")) == 1);
        QVERIFY(lane.finalists().count(QStringLiteral("ARW")) == 1);
        QVERIFY(lane.finalists().count(QStringLiteral("ARM")) == 0);
        QCOMPARE(lane.championshipCompetitions().size(), 2);

        // Not loaded: the next call reads every file again, and succeeds once the pack is there.
        packs.reads.clear();
        // Writing the set again restores the ARM pack. Six reads show that the retry covers the
        // files that had loaded before as well, and the earlier error must be cleared by the
        // success.
        writeFixtureData(packs);
        QCoro::waitFor(lane.loadCompetitionData());
        QCOMPARE(packs.reads.size(), 6);
        QVERIFY(lane.isLoaded());
        QVERIFY(!lane.loadError());

        // The same gap in the training role counts as loaded and reports no error. A further call
        // therefore reads nothing, where the lane display would try again.
        packs.remove(finalsFile(QStringLiteral("ARM")));
        CompetitionData training(CompetitionDataRole::training, packs.loader());
        QCoro::waitFor(training.loadCompetitionData());
        QVERIFY(training.isLoaded());
        QVERIFY(!training.loadError());
        packs.reads.clear();
        QCoro::waitFor(training.loadCompetitionData());
        QVERIFY(packs.reads.isEmpty());
    }

    void badPacksFailTheirFileOnly_data()
    {
        // Each row names the file to damage, a text the log must contain and the resulting load
        // error. The kind of damage is chosen by the row's tag, so a renamed tag needs the same
        // change in the test body.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("loadError");
        QTest::newRow("wrong magic") << finalsFile(QStringLiteral("APW"))
                                     << QStringLiteral("Not a TXC1 asset")
                                     << QStringLiteral("Failed to load: finals");
        QTest::newRow("damaged body")
            << kDifficultyFile << QStringLiteral("Failed to load difficulty levels: ")
            << QStringLiteral("Failed to load: difficulty levels");
        QTest::newRow("shot without number")
            << finalsFile(QStringLiteral("APM")) << QStringLiteral("missing \"shot_number\"")
            << QStringLiteral("Failed to load: finals");
        QTest::newRow("min_score not an integer")
            << kDifficultyFile << QStringLiteral("\"min_score\" is not an integer")
            << QStringLiteral("Failed to load: difficulty levels");
        QTest::newRow("competition without id")
            << kChampionshipFile << QStringLiteral("Failed to load championship sim data: ")
            << QStringLiteral("Failed to load: championship sim");
    }

    // The count of finals groups below adds one when the damaged file is a finals pack: 3 held
    // plus 1, or 4 plus 0, is 4 either way.
    void badPacksFailTheirFileOnly()
    {
        QFETCH(QString, broken);
        QFETCH(QString, logged);
        QFETCH(QString, loadError);
        tarvex::test::PackFolder packs;
        writeFixtureData(packs);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == QLatin1String("wrong magic")) {
            packs.writeBytes(broken, QByteArray("TXC2\1\0\0\0 not a pack"));
        } else if (tag == QLatin1String("damaged body")) {
            packs.corrupt(broken);
        } else if (tag == QLatin1String("shot without number")) {
            Json finals = fixtureFinals();
            // One shot of one finalist loses its number, here the sixth shot of the entry at index
            // 3. That is enough for the whole finals file to be refused.
            finals["entries"][3]["shots"][5].erase("shot_number");
            packs.write(broken, finals);
        } else if (tag == QLatin1String("min_score not an integer")) {
            Json difficulty = fixtureDifficulty();
            // A number written as text is refused for this key, although scores accept text
            // through lenientNumber.
            difficulty["levels"]["APM"][1]["min_score"] = "583";
            packs.write(broken, difficulty);
        } else {
            // This branch serves the one remaining tag, the competition without an id.
            Json championship = fixtureChampionship();
            championship["competitions"][1].erase("id");
            packs.write(broken, championship);
        }
        tarvex::test::LogCapture log;
        CompetitionData data(CompetitionDataRole::laneDisplay, packs.loader());
        QCoro::waitFor(data.loadCompetitionData());
        // On a failure the captured lines are printed, so the actual message can be compared with
        // the expected one.
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(data.loadError(), std::optional<QString>(loadError));
        // The other files are held; the queries over the broken one answer empty.
        QCOMPARE(data.finalists().size() + (broken.contains(QStringLiteral("finals")) ? 1u : 0u), 4u);
        // Both fixture competitions list APM, so 2 is the full answer when the championship file
        // is intact.
        if (broken == kChampionshipFile) {
            QVERIFY(championshipSimCompetitions(data, QStringLiteral("APM")).isEmpty());
        } else {
            QCOMPARE(championshipSimCompetitions(data, QStringLiteral("APM")).size(), 2);
        }
        // The refused APM pack leaves no partial finals behind: both queries answer empty and do
        // not raise.
        if (broken == finalsFile(QStringLiteral("APM"))) {
            QVERIFY(finalsCompetitionsByTier(data, QStringLiteral("APM")).empty());
            QVERIFY(txFinalsOpponents(data, QStringLiteral("APM")).isEmpty());
        }
    }

    void lenientNumbersReadTextAndNothingElse_data()
    {
        // Values are given as JSON source, so the inner quotes decide whether a row is a text or a
        // number.
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("text") << R"("9.8")" << 9.8;
        QTest::newRow("number") << "10.4" << 10.4;
        QTest::newRow("not a number text") << R"("abc")" << 0.0;
        QTest::newRow("boolean") << "true" << 0.0;
        QTest::newRow("list") << "[1]" << 0.0;
        QTest::newRow("null") << "null" << 0.0;
    }

    void lenientNumbersReadTextAndNothingElse()
    {
        QFETCH(QString, value);
        QFETCH(double, expected);
        const Json json = Json::parse(value.toStdString());
        QCOMPARE(lenientNumber(json), expected);
        // The same value is read once more as the score of a shot, which shows that the record
        // reader is just as lenient. The shot number is supplied because a shot without one is
        // refused.
        QCOMPARE(HistoricalShot::fromJson(Json { { "shot_number", 1 }, { "score", json } }).score, expected);
    }

    void aNaNScoreReadsZero()
    {
        // JSON source cannot express NaN, so the value is built directly and not parsed as in the
        // rows above. The word "nan" is tested too, since a number parser may accept it.
        QCOMPARE(lenientNumber(Json(std::nan(""))), 0.0);
        QCOMPARE(lenientNumber(Json("nan")), 0.0);
    }

    void latestDataMonthLabelsTheNewestDate_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        // The later year wins even though its month is 13. There is no name for that month, so the
        // label keeps the number.
        QTest::newRow("month out of range")
            << R"({"competitions":[{"date":"2023-05-01"},{"date":"2024-13-01"}]})"
            << QStringLiteral("13 2024");
        QTest::newRow("year only") << R"({"competitions":[{"date":"2024"}]})" << QStringLiteral("2024");
        // The first row has no date and the second is not even an object; with nothing usable the
        // label is the fixed fallback.
        QTest::newRow("no dates") << R"({"competitions":[{"name":"x"},3]})" << QStringLiteral("April 2026");
        QTest::newRow("a month") << R"({"competitions":[{"date":"2025-03-14"}]})"
                                 << QStringLiteral("March 2025");
        // A single date of another type gives the fallback, even though the row before it holds a
        // good date.
        QTest::newRow("a date that is not a text")
            << R"({"competitions":[{"date":"2025-03-14"},{"date":20250401}]})"
            << QStringLiteral("April 2026");
    }

    void latestDataMonthLabelsTheNewestDate()
    {
        QFETCH(QString, data);
        QFETCH(QString, expected);
        QCOMPARE(latestDataMonth(Json::parse(data.toStdString())), expected);
    }

    // The Academy's figures are this data's: the statistics pack agrees with the packs it sums.
    void theAcademyStatisticsPackCountsTheShippedData()
    {
        // The statistics are loaded before this test creates any CompetitionData, so the resources
        // are registered explicitly first.
        CompetitionData::registerResources();
        const academy::AcademyStats stats = academy::AcademyStatsLoader().loadAcademyStats();
        // Fallback figures would say nothing about the pack, so they are ruled out before any
        // comparison.
        QVERIFY(!stats.isFallback);
        CompetitionData data(CompetitionDataRole::training);
        QCoro::waitFor(data.loadCompetitionData());
        // The entries are stored per event, while the statistics hold one total, so the lists are
        // summed.
        qsizetype entries = 0;
        for (const auto& [event, rows] : data.championshipEntries()) {
            entries += rows.size();
        }
        QCOMPARE(stats.totalEntries, int(entries));
        QCOMPARE(stats.totalCompetitions, int(data.championshipCompetitions().size()));
        QCOMPARE(stats.finalsARM, int(data.finalists().at(QStringLiteral("ARM")).size()));
        // These two are compared with fixed products, 500 and 80, and not counted from the packs.
        QCOMPARE(stats.totalOpponents, 20 * 25);
        QCOMPARE(stats.championCount, 4 * 20);
        QCOMPARE(stats.latestDate, QStringLiteral("December 2025"));
    }

    void theShippedDataHasAMonthAndAYear()
    {
        // Reads the raw championship pack and labels it directly. The result is the same month the
        // statistics pack states, so newer shipped data changes both expectations.
        const Json data = Json::parse(
            shell::loadScrambledDataPack(QStringLiteral("assets/competitions/10m_championship_sim.json"))
                .toStdString());
        QCOMPARE(latestDataMonth(data), QStringLiteral("December 2025"));
    }

    void shadowRequestsOutsideTheTableReadNothing_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("tier");
        // Three ways to miss the table: a group it lacks, a tier it lacks, and a known tier in the
        // wrong case.
        QTest::newRow("25 m group") << QStringLiteral("RFM") << QStringLiteral("Pro");
        QTest::newRow("unknown tier") << QStringLiteral("APM") << QStringLiteral("Legend");
        QTest::newRow("lower-case tier") << QStringLiteral("APM") << QStringLiteral("pro");
    }

    void shadowRequestsOutsideTheTableReadNothing()
    {
        QFETCH(QString, group);
        QFETCH(QString, tier);
        tarvex::test::PackFolder packs;
        CompetitionData data(CompetitionDataRole::laneDisplay, packs.loader());
        // A failed read would give an empty list as well, so the empty record of reads is what
        // proves that no file was tried.
        QVERIFY(QCoro::waitFor(data.loadShadowOpponents(group, tier)).isEmpty());
        QVERIFY(packs.reads.isEmpty());
    }

    void shadowOpponentsAreReadOnEveryRequest()
    {
        tarvex::test::PackFolder packs;
        // The tier is written in lower case in the file name, although a request must spell it
        // "Pro".
        const QString file = CompetitionData::shadowFileFor(QStringLiteral("ARW"), QStringLiteral("Pro"));
        QCOMPARE(file, QStringLiteral("assets/competitions/10m_shadow_ARW_pro.json"));
        // The row has neither num_shots nor shots. It must read back with 60 shots as the count
        // and an empty shot list.
        packs.write(file,
            Json { { "entries",
                Json::array({ Json { { "rank", 1 }, { "name", "S" }, { "nation", "NOR" },
                    { "total", "625.1" }, { "total_numeric", 625.1 },
                    { "series", Json::array({ 104.6, 104, 104, 104, 104, 104 }) } } }) } });
        CompetitionData data(CompetitionDataRole::laneDisplay, packs.loader());
        const auto first
            = QCoro::waitFor(data.loadShadowOpponents(QStringLiteral("ARW"), QStringLiteral("Pro")));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.constFirst().numShots, 60);
        QVERIFY(first.constFirst().shots.isEmpty());
        QCOMPARE(first.constFirst().series.constFirst(), 104.6);
        // Opponents are not kept between requests, so the second call adds a second read. Once the
        // file is gone the answer is empty with a log line, not the earlier result.
        QCoro::waitFor(data.loadShadowOpponents(QStringLiteral("ARW"), QStringLiteral("Pro")));
        QCOMPARE(packs.reads.size(), 2);
        packs.remove(file);
        tarvex::test::LogCapture log;
        QVERIFY(
            QCoro::waitFor(data.loadShadowOpponents(QStringLiteral("ARW"), QStringLiteral("Pro"))).isEmpty());
        QVERIFY(log.contains(
            QStringLiteral("Failed to load shadow file assets/competitions/10m_shadow_ARW_pro.json: ")));
    }

    // A second load while one runs waits for it: one set of reads, isLoading true exactly meanwhile.
    void aSecondLoadJoinsTheRunningOne()
    {
        tarvex::test::PackFolder packs;
        writeFixtureData(packs);
        CompetitionData data(CompetitionDataRole::laneDisplay, packs.loader());
        // The spy is attached before the load starts, so it also catches the change to loading.
        QSignalSpy loading(&data, &CompetitionData::isLoadingChanged);
        // The task is not waited for yet. It has started and is still running when the next line
        // looks at isLoading, which gives the second call a load to join.
        auto first = data.loadCompetitionData();
        QVERIFY(data.isLoading());
        auto second = data.loadCompetitionData();
        // The second task is waited for first: if it returned early and did not join, the data
        // would not be loaded at the next check.
        QCoro::waitFor(second);
        QVERIFY(data.isLoaded());
        QVERIFY(!data.isLoading());
        QCoro::waitFor(first);
        // Six reads, not twelve, show that the files were read once for both calls. The two
        // signals are the change to loading and the change back.
        QCOMPARE(packs.reads.size(), 6);
        QCOMPARE(loading.size(), 2);
    }
};

// Runs the class without a GUI; the include after it supplies the meta-object code of a class
// declared in a .cpp file.
TARVEX_TEST_GUILESS_MAIN(tst_CompetitionData)
#include "tst_competition_data.moc"
