/*
 * Tests the read-side queries over historical competition data: tier classification, row parsing,
 * championship fields, finals, gold medalists and the loads behind the lane choosers. One fixture
 * data set is written and loaded before the first test and then shared, so expected counts in
 * different tests describe the same finals and must change together. Tests with other needs build
 * rows inline or load a separate pack folder. Random choices go through a callback, which makes
 * the draws repeatable.
 */
#include "modes/historical/chooser_loads.h"
#include "modes/historical/historical_queries.h"
#include "modes/historical/tests/historical_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;
using namespace tarvex::historical::test;

// Lets the enum travel in a QVariant, which the test data columns and QFETCH use. The macro has to
// stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tarvex::historical::FinalsCompetitionTier)

namespace
{

const QString kAPM = QStringLiteral("APM");

// Keeps the order of the list, so comparing the result checks the ranking as well as the
// membership.
QStringList namesOf(const QList<HistoricalFinalist>& finalists)
{
    QStringList names;
    for (const HistoricalFinalist& finalist : finalists) {
        names << finalist.name;
    }
    return names;
}

// Builds the fixture's naming pattern, prefix plus rank from 1: "wc" and 3 give wc1, wc2, wc3. A
// count of 0 gives an empty list.
QStringList prefixed(const QString& prefix, int count)
{
    QStringList names;
    for (int rank = 1; rank <= count; ++rank) {
        names << prefix + QString::number(rank);
    }
    return names;
}

} // namespace

class tst_HistoricalQueries : public QObject
{
    Q_OBJECT

    tarvex::test::PackFolder m_packs;
    // Declared after the pack folder, so it is destroyed first, while the files its loader was
    // given still exist.
    std::unique_ptr<CompetitionData> m_data;

private Q_SLOTS:
    // Qt Test runs this once before the other tests. The files must be written before the load,
    // and a failure here stops the tests that would use unloaded data.
    void initTestCase()
    {
        writeFixtureData(m_packs);
        m_data = std::make_unique<CompetitionData>(CompetitionDataRole::laneDisplay, m_packs.loader());
        QCoro::waitFor(m_data->loadCompetitionData());
        QVERIFY(m_data->isLoaded());
    }

