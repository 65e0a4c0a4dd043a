/*
 * Checks which handler a parsed target message reaches and how a shot message becomes a stored
 * shot. The routing tests give the router a set of recording handlers, send it one object at a
 * time and compare the list of calls made, so an unexpected extra call fails as surely as a
 * lacking one. The shot tests call the parser directly and check position, miss flags, scoring and
 * the rejection of values of the wrong type.
 */
#include "range/controller/target_message_router.h"
#include "target/range_shot_parser.h"
#include "tests/support/log_capture.h"
#include "training/target_geometry.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::training::EventType;

namespace
{

// Collects the calls in order and also holds the answers that the handlers give back to the
// router.
struct Routed {
    QStringList calls;
    bool paused = false;
    bool blackBox = false;
    // What the black box answers when offered a record: true means it took it and routing ends
    // there.
    bool blackBoxTakes = false;
};

// The handlers hold a reference to the record, so it must outlive the router built from them. The
// flags are read at each call, so a test may change them after the router exists.
TargetRouteHandlers recordingHandlers(Routed& routed)
{
    TargetRouteHandlers h;
    h.shot = [&routed](const QString&, int, const Json&) { routed.calls.append(QStringLiteral("shot")); };
    h.sensorReject = [&routed](int, const Json&) { routed.calls.append(QStringLiteral("reject")); };
    h.otaReply = [&routed](const QString&, const Json&) { routed.calls.append(QStringLiteral("ota")); };
    h.pausedForOta = [&routed] { return routed.paused; };
    // The value goes into the entry so that the rows can check its conversion as well as the call.
    h.rssi = [&routed](int, int dbm) { routed.calls.append(QStringLiteral("rssi:%1").arg(dbm)); };
    h.displayRelay
        = [&routed](const QString&, int, const Json&) { routed.calls.append(QStringLiteral("relay")); };
    h.hasPracticeBlackBox = [&routed] { return routed.blackBox; };
    h.offerToBlackBox = [&routed](int, const Json&) {
        routed.calls.append(QStringLiteral("blackbox"));
        return routed.blackBoxTakes;
    };
    h.competitionAck
        = [&routed](const QString&, const Json&) { routed.calls.append(QStringLiteral("comp")); };
    return h;
}

} // namespace

