#include "lane_display/display_state_service.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::lane_display::DisplayConnectionState;
using tarvex::lane_display::DisplayMode;
using tarvex::lane_display::DisplayServiceTiming;
using tarvex::lane_display::DisplayStateService;
using tarvex::test::FakeTarget;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

constexpr qint64 kFirstShotMs = 1765000000000;

DisplayServiceTiming tabletTiming()
{
    DisplayServiceTiming timing;
    timing.link.connectTimeoutMs = 2000;
    timing.link.reconnectFirstMs = 10;
    timing.link.reconnectLastMs = 20;
    timing.link.pongTimeoutMs = 2000;
    timing.stateRequestMs = 3600000;
    timing.controllerWaitMs = 3600000;
    return timing;
}

Json shotExtra(int i)
{
    return Json { { "ts", kFirstShotMs + qint64(i) * 1000 } };
}

// Lane 5 of a real controller on a target at 127.0.0.5 named LANE05 in relay mode, its
// session running in the match phase, and a tablet dialling the same target.
// The relay rig's timing with the reliable relay's own waits: the lane's test reads that an
// acknowledged message is never written again, and at the rig's 80 ms a starved loop that served
// the tablet's ACK late saw a rightful retry.
ControllerTiming rangeLaneTiming()
{
    ControllerTiming timing = scaledRelayTiming();
    timing.relay = ReliableRelayTiming {};
    return timing;
}

struct RangeLane {
    RangeLane()
        : f(rangeLaneTiming())
        , target(f.addTarget(5, 5))
    {
        // The lane display takes a reply for an ECHO answer only with both NAME and VERSION.
        session = startRelayLaneFive(f, target);
        registered = !session.isEmpty();
        tablet = std::make_unique<DisplayStateService>(nullptr, nullptr, tabletTiming());
    }

    bool dial()
    {
        const auto done = run(tablet->connectDisplay(target.host(), target.port()));
        return done->done && done->value.value_or(false);
    }

    bool synced() const
    {
        const DisplayMode mode = tablet->state().mode;
        return tablet->connection().state() == DisplayConnectionState::verified && !tablet->syncRequested()
            && (mode == DisplayMode::match || mode == DisplayMode::results);
    }

    QList<qint64> controllerShotTimes() const
    {
        QList<qint64> times;
        const LaneState lane = *f.lanes.getLane(5);
        for (std::size_t i = 0; i < lane.matchShots.size(); ++i) {
            times.append(lane.matchShots[i].timestamp.toMSecsSinceEpoch());
        }
        return times;
    }

    QList<qint64> tabletShotTimes() const
    {
        QList<qint64> times;
        for (const auto& shot : tablet->state().matchShots) {
            times.append(shot.timestamp.toMSecsSinceEpoch());
        }
        return times;
    }

    ControllerFixture f;
    FakeTarget& target;
    bool registered = false;
    QString session;
    std::unique_ptr<DisplayStateService> tablet;
};

QStringList relayTypesFrom(const QStringList& lines)
{
    QStringList types;
    for (const QString& line : lines) {
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (message.is_object()) {
            types.append(QString::fromStdString(message.value("type", std::string())));
        }
    }
    return types;
}

QList<qint64> expectedTimes(int count)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i) {
        times.append(kFirstShotMs + qint64(i) * 1000);
    }
    return times;
}

} // namespace

