/*
 * Checks the rules behind the TV's finals board as plain functions, with no window or server:
 * countdown text, stage labels, titles, tile zoom, grid shape, the order of tiles and results, and
 * which screen to show. Most are tables of input and expected value, one row for each rule or
 * limit. The rest build a small finals state and follow it through the choice of tiles, the result
 * order or the hold before the champion is shown. The states carry just the fields that the rule
 * under test reads, and the others keep their defaults.
 */
#include "tv/ui/tv_finals_rules.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;

namespace
{

// Builds a ranking entry without a final rank or a last shot; tests that need those set them
// afterwards.
TvFinalsEntry rulesFinalist(const QString& name, int lane, double total, bool eliminated = false)
{
    TvFinalsEntry entry;
    entry.name = name;
    entry.lane = lane;
    entry.cumulative = total;
    entry.eliminated = eliminated;
    return entry;
}

} // namespace

class tst_TvFinalsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Minutes are not padded and seconds have two digits: 75 is 60 + 15, so 1:15, and 720 is
    // 12:00. The urgent range is 1 to 10 seconds; at zero the time is up and the clock is no
    // longer red.
    void countdownText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("zero") << 0 << "0:00" << false;
        QTest::newRow("five") << 5 << "0:05" << true;
        QTest::newRow("ten is the last red second") << 10 << "0:10" << true;
        QTest::newRow("eleven") << 11 << "0:11" << false;
        QTest::newRow("75") << 75 << "1:15" << false;
        QTest::newRow("250") << 250 << "4:10" << false;
        QTest::newRow("720") << 720 << "12:00" << false;
    }
    void countdownText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(bool, urgent);
        QCOMPARE(formatCountdown(seconds), text);
        QCOMPARE(countdownIsUrgent(seconds), urgent);
    }

    // The stage names are matched as the messages spell them, such as shootOff in camel case. A
    // series has five pips, a stage of single shots one, and setup and sighting none.
    void stageAndTitle_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("pips");
        QTest::newRow("setup") << "setup"
                               << "Setup" << 0;
        QTest::newRow("presentation") << "presentation"
                                      << "Sighting" << 0;
        QTest::newRow("series2") << "series2"
                                 << "Series 2" << 5;
        QTest::newRow("singles") << "singles"
                                 << "Single Shots" << 1;
        QTest::newRow("shoot-off") << "shootOff"
                                   << "Shoot-Off" << 1;
        QTest::newRow("medal match") << "medalMatch"
                                     << "Medal Match" << 1;
        // A stage that the rules do not know is shown as it was sent and gets no pips, so a new
        // stage name still gives a readable board.
        QTest::newRow("unknown stays") << "warmup"
                                       << "warmup" << 0;
    }
    void stageAndTitle()
    {
        QFETCH(QString, stage);
        QFETCH(QString, label);
        QFETCH(int, pips);
        QCOMPARE(finalsStageLabel(stage), label);
        QCOMPARE(finalsPipCount(stage), pips);
    }

    // A missing event and an unknown one are treated differently: the empty name gives plain
    // Final, while crossbow gets the title and the event type of the 10m air rifle. Title and face
    // thus agree with each other even for an unknown event.
    void eventTitleFallsBackToAirRifle()
    {
        QCOMPARE(finalsEventTitle(QString()), QStringLiteral("Final"));
        QCOMPARE(finalsEventTitle(QStringLiteral("airPistol10m")), QStringLiteral("10m Air Pistol Final"));
        QCOMPARE(
            finalsEventTitle(QStringLiteral("rapidFire25m")), QStringLiteral("25m Rapid Fire Pistol Final"));
        QCOMPARE(finalsEventTitle(QStringLiteral("crossbow")), QStringLiteral("10m Air Rifle Final"));
        QCOMPARE(finalsEventType(QStringLiteral("crossbow")), tarvex::training::EventType::airRifle10m);
    }

    // The lanes are named in the order given and joined with vs; a single lane stands alone, with
    // no vs left over.
    void bannerJoinsLanes()
    {
        QCOMPARE(shootOffBannerText({ 3, 5 }), QStringLiteral("SHOOT-OFF — Lane 3 vs Lane 5"));
        QCOMPARE(shootOffBannerText({ 3 }), QStringLiteral("SHOOT-OFF — Lane 3"));
        QCOMPARE(shootOffBannerText({ 2, 5, 7 }), QStringLiteral("SHOOT-OFF — Lane 2 vs Lane 5 vs Lane 7"));
    }

    // The zoom follows the point farthest from the centre. For the air rifle it is 9.1 divided by
    // that distance, kept between 1 and 3: 9.1 / 4 is 2.275, 9.1 / 5 is 1.82, and 20 mm would give
    // 0.455 and so becomes 1. A shot at the centre takes the upper limit, which for the air pistol
    // is 3.5, and no points at all mean no zoom.
    void tileZoom_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<double>("zoom");
        QTest::newRow("no points") << QList<QPointF> {} << "airRifle10m" << 1.0;
        QTest::newRow("centre") << QList<QPointF> { { 0, 0 } } << "airRifle10m" << 3.0;
        QTest::newRow("4 mm rifle") << QList<QPointF> { { 1, 1 }, { 0, 4 } } << "airRifle10m" << 2.275;
        QTest::newRow("9.1 mm rifle") << QList<QPointF> { { 9.1, 0 } } << "airRifle10m" << 1.0;
        // The distance is measured from the centre, not along one axis: x 3 and y 4 are 5 mm away.
        QTest::newRow("5 mm rifle") << QList<QPointF> { { 3, 4 } } << "airRifle10m" << 1.82;
        QTest::newRow("20 mm floors at 1") << QList<QPointF> { { 20, 0 } } << "airRifle10m" << 1.0;
        QTest::newRow("pistol capped") << QList<QPointF> { { 1, 0 } } << "airPistol10m" << 3.5;
        QTest::newRow("25 m face") << QList<QPointF> { { 40, 0 } } << "rapidFire25m" << 2.5;
    }
    void tileZoom()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QString, weapon);
        QFETCH(double, zoom);
        // The expected zooms are decimal fractions that a double holds only nearly, hence the
        // small tolerance instead of an exact comparison.
        QVERIFY(qAbs(finalsTileZoom(points, finalsEventType(weapon)) - zoom) < 1e-9);
    }

    // Shows the order of precedence: no state gives the waiting screen, a hold beats a champion,
    // and a champion beats a duel. A duel needs an open window and exactly two lanes; otherwise an
    // open window shows the tiles and a closed one the standings.
    void screenChoice_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("holding");
        QTest::addColumn<bool>("windowOpen");
        QTest::addColumn<int>("duelLanes");
        QTest::addColumn<bool>("champion");
        // The screens travel as int, so the enum needs no metatype to be used in a test table.
        QTest::addColumn<int>("screen");
        QTest::newRow("nothing yet") << false << false << false << 0 << false << int(FinalsScreen::waiting);
        QTest::newRow("hold wins") << true << true << true << 2 << true << int(FinalsScreen::reveal);
        QTest::newRow("window open") << true << false << true << 0 << false << int(FinalsScreen::tiles);
        QTest::newRow("duel of two") << true << false << true << 2 << false << int(FinalsScreen::duel);
        QTest::newRow("duel of three is tiles")
            << true << false << true << 3 << false << int(FinalsScreen::tiles);
        QTest::newRow("closed duel is standings")
            << true << false << false << 2 << false << int(FinalsScreen::standings);
        QTest::newRow("champion") << true << false << true << 2 << true << int(FinalsScreen::results);
    }
    void screenChoice()
    {
        QFETCH(bool, present);
        QFETCH(bool, holding);
        QFETCH(bool, windowOpen);
        QFETCH(int, duelLanes);
        QFETCH(bool, champion);
        QFETCH(int, screen);
        // Left empty when nothing is present, which is not the same as a state with default
        // fields: the first gives the waiting screen.
        std::optional<TvFinalsState> state;
        if (present) {
            state.emplace();
            state->windowOpen = windowOpen;
            // With no duel lanes the field stays unset; the table has no row for a duel with an
            // empty list.
            if (duelLanes > 0) {
                QList<int> lanes;
                for (int i = 0; i < duelLanes; ++i) {
                    lanes.append(i + 1);
                }
                state->medalDuel = lanes;
            }
            if (champion) {
                state->champion = TvFinalsChampion { QStringLiteral("A"), QStringLiteral("B") };
            }
        }
        QCOMPARE(int(finalsScreenFor(state, holding)), screen);
    }

    // Finalist H is eliminated and gets no tile, and the others come by lane, not by ranking: 5,
    // 3, 1 turns into 1, 3, 5.
    void tilesKeepShootOffLanesByLane()
    {
        TvFinalsState state;
        state.ranking = { rulesFinalist("E", 5, 100), rulesFinalist("C", 3, 101),
            rulesFinalist("H", 8, 90, true), rulesFinalist("A", 1, 99) };
        QList<int> lanes;
        for (const TvFinalsEntry& e : finalsTileEntries(state)) {
            lanes.append(e.lane);
        }
        QCOMPARE(lanes, (QList<int> { 1, 3, 5 }));
        // Shoot-off lanes narrow the tiles to those lanes. They are given as 5, 3 and still come
        // out as 3, 5, so a tile's place follows its lane.
        state.shootOffLanes = { 5, 3 };
        lanes.clear();
        for (const TvFinalsEntry& e : finalsTileEntries(state)) {
            lanes.append(e.lane);
        }
        QCOMPARE(lanes, (QList<int> { 3, 5 }));
    }

    // Up to four tiles stand in one row; beyond that there are four columns and as many rows as
    // needed, so 5, 6 and 8 tiles all give 4 by 2. No tiles still give a grid of 1 by 1, which
    // keeps a division by the shape valid.
    void gridShape_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("8") << 8 << 4 << 2;
        QTest::newRow("6") << 6 << 4 << 2;
        QTest::newRow("5") << 5 << 4 << 2;
        QTest::newRow("3") << 3 << 3 << 1;
        QTest::newRow("2") << 2 << 2 << 1;
        QTest::newRow("0") << 0 << 1 << 1;
        // Twenty tiles would need five rows, but the rows stop at four, which leaves 16 cells.
        QTest::newRow("20 capped") << 20 << 4 << 4;
    }
    void gridShape()
    {
        QFETCH(int, tiles);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const FinalsGridShape shape = finalsGridShape(tiles);
        QCOMPARE(shape.columns, columns);
        QCOMPARE(shape.rows, rows);
    }

    // The final rank alone decides. A has no rank and comes last although its total of 100 is
    // above D's 50, and the gap at rank 3 does not disturb the order.
    void resultsOrderByFinalRankUnrankedLast()
    {
        TvFinalsState state;
        TvFinalsEntry a = rulesFinalist("A", 1, 100);
        TvFinalsEntry b = rulesFinalist("B", 2, 200);
        b.finalRank = 1;
        TvFinalsEntry c = rulesFinalist("C", 3, 150);
        c.finalRank = 2;
        TvFinalsEntry d = rulesFinalist("D", 4, 50);
        d.finalRank = 4;
        state.ranking = { a, d, c, b };
        QStringList names;
        for (const TvFinalsEntry& e : finalsResultOrder(state)) {
            names.append(e.name);
        }
        QCOMPARE(names, (QStringList { "B", "C", "D", "A" }));
        // The checked medal places have a word of their own; a place after the medals is shown as
        // its number.
        QCOMPARE(medalBadgeText(1), QStringLiteral("GOLD"));
        QCOMPARE(medalBadgeText(3), QStringLiteral("BRONZE"));
        QCOMPARE(medalBadgeText(4), QStringLiteral("4 PLACE"));
    }

    // A hold needs four things: a champion that was not known before, something already shown,
    // more than zero hold seconds, and no hold running. If one of the first three is missing the
    // state is shown at once. An aborted final, or a state that comes during a hold, is applied.
    void holdDecision_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("champion");
        QTest::addColumn<int>("holdSeconds");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("championBefore");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("decision");
        QTest::newRow("first champion after a board holds")
            << "complete" << true << 6 << false << false << true << int(FinalsHoldDecision::hold);
        QTest::newRow("champion with nothing shown shows now")
            << "complete" << true << 6 << false << false << false << int(FinalsHoldDecision::showNow);
        QTest::newRow("zero seconds never hold")
            << "complete" << true << 0 << false << false << true << int(FinalsHoldDecision::showNow);
        QTest::newRow("aborted applies")
            << "aborted" << true << 6 << false << false << true << int(FinalsHoldDecision::apply);
        QTest::newRow("champion known before")
            << "complete" << true << 6 << false << true << true << int(FinalsHoldDecision::showNow);
        // During a hold the champion counts as known, yet the answer is apply and not show now, so
        // a running hold is looked at before the champion is.
        QTest::newRow("during a hold")
            << "complete" << true << 6 << true << true << true << int(FinalsHoldDecision::apply);
        QTest::newRow("no champion") << "singles" << false << 6 << false << false << true
                                     << int(FinalsHoldDecision::showNow);
    }
    void holdDecision()
    {
        QFETCH(QString, stage);
        QFETCH(bool, champion);
        QFETCH(int, holdSeconds);
        QFETCH(bool, running);
        QFETCH(bool, championBefore);
        QFETCH(bool, shown);
        QFETCH(int, decision);
        TvFinalsState state;
        state.stage = stage;
        state.holdSeconds = holdSeconds;
        // Without a champion the optional stays empty; a champion with empty names would count as
        // one.
        if (champion) {
            state.champion = TvFinalsChampion { QStringLiteral("A"), QStringLiteral("B") };
        }
        QCOMPARE(int(decideFinalsHold(state, running, championBefore, shown)), decision);
    }

    // The held board is what the audience still sees, so the champion's lane and last shot are
    // taken from it: 4 and 10.4, not the 9 and 10.9 of the state that has just come in.
    void holdLooksUpTheChampionInTheHeldBoardFirst()
    {
        TvFinalsState held;
        TvFinalsEntry gold = rulesFinalist("Gold", 4, 240);
        gold.lastShot = 10.4;
        held.ranking = { gold };
        TvFinalsState incoming;
        TvFinalsEntry goldLater = rulesFinalist("Gold", 9, 250.9);
        goldLater.lastShot = 10.9;
        incoming.ranking = { goldLater };
        incoming.champion = TvFinalsChampion { QStringLiteral("Gold"), QStringLiteral("Silver") };
        QCOMPARE(finalsHoldFor(held, incoming), (FinalsHold { QStringLiteral("Gold"), 4, 10.4 }));
        // With no such finalist in the held state, the incoming one supplies lane and shot.
        QCOMPARE(finalsHoldFor(TvFinalsState {}, incoming), (FinalsHold { QStringLiteral("Gold"), 9, 10.9 }));
        incoming.champion->goldName = QStringLiteral("Nobody");
        // A champion named in neither ranking is still announced by name, with lane 0 and no last
        // shot.
        QCOMPARE(finalsHoldFor(held, incoming), (FinalsHold { QStringLiteral("Nobody"), 0, std::nullopt }));
    }

    // A value counts only if it is a JSON number. Text such as "1" is not parsed and true is not
    // taken as 1, so those fields stay empty, as do the fields of a value that is not an object at
    // all.
    void shootOffShotsReadStrictly()
    {
        const FinalsShootOffShot full
            = finalsShootOffShot(Json { { "x", 1.5 }, { "y", -2 }, { "score", 10.3 } });
        QCOMPARE(full.x, std::optional<double>(1.5));
        QCOMPARE(full.score, std::optional<double>(10.3));
        const FinalsShootOffShot text = finalsShootOffShot(Json { { "x", "1" }, { "score", true } });
        QVERIFY(!text.x && !text.y && !text.score);
        // A shot without coordinates has no place on the face and is left out. The cast to an
        // optional picks the overload for one shot; the other call below takes a lane's list.
        QVERIFY(finalsDrawableShots(std::optional<FinalsShootOffShot>(text)).isEmpty());
        QVERIFY(!finalsShootOffShot(Json(7)).x);
        // The shot is given by its decimal value and position; the whole score of 10 is worked out
        // from the 10.4.
        const auto drawn
            = finalsDrawableShots(QList<FinalsLaneShot> { FinalsLaneShot { 10.4, 1, 2, false } });
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first().score, 10);
        QCOMPARE(drawn.first().decimalScore, 10.4);
    }
};

TARVEX_TEST_MAIN(tst_TvFinalsRules)
#include "tst_tv_finals_rules.moc"
