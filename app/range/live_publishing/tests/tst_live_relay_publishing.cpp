/*
 * Runs the push service, its live publishing adapter and the range controller together against a
 * fake realtime database, and checks what reaches that database, the debug log and the operations
 * log. Typically a test builds a LiveRig, hands the controller a competition context, fires shots
 * and waits for the write queues to empty before it reads the recorded requests and stored values.
 * Setting the context publishes a relay start of its own, so tests that count a shot's requests
 * settle and clear the recording first. Failures, delays, refusals and stalls are switched on in
 * the fake database.
 */
#include "range/live_publishing/controller_live_publishing.h"
#include "competition/publishing/firebase_push_service.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/ops/ops_log.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using range::contest::ControllerLivePublishing;
using competition::FirebasePushService;
using range::CompetitionContext;
using range::test::ControllerFixture;
using test::FakeRealtimeDatabase;
using training::EventType;

namespace
{

// Builds a shot whose whole score is the decimal score cut off, not rounded: 10.9 gives 10. The
// fixed timestamp equals the rig's clock, so a shot's time and a node's lastUpdated both read
// 1765000000000 in the expected bodies.
training::Shot liveShot(double x, double y, double decimal, bool innerTen = false)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = innerTen;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000));
    return shot;
}

// Dumps a value as compact text, so a comparison also covers member order and number form: a score
// written as 10 does not match one written as 10.0.
QString text(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// The real push service and controller against the fake database, publishing on.
struct LiveRig {
    // With no token the deployment configuration stands alone; a token, even an empty one, goes
    // through a second configure call. The lambda is the service's clock and pins the lastUpdated
    // and createdAt values it writes.
    explicit LiveRig(std::optional<QString> token = std::nullopt, int putTimeoutMs = 5000)
        : push(nullptr, putTimeoutMs, [] { return qint64(1765000000000); })
        , live(push)
    {
        // listen() is called outside Q_ASSERT because release builds drop the macro's expression;
        // inside it, the server would never start there.
        const bool listening = database.listen();
        Q_ASSERT(listening);
        push.configureFromDeployment(database.baseUrl());
        if (token) {
            push.configure(database.baseUrl(), token);
        }
        // The fixture member is already built when this body runs, so the controller is rebuilt to
        // let the callback put this rig's publisher among its parts.
        f.rebuild(range::test::fastControllerTiming(),
            [this](range::ControllerParts& parts) { parts.livePublishing = &live; });
    }

    // Relay 2 of the "Autumn Cup" on the lanes, all shooting 10m air rifle.
    CompetitionContext relayOn(const QList<int>& lanes, int relayNumber = 2)
    {
        // The context is only returned, so a test can still change it before the controller gets
        // it. The lanes, in contrast, are registered in the fixture as a side effect of this call.
        CompetitionContext context = range::test::competitionRelayOn(lanes);
        // Only the number changes. The relay keeps the id the fixture gave it, so its node stays
        // relays/relay-2 even when a test asks for relay 1 or 3, while shot paths use the number,
        // as in r2.
        context.relay->relayNumber = relayNumber;
        context.relayCount = 5;
        context.event = competition::newCompEvent(QStringLiteral("17"), EventType::airRifle10m,
            training::MatchMode::match60, competition::Gender::women, competition::ParticipantCategory::open,
            competition::RuleSet::issf);
        context.relayEvent = EventType::airRifle10m;
        for (int lane : lanes) {
            f.lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
            f.lanes.setLaneEvent(lane, EventType::airRifle10m);
        }
        return context;
    }

    // The shot is stored in the lane before it is pushed, so the published totals include it:
    // after the first match shot the leaderboard entry says shotsFired 1. The same sighting flag
    // must go to both calls, or the lane and the cloud would count the shot differently.
    void fire(int lane, const training::Shot& shot, bool sighting)
    {
        f.lanes.addShot(lane, shot, sighting);
        f.controller->pushLaneToLive(lane, shot, sighting);
    }

    // Idle means the ordered queues are empty. A failed write that waits for its retry does not
    // count, so a test about retries has to wait for retryingWriteCount or for the stored value as
    // well.
    bool settle(int timeoutMs = 5000)
    {
        return test::waitUntil([this] { return live.writes().isIdle(); }, timeoutMs);
    }

    // Declaration order matters: live refers to push, and the controller inside f holds a pointer
    // to live. Members are destroyed in reverse, so the controller goes first and the database
    // outlives everything that sends to it.
    FakeRealtimeDatabase database;
    FirebasePushService push;
    ControllerLivePublishing live;
    ControllerFixture f;
};

} // namespace