class tst_TargetMessageRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routesByKeys_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("relayMark");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("shot") << "{\"x\":1,\"y\":2}" << false << false << QStringList { "shot" };
        // A wifi key beside x and y means the position alone does not make a shot; in the next row
        // an explicit shot key does.
        QTest::newRow("x y wifi is not a shot")
            << "{\"x\":1,\"y\":2,\"wifi\":{}}" << false << false << QStringList {};
        QTest::newRow("x y wifi shot")
            << "{\"x\":1,\"y\":2,\"wifi\":{},\"shot\":1}" << false << false << QStringList { "shot" };
        // The relay mark is decided before the keys are looked at, so a relayed shot is not also
        // scored for this lane.
        QTest::newRow("relayed shot goes to the relay only")
            << "{\"x\":1,\"y\":2}" << true << false << QStringList { "relay" };
        QTest::newRow("reject") << "{\"REJECT\":true}" << false << false << QStringList { "reject" };
        QTest::newRow("reject false") << "{\"REJECT\":false}" << false << false << QStringList {};
        QTest::newRow("ota") << "{\"OTA_ACK\":1}" << false << false << QStringList { "ota" };
        // A pause for an update must not lose shots, while the relay request in the next row is
        // held back.
        QTest::newRow("paused shot") << "{\"x\":1,\"y\":2}" << false << true << QStringList { "shot" };
        QTest::newRow("paused relay request")
            << "{\"type\":\"SYNC_REQUEST\"}" << false << true << QStringList {};
        // The fraction is cut towards zero: -76.6 gives -76, not -77.
        QTest::newRow("rssi") << "{\"type\":\"status\",\"wifi\":{\"rssi\":-76.6}}" << false << false
                              << QStringList { "rssi:-76" };
        // A status with wifi data stays out of the relay even when its reading is ignored; only
        // one without wifi goes there.
        QTest::newRow("rssi -1 ignored")
            << "{\"type\":\"status\",\"wifi\":{\"rssi\":-1}}" << false << false << QStringList {};
        QTest::newRow("status without wifi")
            << "{\"type\":\"status\"}" << false << false << QStringList { "relay" };
        QTest::newRow("comp ack") << "{\"ACK\":\"COMP_CHECK\"}" << false << false << QStringList { "comp" };
        QTest::newRow("black box record") << "{\"CS\":1}" << false << false << QStringList { "comp" };
        QTest::newRow("keep alive ack dropped")
            << "{\"ACK\":\"KEEP_ALIVE\"}" << false << false << QStringList {};
    }
    void routesByKeys()
    {
        QFETCH(QString, object);
        QFETCH(bool, relayMark);
        Routed routed;
        QFETCH(bool, paused);
        routed.paused = paused;
        TargetMessageRouter router(recordingHandlers(routed));
        router.route(QStringLiteral("127.0.0.2"), 2, tarvex::parseJson(object), relayMark);
        QTEST(routed.calls, "calls");
    }

    void practiceBlackBoxIsOfferedFirst()
    {
        Routed routed;
        routed.blackBox = true;
        TargetMessageRouter router(recordingHandlers(routed));
        router.route(
            QStringLiteral("k"), 1, tarvex::parseJson(QStringLiteral("{\"ACK\":\"COMP_CHECK\"}")), false);
        // The black box refused the record, so it went on to the competition handler.
        QCOMPARE(routed.calls, (QStringList { "blackbox", "comp" }));
        routed.calls.clear();
        routed.blackBoxTakes = true;
        router.route(QStringLiteral("k"), 1, tarvex::parseJson(QStringLiteral("{\"CS\":1}")), false);
        QCOMPARE(routed.calls, QStringList { "blackbox" });
    }

    void unknownObjectsAreLoggedWithTheirKeys()
    {
        tarvex::test::LogCapture log;
        Routed routed;
        TargetMessageRouter router(recordingHandlers(routed));
        router.route(
            QStringLiteral("k"), 4, tarvex::parseJson(QStringLiteral("{\"NAME\":\"a\",\"B\":2}")), false);
        // The keys are listed in the order they were sent; sorted, B would come before NAME.
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Lane 4 message: NAME, B")));
        // A reading of the wrong type throws out of route(), so its caller has to expect the
        // exception.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
            router.route(QStringLiteral("k"), 4,
                tarvex::parseJson(QStringLiteral("{\"type\":\"status\",\"wifi\":{\"rssi\":\"x\"}}")), false));
    }

    void parsesShots_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("miss");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("storedY");
        QTest::newRow("left") << "{\"x\":-3,\"y\":0}" << false << 3.0 << 180.0 << 0.0;
        // The angle comes from y as sent, pointing up, while the stored y has its sign turned: 5
        // is stored as -5 at 90 degrees.
        QTest::newRow("up") << "{\"x\":0,\"y\":5}" << false << 5.0 << 90.0 << -5.0;
        QTest::newRow("centre") << "{\"x\":0,\"y\":0}" << false << 0.0 << 0.0 << 0.0;
        // The lower-case key wins when both are present, so this is a hit.
        QTest::newRow("miss 0 and Miss 1")
            << "{\"x\":1,\"y\":0,\"miss\":0,\"Miss\":1}" << false << 1.0 << 0.0 << 0.0;
        QTest::newRow("miss true") << "{\"x\":1,\"y\":0,\"miss\":true}" << true << 0.0 << 0.0 << 0.0;
        // The capitalised key counts only as the number 1, as the next row shows; a boolean there
        // is no miss.
        QTest::newRow("Miss true") << "{\"x\":1,\"y\":0,\"Miss\":true}" << false << 1.0 << 0.0 << 0.0;
        QTest::newRow("Miss 1") << "{\"x\":1,\"y\":0,\"Miss\":1}" << true << 0.0 << 0.0 << 0.0;
        // The controller scores from the position alone: a flag of the wrong kind is never read.
        QTest::newRow("inner ten of the wrong kind")
            << "{\"x\":3,\"y\":4,\"isInnerTen\":\"yes\"}" << false << 5.0 << 53.13010235415598 << -4.0;
    }
    void parsesShots()
    {
        QFETCH(QString, object);
        const tarvex::training::Shot shot
            = tarvex::target::shotFromJsonWithEventType(tarvex::parseJson(object), EventType::airRifle10m, 7);
        QTEST(shot.miss, "miss");
        QFETCH(double, radius);
        QFETCH(double, angle);
        QFETCH(double, storedY);
        QCOMPARE(shot.radius, radius);
        // The angle is a computed value, so it gets an absolute tolerance.
        QVERIFY(qAbs(shot.angle - angle) < 1e-9);
        // Adding 0.0 turns a negative zero, which a negated y of 0 would give, into a plain one.
        QCOMPARE(shot.y + 0.0, storedY);
        QCOMPARE(shot.index, 7);
        // A miss must carry no score, whatever position came with it.
        if (shot.miss) {
            QCOMPARE(shot.score, 0);
            QCOMPARE(shot.decimalScore, 0.0);
        }
    }

    void shotScoresAreCutNotRounded()
    {
        const auto geometry = tarvex::training::targetGeometryFor(EventType::airRifle10m);
        // Steps of 0.37 from 0 to 19.98 give 55 radii that fall at varied places within the score
        // bands.
        for (double r = 0.0; r < 20.0; r += 0.37) {
            const double uncut = geometry->decimalScoreAt(r);
            const auto shot = tarvex::target::shotFromJsonWithEventType(
                Json { { "x", r }, { "y", 0.0 }, { "ts", 1700000000123 }, { "type", "sighter" } },
                EventType::airRifle10m, 0);
            // Together these two checks allow only cutting to a tenth: for an uncut 9.87, a score
            // of 9.8 passes and a rounded 9.9 fails.
            QVERIFY(shot.decimalScore <= uncut + 1e-9);
            QVERIFY(uncut - shot.decimalScore < 0.1);
            // The small addition keeps a whole score held as slightly less, such as 8.9999999999,
            // from falling to 8.
            QCOMPARE(shot.score, static_cast<int>(std::floor(shot.decimalScore + 1e-9)));
            QCOMPARE(shot.timestamp.toMSecsSinceEpoch(), qint64(1700000000123));
            QCOMPARE(shot.type, tarvex::training::ShotType::sighting);
        }
    }

    void wrongTypedShotsThrow_data()
    {
        QTest::addColumn<QString>("object");
        QTest::newRow("x text") << "{\"x\":\"a\",\"y\":1}";
        QTest::newRow("y null") << "{\"x\":1,\"y\":null}";
        QTest::newRow("ts text") << "{\"x\":1,\"y\":1,\"ts\":\"now\"}";
        // This is a valid JSON number but far beyond a 64-bit integer, so it must be refused
        // before any conversion.
        QTest::newRow("ts huge") << "{\"x\":1,\"y\":1,\"ts\":1e300}";
    }
    void wrongTypedShotsThrow()
    {
        QFETCH(QString, object);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
            tarvex::target::shotFromJsonWithEventType(tarvex::parseJson(object), EventType::airRifle10m, 0));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_TargetMessageRouter)
#include "tst_target_message_router.moc"
