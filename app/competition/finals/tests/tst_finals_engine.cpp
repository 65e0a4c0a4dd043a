/*
 * Drives a FinalsEngine with commands and shots, then compares the effects it returns, as one
 * text, and the state it leaves. The shared driver functions carry a final to the stage a test is
 * about, and their score function decides the standings: byLane keeps all totals apart, while a
 * constant ties the lanes that get it. Two kinds of refusal appear: a command that does not apply
 * still answers with SaveSnapshot, while a refused shot, correction, re-fire or remap gives no
 * effects.
 */
#include "competition/finals/finals_engine.h"

#include <QTest>

#include "engine_driver.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using namespace tarvex::finals::effect;
using tarvex::finals::test::engineWith;
using tarvex::finals::test::fireArmed;
using tarvex::finals::test::laneOf;
using tarvex::finals::test::shootBothSeries;
using tarvex::finals::test::shootSingles;

namespace
{

// The text lists the effects in order, so one comparison checks their kind, their values and their
// sequence.
QString texts(const QList<FinalsEffect>& effects)
{
    return effectsText(effects);
}

// The answer to a command that changes nothing, and also to an accepted shot that leaves the
// window open.
const QString kSaveOnly = QStringLiteral("SaveSnapshot");

// Lane L scores 10.0 + L/10 in the series, so lane 1 is lowest and the finalists never tie.
double byLane(int lane)
{
    return 10.0 + lane / 10.0;
}

// Engines in the states the refusal table starts from.
FinalsEngine engineIn(const QString& name)
{
    FinalsEngine engine = engineWith(8);
    if (name == QLatin1String("setup")) {
        return engine;
    }
    if (name == QLatin1String("sighting closed")) {
        engine.dispatchFinalsCommand(FinalsCommand::start);
        engine.dispatchFinalsCommand(FinalsCommand::timeExpired);
        return engine;
    }
    if (name == QLatin1String("paused")) {
        // beginShooting is accepted straight from setup, so the pause falls in series 1 with all
        // eight lanes armed.
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        engine.dispatchFinalsCommand(FinalsCommand::pause);
        return engine;
    }
    if (name == QLatin1String("singles closed")) {
        // Ten shots each with eight different totals: nothing is armed, nobody is tied and no
        // elimination is due.
        shootBothSeries(engine, byLane);
        return engine;
    }
    if (name == QLatin1String("complete")) {
        engine.dispatchFinalsCommand(FinalsCommand::stop);
        return engine;
    }
    if (name == QLatin1String("shoot-off half fired")) {
        // Equal scores tie all eight lanes, so the round waits for eight shots and has only one.
        shootBothSeries(engine, [](int) { return 10.0; });
        engine.dispatchFinalsCommand(FinalsCommand::startShootOff);
        engine.applyShot({ 1, 9.0, 0, 0 });
        return engine;
    }
    // A name that matches no branch ends up here with an engine still in setup.
    return engine;
}

} // namespace

