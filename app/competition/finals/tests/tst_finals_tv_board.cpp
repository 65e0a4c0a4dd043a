/*
 * Builds engine states by hand and checks what spectators' boards and lane displays are given from
 * them. tvFinalsStateFromEngine turns a state into a board, whose ranking, series shots, shoot-off
 * lanes and champion are compared; buildFinalsTvState then turns a board into JSON, which must
 * read back to the same text. laneFinalsStandings is checked beside the board because it treats an
 * eliminated finalist without a rank differently. The last test covers the lenient reading of
 * biometric maps.
 */
#include "competition/finals/finals_tv_board.h"
#include "display_protocol/tv_finals_board.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;

namespace
{

// A finalist with `count` shots of `score` each.
FinalsLaneState boardFinalist(int lane, int startRank, int count, double score)
{
    FinalsLaneState entry;
    entry.lane = lane;
    entry.name = QStringLiteral("L%1").arg(lane);
    entry.startRank = startRank;
    for (int i = 0; i < count; ++i) {
        entry.shots.append({ score + i / 100.0, 1.0 * i, -1.0 * i, false });
    }
    entry.cumulative = cumulativeOf(entry.shots);
    return entry;
}

// The fixed arguments let a test vary the state alone; extras are left at their default.
display_protocol::TvFinalsState boardOf(const FinalsEngineState& state)
{
    return tvFinalsStateFromEngine(
        state, QStringLiteral("caption"), QStringLiteral("Cup"), 6, {}, QStringLiteral("airRifle10m"));
}

QList<int> rankingLanes(const display_protocol::TvFinalsState& board)
{
    QList<int> lanes;
    for (const display_protocol::TvFinalsEntry& row : board.ranking) {
        lanes.append(row.lane);
    }
    return lanes;
}

} // namespace