    void eventGroups_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("male");
        QTest::addColumn<QString>("group");
        // Rapid fire and the prone row below both give APM for a man, so a group can cover several
        // events.
        QTest::newRow("man, 25 m rapid fire")
            << training::EventType::rapidFire25m << true << QStringLiteral("APM");
        QTest::newRow("woman, 10 m air rifle")
            << training::EventType::airRifle10m << false << QStringLiteral("ARW");
        QTest::newRow("man, 50 m rifle")
            << training::EventType::rifleProne50m << true << QStringLiteral("APM");
        QTest::newRow("woman, 10 m air pistol")
            << training::EventType::airPistol10m << false << QStringLiteral("APW");
    }

    void eventGroups()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, male);
        QFETCH(QString, group);
        QCOMPARE(eventGroupFor(event, male), group);
    }

    void competitionTiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FinalsCompetitionTier>("tier");
        QTest::newRow("world cup") << "ISSF World Cup Cairo" << FinalsCompetitionTier::international;
        QTest::newRow("sea games mixed case") << "SeA gAmEs 2025" << FinalsCompetitionTier::regional;
        QTest::newRow("grand prix alone") << "Grand Prix of Liberation" << FinalsCompetitionTier::regional;
        // The name fits the international and the regional terms, and international wins, so the
        // order in which the two are tried matters.
        QTest::newRow("both lists") << "Asian Championship Grand Prix"
                                    << FinalsCompetitionTier::international;
        // The word Championship alone does not make a name international.
        QTest::newRow("national") << "National Championship Pune" << FinalsCompetitionTier::nationalOpen;
        // A name that fits neither list falls through to nationalOpen, whatever its script.
        QTest::newRow("japanese script")
            << QString::fromUtf8("全日本選手権") << FinalsCompetitionTier::nationalOpen;
    }

    void competitionTiers()
    {
        QFETCH(QString, name);
        QFETCH(FinalsCompetitionTier, tier);
        QCOMPARE(competitionTierFor(name), tier);
    }

    void defaultsOfMissingKeys()
    {
        // The shot count is absent and shots is null: the first becomes 25, the second an empty
        // list. Nine series without any shots do not count as full gold data.
        const HistoricalFinalist finalist = HistoricalFinalist::fromJson(
            Json { { "name", "F" }, { "nation", "GER" }, { "rank", 1 }, { "total_numeric", 240.1 },
                { "series", Json::array({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }) }, { "shots", nullptr } });
        QCOMPARE(finalist.numShots, 25);
        QVERIFY(finalist.shots.isEmpty());
        QVERIFY(!finalist.hasFullGoldData());
        QCOMPARE(finalist.competition, QString());

        // The total is text while total_numeric is a number, and the absent shot count becomes 60
        // here, not the finalist's 25.
        const HistoricalAthleteEntry athlete
            = HistoricalAthleteEntry::fromJson(Json { { "rank", 1 }, { "name", "A" }, { "nation", "FRA" },
                { "total", "571" }, { "total_numeric", 571 }, { "series", Json::array({ 95.9, -3.7 }) } });
        QCOMPARE(athlete.numShots, 60);
        // The series keep their tenths: six of them add up to the total.
        QCOMPARE(athlete.series, (QList<double> { 95.9, -3.7 }));
        QVERIFY(!athlete.athleteRunningId);

        // The score arrives as text and is parsed to a number. A missing coordinate becomes 0.0,
        // but a missing inner ten stays unset, which is different from false.
        const HistoricalShot shot
            = HistoricalShot::fromJson(Json { { "shot_number", 3 }, { "score", "10.4" } });
        QCOMPARE(shot.score, 10.4);
        QCOMPARE(shot.x, 0.0);
        QVERIFY(!shot.innerTen);

        const auto competitions = championshipSimCompetitions(*m_data, kAPM);
        QCOMPARE(competitions.size(), 2);
        QCOMPARE(competitions.at(1).category, QStringLiteral("national"));
        QCOMPARE(competitions.at(1).ageGroup, QStringLiteral("senior"));
        QCOMPARE(competitions.at(0).category, QStringLiteral("international"));

        // A level without an upper score has an empty maxScore, not 0, so callers must test for a
        // value before comparing.
        const auto level = difficultyLevels(*m_data, kAPM);
        QCOMPARE(level.size(), 2);
        QCOMPARE(level.at(0).maxScore, std::optional<int>(559));
        QVERIFY(!level.at(1).maxScore);
        QCOMPARE(tierAthletes(*m_data, kAPM, QStringLiteral("Champion")).size(), 1);
        // A level without athletes and an unknown event both give an empty list, not an error.
        QVERIFY(tierAthletes(*m_data, kAPM, QStringLiteral("Pro")).isEmpty());
        QVERIFY(difficultyLevels(*m_data, QStringLiteral("XYZ")).isEmpty());
    }

    void aRequiredKeyOfAnotherTypeFailsTheRow()
    {
        // A numeric total is refused, not converted to text.
        QVERIFY_THROWS_EXCEPTION(HistoricalRowError,
            TierAthlete::fromJson(Json { { "name", "T" }, { "nation", "X" }, { "total", 585 },
                { "total_numeric", 585 }, { "series", Json::array() } }));
        // A rank must be a whole number, so 1.5 throws instead of being cut to 1.
        QVERIFY_THROWS_EXCEPTION(HistoricalRowError,
            HistoricalFinalist::fromJson(Json { { "name", "F" }, { "nation", "X" }, { "rank", 1.5 },
                { "total_numeric", 1 }, { "series", Json::array() } }));
    }

    void championshipFieldsCountAndCopy()
    {
        // The count depends on the event as well as the competition: c1 has two competitors in APM
        // and none in ARW. It must agree with the size of the field read below.
        QCOMPARE(championshipSimCompetitorCount(*m_data, QStringLiteral("c1"), kAPM), 2);
        QCOMPARE(championshipSimCompetitorCount(*m_data, QStringLiteral("c1"), QStringLiteral("ARW")), 0);
        const auto field = championshipSimField(*m_data, QStringLiteral("c1"), kAPM);
        QCOMPARE(field.size(), 2);
        QCOMPARE(field.at(1).name, QStringLiteral("A2"));
        QCOMPARE(field.at(1).numShots, 60);
        QCOMPARE(field.at(1).series.constFirst(), 95.7);
        QCOMPARE(
            championshipSimCompetitionById(*m_data, QStringLiteral("c2"))->name, QStringLiteral("Cup Two"));
        QVERIFY(!championshipSimCompetitionById(*m_data, QStringLiteral("c9")));
    }

    void finalsByTierSkipShortFinalsNewestFirst()
    {
        // The callback only changes the title shown. It receives the name exactly as stored, odd
        // capitals included, and the final stays in the regional tier under its new title.
        const auto tiers = finalsCompetitionsByTier(*m_data, kAPM, [](const QString& name) {
            return name == QLatin1String("sea GAMES Hanoi") ? QStringLiteral("Hanoi Games") : name;
        });
        QCOMPARE(tiers.size(), 3u);
        const auto& international = tiers.at(FinalsCompetitionTier::international);
        // The six-finalist Lima final (the newest) is listed nowhere.
        QCOMPARE(international.size(), 2);
        QCOMPARE(international.at(0).title, QStringLiteral("ISSF World Championship Baku"));
        QCOMPARE(international.at(1).date, QStringLiteral("2024-03-01"));
        QCOMPARE(international.at(1).goldName, QStringLiteral("wc1"));
        // This is the size of the whole final, so it can be 8 although the opponents drawn from it
        // are limited to seven.
        QCOMPARE(international.at(1).finalistCount, 8);
        QCOMPARE(tiers.at(FinalsCompetitionTier::regional).size(), 1);
        QCOMPARE(tiers.at(FinalsCompetitionTier::regional).at(0).title, QStringLiteral("Hanoi Games"));
        const auto& national = tiers.at(FinalsCompetitionTier::nationalOpen);
        QCOMPARE(national.size(), 3);
        // The last of the three is the oldest, as dates run downwards within a tier.
        QCOMPARE(national.at(2).date, QStringLiteral("2023-01-09"));
        // An unknown event gives an empty map without any tier keys, so at() on it would throw.
        QVERIFY(finalsCompetitionsByTier(*m_data, QStringLiteral("XYZ")).empty());
    }

    // Two finals of one city and date each give their own seven, by their key.
    void aChosenFinalGivesItsOwnFinalists()
    {
        const auto national = finalsCompetitionsByTier(*m_data, kAPM).at(FinalsCompetitionTier::nationalOpen);
        for (const FinalsCompetition& final : national) {
            // The first field is the full key, which joins name, city and date with underscores.
            // The second, left empty here, is a looser text to search for.
            const auto opponents = txFinalsOpponents(*m_data, kAPM, TxFinalsMatch { final.groupKey, {} });
            QCOMPARE(opponents.size(), 7);
            QCOMPARE(opponents.constFirst().name, final.goldName);
            // Dropping the last character turns a winner's name into its final's prefix: club1
            // gives club, and the seven must then be club1 to club7. This works because the
            // winner's rank is a single digit.
            const QString prefix = final.goldName.chopped(1);
            QCOMPARE(namesOf(opponents), prefixed(prefix, 7));
        }
        // An unknown key gives nothing. Unlike an unmatched text, it does not fall back to a
        // random final.
        QVERIFY(txFinalsOpponents(*m_data, kAPM, TxFinalsMatch { QStringLiteral("Nowhere_X_2020-01-01"), {} })
                    .isEmpty());
        // The six-finalist final is never chosen, not even by its own key.
        QVERIFY(txFinalsOpponents(
            *m_data, kAPM, TxFinalsMatch { QStringLiteral("ISSF World Cup Lima_Lima_2026-01-01"), {} })
                    .isEmpty());
    }

    void matchTextsAndTheRandomFallback()
    {
        // A text in two keys takes the final that appeared first in the data.
        const auto shared
            = txFinalsOpponents(*m_data, kAPM, TxFinalsMatch { {}, QStringLiteral("Hannover_2025-03-22") });
        // The text spans the city and date parts of a key, which is why two finals can share it.
        QCOMPARE(namesOf(shared), prefixed(QStringLiteral("spring"), 7));
        // Ranks, not file order: the World Cup final is written last place first.
        const auto cup
            = txFinalsOpponents(*m_data, kAPM, TxFinalsMatch { {}, QStringLiteral("World Cup Cairo") });
        QCOMPARE(namesOf(cup), prefixed(QStringLiteral("wc"), 7));
        // No match: one of the six finals of seven or more, by the draw.
        QList<qsizetype> counts;
        // The callback gets the number of candidates and must return an index below it. Returning
        // count - 1 picks the last, index 5 of 6.
        const auto drawn = txFinalsOpponents(
            *m_data, kAPM, TxFinalsMatch { {}, QStringLiteral("nothing") }, [&counts](qsizetype count) {
                counts << count;
                return count - 1;
            });
        // One entry proves a single draw. The 6 equals the finals listed by tier: two
        // international, one regional and three national.
        QCOMPARE(counts, QList<qsizetype> { 6 });
        QCOMPARE(namesOf(drawn), prefixed(QStringLiteral("wch"), 7));
    }

    void withoutAFinalOfSevenSevenAreDrawnFromAll()
    {
        // A separate folder and data object keep the shared fixture unchanged for the other tests.
        tarvex::test::PackFolder packs;
        writeFixtureData(packs);
        Json entries = Json::array();
        addFinal(entries, "a", 5, "Cup A", "X", "2020-01-01", 200.0);
        addFinal(entries, "b", 4, "Cup B", "Y", "2020-01-02", 200.0);
        // Replaces the finals file written by the fixture, so it must come after that and before
        // the load. Finals of five and four leave nine finalists and no final of seven.
        packs.write(finalsFile(kAPM), Json { { "entries", entries } });
        CompetitionData data(CompetitionDataRole::training, packs.loader());
        QCoro::waitFor(data.loadCompetitionData());
        QList<qsizetype> draws;
        const auto drawn = txFinalsOpponents(data, kAPM, {}, [&draws](qsizetype count) {
            draws << count;
            return qsizetype(0);
        });
        // The whole list is shuffled before seven are taken. Nine names need eight draws, from 9
        // down to 2, because a single remaining place has nothing to swap with.
        QCOMPARE(draws, (QList<qsizetype> { 9, 8, 7, 6, 5, 4, 3, 2 }));
        QCOMPARE(drawn.size(), 7);
        // Each step swaps the last open place with the first: a1 moves to the end, out of the seven.
        QVERIFY(!namesOf(drawn).contains(QStringLiteral("a1")));
        // The tier key is present with an empty list even though no final qualifies. Without it,
        // at() would throw.
        QVERIFY(finalsCompetitionsByTier(data, kAPM).at(FinalsCompetitionTier::international).isEmpty());
    }

    void goldMedalistsNeedFullDataAndSortBestFirst()
    {
        const auto all = goldMedalists(*m_data, kAPM);
        // The six-finalist final's winner has full data too; rank 2 never counts.
        QCOMPARE(all.size(), 7);
        // Best first means by score, across all tiers, so the winner of a short final can lead the
        // list.
        QCOMPARE(all.constFirst().name, QStringLiteral("six1"));
        QCOMPARE(all.constLast().name, QStringLiteral("club1"));
        const auto regional = goldMedalists(*m_data, kAPM, FinalsCompetitionTier::regional);
        QCOMPARE(namesOf(regional), QStringList { QStringLiteral("sea1") });
        const auto counts = goldMedalistCountsByTier(*m_data, kAPM);
        // The three counts add up to the seven medalists above: 3 + 1 + 3.
        QCOMPARE(counts.at(FinalsCompetitionTier::international), 3);
        QCOMPARE(counts.at(FinalsCompetitionTier::regional), 1);
        QCOMPARE(counts.at(FinalsCompetitionTier::nationalOpen), 3);
        // Unlike the map of finals, the counts keep all three tiers for an unknown event, each at
        // zero.
        const auto none = goldMedalistCountsByTier(*m_data, QStringLiteral("XYZ"));
        QCOMPARE(none.size(), 3u);
        // With every count at zero the choice falls back to international, so there is always a
        // tier to open on.
        QCOMPARE(firstTierWithGoldMedalists(none), FinalsCompetitionTier::international);
        // Tiers are tried from international through regional to national, and the two zeros are
        // passed over.
        QCOMPARE(firstTierWithGoldMedalists({ { FinalsCompetitionTier::international, 0 },
                     { FinalsCompetitionTier::regional, 0 }, { FinalsCompetitionTier::nationalOpen, 2 } }),
            FinalsCompetitionTier::nationalOpen);
    }

    void tierNamesAndFavouriteScopes()
    {
        // Three spellings of one tier must stay apart: the qualified text, the label for display
        // and the prefixed key that scopes favourites.
        QCOMPARE(finalsTierText(FinalsCompetitionTier::nationalOpen),
            QStringLiteral("FinalsCompetitionTier.nationalOpen"));
        QCOMPARE(finalsTierLabel(FinalsCompetitionTier::nationalOpen), QStringLiteral("National / Open"));
        QCOMPARE(shadowFinalsKey(FinalsCompetitionTier::international),
            QStringLiteral("shadow_finals:international"));
        QCOMPARE(finalsTierFromStoredName(QStringLiteral("regional")), FinalsCompetitionTier::regional);
        // An unknown stored name is not an error and becomes nationalOpen, the same tier an
        // unrecognised competition name gets.
        QCOMPARE(finalsTierFromStoredName(QStringLiteral("bogus")), FinalsCompetitionTier::nationalOpen);
    }

    // The lane choosers' reads: a field, the opening final with its seven, and each fallback message.
    void chooserReadsGiveTheFieldAndTheOpeningFinal()
    {
        const QString tag = QStringLiteral("[SoloTxFinals]");
        QCOMPARE(readChampSimField(*m_data, QStringLiteral("c1"), kAPM, tag).size(), 2);
        // An unknown competition gives an empty field, so callers check for emptiness and need no
        // error handling.
        QVERIFY(readChampSimField(*m_data, QStringLiteral("c9"), kAPM, tag).isEmpty());
        const TxFinalsChoices choices = loadTxFinalsChoices(*m_data, kAPM, tag);
        QVERIFY(choices.opening.firstFinal.has_value());
        QCOMPARE(choices.opening.tier, FinalsCompetitionTier::international);
        QCOMPARE(choices.finalists.size(), 7);
        // Ties the two halves of the result together: the seven finalists must come from the very
        // final offered as the opening choice.
        QCOMPARE(choices.finalists.constFirst().name, choices.opening.firstFinal->goldName);
        QVERIFY(!choices.message.has_value());
        const TxFinalsChoices none = loadTxFinalsChoices(*m_data, QStringLiteral("XYZ"), tag);
        QVERIFY(none.finalists.isEmpty());
        // An event without finals carries its own message, distinct from the one for a final that
        // is too short.
        QCOMPARE(none.message,
            std::optional(QStringLiteral("No finals with per-shot data are bundled for this event")));
        // Cutting the seven to six is enough to trigger the message, so the field must be
        // complete.
        QCOMPARE(txFinalsFieldMessage(choices.finalists.mid(0, 6)),
            std::optional(QStringLiteral("This final does not carry 7 athletes with per-shot data")));
    }

    void theEntryMapRoundTrips()
    {
        // City, country and the shot count are left at their defaults on purpose of the key check
        // below, which expects all three in the map regardless.
        HistoricalAthleteEntry entry;
        entry.rank = 4;
        entry.name = QStringLiteral("Nadja TERHAVEN");
        entry.nation = QStringLiteral("NOR");
        entry.total = QStringLiteral("627.3");
        entry.totalNumeric = 627.3;
        entry.innerTens = 41;
        entry.series = { 104, 105, 104, 104, 105, 104 };
        entry.athleteRunningId = QStringLiteral("ARW-PRO-004");
        // The first shot fills its optional fields and the second leaves them unset, so both forms
        // must survive the round trip.
        entry.shots
            = { HistoricalShot { 1, 10.4, 0.0001, -0.0002, true, QStringLiteral("2025-01-01T10:00:00") },
                  HistoricalShot { 2, 9.9, 0.002, 0.0, std::nullopt, std::nullopt } };
        entry.competition = QStringLiteral("Cup");
        entry.date = QStringLiteral("2025-01-01");
        const Json map = historicalAthleteEntryToMap(entry);
        QStringList keys;
        for (const auto& [key, value] : map.items()) {
            keys << QString::fromStdString(key);
        }
        // The order is compared too. It is not alphabetical, so the map has to keep keys in the
        // order they were inserted.
        QCOMPARE(keys,
            (QStringList { "rank", "name", "nation", "total", "total_numeric", "inner_tens", "series",
                "athlete_running_id", "num_shots", "shots", "competition", "city", "country", "date" }));
        QCOMPARE(historicalAthleteEntryFromMap(map), entry);
        // An unset running id must come back unset. If it returned as an empty string, the
        // comparison would fail.
        entry.athleteRunningId.reset();
        QCOMPARE(historicalAthleteEntryFromMap(historicalAthleteEntryToMap(entry)), entry);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HistoricalQueries)
#include "tst_historical_queries.moc"
