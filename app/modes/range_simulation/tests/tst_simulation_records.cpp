/*
 * Checks the reading of catalog events and competitor data, the trimming of shots, the tier,
 * junior and text filters, and the two readers of packed data. eventJson is the valid base event
 * that tests alter field by field, while shotsOf and named build the shots and the renamed events.
 * The last two tests go through AcademyCatalogReader and HistoricalCompetitorSource, first with
 * the built-in data and then with loaders supplied by the test.
 */
#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/catalog_filter.h"
#include "modes/range_simulation/records/competition_file.h"
#include "shell/data_pack_reader.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// competition_id is null on purpose: the event then takes its own id as competition id, which the
// tests see as "e1". shots_total is 60, the number of shots that collectCompetitorShots keeps.
Json eventJson(const char* id = "e1")
{
    return Json::parse(std::string(R"({"id":")") + id + R"(","competition_id":null,"competition_name":"Cup","city":"",
        "country":"","date":"2024-01-01","event_code":"ARW","event_name":"10m Air Rifle Women",
        "sub_event_name":"Qualification","is_final":false,"discipline":"AR","distance":"10m","gender":"W",
        "decimal_scoring":true,"shots_total":60,"time_limit_ms":0,"duration_ms":0,"competitor_count":2,
        "asset_path":"assets/tx_academy/x.json"})");
}

// Numbers the shots from 1 in the order the times are given, so n follows the list and not the
// time. The other fields are the same in each shot.
Json shotsOf(std::initializer_list<qint64> times)
{
    // Starting from an explicit array makes an empty list of times come out as an empty array and
    // not as null.
    Json shots = Json::array();
    int n = 1;
    for (qint64 t : times) {
        shots.push_back({ { "n", n++ }, { "t", t }, { "s", 10.1 }, { "i", false }, { "x", 0.5 }, { "y", -0.5 } });
    }
    return shots;
}

AcademyCatalogEvent named(const QString& name, const QString& city = {}, const QString& country = {})
{
    AcademyCatalogEvent event = AcademyCatalogEvent::fromJson(eventJson());
    event.competitionName = name;
    event.city = city;
    event.country = country;
    return event;
}

} // namespace

class TstSimulationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogEventReadsDefaultsAndRefusesBadEntries_data()
    {
        // The value is JSON text that replaces the field, except "<absent>", which removes the
        // key.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing name") << "competition_name" << "<absent>" << true;
        // The inner quotes make this the JSON string "8" and not the number 8; it is refused and
        // not converted.
        QTest::newRow("count as text") << "competitor_count" << "\"8\"" << true;
        QTest::newRow("distance number") << "distance" << "10" << true;
        // Null is accepted for is_final and date, which fall back to false and an empty text,
        // while a competition name that is not there at all is an error.
        QTest::newRow("final null") << "is_final" << "null" << false;
        QTest::newRow("date null") << "date" << "null" << false;
        QTest::newRow("para class number") << "para_class" << "3" << true;
    }
    void catalogEventReadsDefaultsAndRefusesBadEntries()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, fails);
        Json object = eventJson();
        if (value == QLatin1String("<absent>")) {
            object.erase(key.toStdString());
        } else {
            object[key.toStdString()] = Json::parse(value.toStdString());
        }
        // The outcome is kept in a flag and compared after the try block, so a row that should
        // fail but reads without error is reported as well. Only std::runtime_error counts as a
        // refusal.
        bool threw = false;
        try {
            const AcademyCatalogEvent event = AcademyCatalogEvent::fromJson(object);
            QCOMPARE(event.competitionId, QStringLiteral("e1"));
            QVERIFY(!event.isFinal);
            QCOMPARE(event.date, key == QLatin1String("date") ? QString() : QStringLiteral("2024-01-01"));
        } catch (const std::runtime_error&) {
            threw = true;
        }
        QCOMPARE(threw, fails);
    }

    void innerTenIsOnlyTheBooleanTrue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("inner");
        QTest::newRow("true") << "true" << true;
        // A number or a text that looks true must not count as an inner ten.
        QTest::newRow("one") << "1" << false;
        QTest::newRow("text") << "\"true\"" << false;
        QTest::newRow("null") << "null" << false;
    }
    void innerTenIsOnlyTheBooleanTrue()
    {
        QFETCH(QString, value);
        QFETCH(bool, inner);
        Json shot = shotsOf({ 5 })[0];
        shot["i"] = Json::parse(value.toStdString());
        QCOMPARE(CompetitorShot::fromJson(shot).i, inner);
    }

    void collectKeepsTheLastShotsByTimeAndShiftsLateStarts_data()
    {
        QTest::addColumn<qint64>("firstTime");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("keptFirst");
        QTest::addColumn<int>("keptCount");
        // The shots are one second apart from 1000 ms, so the 65 run up to 65000. Dropping the
        // first five leaves the one at 6000 in front.
        QTest::newRow("65 shots keep the last 60") << qint64(1000) << 65 << qint64(6000) << 60;
        // 600000 ms is the last first-shot time left alone. One millisecond more and the whole
        // list moves so that it begins at 0.
        QTest::newRow("first at 600000 stays") << qint64(600000) << 60 << qint64(600000) << 60;
        QTest::newRow("first at 600001 shifts to 0") << qint64(600001) << 60 << qint64(0) << 60;
    }
    void collectKeepsTheLastShotsByTimeAndShiftsLateStarts()
    {
        QFETCH(qint64, firstTime);
        QFETCH(int, count);
        QFETCH(qint64, keptFirst);
        QFETCH(int, keptCount);
        Json shots = Json::array();
        // Written newest first: the sort must put them in time order.
        for (int i = count - 1; i >= 0; --i) {
            shots.push_back(shotsOf({ firstTime + i * 1000 })[0]);
        }
        // The second competitor has null instead of a shot list and has to come through with that
        // null unchanged.
        Json competitors = Json::array({ { { "rank", 1 }, { "name", "A" }, { "nation", "X" }, { "total", 600.0 },
                                             { "shots", shots } },
            { { "rank", 2 }, { "name", "B" }, { "nation", "X" }, { "total", 0.0 }, { "shots", nullptr } } });
        const AcademyCatalogEvent event = AcademyCatalogEvent::fromJson(eventJson());
        collectCompetitorShots(competitors, event);
        // A second pass over the result must change nothing: 60 shots are not cut again, and a
        // list shifted to 0 stays there.
        const Json once = competitors;
        collectCompetitorShots(competitors, event);
        QVERIFY(competitors == once);
        const Json& kept = competitors[0]["shots"];
        QCOMPARE(int(kept.size()), keptCount);
        QCOMPARE(kept.front()["t"].get<qint64>(), keptFirst);
        // Sixty kept shots span 59 gaps of 1000 ms. This shows that a shift moves all shots by the
        // same amount and that the sort put them in time order.
        QCOMPARE(kept.back()["t"].get<qint64>() - kept.front()["t"].get<qint64>(), qint64(keptCount - 1) * 1000);
        QVERIFY(competitors[1]["shots"].is_null());
    }

    void competitionFileFindsTheEventsCompetitorsInEitherLayout_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("competitionId");
        QTest::addColumn<QString>("firstName");
        // Both layouts are present here; the entry under the event's own competition id wins over
        // the list at the top level.
        QTest::newRow("keyed member") << R"({"competitions":{"c1":{"competitors":[{"name":"Keyed"}]}},
            "competitors":[{"name":"Top"}]})" << "c1" << "Keyed";
        QTest::newRow("keyed without the member") << R"({"competitions":{"c2":{"competitors":[]}},
            "competitors":[{"name":"Top"}]})" << "c1" << "Top";
        QTest::newRow("top level only") << R"({"competitors":[{"name":"Top"}]})" << "c1" << "Top";
        // The competitors value is an object and not an array, so it does not count as a list, and
        // there is no top-level list to fall back on.
        QTest::newRow("none") << R"({"competitions":{"c1":{"competitors":{}}}})" << "c1" << "";
    }
    void competitionFileFindsTheEventsCompetitorsInEitherLayout()
    {
        QFETCH(QString, file);
        QFETCH(QString, competitionId);
        QFETCH(QString, firstName);
        // Held in a local that outlives the raw pointer handed back by parseCompetitionFile.
        Json decoded = Json::parse(file.toStdString());
        AcademyCatalogEvent event = AcademyCatalogEvent::fromJson(eventJson());
        event.competitionId = competitionId;
        Json* list = parseCompetitionFile(decoded, event);
        // The row without a list ends here, before the pointer is dereferenced.
        if (firstName.isEmpty()) {
            QVERIFY(list == nullptr);
            return;
        }
        QVERIFY(list != nullptr);
        QCOMPARE(QString::fromStdString((*list)[0]["name"].get<std::string>()), firstName);
    }

    void filterTiersJuniorAndSearch_data()
    {
        QTest::addColumn<QString>("name");
        // The tier travels as int, so the enum needs no metatype for the column.
        QTest::addColumn<int>("tier");
        QTest::addColumn<bool>("junior");
        // The order of the checks shows here: a club keyword beats olympic, and olympic beats
        // world cup. A name without a keyword also ends up as nationalClub.
        QTest::newRow("olympic beats world cup") << "Olympic World Cup" << int(AcademyLevel::olympic) << false;
        QTest::newRow("club keyword beats olympic") << "Meridian Cup Olympic" << int(AcademyLevel::nationalClub) << false;
        QTest::newRow("no keyword") << "Town Shoot" << int(AcademyLevel::nationalClub) << false;
        QTest::newRow("continental") << "Asian Championship" << int(AcademyLevel::continental) << false;
        QTest::newRow("world") << "ISSF Grand Prix" << int(AcademyLevel::world) << false;
        QTest::newRow("jr. abbreviation") << "Cup Jr. Open" << int(AcademyLevel::nationalClub) << true;
        QTest::newRow("JR capitals") << "JR World Cup" << int(AcademyLevel::world) << true;
        // "Jr" has to stand as a word of its own; as the start of a longer word it does not make
        // the event a junior one.
        QTest::newRow("jr with letters") << "Jrama Cup" << int(AcademyLevel::nationalClub) << false;
        // Tier and junior flag are decided separately: this name is junior while its tier stays
        // nationalClub.
        QTest::newRow("jiwk both") << "JIWK Cup" << int(AcademyLevel::nationalClub) << true;
        QTest::newRow("youth olympic") << "Youth Olympic Games" << int(AcademyLevel::olympic) << true;
    }
    void filterTiersJuniorAndSearch()
    {
        QFETCH(QString, name);
        QFETCH(int, tier);
        QFETCH(bool, junior);
        QCOMPARE(int(classifyCompetitionTier(name)), tier);
        QCOMPARE(isJuniorCompetition(name), junior);
    }

    void searchFoldsAccentsAndLooksAtCityAndCountry_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("kept");
        // The search folds to a plain "e", which occurs in "Hauptstraße Open" and in "Open" but
        // not in "Grand Cup", hence 2.
        QTest::newRow("upper accented finds plain") << QStringLiteral("É") << 2;
        QTest::newRow("double s finds sharp s") << QStringLiteral("strasse") << 1;
        // A search of blanks counts as no search, so all three events stay.
        QTest::newRow("blanks keep all") << QStringLiteral("   ") << 3;
        QTest::newRow("country") << QStringLiteral("norlund") << 1;
        QTest::newRow("nothing") << QStringLiteral("zzz") << 0;
    }
    void searchFoldsAccentsAndLooksAtCityAndCountry()
    {
        QFETCH(QString, search);
        QFETCH(int, kept);
        const QList<AcademyCatalogEvent> events { named(QStringLiteral("Grand Cup")),
            named(QStringLiteral("Hauptstraße Open")), named(QStringLiteral("Open"), QStringLiteral("Brenholm"),
                                                         QStringLiteral("Norlund")) };
        // The empty level set means no limit on tiers, so the text alone decides here.
        QCOMPARE(filterCatalogEvents(events, false, {}, search).size(), kept);
    }

    void tiersAndJuniorNarrowTogether()
    {
        const QList<AcademyCatalogEvent> events { named(QStringLiteral("Olympic Games")),
            named(QStringLiteral("Youth Olympic Games")), named(QStringLiteral("ISSF World Cup")),
            named(QStringLiteral("Junior World Cup")), named(QStringLiteral("European Championship")) };
        // The two Olympic and the two World Cup names pass, and the European Championship is
        // continental. With the junior switch on, only the youth and the junior event remain,
        // which makes 2.
        QCOMPARE(filterCatalogEvents(events, false, { AcademyLevel::olympic, AcademyLevel::world }, {}).size(), 4);
        QCOMPARE(filterCatalogEvents(events, true, { AcademyLevel::olympic, AcademyLevel::world }, {}).size(), 2);
    }

    void builtInCatalogOffersEachGroupNewestFirst()
    {
        AcademyCatalogReader reader;
        const QList<AcademyCatalogEvent> arw = reader.catalogEventsFor(QStringLiteral("ARW"));
        QVERIFY(arw.size() >= 3);
        // Dates are compared as text, which gives calendar order for year-month-day strings. An
        // empty date is the smallest text, so the event without a date comes last.
        for (qsizetype i = 1; i < arw.size(); ++i) {
            QVERIFY(arw[i - 1].date >= arw[i].date);
        }
        QVERIFY(arw.last().date.isEmpty());
        const QList<AcademyCatalogEvent> finals = reader.catalogEventsFor(QStringLiteral("ARW"), true);
        QCOMPARE(finals.size(), 1);
        QCOMPARE(finals.first().competitorCount, 8);
        historical::HistoricalCompetitorSource source;
        for (const AcademyCatalogEvent& event : arw) {
            const HistoricalField field = source.competitorsFor(event);
            QCOMPARE(field.size(), event.competitorCount);
            QVERIFY(field.size() >= 40 && field.size() <= 60);
            for (const HistoricalCompetitor& competitor : field) {
                QVERIFY(competitor.shots.size() <= event.shotsTotal);
            }
        }
        const HistoricalField first = source.competitorsFor(arw.first());
        // Asking again for an event already read must not add to the number of cached files.
        QCOMPARE(source.cachedFileCount(), 3);
        Q_UNUSED(first);
    }

    void aMalformedCatalogCachesNothingAndAMissingFieldNamesItsAsset()
    {
        int reads = 0;
        QByteArray pack;
        // The loader captures by reference, so the pack can be filled after the reader is built
        // and the calls can be counted.
        AcademyCatalogReader reader([&](const QString&) {
            ++reads;
            return pack;
        });
        pack = QByteArrayLiteral("TXC1garbage");
        QVERIFY_THROWS_EXCEPTION(std::exception, reader.loadAcademyCatalog());
        QVERIFY(!reader.isCached());
        // The second attempt has to reach the loader again, which is why reads ends at 2: a failed
        // load leaves nothing behind in the cache.
        QVERIFY_THROWS_EXCEPTION(std::exception, reader.loadAcademyCatalog());
        QCOMPARE(reads, 2);

        AcademyCatalogReader::registerResources();
        // The asset x.json is requested as x.txc. The loader answers with the catalog pack
        // instead, which can be unpacked but holds no competitors for the event.
        historical::HistoricalCompetitorSource source([](const QString& name) {
            QFile file(QStringLiteral(":/") + QString(name).replace(QStringLiteral("x.txc"), QStringLiteral("catalog.txc")));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        });
        const AcademyCatalogEvent event = AcademyCatalogEvent::fromJson(eventJson());
        try {
            source.competitorsFor(event);
            QFAIL("a file without competitors must fail");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                QStringLiteral("No competitors for competition_id=e1 in asset=assets/tx_academy/x.json"));
        }
    }
};

TARVEX_TEST_MAIN(TstSimulationRecords)
#include "tst_simulation_records.moc"
