/*
 * Checks that the three field results survive the trip into detail text and back, and that damaged
 * details are refused with a single log line. Small fixture builders supply one result per mode;
 * the tests turn these into maps, edit or cut them, and pass them to decodeFieldDetail and the
 * reader of the mode. Other tests check the history row columns and the trip of a lane result
 * through the desktop form. The fixtures are built anew on each call, so tests share no state.
 */
#include "modes/field/field_details.h"
#include "modes/field/tx_finals_results.h"

#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::field;

namespace
{

// The rank of 7 and the field of 41 do not follow from the two leaderboard lines. A reader that
// worked them out from the lines would fail the round trip.
RankMeResult rankMeResult()
{
    RankMeResult result;
    result.userRank = 7;
    result.fieldSize = 41;
    result.userTotal = 572.5;
    result.userInnerTens = 14;
    result.userName = QStringLiteral("Ines");
    result.userNation = QStringLiteral("NOR");
    result.eventName = QStringLiteral("10m Air Rifle");
    result.eventType = training::EventType::airRifle10m;
    result.difficultyLevel = QStringLiteral("Pro");
    result.leaderboard = { RankMeEntry { QStringLiteral("A"), QStringLiteral("GER"), 590.1, 20,
                               QStringLiteral("590.1-20x"), { 98, 99 }, false, 1 },
        RankMeEntry { QStringLiteral("Ines"), QStringLiteral("NOR"), 572.5, 14, QStringLiteral("572.5-14x"),
            { 95 }, true, 2 } };
    return result;
}

// The city can be replaced so that the row label can be tested with an empty one. The entry's
// remaining fields, such as its shots and date, are left unset, yet their keys are still expected
// in the detail.
ChampSimResult champSimResult(const QString& city = QStringLiteral("Lima"))
{
    ChampSimResult result;
    result.rank = 9;
    result.totalCompetitors = 31;
    result.userTotal = 582.1;
    result.userInnerTens = 11;
    result.competitionName = QStringLiteral("World Cup");
    result.competitionCity = city;
    result.eventName = QStringLiteral("ARM");
    historical::HistoricalAthleteEntry entry;
    entry.rank = 1;
    entry.name = QStringLiteral("A");
    entry.nation = QStringLiteral("GER");
    entry.total = QStringLiteral("590.1");
    entry.totalNumeric = 590.1;
    entry.innerTens = 20;
    entry.series = { 98, 99 };
    result.field = { entry };
    result.gapToFinals = -2.5;
    // This needs its full run of digits in the text; a shortened number would read back as a
    // different double.
    result.percentileBeaten = 66.66666666666667;
    result.madeFinalsCut = false;
    result.userName = QStringLiteral("Ines");
    result.userNation = QStringLiteral("NOR");
    result.userSeries = { 97.5, 98.1 };
    return result;
}

// One row has no elimination round and the other has round 1, so both states of the optional value
// pass through the detail. The placement of 8 is likewise independent of the two rows.
TXFinalsResult txFinalsResult()
{
    TXFinalsResult result;
    result.standings = { TXFinalsStandingRow { QStringLiteral("A"), QStringLiteral("GER"), 252.0, 1, false,
                             false, std::nullopt, { 10.5, 10.4 } },
        TXFinalsStandingRow {
            QStringLiteral("Ines"), QStringLiteral("NOR"), 100.3, 2, true, true, 1, { 9.9 } } };
    result.userPlacement = 8;
    result.userTotal = 100.3;
    result.userName = QStringLiteral("Ines");
    result.userNation = QStringLiteral("NOR");
    result.eventType = training::EventType::airRifle10m;
    result.competitionName = QStringLiteral("World Cup");
    result.competitionCity = QStringLiteral("Lima");
    return result;
}

// Keys are listed in the map's own iteration order, so comparing the list checks the order as well
// as the presence of each key.
QStringList keysOf(const Json& map)
{
    QStringList keys;
    for (const auto& [key, value] : map.items()) {
        keys << QString::fromStdString(key);
    }
    return keys;
}

// The detail text with one edit made to its map.
template <typename Edit> QString edited(const Json& detail, Edit edit)
{
    // The edit works on a copy, since the same base map serves many table rows and must stay whole
    // for the next one.
    Json map = detail;
    edit(map);
    return jsonText(map);
}

// Selects which reader a row of the bad-detail table is meant for.
enum class Mode { rankMe, champSim, txFinals };

// Runs the two steps a stored text goes through, decoding and then reading. A text that fails to
// decode never reaches the reader, so only one of the two steps can be the one that refuses it.
bool reads(Mode mode, const QString& text)
{
    const std::optional<Json> map = decodeFieldDetail(text);
    if (!map) {
        return false;
    }
    switch (mode) {
    case Mode::rankMe:
        return rankMeResultFromDetail(*map).has_value();
    case Mode::champSim:
        return champSimResultFromDetail(*map).has_value();
    case Mode::txFinals:
        // Leaves the switch for the final return, so that every path returns a value without a
        // default case.
        break;
    }
    return txFinalsResultFromDetail(*map).has_value();
}

} // namespace

