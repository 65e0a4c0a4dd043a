/*
 * Drives the practice publisher and its live sync against a fake HTTP server and checks what
 * arrives, what is logged and what the database keeps. Address, pin and token come from the saved
 * settings and the competition publisher; the publisher turns session and lane data into PUT
 * requests that the tests read back from the server. The last three tests go through
 * PracticeLiveSync, which opens a session group, publishes the lanes on ticks and closes the
 * group. Dates come from rig.now, which the tests move by hand, while timeouts and ticks run in
 * real time.
 */
#include "competition/publishing/firebase_push_service.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/practice_firebase_sync_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_session_group.h"
#include "shell/app_settings_repository.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QDirIterator>
#include <QTest>

#include <memory>

#include "tests/support/event_loop.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using storage::test::run;
using tarvex::test::FakeHttpRequest;
using tarvex::test::FakeHttpServer;
using tarvex::test::waitUntil;

namespace
{

// The coordinates are exact binary fractions, so they appear in the JSON as written. The inner ten
// flag is set by the caller and not derived from the decimal.
training::Shot publishedShot(int score, double decimal, bool inner = false)
{
    training::Shot shot;
    shot.x = 1.5;
    shot.y = -2.25;
    shot.score = score;
    shot.decimalScore = decimal;
    shot.isInnerTen = inner;
    return shot;
}

// Both totals are summed from the shots before the list is moved into the state; after the move
// the vector must not be read. Without shots both totals stay 0.
LaneState publishedLane(int lane, bool decimal, std::vector<training::Shot> shots = {})
{
    LaneState state = LaneState::forLane(lane);
    players::Player shooter;
    shooter.id = QStringLiteral("anna");
    shooter.name = QStringLiteral("Anna");
    state.shooter = std::make_shared<const players::Player>(shooter);
    state.eventType = training::EventType::airRifle10m;
    state.sessionType = SessionType::match60;
    state.useDecimal = decimal;
    double total = 0;
    qint64 integer = 0;
    for (const training::Shot& shot : shots) {
        total += shot.decimalScore;
        integer += shot.score;
    }
    state.totalScore = total;
    state.totalScoreInt = integer;
    state.matchShots = ShotList(std::move(shots));
    return state;
}

// With exceptions switched off, a malformed body parses to a discarded value. The comparison in
// the test then fails and prints it, instead of the parser throwing.
Json bodyOf(const FakeHttpRequest& request)
{
    return Json::parse(request.body.toStdString(), nullptr, false);
}

// A publisher over a fresh database's settings, the competition publisher's address and token,
// a fake Realtime Database and a settable clock.
struct PublishRig {
    // Declaration order matters here. The helper needs the home directory's path, the settings and
    // groups need the helper, and the publisher holds a pointer to push. Members are destroyed in
    // reverse, so each user goes before what it uses. The clock lambdas capture this, so a rig has
    // to stay where it was built.
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<shell::AppSettingsRepository> settings
        = std::make_shared<shell::AppSettingsRepository>(helper);
    competition::FirebasePushService push;
    FakeHttpServer server;
    QDateTime now = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
    PracticeSyncTiming timing;
    std::unique_ptr<PracticeFirebaseSyncService> publisher;
    PracticeSessionGroupService groups { helper, [this] { return now; } };

    explicit PublishRig(int putTimeoutMs = 8000)
    {
        server.listen();
        // The timing is handed over when the publisher is built, so the timeout has to be set
        // before that. Tests with a stalling server pass their own value to control how long a
        // write may hang.
        timing.putTimeoutMs = putTimeoutMs;
        publisher
            = std::make_unique<PracticeFirebaseSyncService>(settings, &push, timing, [this] { return now; });
    }

    // Gives the competition publisher the fake server's address. The practice publisher falls back
    // to it when no address of its own is saved, which is the case in most tests here.
    void useCompetitionBase(std::optional<QString> token = std::nullopt)
    {
        push.configure(server.baseUrl(), std::move(token));
    }

    // A save that ends without a value counts as false, so QVERIFY around this call also catches a
    // failed write.
    bool savePractice(bool enabled, std::optional<QString> url, std::optional<QString> pin)
    {
        return run(settings->savePracticePublishing(enabled, url, pin))->value.value_or(false);
    }