class tst_FinalsTvBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The singles' current-series shots: none while the window's shot is awaited, then that shot alone.
    void singlesSeriesShots_data()
    {
        QTest::addColumn<int>("fired");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("listed");
        QTest::newRow("12 shots, window for 13 open") << 12 << true << false << 0;
        QTest::newRow("13th fired, window still open") << 13 << true << false << 1;
        QTest::newRow("12 shots, window closed") << 12 << false << false << 1;
        // No window is open here either, yet nothing is listed: a closed window does not by itself
        // bring up the last shot.
        QTest::newRow("10 shots") << 10 << false << false << 0;
        // A pause counts as a closed window even though lanes are still armed, so the last shot
        // shows again.
        QTest::newRow("12 shots, paused with lanes armed") << 12 << true << true << 1;
    }
    void singlesSeriesShots()
    {
        QFETCH(int, fired);
        QFETCH(bool, armed);
        QFETCH(bool, paused);
        QFETCH(int, listed);
        FinalsEngineState state;
        state.stage = FinalsStage::singles;
        state.shotNumber = 12;
        state.isPaused = paused;
        state.entries = { boardFinalist(1, 1, fired, 10.0), boardFinalist(2, 2, 12, 9.0) };
        if (armed) {
            state.armedLanes = { 1, 2 };
        }
        const display_protocol::TvFinalsState board = boardOf(state);
        // The row is found by lane because its place changes with the shots fired: with 10 shots
        // lane 1 has 100.45 and trails lane 2 with 108.66.
        const display_protocol::TvFinalsEntry& row = board.ranking[rankingLanes(board).indexOf(1)];
        QCOMPARE(row.seriesShots.size(), listed);
        if (listed == 1) {
            QCOMPARE(row.seriesShots[0].s, state.entries[0].shots.last().s);
        }
        QCOMPARE(board.windowOpen, armed && !paused);
    }

    // Lane 1 has the higher total of the two eliminated finalists, 117.78 against 108.66, but no
    // final rank, so it must still come after lane 2. The lane table leaves it out altogether, and
    // lane 2 appears there with its final rank 8 rather than its position 3.
    void eliminatedWithoutRankIsLastOnTheBoardAndOffTheLaneTable()
    {
        FinalsEngineState state;
        state.stage = FinalsStage::singles;
        state.shotNumber = 14;
        FinalsLaneState unranked = boardFinalist(1, 1, 13, 9.0);
        unranked.eliminated = true;
        FinalsLaneState ranked = boardFinalist(2, 2, 12, 9.0);
        ranked.eliminated = true;
        ranked.finalRank = 8;
        state.entries = { unranked, ranked, boardFinalist(3, 3, 14, 10.0), boardFinalist(4, 4, 14, 10.5) };
        const display_protocol::TvFinalsState board = boardOf(state);
        QCOMPARE(rankingLanes(board), (QList<int> { 4, 3, 2, 1 }));
        QVERIFY(board.ranking[2].eliminated && board.ranking[3].eliminated);
        QVERIFY(board.ranking[3].seriesShots.isEmpty());
        // Scores appear with one decimal: 14 shots from 10.5 add up to 147.91 and are written as
        // 147.9.
        QCOMPARE(QString::fromStdString(laneFinalsStandings(state).dump()),
            QStringLiteral(R"({"betweenSeries":true,"entries":[)"
                           R"({"rank":1,"lane":4,"name":"L4","score":147.9,"eliminated":false},)"
                           R"({"rank":2,"lane":3,"name":"L3","score":140.9,"eliminated":false},)"
                           R"({"rank":8,"lane":2,"name":"L2","score":108.7,"eliminated":true}]})"));
    }

    void medalShootOffAndItsResult()
    {
        FinalsEngineState state;
        state.stage = FinalsStage::shootOff;
        state.shotNumber = 24;
        // Both have the same shots and so the same total; the entries are listed against their
        // start ranks, so list order cannot pass for the tie-break.
        state.entries = { boardFinalist(5, 2, 24, 10.0), boardFinalist(6, 1, 24, 10.0) };
        ShootOffState shootOff;
        shootOff.tiedLanes = { 5, 6 };
        shootOff.shots = { { 6, ShootOffShot { 10.9, 0.1, 0.2 } } };
        state.shootOff = shootOff;
        state.armedLanes = { 5 };
        display_protocol::TvFinalsState board = boardOf(state);
        QVERIFY(!board.medalDuel.has_value());
        QCOMPARE(board.shootOffLanes, (QList<int> { 5, 6 }));
        // Equal totals: the better start rank first.
        QCOMPARE(rankingLanes(board), (QList<int> { 6, 5 }));
        // Lane 6 has fired its shoot-off shot, so that is its last shot. Lane 5 is still to fire
        // and shows the last of its 24 regular shots, 10.23.
        QCOMPARE(board.ranking[0].lastShot, std::optional<double>(10.9));
        QCOMPARE(board.ranking[1].lastShot, std::optional<double>(state.entries[0].shots.last().s));

        // Decided: the totals keep the order, the champion is the shoot-off winner.
        state.stage = FinalsStage::complete;
        state.shootOff.reset();
        state.armedLanes.clear();
        // The winner is the finalist listed second on the board, so gold must come from finalRank
        // and not from the ranking order.
        state.entries[0].finalRank = 1;
        state.entries[1].finalRank = 2;
        board = boardOf(state);
        QCOMPARE(rankingLanes(board), (QList<int> { 6, 5 }));
        QVERIFY(board.champion.has_value());
        QCOMPARE(board.champion->goldName, QStringLiteral("L5"));
        QCOMPARE(board.champion->silverName, QStringLiteral("L6"));
        const Json map = display_protocol::buildFinalsTvState(board);
        QVERIFY(!map.contains("medalDuel"));
        // The first row is lane 6, which leads the ranking but finished second.
        QCOMPARE(map.at("ranking").at(0).at("finalRank").get<int>(), 2);
    }

    // Optional keys are absent, not null, and the board reads back as written.
    void mapFormKeepsPresenceAndReadsBack()
    {
        FinalsEngineState state;
        state.stage = FinalsStage::medalMatch;
        state.shotNumber = 22;
        state.entries = { boardFinalist(1, 1, 22, 10.2), boardFinalist(2, 2, 22, 10.1) };
        TvBoardExtras extras;
        extras.clubsByLane.insert(1, QStringLiteral("SG"));
        // An empty club name counts as no club, so lane 2 gets no key at all.
        extras.clubsByLane.insert(2, QString());
        extras.countdown = 0;
        const Json map = display_protocol::buildFinalsTvState(tvFinalsStateFromEngine(
            state, QStringLiteral("c"), QStringLiteral("Cup"), 9, {}, QStringLiteral("airRifle10m"), extras));
        QCOMPARE(QString::fromStdString(map.at("medalDuel").dump()), QStringLiteral("[1,2]"));
        // A countdown of 0 is written as -1, not as 0.
        QCOMPARE(map.at("countdown").get<int>(), -1);
        const Json& first = map.at("ranking").at(0);
        QCOMPARE(first.at("club").get<std::string>(), std::string("SG"));
        QVERIFY(!map.at("ranking").at(1).contains("club"));
        for (const char* key : { "finalRank", "shootOffs", "bio", "bioShot" }) {
            QVERIFY2(!first.contains(key), key);
        }
        // The board is read from inside a message that also has a type key. Reading must pass over
        // that key, since the text written again has to equal the map without it.
        Json message { { "type", "finals_data" } };
        message.update(map);
        QCOMPARE(QString::fromStdString(
                     display_protocol::buildFinalsTvState(display_protocol::tvFinalsStateFromJson(message))
                         .dump()),
            QString::fromStdString(map.dump()));
    }

    void biometricMapsReadLeniently()
    {
        // Wrongly typed or missing values fall back instead of failing: the text "yes" is not a
        // boolean and gives false, and the missing focus gives 0, while the valid bpm is kept.
        const display_protocol::LaneBioStatus bio
            = display_protocol::academyShotBioFromMap(Json { { "bpm", 71 }, { "ok", "yes" } });
        QCOMPARE(bio.focus, 0);
        QCOMPARE(bio.bpm, std::optional<int>(71));
        QVERIFY(!bio.ok);
        QCOMPARE(QString::fromStdString(display_protocol::laneBioStatusToMap(bio).dump()),
            QStringLiteral(R"({"focus":0,"bpm":71,"ok":false})"));
        // An array in place of an object gives an empty result: shot 0 and an empty curve, with
        // the other keys left out.
        const display_protocol::ShotBioSnapshot window
            = display_protocol::academyShotResultFromMap(Json::array());
        QCOMPARE(QString::fromStdString(display_protocol::shotBioSnapshotToMap(window).dump()),
            QStringLiteral(R"({"shot":0,"focusCurve":[]})"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsTvBoard)
#include "tst_finals_tv_board.moc"
