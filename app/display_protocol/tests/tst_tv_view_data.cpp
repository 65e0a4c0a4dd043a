/*
 * Feeds small JSON texts to the readers of TV messages and checks the records and display texts
 * that come out. Some tests cover what an absent field defaults to, some how loose or mixed forms
 * are taken, and one table covers which wrong JSON types refuse a whole message. That table goes
 * through readsAs, which turns a thrown std::invalid_argument into false. The remaining tests
 * check the score, inner ten and clock helpers. A test with a table takes its rows from the slot
 * of the same name ending in _data, which Qt Test runs before it.
 */
#include "display_protocol/tv_view_data.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

Json viewJson(const char* text)
{
    return Json::parse(text);
}

// Which reader a message type goes to; true when it read.
bool readsAs(const QString& type, const Json& message)
{
    // Only std::invalid_argument counts as a refusal. Another exception type leaves this function
    // and fails the test, so a reader that starts throwing something else is noticed.
    try {
        if (type == QLatin1String("leaderboard_data")) {
            tvLeaderboardDataFromJson(message);
        } else if (type == QLatin1String("grid_data")) {
            tvGridDataFromJson(message);
        } else if (type == QLatin1String("lane_focus_data")) {
            tvLaneFocusDataFromJson(message);
        } else if (type == QLatin1String("timer_update")) {
            tvTimerUpdateFromJson(message);
        } else if (type == QLatin1String("finals_data")) {
            tvFinalsStateFromJson(message);
        } else if (type == QLatin1String("config_update")) {
            tvConfigUpdateFromJson(message);
        } else {
            // Any type not named above ends here, the "shot" rows among them. A misspelt type in a
            // table row would therefore be read as a shot notice.
            tvShotNoticeFromJson(message);
        }
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace

class tst_TvViewData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyMessagesGiveTheDefaults()
    {
        // The object has no "type" key either: the reader leaves the choice by type to its caller.
        const TvLeaderboardData board = tvLeaderboardDataFromJson(Json::object());
        QVERIFY(board.event.isEmpty());
        QCOMPARE(board.relay, 0);
        QVERIFY(board.rankings.isEmpty());
        QVERIFY(!board.timer);
        QVERIFY(!board.isFinals);

        const TvFinalsState finals = tvFinalsStateFromJson(viewJson(R"({"type":"finals_data"})"));
        QCOMPARE(finals.stage, QStringLiteral("setup"));
        QCOMPARE(finals.shotNumber, 0);
        // A missing countdown reads as -1, which stays distinct from a countdown that stands at 0.
        QCOMPARE(finals.countdown, -1);
        QCOMPARE(finals.holdSeconds, 6);
        QCOMPARE(finals.v, 1);
        QVERIFY(finals.ranking.isEmpty());
        QVERIFY(!finals.champion);
        QVERIFY(!finals.medalDuel);

        // One lane with just its number is needed here, since an empty message would give no lane
        // whose defaults could be checked.
        const TvGridData grid = tvGridDataFromJson(viewJson(R"({"lanes":[{"lane":4}]})"));
        QCOMPARE(grid.lanes.size(), 1);
        QCOMPARE(grid.lanes.first().status, QStringLiteral("waiting"));
        QVERIFY(grid.lanes.first().useDecimal);
        QVERIFY(grid.lanes.first().shooter.isEmpty());
    }

    // The column names and types must match the QFETCH calls in the test slot, or the run fails
    // there and not at compile time.
    void rankingShotsAndShotCountReadTogether_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("count");
        // "shots" has two forms. As a number it is a count, so 12 gives an empty list and a count
        // of 12.
        QTest::newRow("count only") << R"({"shots":12})" << 0 << 12;
        // When both are given, "shotCount" wins: 30 and not 12.
        QTest::newRow("count replaced by shotCount") << R"({"shots":12,"shotCount":30})" << 0 << 30;
        // The 7 is dropped, two objects remain, and with no "shotCount" the count is the length of
        // the kept list, 2.
        QTest::newRow("list skips non-objects") << R"({"shots":[7,{"score":10},{"x":1.5}]})" << 2 << 2;
        // A given count is not matched to the list: 9.9 is cut to 9 although one shot was read.
        QTest::newRow("real count truncated") << R"({"shots":[{}],"shotCount":9.9})" << 1 << 9;
        // Text is neither a count nor a list, yet it gives zeros and does not refuse the message.
        QTest::newRow("text shots counts none") << R"({"shots":"many"})" << 0 << 0;
        QTest::newRow("nothing") << R"({})" << 0 << 0;
    }

    void rankingShotsAndShotCountReadTogether()
    {
        QFETCH(QString, entry);
        QFETCH(int, shots);
        QFETCH(int, count);
        // The entry is wrapped in a list of one because the row is read through the whole
        // leaderboard message; first() below relies on that single row being kept.
        Json message { { "rankings", Json::array({ Json::parse(entry.toStdString()) }) } };
        const TvRankingEntry read = tvLeaderboardDataFromJson(message).rankings.first();
        QCOMPARE(read.shots.size(), shots);
        QCOMPARE(read.shotCount, count);
    }

    void shotDecimalDefaultsToItsScore()
    {
        // The three shots are a score alone, nothing at all, and both values. The first takes 10.0
        // from its score, the second 0.0 from the default score, and the third keeps its own 9.7
        // beside the score of 9.
        const TvLaneFocusData lane = tvLaneFocusDataFromJson(
            viewJson(R"({"matchShots":[{"score":10},{}, {"score":9,"decimalScore":9.7}]})"));
        QCOMPARE(lane.matchShots.at(0).decimalScore, 10.0);
        QCOMPARE(lane.matchShots.at(1).decimalScore, 0.0);
        QCOMPARE(lane.matchShots.at(2).decimalScore, 9.7);
        QCOMPARE(lane.matchShots.at(2).score, 9);
    }

    void finalsShotsAreNumbersOrObjects()
    {
        // Series shots may be mixed in one list: the bare 9.8 becomes a shot with s 9.8 and x and
        // y at 0, while the objects bring their own fields. A null x counts as missing, and lane
        // 3.7 is cut to 3.
        const TvFinalsState state = tvFinalsStateFromJson(viewJson(
            R"({"ranking":[{"lane":3.7,"seriesShots":[9.8,{"s":10.4,"x":1.2,"y":-0.5},{"s":0,"d":true,"x":null}],
                "shootOffs":[1,{"s":10.1}]}],"medalDuel":[3,5],"champion":{"goldName":"A"}})"));
        const TvFinalsEntry entry = state.ranking.first();
        QCOMPARE(entry.lane, 3);
        QCOMPARE(entry.seriesShots.size(), 3);
        QCOMPARE(entry.seriesShots.at(0).s, 9.8);
        QCOMPARE(entry.seriesShots.at(0).x, 0.0);
        QVERIFY(!entry.seriesShots.at(0).d);
        QCOMPARE(entry.seriesShots.at(1).x, 1.2);
        QCOMPARE(entry.seriesShots.at(1).y, -0.5);
        QVERIFY(entry.seriesShots.at(2).d);
        // Two values go in and one comes out, without an exception: shoot-offs do not take the
        // object form that series shots accept.
        QCOMPARE(entry.shootOffs.size(), 1);
        // value() throws when the pair was not read, so the test fails here and does not read an
        // empty optional.
        QCOMPARE(state.medalDuel.value(), QList<int>({ 3, 5 }));
        QCOMPARE(state.champion->goldName, QStringLiteral("A"));
        QVERIFY(state.champion->silverName.isEmpty());
    }

    // A false row has one wrong value, often deep inside a list, and expects the whole message to
    // be refused. The true rows mark where the reading is lenient, so a change that makes a reader
    // stricter or looser shows up in one of the two kinds.
    void wrongTypesFailTheWholeMessage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reads");
        // Text is not converted, even when it holds a number.
        QTest::newRow("ranking lane as text") << "leaderboard_data"
                                              << R"({"rankings":[{"lane":"3"}]})" << false;
        QTest::newRow("ranking not an object") << "leaderboard_data"
                                               << R"({"rankings":[3]})" << false;
        QTest::newRow("rankings not a list") << "leaderboard_data"
                                             << R"({"rankings":{}})" << false;
        QTest::newRow("timer not an object") << "leaderboard_data"
                                             << R"({"timer":5})" << false;
        // Null is treated as a missing key and not as a value of the wrong type.
        QTest::newRow("null keys are defaults") << "leaderboard_data"
                                                << R"({"event":null,"relay":null})" << true;
        QTest::newRow("grid lane as text") << "grid_data"
                                           << R"({"lanes":[{"lane":"3"}]})" << false;
        QTest::newRow("grid club checked") << "grid_data"
                                           << R"({"lanes":[{"club":7}]})" << false;
        QTest::newRow("grid shot not an object") << "grid_data"
                                                 << R"({"lanes":[{"shots":[1]}]})" << false;
        QTest::newRow("focus relay checked") << "lane_focus_data"
                                             << R"({"relay":"1"})" << false;
        // Something other than an object under "bio" is dropped and the message still reads. The
        // next row shows the limit: once "bio" is an object, a wrong type inside it refuses the
        // message.
        QTest::newRow("focus bio not an object is none") << "lane_focus_data"
                                                         << R"({"bio":7})" << true;
        QTest::newRow("focus bio focus as text") << "lane_focus_data"
                                                 << R"({"bio":{"focus":"x"}})" << false;
        // The two curves differ on purpose in these rows: text among the numbers refuses the
        // message in "triggerCurve" but is skipped in "focusCurve".
        QTest::newRow("trigger curve with text") << "lane_focus_data"
                                                 << R"({"bioShot":{"triggerCurve":[1,"a"]}})" << false;
        QTest::newRow("focus curve skips text") << "lane_focus_data"
                                                << R"({"bioShot":{"focusCurve":[1,"a"]}})" << true;
        QTest::newRow("series shot not an object") << "lane_focus_data"
                                                   << R"({"series":[{"shots":[1]}]})" << false;
        // A number does not stand in for a flag, so 1 is not read as true.
        QTest::newRow("timer paused as number") << "timer_update"
                                                << R"({"isPaused":1})" << false;
        // An object shot must carry "s". It has no default there, unlike "x" and "y", which may be
        // left out.
        QTest::newRow("finals shot without s") << "finals_data"
                                               << R"({"ranking":[{"seriesShots":[{"x":1}]}]})" << false;
        QTest::newRow("finals shot as text") << "finals_data"
                                             << R"({"ranking":[{"seriesShots":["9"]}]})" << false;
        QTest::newRow("shoot-off lane as text") << "finals_data"
                                                << R"({"shootOffLanes":["3"]})" << false;
        QTest::newRow("champion as text") << "finals_data"
                                          << R"({"champion":"A"})" << false;
        QTest::newRow("config lanes checked") << "config_update"
                                              << R"({"lanes":[{"lane":"1"}]})" << false;
        QTest::newRow("config competition") << "config_update"
                                            << R"({"competitionName":"Cup","relay":2})" << true;
        QTest::newRow("shot score as text") << "shot"
                                            << R"({"shot":{"score":"10"}})" << false;
        QTest::newRow("shot lane") << "shot"
                                   << R"({"lane":3,"shot":{"score":10.4}})" << true;
        // A list in place of the message is refused; it must not pass as a board full of defaults.
        QTest::newRow("not an object") << "finals_data"
                                       << R"([1,2])" << false;
    }

    void wrongTypesFailTheWholeMessage()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(bool, reads);
        // The text is parsed before readsAs is entered, outside its try block, so a malformed
        // table row raises a parse error and is not mistaken for a refusal.
        QCOMPARE(readsAs(type, Json::parse(message.toStdString())), reads);
    }

    void scoreText_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        // Decimal scoring is the default: 104.66 is rounded to one place, 104.7, and "scoreInt" is
        // ignored.
        QTest::newRow("decimal by default") << R"({"score":104.66,"scoreInt":100})"
                                            << "104.7";
        QTest::newRow("zero total") << R"({})"
                                    << "0.0";
        // With decimals off the roles swap: 585 is shown as it stands and 590.2 is ignored.
        QTest::newRow("whole rings") << R"({"useDecimal":false,"scoreInt":585,"score":590.2})"
                                     << "585";
    }

    // The same row goes through the leaderboard, grid and lane focus readers, so the three must
    // agree on the names and defaults of the score fields.
    void scoreText()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        const Json row = Json::parse(entry.toStdString());
        QCOMPARE(
            tvScoreText(tvLeaderboardDataFromJson(Json { { "rankings", { row } } }).rankings.first()), text);
        QCOMPARE(tvScoreText(tvGridDataFromJson(Json { { "lanes", { row } } }).lanes.first()), text);
        // A lane focus message holds its score fields at the top level, so the row itself serves
        // as the message.
        QCOMPARE(tvScoreText(tvLaneFocusDataFromJson(row)), text);
    }

    // The answer depends on the event and not on the distance: freePistol50m expects no inner
    // tens, while rapidFire25m expects them along with the two rifle events at 50 m.
    void innerTensShowOnlyForRifle50m_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("shows");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("air pistol") << "airPistol10m" << false;
        QTest::newRow("air rifle") << "airRifle10m" << false;
        QTest::newRow("free pistol") << "freePistol50m" << false;
        QTest::newRow("rapid fire") << "rapidFire25m" << true;
        QTest::newRow("prone") << "rifleProne50m" << true;
        QTest::newRow("three positions") << "rifle3P50m" << true;
    }

    void innerTensShowOnlyForRifle50m()
    {
        QFETCH(QString, event);
        QFETCH(bool, shows);
        // A null QString in the table stands for having no event and becomes an empty optional.
        QCOMPARE(showsInnerTens(event.isNull() ? std::nullopt : std::optional<QString>(event)), shows);
    }

    void clockText_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("left");
        // Without a duration the clock counts up: 275 seconds are 4 minutes 35. There is no
        // remaining time, which the table writes as -1.
        QTest::newRow("open clock") << R"({"elapsed":275})"
                                    << "04:35" << -1;
        // With a duration the clock shows what is left: 300 - 275 = 25.
        QTest::newRow("counting down") << R"({"elapsed":275,"duration":300})"
                                       << "00:25" << 25;
        // 300 - 320 would be -20; the remaining time is held at 0.
        QTest::newRow("overrun") << R"({"elapsed":320,"duration":300})"
                                 << "00:00" << 0;
        // The duration is cut to 7200 seconds, and minutes run past 59 without an hours part:
        // 120:00.
        QTest::newRow("long") << R"({"elapsed":0,"duration":7200.9})"
                              << "120:00" << 7200;
        // A negative duration still makes a countdown, one that is already over, and not an open
        // clock.
        QTest::newRow("negative duration") << R"({"elapsed":5,"duration":-10})"
                                           << "00:00" << 0;
    }

    void clockText()
    {
        QFETCH(QString, timer);
        QFETCH(QString, text);
        QFETCH(int, left);
        const TvTimerUpdate update = tvTimerUpdateFromJson(Json::parse(timer.toStdString()));
        QCOMPARE(tvClockText(update), text);
        QCOMPARE(tvClockSeconds(update).value_or(-1), left);
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so the moc output has to be included after its
// definition.
TARVEX_TEST_MAIN(tst_TvViewData)
#include "tst_tv_view_data.moc"