    PracticeSessionGroup group(std::optional<QString> livePin = std::nullopt)
    {
        PracticeSessionGroup value;
        value.id = 7;
        value.name = QStringLiteral("2026-03-07 10:00 Group");
        value.startTime = now;
        value.createdAt = now;
        value.livePin = std::move(livePin);
        return value;
    }
};

} // namespace

class tst_PracticeFirebaseSyncService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaCarriesThePin_data()
    {
        QTest::addColumn<std::optional<QString>>("groupPin");
        QTest::addColumn<std::optional<QString>>("defaultPin");
        QTest::addColumn<QString>("pin");
        // The group's pin wins over the saved default, which is used only when the group has none.
        // With neither, the session is published with pinRequired false.
        QTest::newRow("the group's own") << std::optional(QStringLiteral("4321"))
                                         << std::optional(QStringLiteral("1111")) << QStringLiteral("4321");
        QTest::newRow("the default") << std::optional<QString>() << std::optional(QStringLiteral("1111"))
                                     << QStringLiteral("1111");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>() << QString();
    }
    void metaCarriesThePin()
    {
        QFETCH(std::optional<QString>, groupPin);
        QFETCH(std::optional<QString>, defaultPin);
        QFETCH(QString, pin);
        PublishRig rig;
        rig.useCompetitionBase();
        QVERIFY(rig.savePractice(true, std::nullopt, defaultPin));
        test::LogCapture log;
        run(rig.publisher->publishSessionStart(rig.group(groupPin), 4));
        QCOMPARE(rig.server.requestCount(), 1);
        const FakeHttpRequest& request = rig.server.requests().first();
        QCOMPARE(request.method, QStringLiteral("PUT"));
        QCOMPARE(request.path, QStringLiteral("/practice/7/meta.json"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const qint64 nowMs = rig.now.toMSecsSinceEpoch();
        const Json expected { { "name", "2026-03-07 10:00 Group" }, { "startedAt", nowMs },
            { "coachName", nullptr }, { "laneCount", 4 }, { "pin", pin }, { "pinRequired", !pin.isEmpty() },
            { "lastUpdated", nowMs } };
        // The body is compared as text, not as parsed JSON, so number formatting and layout count
        // too. startedAt and lastUpdated are equal because the rig's clock stands still.
        QCOMPARE(QString::fromUtf8(request.body), QString::fromStdString(expected.dump()));
        QVERIFY(log.contains(QStringLiteral("[PracticeFB] Session #7 started, lanes=4")));
    }

    void laneStateFollowsTheLane_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("withShots");
        QTest::addColumn<QString>("state");
        // The rows share this head and the shot tail, so they differ only in displayScore. The %1
        // is filled in by the test, since the rig with its clock does not exist yet while rows are
        // built.
        const QString head = QStringLiteral(
            R"j({"shooter":"Anna","event":"AR 10m","sessionType":"60","shots":10,"innerTens":2,"totalDecimal":98.7,)j"
            R"j("totalInteger":95,"displayScore":)j");
        const QString shot = QStringLiteral(
            R"j("lastShot":{"x":1.5,"y":-2.25,"score":10,"decimal":10.5,"isInner":true},"lastUpdated":%1})j");
        QTest::newRow("integer scoring")
            << false << true << head + QStringLiteral(R"j("95 (98.7)",)j") + shot;
        QTest::newRow("decimal scoring") << true << true << head + QStringLiteral(R"j("98.7",)j") + shot;
        QTest::newRow("no shots")
            << false << false
            << QStringLiteral(
                   R"j({"shooter":"Anna","event":"AR 10m","sessionType":"60","shots":0,"innerTens":0,)j"
                   R"j("totalDecimal":0.0,"totalInteger":0,"displayScore":"0 (0.0)","lastShot":null,)j"
                   R"j("lastUpdated":%1})j");
    }
    void laneStateFollowsTheLane()
    {
        QFETCH(bool, decimal);
        QFETCH(bool, withShots);
        QFETCH(QString, state);
        std::vector<training::Shot> shots;
        if (withShots) {
            // Two inner tens, the last shot one of them.
            for (int i = 0; i < 8; ++i) {
                shots.push_back(publishedShot(9, 9.775));
            }
            shots.push_back(publishedShot(10, 10.2, true));
            shots.push_back(publishedShot(10, 10.5, true));
        }
        LaneState lane = publishedLane(3, decimal, shots);
        if (withShots) {
            // The shots alone would add up to 8 * 9.775 + 10.2 + 10.5 = 98.9 and 8 * 9 + 2 * 10 =
            // 92. The row expects 98.7 and 95, so a match shows that the totals are taken from the
            // lane and not summed again from its shots.
            lane.totalScore = 98.7;
            lane.totalScoreInt = 95;
        }
        PublishRig rig;
        rig.useCompetitionBase();
        run(rig.publisher->publishLaneState(7, lane));
        QCOMPARE(rig.server.requestCount(), 1);
        QCOMPARE(rig.server.requests().first().path, QStringLiteral("/practice/7/lanes/3/state.json"));
        const Json body = bodyOf(rig.server.requests().first());
        const Json expected = Json::parse(state.arg(rig.now.toMSecsSinceEpoch()).toStdString());
        QVERIFY2(body == expected, body.dump().c_str());
    }

    void theTokenTravelsOnlyInTheAuthQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("token") << std::optional(QStringLiteral("s3cr3t-T0ken"));
        QTest::newRow("no token") << std::optional<QString>();
        QTest::newRow("empty token") << std::optional(QString());
    }
    void theTokenTravelsOnlyInTheAuthQuery()
    {
        QFETCH(std::optional<QString>, token);
        PublishRig rig;
        rig.useCompetitionBase(token);
        // Rejecting both writes makes the publisher log them, which gives the token a chance to
        // appear in the log. The checks below look for it there.
        rig.server.setStatus(500, QByteArrayLiteral("{\"error\":\"nope\"}"));
        test::LogCapture log;
        run(rig.publisher->markSessionEnded(7));
        run(rig.publisher->publishLaneState(7, publishedLane(2, false)));
        QCOMPARE(rig.server.requestCount(), 2);
        const FakeHttpRequest& ended = rig.server.requests().first();
        QCOMPARE(ended.path, QStringLiteral("/practice/7/meta/endedAt.json"));
        QCOMPARE(QString::fromUtf8(ended.body), QString::number(rig.now.toMSecsSinceEpoch()));
        // An empty token is treated like a missing one: no auth parameter is sent.
        const bool withToken = token && !token->isEmpty();
        QCOMPARE(ended.query.hasQueryItem(QStringLiteral("auth")), withToken);
        if (withToken) {
            QCOMPARE(ended.query.queryItemValue(QStringLiteral("auth")), *token);
            QVERIFY(!log.contains(*token));
            // Looks through each file below the test home, the database included, so the token may
            // not have been stored on disk either.
            for (QDirIterator files(rig.home.path(), QDir::Files, QDirIterator::Subdirectories);
                 files.hasNext();) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(token->toUtf8()), qPrintable(file.fileName()));
            }
        }
        QVERIFY(log.contains(
            QStringLiteral("[PracticeFB] PUT /practice/7/meta/endedAt rejected 500: {\"error\":\"nope\"}")));
        QVERIFY(log.contains(QStringLiteral("[PracticeFB] PUT /practice/7/lanes/2/state rejected 500")));
    }

    void theOwnAddressComesBeforeTheCompetitionPublishers()
    {
        PublishRig rig;
        FakeHttpServer own;
        // Port 0 lets the system choose a free port. The second loopback address keeps the two
        // servers apart, so the request counts show which one was used.
        QVERIFY(own.listen(0, QStringLiteral("127.0.0.2")));
        rig.useCompetitionBase(QStringLiteral("tok"));
        QVERIFY(rig.savePractice(true, own.baseUrl(), std::nullopt));
        run(rig.publisher->markSessionEnded(1));
        QCOMPARE(own.requestCount(), 1);
        QCOMPARE(rig.server.requestCount(), 0);
        // The competition publisher's token goes with every address.
        QCOMPARE(own.requests().first().query.queryItemValue(QStringLiteral("auth")), QStringLiteral("tok"));
    }

    void settingsAreReadAtMostEveryFifteenSeconds()
    {
        PublishRig rig;
        rig.useCompetitionBase();
        // This first write loads the settings and starts their 15 seconds. Nothing has been saved
        // yet, and the write still goes out.
        run(rig.publisher->markSessionEnded(1));
        QCOMPARE(rig.server.requestCount(), 1);
        QVERIFY(rig.savePractice(false, std::nullopt, std::nullopt));
        // At 14 seconds the earlier settings still apply, so the write is sent although publishing
        // has been switched off in the database.
        rig.now = rig.now.addSecs(14);
        run(rig.publisher->markSessionEnded(1));
        QCOMPARE(rig.server.requestCount(), 2);
        // At exactly 15 seconds the settings are read again. The publisher finds itself switched
        // off, and the count stays at 2.
        rig.now = rig.now.addSecs(1);
        run(rig.publisher->markSessionEnded(1));
        QCOMPARE(rig.server.requestCount(), 2);
        QVERIFY(!rig.publisher->isActive());
        // The settings dialog's change is taken at once.
        QVERIFY(rig.savePractice(true, std::nullopt, std::nullopt));
        // The clock has not moved since the last read, so without this call the next write would
        // still see publishing switched off.
        rig.publisher->invalidateSettings();
        run(rig.publisher->markSessionEnded(1));
        QCOMPARE(rig.server.requestCount(), 3);
    }

    void withoutAnAddressNothingIsSent()
    {
        PublishRig rig;
        // Neither a practice address nor a competition address is set, so no URL can be built, and
        // both calls below finish without a request.
        QVERIFY(!rig.publisher->practiceUrl(QStringLiteral("/practice/1/meta")));
        run(rig.publisher->publishSessionStart(rig.group(), 2));
        run(rig.publisher->markSessionEnded(7));
        QCOMPARE(rig.server.requestCount(), 0);
    }

    void anAddressOffLoopbackIsRefusedWithOneLine()
    {
        PublishRig rig;
        QVERIFY(rig.savePractice(true, QStringLiteral("https://example-live.firebaseio.com"), std::nullopt));
        test::LogCapture log;
        run(rig.publisher->markSessionEnded(7));
        // The second refusal stays silent: the log line appears once for the two calls, not once
        // for each write.
        run(rig.publisher->markSessionEnded(8));
        QCOMPARE(log.count(QStringLiteral("[PracticeFB] Refused example-live.firebaseio.com")), 1);
        QCOMPARE(rig.server.requestCount(), 0);
    }

    void aStalledServerGetsOneWriteAPathAndNothingAfterTheEnd()
    {
        // A write gives up after 400 ms while ticks come every 30 ms, so many ticks fall into the
        // life of one stalled write.
        PublishRig rig(400);
        rig.useCompetitionBase();
        LaneManager lanes;
        lanes.addOrUpdateLane(1);
        lanes.configureLane(1, players::Player {}, training::EventType::airRifle10m, SessionType::unlimited,
            RuleSet::issf, false);
        PracticeLiveSync sync(rig.groups, *rig.publisher, lanes, PracticeLiveSyncTiming { 30 });
        test::LogCapture log;
        rig.server.setStalling(true);
        // The start is not awaited here, because it stays open until the stalled meta write has
        // timed out.
        const auto started = storage::test::start(sync.start(1));
        QVERIFY(rig.server.waitForRequests(1));
        // The meta write stalls; ticks wait behind it, then write the lane one at a time.
        QVERIFY(waitUntil([&] { return started->done; }, 3000));
        QVERIFY(waitUntil(
            [&] {
                return !rig.server.requestsTo(QStringLiteral("/practice/1/lanes/1/state.json")).isEmpty();
            },
            3000));
        // 200 ms spans about six ticks but ends before the 400 ms timeout, so the first lane write
        // is still open and the later ticks must not have added another.
        QTest::qWait(200);
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/practice/1/lanes/1/state.json")).size(), 1);
        QCOMPARE(rig.publisher->writesInFlight(), 1);
        const auto stopped = storage::test::start(sync.stop());
        // The server is still stalling, so stopping has to complete through timeouts alone. Five
        // seconds leave room for several of 400 ms.
        QVERIFY(waitUntil([&] { return stopped->done; }, 5000));
        QVERIFY(log.contains(QStringLiteral("[PracticeFB] PUT /practice/1/lanes/1/state failed: timed out")));
        rig.server.setStalling(false);
        // Five more tick periods pass with the server answering again. A timer left running would
        // send a lane state now, and endedAt would no longer be the last request.
        QTest::qWait(150);
        const QList<FakeHttpRequest> all = rig.server.requests();
        QCOMPARE(all.last().path, QStringLiteral("/practice/1/meta/endedAt.json"));
        // One lane write was counted before the stop, so the second was sent after it, still ahead
        // of endedAt.
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/practice/1/lanes/1/state.json")).size(), 2);
        // The group is closed in the database even though no write was answered before the stop
        // completed.
        QCOMPARE(test::sqliteRead(rig.home.filePath(QStringLiteral("tarvex.db")),
                     QStringLiteral("SELECT endTime IS NOT NULL FROM practice_session_group WHERE id = 1")),
            QStringLiteral("1"));
    }

    void aStalledLaneHoldsBackNoOtherLane()
    {
        PublishRig rig(5000);
        rig.useCompetitionBase();
        QVERIFY(rig.savePractice(true, std::nullopt, std::nullopt));
        LaneManager lanes;
        for (int lane = 1; lane <= 3; ++lane) {
            lanes.addOrUpdateLane(lane);
            lanes.configureLane(lane, players::Player {}, training::EventType::airRifle10m, SessionType::unlimited,
                RuleSet::issf, false);
        }
        // With an hour between ticks the timer stays out of this test, and lanes are published
        // only by the publishTick() calls below.
        PracticeLiveSync sync(rig.groups, *rig.publisher, lanes, PracticeLiveSyncTiming { 3600000 });
        const auto started = storage::test::start(sync.start(3));
        QVERIFY(waitUntil([&] { return started->done; }, 3000));
        // Drops what the start itself sent, so the counts below cover the manual ticks alone.
        rig.server.clearRequests();
        rig.server.setStalling(true);
        sync.publishTick();
        // Every lane's write is on its way while none is answered.
        QVERIFY(rig.server.waitForRequests(3));
        QCOMPARE(rig.publisher->writesInFlight(), 3);
        // All three lanes still have a write open, so this tick sends nothing and the count stays
        // at 3.
        sync.publishTick();
        QTest::qWait(100);
        QCOMPARE(rig.server.requests().size(), 3);
        rig.server.setStalling(false);
        // The limit of 3 seconds lies below the 5 second write timeout, so the writes end because
        // they are answered, not because they expire.
        QVERIFY(waitUntil([&] { return rig.publisher->writesInFlight() == 0; }, 3000));
    }

    void aSecondStartWithANewGroupEndsTheEarlierOne()
    {
        PublishRig rig;
        rig.useCompetitionBase();
        LaneManager lanes;
        PracticeLiveSync sync(rig.groups, *rig.publisher, lanes, PracticeLiveSyncTiming { 1000 });
        run(sync.start(2));
        QCOMPARE(sync.groupId(), std::optional<qint64>(1));
        // 90 seconds after the first start the same group is taken up again, although the lane
        // count differs.
        rig.now = rig.now.addSecs(90);
        run(sync.start(1));
        QCOMPARE(sync.groupId(), std::optional<qint64>(1));
        // Another 130 seconds later, 220 after the first start, the start opens group 2 and must
        // close group 1 on the way.
        rig.now = rig.now.addSecs(130);
        run(sync.start(1));
        QCOMPARE(sync.groupId(), std::optional<qint64>(2));
        QCOMPARE(
            test::sqliteRead(rig.home.filePath(QStringLiteral("tarvex.db")),
                QStringLiteral(
                    "SELECT id || ':' || (endTime IS NOT NULL) FROM practice_session_group ORDER BY id")),
            QStringLiteral("1:1\n2:0"));
        QCOMPARE(rig.server.requestsTo(QStringLiteral("/practice/1/meta/endedAt.json")).size(), 1);
        QVERIFY(sync.isTicking());
    }
};

TARVEX_TEST_MAIN(tst_PracticeFirebaseSyncService)
#include "tst_practice_firebase_sync_service.moc"
