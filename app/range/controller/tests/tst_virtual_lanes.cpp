/*
 * Checks how simulated shots become lane shots: how they are scored, how a virtual lane is
 * registered, and how the feed carries shots to the lane until it is disposed. The scoring tests
 * place a shot at a chosen distance from the centre and compare the result of ghostShotToShot with
 * the event's own target geometry. The lane tests use a real LaneManager and read the lane state
 * back through lanePointer, and the registration test also checks the log lines. No event loop or
 * timing is involved, so each call's effect is checked straight after it.
 */
#include "range/controller/lane_manager.h"
#include "range/controller/virtual_lane_feed.h"
#include "tests/support/log_capture.h"
#include "training/decimal_score.h"
#include "training/target_geometry.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::test::LogCapture;
using tarvex::training::EventType;

namespace
{

// The distance from the centre at which the event's rings give this decimal score.
double distanceFor(EventType event, double score)
{
    // Bisection between the centre and the outer radius. It relies on the score falling as the
    // distance grows: a middle that scores too high moves the near bound out, any other moves the
    // far bound in. After 80 halvings the bounds are as close as a double allows, so the result
    // lands on the wanted score to within rounding.
    const auto geometry = tarvex::training::targetGeometryFor(event);
    double near = 0.0;
    double far = geometry->outerRadius();
    for (int i = 0; i < 80; ++i) {
        const double middle = (near + far) / 2.0;
        (geometry->decimalScoreAt(middle) > score ? near : far) = middle;
    }
    return (near + far) / 2.0;
}

// The id is the name in lower case, so ghosts with different names get different ids unless they
// differ in case alone.
tarvex::players::Player ghost(const QString& name)
{
    tarvex::players::Player player;
    player.id = name.toLower();
    player.name = name;
    return player;
}

} // namespace