// Lets the test table hold Mode values in a column. The macro has to stand outside any named
// namespace.
Q_DECLARE_METATYPE(Mode)

class tst_FieldDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For each mode this compares the key lists first and the round trip second. The key lists are
    // exact, so adding, renaming or moving a key in a detail fails here even when the reader still
    // copes with it.
    void detailsKeepTheirKeyOrderAndReadBackEqual()
    {
        const Json rankMe = rankMeResultToDetail(rankMeResult());
        QCOMPARE(keysOf(rankMe),
            QStringList({ "userRank", "fieldSize", "userTotal", "userInnerTens", "userName", "userNation",
                "eventName", "eventType", "difficultyLevel", "isIntegerScoring", "leaderboard" }));
        QCOMPARE(keysOf(rankMe["leaderboard"][0]),
            QStringList({ "name", "nation", "totalNumeric", "innerTens", "totalDisplay", "series", "isUser",
                "displayRank" }));
        // The event type is stored by name, not by its number in the enum.
        QVERIFY(rankMe["eventType"] == Json("airRifle10m"));
        QCOMPARE(rankMeResultFromDetail(*decodeFieldDetail(jsonText(rankMe))), std::optional(rankMeResult()));

        const Json champSim = champSimResultToDetail(champSimResult());
        QCOMPARE(keysOf(champSim),
            QStringList({ "rank", "totalCompetitors", "userTotal", "userInnerTens", "competitionName",
                "competitionCity", "eventName", "field", "gapToFinals", "percentileBeaten", "madeFinalsCut",
                "isIntegerScoring", "userName", "userNation", "userSeries" }));
        // Field entries use their own key style, with underscores in names such as total_numeric,
        // unlike the map around them.
        QCOMPARE(keysOf(champSim["field"][0]),
            QStringList({ "rank", "name", "nation", "total", "total_numeric", "inner_tens", "series",
                "athlete_running_id", "num_shots", "shots", "competition", "city", "country", "date" }));
        QCOMPARE(champSimResultFromDetail(*decodeFieldDetail(jsonText(champSim))),
            std::optional(champSimResult()));

        const Json txFinals = txFinalsResultToDetail(txFinalsResult());
        QCOMPARE(keysOf(txFinals),
            QStringList({ "standings", "userPlacement", "userTotal", "userName", "userNation", "eventType",
                "competitionName", "competitionCity", "userWon" }));
        QCOMPARE(keysOf(txFinals["standings"][0]),
            QStringList({ "name", "nation", "total", "rank", "isUser", "isEliminated", "eliminatedInRound",
                "shots" }));
        // A row without an elimination round keeps the key and stores null.
        QVERIFY(txFinals["standings"][0]["eliminatedInRound"].is_null());
        QCOMPARE(txFinalsResultFromDetail(*decodeFieldDetail(jsonText(txFinals))),
            std::optional(txFinalsResult()));
    }

    // The edited maps go straight to the readers without passing through text. Each block removes
    // or spoils keys that a reader must be able to do without, and then checks the value used in
    // their place.
    void optionalKeysTakeTheirDefaults()
    {
        Json champSim = champSimResultToDetail(champSimResult());
        for (const char* key : { "userName", "userNation", "userSeries", "isIntegerScoring" }) {
            champSim.erase(key);
        }
        const std::optional<ChampSimResult> champ = champSimResultFromDetail(champSim);
        QVERIFY(champ.has_value());
        // A missing user name becomes this fixed word, while a missing nation stays empty.
        QCOMPARE(champ->userName, QStringLiteral("YOU"));
        QVERIFY(champ->userNation.isEmpty());
        QVERIFY(champ->userSeries.isEmpty());
        QVERIFY(!champ->isIntegerScoring);

        Json rankMe = rankMeResultToDetail(rankMeResult());
        rankMe.erase("eventType");
        rankMe["leaderboard"][0].erase("series");
        // A null counts as missing here: the line's rank of 2 is gone and reads as 0.
        rankMe["leaderboard"][1]["displayRank"] = nullptr;
        const std::optional<RankMeResult> rank = rankMeResultFromDetail(rankMe);
        QVERIFY(rank.has_value());
        QCOMPARE(rank->eventType, training::EventType::airPistol10m);
        QVERIFY(rank->leaderboard.at(0).series.isEmpty());
        QCOMPARE(rank->leaderboard.at(1).displayRank, 0);

        Json txFinals = txFinalsResultToDetail(txFinalsResult());
        // An unknown event name ends in the same default as the erased key above, and does not
        // make the detail unreadable.
        txFinals["eventType"] = "laserBiathlon";
        txFinals["standings"][1].erase("eliminatedInRound");
        txFinals["standings"][1].erase("shots");
        const std::optional<TXFinalsResult> tx = txFinalsResultFromDetail(txFinals);
        QVERIFY(tx.has_value());
        QCOMPARE(tx->eventType, training::EventType::airPistol10m);
        QVERIFY(!tx->standings.at(1).eliminatedInRound.has_value());
        QVERIFY(tx->standings.at(1).shots.isEmpty());
    }

    // Each row spoils one thing in an otherwise good detail, or gives a text that is no detail at
    // all. The whole texts serve the truncated rows and the maps serve the edited ones.
    void badDetailsReadAsNone_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("text");

        const QString rankMe = jsonText(rankMeResultToDetail(rankMeResult()));
        const QString champSim = jsonText(champSimResultToDetail(champSimResult()));
        const QString txFinals = jsonText(txFinalsResultToDetail(txFinalsResult()));
        const Json rankMap = rankMeResultToDetail(rankMeResult());
        const Json champMap = champSimResultToDetail(champSimResult());
        const Json txMap = txFinalsResultToDetail(txFinalsResult());

        QTest::newRow("Zive Da without userName")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m.erase("userName"); });
        QTest::newRow("Zive Da truncated") << Mode::rankMe << rankMe.left(rankMe.size() / 2);
        QTest::newRow("Zive Da not JSON") << Mode::rankMe << QStringLiteral("rank 7 of 41");
        QTest::newRow("Zive Da empty") << Mode::rankMe << QString();
        QTest::newRow("Zive Da a list") << Mode::rankMe << QStringLiteral("[1,2]");
        QTest::newRow("Zive Da rank as text")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["userRank"] = "7"; });
        // A fraction is refused, not rounded to a rank.
        QTest::newRow("Zive Da rank as real")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["userRank"] = 7.5; });
        // This is a valid JSON integer but exceeds 2147483647, the largest value of a 32-bit int,
        // so it must be refused and not wrapped.
        QTest::newRow("Zive Da rank out of range")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["userRank"] = 9999999999LL; });
        QTest::newRow("Zive Da leaderboard a map")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["leaderboard"] = Json::object(); });
        // Flags must be real booleans; 1 does not pass for true.
        QTest::newRow("Zive Da line flag as number")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["leaderboard"][0]["isUser"] = 1; });
        QTest::newRow("Zive Da line a number")
            << Mode::rankMe << edited(rankMap, [](Json& m) { m["leaderboard"][0] = 3; });
        QTest::newRow("Zive Da series of texts")
            << Mode::rankMe
            << edited(rankMap, [](Json& m) { m["leaderboard"][0]["series"] = Json::array({ "98" }); });
        QTest::newRow("Championship Sim without rank")
            << Mode::champSim << edited(champMap, [](Json& m) { m.erase("rank"); });
        // Losing the last character alone is enough to make the text unreadable.
        QTest::newRow("Championship Sim truncated") << Mode::champSim << champSim.left(champSim.size() - 1);
        QTest::newRow("Championship Sim null name")
            << Mode::champSim << edited(champMap, [](Json& m) { m["competitionName"] = nullptr; });
        QTest::newRow("Championship Sim field entry a text")
            << Mode::champSim << edited(champMap, [](Json& m) { m["field"][0] = "A"; });
        // A name is required in each field entry, so one bad entry makes the whole result
        // unreadable; it is not skipped.
        QTest::newRow("Championship Sim field entry without name")
            << Mode::champSim << edited(champMap, [](Json& m) { m["field"][0].erase("name"); });
        // The user name may be missing, as the defaults test shows, but when it is present it must
        // be text.
        QTest::newRow("Championship Sim name a number")
            << Mode::champSim << edited(champMap, [](Json& m) { m["userName"] = 5; });
        // A boolean in a list of numbers is refused, not read as 1.
        QTest::newRow("Championship Sim series of flags")
            << Mode::champSim << edited(champMap, [](Json& m) { m["userSeries"] = Json::array({ true }); });
        QTest::newRow("TX Finals without standings")
            << Mode::txFinals << edited(txMap, [](Json& m) { m.erase("standings"); });
        QTest::newRow("TX Finals truncated") << Mode::txFinals << txFinals.left(40);
        // The round may be missing or null, but a number written as text is refused.
        QTest::newRow("TX Finals round as text")
            << Mode::txFinals << edited(txMap, [](Json& m) { m["standings"][1]["eliminatedInRound"] = "1"; });
        QTest::newRow("TX Finals shots of texts")
            << Mode::txFinals
            << edited(txMap, [](Json& m) { m["standings"][0]["shots"] = Json::array({ "x" }); });
        QTest::newRow("TX Finals won as text")
            << Mode::txFinals << edited(txMap, [](Json& m) { m["userWon"] = "true"; });
        // The brackets balance, so this is well-formed JSON, 200 lists deep. It still has no
        // object at the top and must give none.
        QTest::newRow("TX Finals deep nesting")
            << Mode::txFinals << QString(200, QLatin1Char('[')) + QString(200, QLatin1Char(']'));
    }

    void badDetailsReadAsNone()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, text);
        // The capture has to exist before the reader runs, or the line would be missed.
        test::LogCapture log;
        QVERIFY(!reads(mode, text));
        // Exactly one line is expected, whichever step refuses the text: a silent refusal fails,
        // and so does one logged by both steps.
        QCOMPARE(log.count(QStringLiteral("detail does not read: ")), 1);
    }

    // decodeFieldDetail would already stop these values, so the readers are called directly with a
    // list, a number and a null.
    void readersRefuseAValueThatIsNoMap()
    {
        QVERIFY(!rankMeResultFromDetail(Json::array()));
        QVERIFY(!champSimResultFromDetail(Json(3)));
        QVERIFY(!txFinalsResultFromDetail(Json()));
    }

    // The two ranked modes take position and field size from the figures stored in the result: 7
    // of 41 and 9 of 31.
    void rowColumnsFollowTheMode()
    {
        QCOMPARE(rankMeRowColumns(rankMeResult()).opponentLabel, QStringLiteral("Pro"));
        QCOMPARE(rankMeRowColumns(rankMeResult()).position, 7);
        QCOMPARE(rankMeRowColumns(rankMeResult()).fieldSize, 41);
        QCOMPARE(rankMeRowColumns(rankMeResult()).playerTotal, 572.5);
        QCOMPARE(champSimRowColumns(champSimResult()).opponentLabel, QStringLiteral("World Cup, Lima"));
        QCOMPARE(champSimRowColumns(champSimResult(QString())).opponentLabel, QStringLiteral("World Cup"));
        QCOMPARE(champSimRowColumns(champSimResult()).position, 9);
        QCOMPARE(champSimRowColumns(champSimResult()).fieldSize, 31);
        const FieldRowColumns tx = txFinalsRowColumns(txFinalsResult());
        QCOMPARE(tx.opponentLabel, QStringLiteral("World Cup, Lima"));
        QCOMPARE(tx.position, 8);
        // The finals detail has no key for the field size. The 2 is the number of standings rows,
        // while the position of 8 comes from the stored placement.
        QCOMPARE(tx.fieldSize, 2);
        // The row's detail text must read back as the full result, so the columns lose nothing
        // that the detail holds.
        QCOMPARE(
            txFinalsResultFromDetail(*decodeFieldDetail(tx.detailJson)), std::optional(txFinalsResult()));
    }

    // A lane result carried in the detail form reads back as itself; the desktop-only nation and
    // win flag stay behind.
    void aLaneResultReadsBackThroughTheDetail()
    {
        const SoloTxFinalsResult lane = laneTxFinalsResultOf(txFinalsResult());
        QCOMPARE(lane.standings, txFinalsResult().standings);
        QCOMPARE(lane.competitionCity, QStringLiteral("Lima"));
        const TXFinalsResult carried = txFinalsResultOfLane(lane);
        // The fixture sets this nation to NOR, so finding it empty shows that it was dropped on
        // the way through the lane form.
        QVERIFY(carried.userNation.isEmpty());
        QVERIFY(!carried.userWon);
        const std::optional<TXFinalsResult> read
            = txFinalsResultFromDetail(*decodeFieldDetail(jsonText(txFinalsResultToDetail(carried))));
        QVERIFY(read);
        // The comparison is made in the lane form, where the dropped values play no part.
        QVERIFY(laneTxFinalsResultOf(*read) == lane);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
TARVEX_TEST_GUILESS_MAIN(tst_FieldDetails)
#include "tst_field_details.moc"