class tst_FinalsEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks all 24 shots: two series of five, singles 11 to 22 with an elimination after each even
    // shot, and two medal shots.
    void eightFinalistsRunTheWholeCourse()
    {
        FinalsEngine engine = engineWith(8);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::start)),
            QStringLiteral("OpenWindow(300, Sighting), SaveSnapshot"));
        // Sent while the sighting window is still open; the engine needs no timeExpired before it
        // moves to series 1.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::beginShooting)),
            QStringLiteral("ArmLanes[1, 2, 3, 4, 5, 6, 7, 8], OpenWindow(250, Series 1), SaveSnapshot"));
        for (int i = 0; i < 5; ++i) {
            fireArmed(engine, byLane);
        }
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::nextStage)),
            QStringLiteral("ArmLanes[1, 2, 3, 4, 5, 6, 7, 8], OpenWindow(250, Series 2), SaveSnapshot"));
        for (int i = 0; i < 5; ++i) {
            fireArmed(engine, byLane);
        }
        // The last shot of series 2 has already disarmed the lanes, so the list is empty. This
        // step only changes the stage; the window for shot 11 needs another nextStage.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::nextStage)),
            QStringLiteral("DisarmLanes[], SaveSnapshot"));
        QCOMPARE(engine.state().stage, FinalsStage::singles);

        // Lane 1 is lowest and goes first, then lane 2, ... until lanes 7 and 8 shoot for the medals.
        QList<int> ranksGiven;
        for (int shot = 11; shot <= 22; ++shot) {
            // Only the end is compared because the list of armed lanes in front shrinks with each
            // elimination.
            QVERIFY(texts(engine.dispatchFinalsCommand(FinalsCommand::nextStage))
                        .endsWith(QStringLiteral("OpenWindow(50, Command shot), SaveSnapshot")));
            const QList<FinalsEffect> closing = fireArmed(engine, byLane);
            // The last lane's shot closes the window by itself, without timeExpired.
            QVERIFY(closing.contains(FinalsEffect(PlayTone { FinalsTone::stop })));
            QCOMPARE(engine.state().shotNumber, shot);
            if (shot % 2 == 0) {
                QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(shot));
                const QList<FinalsEffect> out = engine.dispatchFinalsCommand(FinalsCommand::eliminate);
                QVERIFY2(std::holds_alternative<LaneEliminated>(out.first()), qPrintable(texts(out)));
                ranksGiven.append(std::get<LaneEliminated>(out.first()).rank);
                // Shot 12 gives lane 12 / 2 - 5 = 1, shot 14 gives lane 2, and shot 22 gives lane
                // 6.
                QCOMPARE(std::get<LaneEliminated>(out.first()).lane, shot / 2 - 5);
            }
        }
        QCOMPARE(ranksGiven, (QList<int> { 8, 7, 6, 5, 4, 3 }));
        // The sixth elimination leaves two finalists, and that alone moves the stage to the medal
        // match.
        QCOMPARE(engine.state().stage, FinalsStage::medalMatch);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::nextStage)),
            QStringLiteral("ArmLanes[7, 8], OpenWindow(50, Medal match), SaveSnapshot"));
        fireArmed(engine, byLane);
        engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        // The last shot decides the medals without a further command. Lane 8 scores 10.8 on each
        // shot against 10.7 for lane 7, so it comes first.
        QCOMPARE(texts(fireArmed(engine, byLane)), QStringLiteral("MedalsDecided(8, 7), SaveSnapshot"));
        QCOMPARE(engine.state().stage, FinalsStage::complete);
        QCOMPARE(laneOf(engine, 8).finalRank, std::optional<int>(1));
        QCOMPARE(laneOf(engine, 7).finalRank, std::optional<int>(2));
        // 5 + 5 in the series, 12 singles and 2 medal shots.
        QCOMPARE(laneOf(engine, 8).shots.size(), 24);
        QVERIFY(!laneOf(engine, 8).eliminated);
    }

    // The count stays at 12 until the whole field has fired shot 13, so the engine must remember
    // that the elimination after 12 is done. Otherwise the next command would put out a second
    // finalist for the same shot.
    void eliminationIsDueOnceAfterItsShot()
    {
        FinalsEngine engine = engineWith(8);
        shootBothSeries(engine, byLane);
        shootSingles(engine, 2, byLane);
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(12));
        QVERIFY(std::holds_alternative<LaneEliminated>(
            engine.dispatchFinalsCommand(FinalsCommand::eliminate).first()));

        // The first shot of the 13th round leaves the count at 12: no second elimination after 12.
        engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        engine.applyShot({ 2, byLane(2), 0.5, -0.5 });
        // shotNumber follows the finalist with the fewest shots: lane 2 has 13, the others still
        // 12.
        QCOMPARE(engine.state().shotNumber, 12);
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>());
        fireArmed(engine, byLane);
        QCOMPARE(engine.state().shotNumber, 13);
        // 13 is not an elimination shot, so the command must leave the whole state as it is.
        const FinalsEngineState after13 = engine.state();
        QCOMPARE(
            texts(engine.dispatchFinalsCommand(FinalsCommand::eliminate)), QStringLiteral("SaveSnapshot"));
        QCOMPARE(engine.state(), after13);
        engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        fireArmed(engine, byLane);
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(14));
    }

    void seriesWindowClosesOnTheLastShot_data()
    {
        QTest::addColumn<int>("series");
        QTest::newRow("series 1") << 1;
        QTest::newRow("series 2") << 2;
    }

    void seriesWindowClosesOnTheLastShot()
    {
        QFETCH(int, series);
        FinalsEngine engine = engineWith(3);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        if (series == 2) {
            for (int i = 0; i < 5; ++i) {
                fireArmed(engine, byLane);
            }
            engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        }
        // Lanes 1 and 2 use up their five shots first, so from here on the window depends on lane
        // 3 alone.
        for (int i = 0; i < 5; ++i) {
            engine.applyShot({ 1, 9.5, 0, 0 });
            engine.applyShot({ 2, 9.5, 0, 0 });
        }
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(texts(engine.applyShot({ 3, 9.5, 0, 0 }).effects), kSaveOnly);
        }
        const FinalsShotResult last = engine.applyShot({ 3, 9.5, 1, 1 });
        QVERIFY(last.counted);
        QCOMPARE(texts(last.effects),
            QStringLiteral("DisarmLanes[1, 2, 3], CloseWindow, PlayTone(stop), SaveSnapshot"));
        QVERIFY(engine.state().armedLanes.isEmpty());
        // The count runs through both series: 5 after the first and 10 after the second.
        QCOMPARE(engine.state().shotNumber, 5 * series);

        // A sixth shot of the series, even with the lane armed again, is refused.
        FinalsEngineState rearmed = engine.state();
        rearmed.armedLanes = { 1 };
        // Lane 1 is armed by hand in a second engine, so the refusal has to come from its shot
        // count and not from a closed window.
        FinalsEngine again(rearmed);
        const FinalsShotResult sixth = again.applyShot({ 1, 10.0, 0, 0 });
        QVERIFY(sixth.rejected);
        QVERIFY(sixth.effects.isEmpty());
        QCOMPARE(again.state(), rearmed);
    }

    void expiredSeriesFillsDnfWithoutChangingTotals()
    {
        FinalsEngine engine = engineWith(2);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        for (int i = 0; i < 3; ++i) {
            engine.applyShot({ 1, 10.2, 0, 0 });
        }
        for (int i = 0; i < 5; ++i) {
            engine.applyShot({ 2, 9.9, 0, 0 });
        }
        // The filler goes only to lanes that are short: lane 1 has three shots and gets two, lane
        // 2 has all five and gets none.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::timeExpired)),
            QStringLiteral("DisarmLanes[1, 2], CloseWindow, PlayTone(stop), SaveSnapshot"));
        const FinalsLaneState& lane1 = laneOf(engine, 1);
        QCOMPARE(lane1.shots.size(), 5);
        QVERIFY(lane1.shots.at(3).d && lane1.shots.at(4).d);
        QCOMPARE(lane1.shots.at(4).s, 0.0);
        // 3 x 10.2 = 30.6, so the two fillers marked d add nothing. They do count as shots, which
        // is why shotNumber reaches 5 below.
        QCOMPARE(lane1.cumulative, 30.6);
        QCOMPARE(laneOf(engine, 2).cumulative, 49.5);
        QCOMPARE(engine.state().shotNumber, 5);
    }

    void bottomTieNeedsAShootOff()
    {
        FinalsEngine engine = engineWith(8);
        // Lanes 1 and 2 level at the bottom.
        shootBothSeries(engine, [](int lane) { return lane <= 2 ? 9.0 : 10.0 + lane / 10.0; });
        // Lanes 1 and 2 both stand at 12 x 9.0 = 108.0 when the elimination after shot 12 falls
        // due.
        shootSingles(engine, 2, [](int lane) { return lane <= 2 ? 9.0 : 10.0; });
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(12));
        const FinalsEngineState before = engine.state();
        // An elimination that is due is still refused while the lowest total is shared, and it
        // stays pending until a shoot-off settles it.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::eliminate)), kSaveOnly);
        QCOMPARE(engine.state(), before);

        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::startShootOff)),
            QStringLiteral("ArmLanes[1, 2], OpenWindow(50, Shoot-off), SaveSnapshot"));
        QCOMPARE(engine.state().stage, FinalsStage::shootOff);
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(12));
        QCOMPARE(texts(engine.applyShot({ 2, 10.1, 1, 2 }).effects), kSaveOnly);
        // A tied lane has one shot per round, so lane 2 cannot improve on its 10.1.
        QVERIFY(engine.applyShot({ 2, 10.9, 0, 0 }).rejected);
        const FinalsShotResult second = engine.applyShot({ 1, 9.4, 3, 4 });
        // Accepted but not counted: the shot belongs to the shoot-off and leaves the totals alone.
        QVERIFY(!second.counted && !second.rejected);
        QCOMPARE(texts(second.effects),
            QStringLiteral("DisarmLanes[1, 2], CloseWindow, PlayTone(stop), SaveSnapshot"));
        // Lane 1 has 9.4 against 10.1 and goes out in 8th place. This also settles the pending
        // elimination, so the final returns to singles with nothing due.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resolveShootOff)),
            QStringLiteral("LaneEliminated(1, 8), SaveSnapshot"));
        QCOMPARE(engine.state().stage, FinalsStage::singles);
        QVERIFY(!engine.state().shootOff);
        QVERIFY(!engine.state().pendingEliminationAfter);
        // A shoot-off shot does not count: the finalists keep their twelve shots.
        QCOMPARE(laneOf(engine, 2).shots.size(), 12);
    }

    // Lanes 1 and 2 tie again at 9.0 while lane 3 has 10.0. Lane 3 is not released by its better
    // shot: all three fire the next round, and nobody is out yet.
    void threeWayTieShootsAgainTogether()
    {
        FinalsEngine engine = engineWith(5);
        shootBothSeries(engine, [](int lane) { return lane <= 3 ? 9.0 : 10.0; });
        engine.dispatchFinalsCommand(FinalsCommand::startShootOff);
        QCOMPARE(engine.state().shootOff->tiedLanes, (QList<int> { 1, 2, 3 }));
        engine.applyShot({ 1, 9.0, 0, 0 });
        engine.applyShot({ 2, 9.0, 0, 0 });
        engine.applyShot({ 3, 10.0, 0, 0 });
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resolveShootOff)),
            QStringLiteral("ArmLanes[1, 2, 3], OpenWindow(50, Shoot-off), SaveSnapshot"));
        QCOMPARE(engine.state().shootOff->round, 2);
        // The new round must start with no shots, or the lanes would count as having fired
        // already.
        QVERIFY(engine.state().shootOff->shots.isEmpty());
        QCOMPARE(engine.activeCount(), 5);
    }

    void expiredShootOffGivesZeroesAndShootsAgain()
    {
        FinalsEngine engine = engineWith(4);
        shootBothSeries(engine, [](int lane) { return lane <= 3 ? 9.0 : 10.0; });
        engine.dispatchFinalsCommand(FinalsCommand::startShootOff);
        engine.applyShot({ 2, 8.0, 0, 0 });
        // Lanes 1 and 3 have not fired and are given zero shots, so the round is complete and can
        // be resolved.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::timeExpired)),
            QStringLiteral("DisarmLanes[1, 2, 3], CloseWindow, PlayTone(stop), SaveSnapshot"));
        const ShootOffState& round = *engine.state().shootOff;
        QCOMPARE(round.shots.size(), 3);
        // Shots are kept in the order they came: lane 2's real shot first, then the fillers from
        // lane 1 on.
        QCOMPARE(round.shots.at(0).first, 2);
        QCOMPARE(round.shots.at(1).first, 1);
        // A filler has no position, which tells it apart from a real shot that scored zero.
        QVERIFY(!round.shots.at(1).second.x);
        // The zeros of lanes 1 and 3 share the lowest place, so the 8.0 of lane 2 decides nothing
        // and all three shoot again.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resolveShootOff)),
            QStringLiteral("ArmLanes[1, 2, 3], OpenWindow(50, Shoot-off), SaveSnapshot"));
    }

    void tiedMedalMatchGoesToTheFirstRecordedHighShot()
    {
        FinalsEngine engine = engineWith(2);
        shootBothSeries(engine, [](int) { return 10.0; });
        QCOMPARE(engine.state().stage, FinalsStage::medalMatch);
        QList<FinalsEffect> last;
        for (int shot = 11; shot <= 24; ++shot) {
            engine.dispatchFinalsCommand(FinalsCommand::nextStage);
            last = fireArmed(engine, [](int) { return 10.0; });
        }
        // Both stand at 24 x 10.0 = 240.0. In the medal match the last shot opens the shoot-off
        // itself; no startShootOff command is sent.
        QCOMPARE(texts(last), QStringLiteral("ArmLanes[1, 2], OpenWindow(50, Shoot-off), SaveSnapshot"));
        QCOMPARE(engine.state().shotNumber, 24);
        // Level again: both shoot another round.
        engine.applyShot({ 2, 10.5, 0, 0 });
        engine.applyShot({ 1, 10.5, 0, 0 });
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resolveShootOff)),
            QStringLiteral("ArmLanes[1, 2], OpenWindow(50, Shoot-off), SaveSnapshot"));
        QCOMPARE(engine.state().shootOff->round, 2);
        engine.applyShot({ 2, 10.6, 0, 0 });
        engine.applyShot({ 1, 10.3, 0, 0 });
        // 10.6 beats 10.3, so lane 2 is named first and the final is complete.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resolveShootOff)),
            QStringLiteral("MedalsDecided(2, 1), SaveSnapshot"));
        QCOMPARE(laneOf(engine, 2).finalRank, std::optional<int>(1));
        QCOMPARE(laneOf(engine, 1).finalRank, std::optional<int>(2));
        QCOMPARE(engine.state().stage, FinalsStage::complete);
    }

    void twoFinalistsReachTheMedalMatch()
    {
        FinalsEngine engine = engineWith(2);
        shootBothSeries(engine, byLane);
        QCOMPARE(engine.state().stage, FinalsStage::medalMatch);
        QList<FinalsEffect> last;
        for (int shot = 11; shot <= 24; ++shot) {
            engine.dispatchFinalsCommand(FinalsCommand::nextStage);
            last = fireArmed(engine, byLane);
            // With two finalists both are sure of a medal, so no shot from 11 to 24 may make an
            // elimination due.
            QVERIFY(!engine.state().pendingEliminationAfter);
        }
        QCOMPARE(texts(last), QStringLiteral("MedalsDecided(2, 1), SaveSnapshot"));
    }

    void totalsLevelInTenthsTieWhateverTheFiringOrder()
    {
        // 10.1 + 10.2 + 10.3 and 10.3 + 10.2 + 10.1 are not the same double.
        QVERIFY(10.1 + 10.2 + 10.3 != 10.3 + 10.2 + 10.1);
        FinalsEngine engine = engineWith(3);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        const QList<double> up { 10.1, 10.2, 10.3, 10.4, 10.5 };
        for (int i = 0; i < 5; ++i) {
            engine.applyShot({ 1, up.at(i), 0, 0 });
            // Lane 2 fires the same five values in reverse, so both lanes total 51.5 with
            // different rounding on the way.
            engine.applyShot({ 2, up.at(4 - i), 0, 0 });
            engine.applyShot({ 3, 10.9, 0, 0 });
        }
        // QCOMPARE allows doubles a tiny difference, so the exact check is the shoot-off below,
        // which is granted only if the engine itself sees a tie.
        QCOMPARE(laneOf(engine, 1).cumulative, laneOf(engine, 2).cumulative);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::startShootOff)),
            QStringLiteral("ArmLanes[1, 2], OpenWindow(50, Shoot-off), SaveSnapshot"));
    }

    void pauseAndResumeRearmTheSavedLanes()
    {
        FinalsEngine engine = engineWith(4);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        engine.applyShot({ 2, 10.0, 0, 0 });
        // Lane 2 has fired once, but every lane still has shots left in the series, so all four
        // are armed and get saved.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::pause)),
            QStringLiteral("DisarmLanes[1, 2, 3, 4], CloseWindow, SaveSnapshot"));
        QVERIFY(engine.state().isPaused);
        QCOMPARE(engine.state().pausedFrom, std::optional<FinalsStage>(FinalsStage::series1));
        QVERIFY(engine.applyShot({ 1, 10.0, 0, 0 }).rejected);
        // The second pause must not store the now empty list over the saved lanes; the resume
        // below still arms all four.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::pause)), kSaveOnly);
        // A resumed series gets a window of 250 again, the same value as at its start.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resume)),
            QStringLiteral("ArmLanes[1, 2, 3, 4], OpenWindow(250, Resume), SaveSnapshot"));
        QVERIFY(!engine.state().pausedArmedLanes && !engine.state().pausedFrom);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resume)), kSaveOnly);
    }

    void resumeDuringSightingReopensTheWindowOnly()
    {
        FinalsEngine engine = engineWith(4);
        engine.dispatchFinalsCommand(FinalsCommand::start);
        engine.dispatchFinalsCommand(FinalsCommand::pause);
        // No lane was armed in sighting, so there is no ArmLanes, and the window opens with 50
        // instead of the 300 it had at the start.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resume)),
            QStringLiteral("OpenWindow(50, Resume), SaveSnapshot"));
        QVERIFY(engine.state().armedLanes.isEmpty());
    }

    void refusedCommandsSaveAndChangeNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<FinalsCommand>("command");
        QTest::newRow("nextStage in setup") << "setup" << FinalsCommand::nextStage;
        // Ten shots are fired here, and the first elimination comes after shot 12.
        QTest::newRow("eliminate not due") << "singles closed" << FinalsCommand::eliminate;
        QTest::newRow("shoot-off without tie") << "singles closed" << FinalsCommand::startShootOff;
        QTest::newRow("resolve without shoot-off") << "singles closed" << FinalsCommand::resolveShootOff;
        // One of eight tied lanes has fired, so there is no full round to compare.
        QTest::newRow("resolve half fired") << "shoot-off half fired" << FinalsCommand::resolveShootOff;
        QTest::newRow("resume not paused") << "setup" << FinalsCommand::resume;
        QTest::newRow("pause twice") << "paused" << FinalsCommand::pause;
        // A timer that runs out during a pause must not fill the missing shots with zeros.
        QTest::newRow("expire while paused") << "paused" << FinalsCommand::timeExpired;
        QTest::newRow("expire in setup") << "setup" << FinalsCommand::timeExpired;
        // The first timeExpired has already closed the sighting, so this one is a repeat.
        QTest::newRow("expire closed sighting") << "sighting closed" << FinalsCommand::timeExpired;
        QTest::newRow("expire with nothing armed") << "singles closed" << FinalsCommand::timeExpired;
        QTest::newRow("expire when complete") << "complete" << FinalsCommand::timeExpired;
        QTest::newRow("nextStage when complete") << "complete" << FinalsCommand::nextStage;
    }

    void refusedCommandsSaveAndChangeNothing()
    {
        QFETCH(QString, state);
        QFETCH(FinalsCommand, command);
        FinalsEngine engine = engineIn(state);
        const FinalsEngineState before = engine.state();
        // The caller is still told to save, but what it saves is the unchanged state.
        QCOMPARE(texts(engine.dispatchFinalsCommand(command)), kSaveOnly);
        QCOMPARE(engine.state(), before);
    }

    void stopEndsWithoutRanks()
    {
        FinalsEngine engine = engineWith(2);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::stop)),
            QStringLiteral("DisarmLanes[1, 2], CloseWindow, SaveSnapshot"));
        // Abort is accepted after stop. The lanes were disarmed by then, so no DisarmLanes is sent
        // this time.
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::abort)),
            QStringLiteral("CloseWindow, SaveSnapshot"));
        QCOMPARE(engine.state().stage, FinalsStage::aborted);
        // Ending early gives no places, not even to a finalist who would be leading.
        QVERIFY(!laneOf(engine, 1).finalRank && !laneOf(engine, 2).finalRank);
    }

    void correctionsReplaceTheLastShot()
    {
        FinalsEngine engine = engineWith(2);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        engine.applyShot({ 1, 10.1, 1.5, 2.5 });
        engine.applyShot({ 1, 9.8, 3.5, 4.5 });
        QCOMPARE(texts(engine.correctLastShot(1, 10.5)), kSaveOnly);
        // Only the score changes; the position 3.5, 4.5 of the second shot is kept.
        QCOMPARE(laneOf(engine, 1).shots.last(), (FinalsLaneShot { 10.5, 3.5, 4.5, false }));
        // The total is worked out again from the shots: 10.1 + 10.5 = 20.6.
        QCOMPARE(laneOf(engine, 1).cumulative, 20.6);
        // Out of range or with two decimals: refused, nothing changes.
        for (double bad : { 55.0, -3.0, 10.95, 11.0 }) {
            QVERIFY2(engine.correctLastShot(1, bad).isEmpty(), qPrintable(QString::number(bad)));
        }
        QCOMPARE(laneOf(engine, 1).cumulative, 20.6);
        // Lane 2 has not fired, so there is no shot to correct.
        QVERIFY(engine.correctLastShot(2, 9.0).isEmpty());
        QVERIFY(isValidShotValue(0.0) && isValidShotValue(10.9) && isValidShotValue(7.3));
    }

    void correctingADnfMakesItARealShot()
    {
        FinalsEngine engine = engineWith(2);
        engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
        // Nobody has fired, so both lanes are filled with five zero shots.
        engine.dispatchFinalsCommand(FinalsCommand::timeExpired);
        QVERIFY(laneOf(engine, 1).shots.last().d);
        QCOMPARE(texts(engine.correctLastShot(1, 8.7)), kSaveOnly);
        QVERIFY(!laneOf(engine, 1).shots.last().d);
        // The corrected shot now counts and the other four fillers stay at zero, so the total is
        // 8.7.
        QCOMPARE(laneOf(engine, 1).cumulative, 8.7);
    }

    void voidLowersTheShotCountAndRefireRestoresIt()
    {
        FinalsEngine engine = engineWith(3);
        shootBothSeries(engine, byLane);
        shootSingles(engine, 2, byLane);
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(12));
        // Lane 2 drops to 11 shots and takes shotNumber down with it. The elimination must be
        // withdrawn, because the field no longer has 12 shots each.
        QCOMPARE(texts(engine.voidLastShot(2)), kSaveOnly);
        QCOMPARE(engine.state().shotNumber, 11);
        QVERIFY(!engine.state().pendingEliminationAfter);
        QCOMPARE(texts(engine.refireLane(2)),
            QStringLiteral("ArmLanes[2], OpenWindow(50, Re-fire), SaveSnapshot"));
        QCOMPARE(engine.state().armedLanes, QList<int> { 2 });
        // Lane 2 is the only lane armed, so its one shot closes the window, brings the count back
        // to 12 and makes the elimination due again.
        QCOMPARE(texts(engine.applyShot({ 2, 10.2, 0, 0 }).effects),
            QStringLiteral("DisarmLanes[2], CloseWindow, PlayTone(stop), SaveSnapshot"));
        QCOMPARE(engine.state().pendingEliminationAfter, std::optional<int>(12));
    }

    void refireTakesBackADnfFiller()
    {
        FinalsEngine engine = engineWith(3);
        shootBothSeries(engine, byLane);
        engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        engine.applyShot({ 1, 10.0, 0, 0 });
        engine.applyShot({ 2, 10.0, 0, 0 });
        engine.dispatchFinalsCommand(FinalsCommand::timeExpired);
        // 10 shots of the series plus the filler for the missed shot 11.
        QCOMPARE(laneOf(engine, 3).shots.size(), 11);
        QCOMPARE(texts(engine.refireLane(3)),
            QStringLiteral("ArmLanes[3], OpenWindow(50, Re-fire), SaveSnapshot"));
        // The re-fire removes the filler itself, without a void first; otherwise lane 3 would end
        // up with 12 shots after firing.
        QCOMPARE(laneOf(engine, 3).shots.size(), 10);
        QCOMPARE(engine.state().shotNumber, 10);
        // Already armed: only the window restarts, the shots stay.
        QCOMPARE(texts(engine.refireLane(3)),
            QStringLiteral("ArmLanes[3], OpenWindow(50, Re-fire), SaveSnapshot"));
        QCOMPARE(laneOf(engine, 3).shots.size(), 10);
        engine.dispatchFinalsCommand(FinalsCommand::pause);
        // A paused final opens no window, so a re-fire is refused even for a lane that was armed.
        QVERIFY(engine.refireLane(3).isEmpty());
        QVERIFY(engine.refireLane(9).isEmpty());
    }

    // A finalist may change lanes only during a pause, and only to a lane that nobody holds. The
    // lane number is stored in several places, and each of them has to follow, or the resumed
    // shoot-off would arm or score the old lane.
    void remapMovesAPausedFinalist()
    {
        FinalsEngine engine = engineWith(4);
        shootBothSeries(engine, [](int lane) { return lane <= 2 ? 9.0 : 10.0; });
        engine.dispatchFinalsCommand(FinalsCommand::startShootOff);
        engine.applyShot({ 2, 9.9, 0, 0 });
        // Refused because the final is still running; the same move succeeds after the pause.
        QVERIFY(engine.remapLane(2, 9).isEmpty());
        engine.dispatchFinalsCommand(FinalsCommand::pause);
        // Lane 3 belongs to another finalist, lane 7 has no finalist to move, and lane 2 to itself
        // is no move.
        QVERIFY(engine.remapLane(2, 3).isEmpty());
        QVERIFY(engine.remapLane(7, 9).isEmpty());
        QVERIFY(engine.remapLane(2, 2).isEmpty());
        const FinalsEngineState before = engine.state();
        QCOMPARE(texts(engine.remapLane(2, 9)), kSaveOnly);
        const FinalsEngineState& after = engine.state();
        QCOMPARE(after.entries.at(1).lane, 9);
        QCOMPARE(after.entries.at(1).shots, before.entries.at(1).shots);
        QCOMPARE(*after.pausedArmedLanes, (QList<int> { 1, 9 }));
        QCOMPARE(after.shootOff->tiedLanes, (QList<int> { 1, 9 }));
        // The shot fired before the pause goes along to lane 9, and the round goes on as round 1.
        QCOMPARE(after.shootOff->shots.first().first, 9);
        QCOMPARE(after.shootOff->round, 1);
        QCOMPARE(texts(engine.dispatchFinalsCommand(FinalsCommand::resume)),
            QStringLiteral("ArmLanes[1, 9], OpenWindow(50, Resume), SaveSnapshot"));
    }

    void setModeChangesOnlyTheMode()
    {
        FinalsEngine engine = engineWith(2);
        FinalsEngineState expected = engine.state();
        expected.mode = FinalsMode::fullAuto;
        // Unlike a refused command, this returns no effects at all, not even SaveSnapshot.
        QVERIFY(engine.setMode(FinalsMode::fullAuto).isEmpty());
        // The whole state is compared, so a change to anything but the mode would show.
        QCOMPARE(engine.state(), expected);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsEngine)
#include "tst_finals_engine.moc"