class tst_LaneDisplayOnRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabletFollowsItsLaneThroughTheTarget()
    {
        RangeLane r;
        QVERIFY(r.registered);
        QVERIFY(!r.session.isEmpty());
        LogCapture log;
        QVERIFY(r.dial());
        QVERIFY(waitUntil([&] { return r.tablet->state().mode == DisplayMode::match; }));
        QCOMPARE(r.tablet->state().connection->lane, 5);
        QCOMPARE(r.tablet->state().shooter->name, QStringLiteral("Shooter 5"));
        QVERIFY(r.tablet->state().controllerVerified);

        // The controller's answers reach the tablet in this order.
        const QStringList arrived = relayTypesFrom(r.target.relayedLines());
        const qsizetype pong = arrived.indexOf(QStringLiteral("DISPLAY_PONG"));
        QVERIFY(pong >= 0);
        QCOMPARE(arrived.mid(pong, 3), QStringList({ "DISPLAY_PONG", "SESSION_CONFIG", "SESSION_START" }));
        const int verifiedAt = static_cast<int>(
            log.lines().indexOf(QRegularExpression(QStringLiteral(".*Controller verified via PONG.*"))));
        const int configAt = static_cast<int>(
            log.lines().indexOf(QRegularExpression(QStringLiteral(".*Session configured: Shooter 5.*"))));
        const int startAt = static_cast<int>(
            log.lines().indexOf(QRegularExpression(QStringLiteral(".*Session started! New mode.*"))));
        QVERIFY(verifiedAt >= 0 && verifiedAt < configAt && configAt < startAt);

        // Each SESSION_START is acknowledged and so written only once: no retry follows.
        spinFor(400);
        QHash<QString, int> starts;
        for (const QString& line : r.target.relayedLines()) {
            const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
            if (message.value("type", std::string()) == "SESSION_START") {
                ++starts[QString::fromStdString(message.value("msgId", std::string()))];
            }
        }
        QVERIFY(!starts.isEmpty());
        for (auto it = starts.cbegin(); it != starts.cend(); ++it) {
            QCOMPARE(it.value(), 1);
        }
        QCOMPARE(relayLinesOf(r.target, QStringLiteral("DISPLAY_ACK")).size(), starts.size());

        for (int i = 0; i < 10; ++i) {
            r.target.sendShot(0.5 * i, -0.25 * i, shotExtra(i));
        }
        QVERIFY(waitUntil([&] { return r.tablet->state().matchShots.size() == 10; }));
        QVERIFY(waitUntil([&] { return r.controllerShotTimes().size() == 10; }));
        spinFor(50);
        QCOMPARE(r.tabletShotTimes(), expectedTimes(10));
        QCOMPARE(r.controllerShotTimes(), expectedTimes(10));
        const LaneState lane = *r.f.lanes.getLane(5);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(r.tablet->state().matchShots.at(i).x, lane.matchShots[static_cast<std::size_t>(i)].x);
            QCOMPARE(r.tablet->state().matchShots.at(i).y, lane.matchShots[static_cast<std::size_t>(i)].y);
        }
    }

    void hundredDropsLoseNoShot()
    {
        RangeLane r;
        QVERIFY(r.registered);
        QVERIFY(r.dial());
        QVERIFY(waitUntil([&] { return r.synced(); }));
        // 100 drops spread over the series, in three kinds: the next shot is fired while the
        // tablet is away and the one after it as the target takes it back, before its sync; the
        // next shot comes once the target has the tablet back; or once the tablet is in step again.
        int drops = 0;
        int fired = 0;
        int accepted = r.target.connectionCount() - 1;
        // The 60th shot ends the session; every drop comes before it.
        const auto fire = [&] {
            if (fired < 59 || (fired == 59 && drops == 100)) {
                r.target.sendShot(0.1 * fired, 0.2 * (fired % 7), shotExtra(fired));
                ++fired;
            }
        };
        const auto back = [&] { return r.target.connectionCount() > accepted; };
        // Armed: the next shot goes out the moment the target takes the tablet back, ahead of its ECHO.
        bool fireOnReturn = false;
        QObject::connect(&r.target, &FakeTarget::clientConnected, &r.target, [&] {
            if (std::exchange(fireOnReturn, false)) {
                fire();
            }
        });
        while (fired < 60) {
            fire();
            while (drops < 100 && drops < fired * 100 / 59) {
                const int kind = drops % 3;
                // Only the tablet's link is closed: it is the newest one.
                QVERIFY(waitUntil([&] { return back() && r.tablet->isLinked(); }, 5000));
                accepted = r.target.connectionCount();
                if (kind == 2) {
                    QVERIFY(waitUntil([&] { return r.synced(); }, 5000));
                }
                QVERIFY(r.target.closeNewestClient());
                ++drops;
                if (kind == 0) {
                    QVERIFY(waitUntil([&] { return !r.tablet->isLinked(); }, 5000));
                    fire();
                    fireOnReturn = true;
                    QVERIFY(waitUntil(back, 5000));
                } else if (kind == 1) {
                    QVERIFY(waitUntil(back, 5000));
                } else {
                    QVERIFY(waitUntil([&] { return back() && r.synced(); }, 5000));
                }
            }
        }
        QCOMPARE(fired, 60);
        QCOMPARE(drops, 100);
        QVERIFY(waitUntil([&] { return r.controllerShotTimes().size() == 60; }, 10000));
        QVERIFY(waitUntil([&] { return r.synced() && r.tablet->state().matchShots.size() >= 60; }, 10000));
        spinFor(100);
        QCOMPARE(r.controllerShotTimes(), expectedTimes(60));
        QCOMPARE(r.tabletShotTimes(), r.controllerShotTimes());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneDisplayOnRange)
#include "tst_lane_display_on_range.moc"