// QTest runs a slot once per row of the slot with the same name plus _data. Each test builds its
// own LiveRig, so no stored value, queue or retry carries over to the next.
class tst_LiveRelayPublishing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The optional tells no token from an empty one: the first sends no query at all, the second
    // still sends auth= with nothing after it.
    void theTokenTravelsOnlyAsTheAuthParameter_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("query");
        QTest::newRow("token t") << std::optional(QStringLiteral("t")) << QStringLiteral("auth=t");
        QTest::newRow("no token") << std::optional<QString>() << QString();
        QTest::newRow("empty token") << std::optional(QString()) << QStringLiteral("auth=");
    }
    void theTokenTravelsOnlyAsTheAuthParameter()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, query);
        LiveRig rig(token);
        // This write goes straight to the push service and not through the adapter's queues, so
        // settle() would not wait for it; the test waits for the request itself.
        rig.push.putJson(QStringLiteral("/competitions/17/stats"), Json { { "a", 1 } });
        QVERIFY(rig.database.waitForRequests(1));
        const test::FakeHttpRequest& request = rig.database.requests().constFirst();
        QCOMPARE(request.method, QStringLiteral("PUT"));
        QCOMPARE(request.path, QStringLiteral("/competitions/17/stats.json"));
        QCOMPARE(request.query.toString(), query);
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(text(rig.database.valueAt(QStringLiteral("/competitions/17/stats"))),
            QStringLiteral(R"({"a":1})"));
    }

    // Pins the order and exact bodies of what one match shot publishes. Readers of the database
    // depend on these names and number forms, so a change here is a change of the data format.
    void aMatchShotMakesSixWritesWithTheirBodies()
    {
        LiveRig rig;
        CompetitionContext context = rig.relayOn({ 3 });
        rig.f.controller->setCompetitionContext(context);
        QVERIFY(rig.settle());
        // The relay start has written lane, config and relay nodes by now. Clearing after settle()
        // leaves only the shot's own requests in the list below.
        rig.database.clearRequests();
        rig.fire(3, liveShot(0.0, 0.1, 10.4, true), false);
        QVERIFY(rig.settle());
        QStringList paths;
        for (const test::FakeHttpRequest& request : rig.database.requests()) {
            paths.append(FakeRealtimeDatabase::nodePath(request));
        }
        const QString base = QStringLiteral("/competitions/17");
        // The sequence is checked, not just the set: leaderboard first, then the relay's shot
        // history, then the four nodes of the lane. In shots/lane_3/r2/1 the parts are lane 3,
        // relay 2 and match shot 1.
        QCOMPARE(paths,
            (QStringList { base + "/leaderboard/AR_10m/lane_3", base + "/shots/lane_3/r2/1",
                base + "/lanes/3/lastShot", base + "/lanes/3/status", base + "/lanes/3/currentShooter",
                base + "/lanes/3/shots/1" }));
        // One shot of 10.4 gives a total of 10.4 and a whole total of 10, and it opens the first
        // series with the same pair. The 60 in shotsTotal follows from the match60 mode set in
        // relayOn.
        QCOMPARE(text(rig.database.valueAt(base + "/leaderboard/AR_10m/lane_3")),
            QStringLiteral(
                R"({"name":"Lane 3","club":"","district":"","state":"","bib":0,"nraiId":"","lane":3,)"
                R"("relay":2,"matchNumber":"","ruleSet":"issf","gender":"Women","category":"Senior",)"
                R"("eventKey":"AR_10m","totalScore":10.4,"totalScoreInt":10,"shotsFired":1,)"
                R"("shotsTotal":60,"seriesScores":[{"score":10.4,"scoreInt":10}],"innerTens":1,)"
                R"("status":"shooting","lastUpdated":1765000000000})"));
        QCOMPARE(text(rig.database.valueAt(base + "/shots/lane_3/r2/1")),
            QStringLiteral(
                R"({"shotNum":1,"series":1,"score":10,"decimal":10.4,"x":0.0,"y":0.1,"innerTen":true})"));
        // The same shot has another shape under the lane: score is a double here (10.0) and an
        // integer in the shot history (10), and this one also carries isSighting and the time.
        QCOMPARE(text(rig.database.valueAt(base + "/lanes/3/shots/1")),
            QStringLiteral(
                R"({"score":10.0,"decimal":10.4,"x":0.0,"y":0.1,"innerTen":true,"isSighting":false,)"
                R"("series":1,"time":1765000000000})"));
        QCOMPARE(text(rig.database.valueAt(base + "/lanes/3/status")), QStringLiteral(R"("active")"));
        QCOMPARE(text(rig.database.valueAt(base + "/lanes/3/currentShooter")),
            QStringLiteral(R"({"id":"lane_3","name":"Lane 3","bib":0})"));
    }

    // Both rows fire a 10.9 and differ only in position. At exactly x = 0 and y = 0 the history
    // node gets score 0; at y = 0.1 it gets the whole score, 10.
    void aShotAtTheCentreScoresZeroOnTheShotsNode_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("score");
        QTest::newRow("x = y = 0") << 0.0 << 0;
        QTest::newRow("y = 0.1") << 0.1 << 10;
    }
    void aShotAtTheCentreScoresZeroOnTheShotsNode()
    {
        QFETCH(double, y);
        QFETCH(int, score);
        LiveRig rig;
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        rig.fire(1, liveShot(0.0, y, 10.9), false);
        QVERIFY(rig.settle());
        QCOMPARE(
            rig.database.valueAt(QStringLiteral("/competitions/17/shots/lane_1/r2/1"))["score"].get<int>(),
            score);
    }

    // Sighters are numbered downwards from -1 under the lane, so they cannot overwrite match
    // shots, which count up from 1 on the same node.
    void theThirdSighterIsLaneShotMinusThreeWithoutLeaderboard()
    {
        LiveRig rig;
        rig.f.controller->setCompetitionContext(rig.relayOn({ 2 }));
        QVERIFY(rig.settle());
        rig.database.clearRequests();
        for (int i = 0; i < 3; ++i) {
            rig.fire(2, liveShot(1.0 + i, 1.0, 9.5), true);
        }
        QVERIFY(rig.settle());
        // Three sighters make four writes each, 12 in all: a sighter skips the two writes to the
        // leaderboard and the shot history that a match shot makes.
        QCOMPARE(rig.database.requestCount(), 12);
        for (const test::FakeHttpRequest& request : rig.database.requests()) {
            QVERIFY2(!request.path.contains(QLatin1String("/leaderboard/"))
                    && !request.path.contains(QLatin1String("/competitions/17/shots/")),
                qPrintable(request.path));
        }
        // The third shot was fired with i = 2, so x is 1.0 + 2 = 3.0; this shows that key -3 holds
        // the last sighter and not the first.
        const Json third = rig.database.valueAt(QStringLiteral("/competitions/17/lanes/2/shots/-3"));
        QVERIFY(third.is_object());
        QVERIFY(third["isSighting"].get<bool>());
        QCOMPARE(third["x"].get<double>(), 3.0);
        QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/17/leaderboard")).is_null());
    }

    // A server error must cost only the write it hits: that path is queued and logged with the
    // server's answer, and the rest of the lane's writes go on.
    void aRejectedWriteIsQueuedAndLoggedWithItsBody()
    {
        LiveRig rig(QStringLiteral("s3cr3t-token"));
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        QVERIFY(rig.settle());
        // The relay start may already have left entries in the queue, so the check below compares
        // with this count and not with zero.
        const int queued = rig.push.queuedWriteCount();
        const QString path = QStringLiteral("/competitions/17/lanes/1/status");
        rig.database.failRequests(
            FakeRealtimeDatabase::writesTo(path), 500, QByteArrayLiteral("{\"error\":\"boom\"}"));
        test::LogCapture log;
        rig.fire(1, liveShot(1.0, 2.0, 10.1), false);
        QVERIFY(rig.settle());
        QCOMPARE(rig.push.queuedWriteCount(), queued + 1);
        QCOMPARE(rig.push.offlineQueue().constLast(), path);
        QVERIFY(log.contains(QStringLiteral("[Firebase] Write REJECTED (500): ") + path
            + QStringLiteral(" — {\"error\":\"boom\"}")));
        // The lane writes after the rejected one still went out.
        QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/17/lanes/1/shots/1")).is_object());
        // The capture began before the failing shot, so this covers the rejection line too, where
        // the path is printed without its auth query.
        QVERIFY(!log.contains(QStringLiteral("s3cr3t-token")));
    }

    // Follows one write through two failures to its delivery on the second retry, and checks that
    // shot 2 arrives while shot 1 is still being retried.
    void aFailedWriteIsRetriedBesideTheWritesAfterIt()
    {
        LiveRig rig;
        rig.push.setRetryDelays({ 100, 200, 400 });
        range::contest::reportPublishingFailures(rig.push, rig.f.opsLog);
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        QVERIFY(rig.settle());
        const QString path = QStringLiteral("/competitions/17/lanes/1/shots/1");
        int failures = 0;
        // The counter moves only when the path matches, because && stops early for other requests.
        // The first attempt and retry 1 raise it to 1 and 2 and fail; retry 2 raises it to 3 and
        // passes, hence the 3 expected below.
        rig.database.failRequests([&failures, path](const test::FakeHttpRequest& request) {
            return FakeRealtimeDatabase::nodePath(request) == path && ++failures <= 2;
        });
        test::LogCapture log;
        rig.fire(1, liveShot(1.0, 2.0, 10.1), false);
        rig.fire(1, liveShot(2.0, 2.0, 10.2), false);
        // The lane's next writes are not held back by the retries.
        QVERIFY(test::waitUntil([&] {
            return rig.database.valueAt(QStringLiteral("/competitions/17/lanes/1/shots/2")).is_object();
        }));
        // Shot 2 is stored while shot 1 is absent and still counted as retrying. The delays of 100
        // and 200 ms leave time to observe this; much shorter ones would make the check a race.
        QVERIFY(rig.database.valueAt(path).is_null());
        QCOMPARE(rig.push.retryingWriteCount(), 1);
        QVERIFY(test::waitUntil([&] { return rig.database.valueAt(path).is_object(); }, 5000));
        QCOMPARE(failures, 3);
        QVERIFY(test::waitUntil([&] { return rig.push.retryingWriteCount() == 0; }));
        QVERIFY(log.contains(QStringLiteral("[Firebase] Write REJECTED (500): ") + path
            + QStringLiteral(" — {\"error\":\"fail\"}")));
        // The delay list is used in order: 100 ms before retry 1, 200 ms before retry 2. The 400
        // ms entry is never reached, since retry 2 succeeds.
        QVERIFY(log.contains(QStringLiteral("[Firebase] Retrying %1 in 200 ms").arg(path)));
        QVERIFY(log.contains(QStringLiteral("[Firebase] Write delivered on retry 2: ") + path));
        // The operations log says so, as warnings the dashboard's operations badge shows, then the delivery.
        QStringList said;
        for (const range::OpsEvent& event : rig.f.opsLog.allOpsEvents()) {
            if (event.type == range::OpsEventType::publishingFailed) {
                said.append(event.message);
            }
        }
        // The operations log speaks in seconds, so delays of 100 and 200 ms both read as 1 s. Two
        // failures give two warnings, and the delivery adds a third event of the same type.
        QCOMPARE(said,
            QStringList({ QStringLiteral("Live results write failed (500) — retrying in 1 s: ") + path,
                QStringLiteral("Live results write failed (500) — retrying in 1 s: ") + path,
                QStringLiteral("Live results write delivered after 2 retries: ") + path }));
        QVERIFY(!rig.f.opsLog.recentOpsEvents().isEmpty());
    }

    // lastShot is overwritten by every shot, so a late retry of an old value would put the display
    // back to an earlier shot. The newer write of the same path must cancel the retry.
    void aRetryGivesWayToANewerWriteOfItsPath()
    {
        LiveRig rig;
        rig.push.setRetryDelays({ 300 });
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        QVERIFY(rig.settle());
        const QString path = QStringLiteral("/competitions/17/lanes/1/lastShot");
        int failures = 0;
        // Only the first write to the path fails; the second shot's write makes the counter 2 and
        // is accepted.
        rig.database.failRequests([&failures, path](const test::FakeHttpRequest& request) {
            return FakeRealtimeDatabase::nodePath(request) == path && ++failures <= 1;
        });
        rig.fire(1, liveShot(1.0, 2.0, 10.1), false);
        QVERIFY(rig.settle());
        rig.fire(1, liveShot(3.0, 2.0, 10.2), false);
        QVERIFY(rig.settle());
        // Waits beyond the 300 ms retry delay. If the retry were still alive it would fire in this
        // time, restore x = 1.0 and add a third PUT.
        QTest::qWait(500);
        QCOMPARE(rig.database.valueAt(path).value("x", 0.0), 3.0);
        // The failed write and the newer one; the retry was dropped.
        QCOMPARE(rig.database.putsTo(path).size(), 2);
        QCOMPARE(rig.push.retryingWriteCount(), 0);
    }

    // Covers two ways to be offline: a refused connection for shot 1 and a server that accepts but
    // does not answer for shot 2. The 300 ms timeout keeps the second short: six writes timing out
    // one after another take 1.8 s, inside the 5 s of settle().
    void anUnreachableDatabaseQueuesWithoutTheToken()
    {
        LiveRig rig(QStringLiteral("s3cr3t-token"), 300);
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        QVERIFY(rig.settle());
        test::LogCapture log;
        QVERIFY(rig.database.setRefusing(true));
        rig.fire(1, liveShot(1.0, 2.0, 10.1), false);
        QVERIFY(rig.settle());
        // Stalling is set before the server accepts again, so no write of the second shot can slip
        // through and be answered.
        rig.database.setStalling(true);
        QVERIFY(rig.database.setRefusing(false));
        rig.fire(1, liveShot(3.0, 2.0, 10.1), false);
        QVERIFY(rig.settle());
        QVERIFY(log.contains(
            QStringLiteral("[Firebase] Write queued (offline): /competitions/17/lanes/1/shots/1 — ")));
        QVERIFY(log.contains(
            QStringLiteral("[Firebase] Write queued (offline): /competitions/17/lanes/1/shots/2 — "
                           "timed out after 300 ms")));
        // Two match shots of six writes each, none delivered: 2 x 6 = 12 queued entries.
        QCOMPARE(rig.push.queuedWriteCount(), 12);
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("s3cr3t-token")), qPrintable(line));
        }
        for (const QString& entry : rig.push.offlineQueue()) {
            QVERIFY(!entry.contains(QLatin1String("s3cr3t")));
        }
    }

    // If a lane sent its writes without waiting for answers, the quick replies to shots 2 and 3
    // could overtake the slow one to shot 1 and leave an old lastShot behind.
    void aSlowServerStillGetsALanesWritesInShotOrder()
    {
        LiveRig rig;
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1, 2 }));
        QVERIFY(rig.settle());
        rig.database.clearRequests();
        // The first shot's writes answer slowly, the later ones at once.
        rig.database.setDelay([](const test::FakeHttpRequest& request) {
            // Matches the first shot of both lanes by its body. The comma after shotNum 1 keeps
            // numbers such as 10 from matching; a leaderboard entry has neither member and is
            // answered at once.
            return request.body.contains("\"x\":1.0") || request.body.contains("\"shotNum\":1,") ? 120 : 0;
        });
        for (int i = 1; i <= 3; ++i) {
            rig.fire(1, liveShot(double(i), 0.5, 10.0 + 0.1 * i), false);
            rig.fire(2, liveShot(double(i), -0.5, 9.0), false);
        }
        QVERIFY(rig.settle());
        // Three shots on two lanes, six writes each: 3 x 2 x 6 = 36, so the slow answers cause
        // neither a lost nor a repeated write.
        QCOMPARE(rig.database.requestCount(), 36);
        QList<int> laneOneShots;
        for (const test::FakeHttpRequest& request : rig.database.requests()) {
            const QString path = FakeRealtimeDatabase::nodePath(request);
            if (path.startsWith(QLatin1String("/competitions/17/lanes/1/shots/"))) {
                laneOneShots.append(path.section(QLatin1Char('/'), -1).toInt());
            }
        }
        // Requests are listed across both lanes, and only the order within a lane is promised, so
        // lane 1 is picked out before its order is compared.
        QCOMPARE(laneOneShots, (QList<int> { 1, 2, 3 }));
        const Json lane = rig.database.valueAt(QStringLiteral("/competitions/17/lanes/1"));
        QCOMPARE(lane["lastShot"]["x"].get<double>(), 3.0);
        const Json entry = rig.database.valueAt(QStringLiteral("/competitions/17/leaderboard/AR_10m/lane_1"));
        QCOMPARE(entry["shotsFired"].get<int>(), 3);
    }

    // The configuration is written for relay 1 and left alone for relay 3, while the event flags
    // are written in both cases. In a realtime database a PUT replaces the whole node, so a
    // configuration sent after the flags would wipe config/events.
    void aRelayStartWritesTheConfigurationThenTheFlags_data()
    {
        QTest::addColumn<int>("relayNumber");
        QTest::addColumn<bool>("configWritten");
        QTest::newRow("relay 1") << 1 << true;
        QTest::newRow("relay 3 of 5") << 3 << false;
    }
    void aRelayStartWritesTheConfigurationThenTheFlags()
    {
        QFETCH(int, relayNumber);
        QFETCH(bool, configWritten);
        LiveRig rig;
        CompetitionContext context = rig.relayOn({ 4, 5 }, relayNumber);
        context.competition->venue = QStringLiteral("Hall B");
        context.competition->startDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        context.competition->level = competition::CompetitionLevel::state;
        competition::CompEvent pistol = *context.event;
        pistol.id = QStringLiteral("pistol");
        pistol.eventType = EventType::airPistol10m;
        // Lane 5 gets its own event in both maps, so one relay start has to raise two event flags,
        // AR_10m and AP_10m.
        context.laneCompEvents.insert(5, pistol);
        context.laneEvents.insert(5, EventType::airPistol10m);
        test::LogCapture log;
        rig.f.controller->setCompetitionContext(context);
        QVERIFY(rig.settle());
        QVERIFY(log.contains(QStringLiteral("[Firebase] Active competition ID set: 17")));
        QStringList configWrites;
        for (const test::FakeHttpRequest& request : rig.database.requests()) {
            const QString path = FakeRealtimeDatabase::nodePath(request);
            if (path.startsWith(QLatin1String("/competitions/17/config"))) {
                // Keeps what follows the config path. The configuration node itself leaves an
                // empty string, which is why one is prepended to the expected list when it is
                // written.
                configWrites.append(path.mid(QStringLiteral("/competitions/17/config").size()));
            }
        }
        QStringList expected { "/events/AR_10m", "/events/AP_10m" };
        if (configWritten) {
            expected.prepend(QString());
        }
        QCOMPARE(configWrites, expected);
        const Json config = rig.database.valueAt(QStringLiteral("/competitions/17/config"));
        if (configWritten) {
            // The flags are stored as children of the config node, so they are taken out of a copy
            // before the configuration's own members are compared.
            Json bare = config;
            bare.erase("events");
            QCOMPARE(text(bare),
                QStringLiteral(R"({"name":"Autumn Cup","venue":"Hall B","date":")")
                    + context.competition->startDate.toString(Qt::ISODateWithMs)
                    + QStringLiteral(
                        R"(","endDate":"","level":"State","organizerName":"","totalLanes":2,)"
                        R"("useDecimalScoringForAR":true,"status":"live","createdAt":1765000000000})"));
            QVERIFY(log.contains(QStringLiteral("[Firebase] Competition config written: Autumn Cup")));
        }
        // Relays before the current one count as completed: relay 1 gives 0 and relay 3 gives 2.
        // The relay just started is the single active one.
        QCOMPARE(text(rig.database.valueAt(QStringLiteral("/competitions/17/stats"))),
            QStringLiteral(R"({"totalShooters":2,"totalEvents":1,"totalRelays":5,"activeRelays":1,)")
                + QStringLiteral(R"("completedRelays":%1,"lastUpdated":1765000000000})")
                      .arg(relayNumber - 1));
        QCOMPARE(text(rig.database.valueAt(QStringLiteral("/competitions/17/lanes/5"))),
            QStringLiteral(R"({"shooterId":"","shooterName":"Lane 5","bib":0,"district":"","state":"",)"
                           R"("status":"assigned","relay":%1,"event":"AP_10m"})")
                .arg(relayNumber));
        const Json relay = rig.database.valueAt(QStringLiteral("/competitions/17/relays/relay-2"));
        QCOMPARE(text(relay["status"]), QStringLiteral(R"("active")"));
        QCOMPARE(relay["relayNumber"].get<int>(), relayNumber);
        QVERIFY(log.contains(QStringLiteral("[Firebase] Relay %1 started").arg(relayNumber)));
    }

    // A finished relay is stored as one node with status and results together, keyed by player id,
    // so each assignment here needs its own id.
    void aFinishedRelayCarriesItsResults()
    {
        LiveRig rig;
        CompetitionContext context = rig.relayOn({ 1, 2 });
        context.assignments[0].playerId = QStringLiteral("p1");
        context.assignments[0].bibNumber = 101;
        context.assignments[0].totalScore = 98;
        // The two totals go to different members: the decimal 101.7 becomes totalScore and the
        // whole 98 becomes totalScoreInt. No shot is fired, so these come from the assignment and
        // shotsFired stays 0.
        context.assignments[0].totalDecimalScore = 101.7;
        context.assignments[1].playerId = QStringLiteral("p2");
        rig.f.controller->setCompetitionContext(context);
        QVERIFY(rig.settle());
        test::LogCapture log;
        rig.f.controller->pushRelayResults();
        // The relay node is read only once the log reports the relay as finalized; before that it
        // could still hold the active status from the relay start.
        QVERIFY(
            test::waitUntil([&] { return log.contains(QStringLiteral("[Firebase] Relay 2 finalized")); }));
        const Json relay = rig.database.valueAt(QStringLiteral("/competitions/17/relays/relay-2"));
        QCOMPARE(text(relay["status"]), QStringLiteral(R"("completed")"));
        QCOMPARE(text(relay["results"]["p1"]),
            QStringLiteral(
                R"({"name":"Lane 1","club":"","bib":101,"lane":1,"totalScore":101.7,"totalScoreInt":98,)"
                R"("innerTens":0,"shotsFired":0,"seriesScores":[],"rank":0,"status":"assigned"})"));
        QVERIFY(relay["results"].contains("p2"));
    }

    // An empty base keeps the fake database's address and tests only the switch. The other rows
    // leave publishing on and point the service at hosts outside the loopback range, which it must
    // refuse.
    void nothingIsSentWhenPublishingIsOffOrTheHostIsNotLoopback_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("logged");
        QTest::newRow("switched off") << QString() << false << QString();
        QTest::newRow("cloud host") << QStringLiteral("https://tarvex-live.example.com") << true
                                    << QStringLiteral("[Firebase] Refused tarvex-live.example.com");
        QTest::newRow("private address") << QStringLiteral("http://10.1.2.3:9000") << true
                                         << QStringLiteral("[Firebase] Refused 10.1.2.3");
    }
    void nothingIsSentWhenPublishingIsOffOrTheHostIsNotLoopback()
    {
        QFETCH(QString, base);
        QFETCH(bool, enabled);
        QFETCH(QString, logged);
        LiveRig rig(QStringLiteral("s3cr3t-token"));
        if (!base.isEmpty()) {
            rig.push.configure(base, QStringLiteral("s3cr3t-token"));
        }
        rig.push.setEnabled(enabled);
        test::LogCapture log;
        rig.f.controller->setCompetitionContext(rig.relayOn({ 1 }));
        rig.fire(1, liveShot(1.0, 1.0, 10.0), false);
        QVERIFY(rig.settle());
        // The queues may be idle without anything having been sent, so a stray request gets 50 ms
        // to arrive before the count is checked.
        test::spinFor(50);
        QCOMPARE(rig.database.requestCount(), 0);
        // A refused or switched-off write is dropped, not queued, so it cannot go out later when
        // the settings change.
        QCOMPARE(rig.push.queuedWriteCount(), 0);
        if (!logged.isEmpty()) {
            // The relay start and the shot both try to write, yet the refusal is logged once, not
            // once per write.
            QCOMPARE(log.count(logged), 1);
        }
        QVERIFY(!log.contains(QStringLiteral("s3cr3t-token")));
    }
};

TARVEX_TEST_MAIN(tst_LiveRelayPublishing)
#include "tst_live_relay_publishing.moc"