class tst_VirtualLanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The simulated score is 9.8 in all rows, so its ring is 9. A position worth 10.34 wins with
    // 10.3, and one worth 8.9 is ring 8 and loses to 9.8. A position worth 9.05 is in the same
    // ring and wins with 9.0, although 9.8 is the higher decimal: rings are compared, not
    // decimals.
    void simulatedShotTakesTheBetterOfPositionAndSimulation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("computed");
        QTest::addColumn<bool>("simulatedInnerTen");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<bool>("keepsSimulated");
        QTest::newRow("position scores higher") << "AP" << 10.34 << false << 10 << 10.3 << false;
        QTest::newRow("position scores lower") << "AP" << 8.9 << true << 9 << 9.8 << true;
        QTest::newRow("same ring from position") << "AP" << 9.05 << true << 9 << 9.0 << false;
        QTest::newRow("rifle") << "AR" << 10.34 << false << 10 << 10.3 << false;
    }

    void simulatedShotTakesTheBetterOfPositionAndSimulation()
    {
        QFETCH(QString, code);
        QFETCH(double, computed);
        QFETCH(bool, simulatedInnerTen);
        QFETCH(int, score);
        QFETCH(double, decimal);
        QFETCH(bool, keepsSimulated);
        const EventType event
            = code == QLatin1String("AR") ? EventType::airRifle10m : EventType::airPistol10m;
        GhostShot simulated;
        simulated.shotNumber = 4;
        simulated.decimalScore = 9.8;
        simulated.isInnerTen = simulatedInnerTen;
        // Putting the whole distance on x with y at zero makes x the distance from the centre,
        // which the inner ten check below relies on.
        simulated.x = distanceFor(event, computed);
        simulated.y = 0.0;
        const tarvex::training::Shot shot = ghostShotToShot(simulated, code);
        QCOMPARE(shot.score, score);
        QCOMPARE(shot.decimalScore, decimal);
        const auto geometry = tarvex::training::targetGeometryFor(event);
        // When the position wins, the inner ten follows from the distance and the simulated flag
        // is dropped; when the simulation wins, its flag is carried over.
        QCOMPARE(
            shot.isInnerTen, keepsSimulated ? simulatedInnerTen : simulated.x <= geometry->innerTenRadius());
        // Shot numbers count from one and lane indexes from zero, so shot 4 has index 3.
        QCOMPARE(shot.index, 3);
        QCOMPARE(shot.x, simulated.x);
        QCOMPARE(shot.type, tarvex::training::ShotType::match);
    }

    // The comparison is exact and case matters: "ar", an empty code and an unknown code all fall
    // back to the pistol rings.
    void onlyTheExactCodeARScoresAsRifle_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rifle");
        QTest::newRow("AR") << "AR" << true;
        QTest::newRow("ar") << "ar" << false;
        QTest::newRow("AP") << "AP" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "FP" << false;
    }

    void onlyTheExactCodeARScoresAsRifle()
    {
        QFETCH(QString, code);
        QFETCH(bool, rifle);
        GhostShot simulated;
        // A simulated score of 1.0 is low enough for the position to decide, so the result shows
        // which rings were used.
        simulated.decimalScore = 1.0;
        simulated.x = 3.0;
        const auto pistol = tarvex::training::targetGeometryFor(EventType::airPistol10m);
        const auto rifleRings = tarvex::training::targetGeometryFor(EventType::airRifle10m);
        const double expected
            = tarvex::training::truncateDecimalScore((rifle ? rifleRings : pistol)->decimalScoreAt(3.0));
        // If both targets gave the same score at this distance, the test could not tell one from
        // the other; this guards the choice of 3.0.
        QVERIFY(pistol->decimalScoreAt(3.0) != rifleRings->decimalScoreAt(3.0));
        QCOMPARE(ghostShotToShot(simulated, code).decimalScore, expected);
    }

    void registeringAVirtualLane()
    {
        LaneManager lanes;
        LogCapture log;
        QVERIFY(lanes.registerVirtualLane(
            7, EventType::airPistol10m, SessionType::match60, ghost("Ghost"), false));
        const LaneState* lane = lanes.lanePointer(7);
        // A virtual lane counts as connected and in session from its registration on, without a
        // target address, because no device will ever report for it.
        QVERIFY(lane->connected && lane->isSessionActive);
        QVERIFY(!lane->targetIp);
        QCOMPARE(lane->phase, tarvex::training::MatchPhase::preparation);
        QCOMPARE(lane->shooter->name, QStringLiteral("Ghost"));
        QCOMPARE(lanes.connectedLaneCount().value(), 1);
        QCOMPARE(lanes.activeLaneCount().value(), 1);
        QVERIFY(log.contains(QStringLiteral("[LaneManager] Registered virtual lane 7 for Ghost")));

        // A second registration of the same lane is refused and changes nothing: the first shooter
        // stays, whatever event, session type or player the new call brings.
        QVERIFY(
            !lanes.registerVirtualLane(7, EventType::airRifle10m, SessionType::finals, ghost("Other"), true));
        QCOMPARE(lanes.lanePointer(7)->shooter->name, QStringLiteral("Ghost"));
        QVERIFY(log.contains(QStringLiteral("[LaneManager] registerVirtualLane: lane 7 already registered")));
        // 501 is the first number past the valid range, and a refused number must not leave an
        // empty lane behind.
        QVERIFY(
            !lanes.registerVirtualLane(501, EventType::airRifle10m, SessionType::finals, ghost("Far"), true));
        QVERIFY(log.contains(
            QStringLiteral("[LaneManager] registerVirtualLane: invalid lane 501 (valid: 0-500)")));
        QVERIFY(!lanes.hasLane(501));
    }

    void feedAddsShotsAndSoundsUntilDisposed()
    {
        LaneManager lanes;
        QVERIFY(lanes.registerVirtualLane(
            3, EventType::airPistol10m, SessionType::match60, ghost("Ghost"), false));
        QStringList sounds;
        VirtualLaneFeed feed(
            lanes, QStringLiteral("AP"), [&sounds](const QString& code) { sounds.append(code); });
        GhostShot simulated;
        simulated.shotNumber = 1;
        simulated.decimalScore = 9.8;
        simulated.x = 1.0;
        // One shot must give one entry in the lane and one sound, and the sound gets the feed's
        // event code.
        feed.ghostShotHandler(3, simulated);
        QCOMPARE(lanes.lanePointer(3)->matchShots.size(), std::size_t(1));
        QCOMPARE(sounds, QStringList({ "AP" }));
        feed.dispose();
        // The second shot differs in number and position, so the counts stay at one because of the
        // disposal and not because the shot looks like a repeat.
        simulated.shotNumber = 2;
        simulated.x = 2.0;
        feed.ghostShotHandler(3, simulated);
        QCOMPARE(lanes.lanePointer(3)->matchShots.size(), std::size_t(1));
        QCOMPARE(sounds.size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_VirtualLanes)
#include "tst_virtual_lanes.moc"
