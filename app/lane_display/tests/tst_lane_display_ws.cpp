/*
 * Plays a controller by script against the lane display's WebSocket client and checks what the
 * client applies, stores and answers. ScriptedLink joins a test database, the cache on it, the
 * controller and a client whose clock the test moves by hand. A test usually goes live by
 * answering the client's hello with a role, feeds messages one at a time, then compares the
 * client's seq, session and state with the cache table and the messages the controller received.
 * Later tests leave the fixture aside or replace its client to watch reconnect delays, the silence
 * limit and a kick.
 */
#include "display_protocol/link_message_bounds.h"
#include "lane_display/display_connection.h"
#include "lane_display/lane_display_cache.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/sync_indicator_model.h"
#include "networked_fixture.h"
#include "tests/support/log_capture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::DisplayConnection;
using tarvex::lane_display::DisplayConnectionHooks;
using tarvex::lane_display::DisplayConnectionState;
using tarvex::lane_display::LaneDisplayCache;
using tarvex::lane_display::LaneDisplayConnState;
using tarvex::lane_display::LaneDisplayWS;
using tarvex::lane_display::LaneDisplayWsTiming;
using tarvex::lane_display::SyncIndicatorModel;
using tarvex::lane_display::SyncIndicatorState;
using tarvex::lane_display::test::dumpOf;
using tarvex::lane_display::test::quickWsTiming;
using tarvex::lane_display::test::ScriptedController;
using tarvex::lane_display::test::TabletDb;
using tarvex::storage::test::run;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A shot for lane 3 whose x follows from its seq, so two shots differ in more than the counter:
// seq 4 gives x 0.4. The seq sits beside the shot, not inside it.
Json wsShot(qint64 seq)
{
    return Json { { "type", "lane_shot" }, { "lane", 3 },
        { "shot", { { "x", double(seq) / 10.0 }, { "y", 0.5 } } }, { "isSighting", false }, { "seq", seq } };
}

// A client of lane 3 linked to a scripted controller, its clock in the test's hand.
struct ScriptedLink {
    // The timing is handed straight to the client, so a test that needs other intervals changes a
    // copy of quickWsTiming() and passes it in.
    explicit ScriptedLink(LaneDisplayWsTiming timing = quickWsTiming())
        : cache(*t.db, tarvex::lane_display::test::immediateCacheWait())
    {
        // The result is kept, not checked here. With no controller listening no hello can arrive,
        // so live() returns false and the test stops there.
        listening = controller.listen();
        // The clock is read through this fixture at each call, so adding to clockMs moves the
        // client's time at once without any waiting.
        client = std::make_unique<LaneDisplayWS>(
            cache, controller.url(), 3, QStringLiteral("Mac-test"), timing, [this] { return clockMs; });
        // Collects what the client passes on after its own checks. The role_assigned sent by
        // live() is in the list too, so the expected sizes in the tests count it as one.
        client->onMessage = [this](const Json& message) { handed.append(message); };
    }

    // Connects and answers the hello with a role in session S1 at the given seq.
    bool live(qint64 currentSeq = 0)
    {
        // Connecting alone leaves the client in the connecting state. The hello has to be in
        // before the role is sent, and the role is what turns the link live.
        run(client->connect());
        if (!controller.waitForType("hello")) {
            return false;
        }
        controller.send(Json { { "type", "role_assigned" }, { "lane", 3 }, { "session_id", "S1" },
            { "current_seq", currentSeq } });
        return waitUntil([this] { return client->state() == LaneDisplayConnState::live; });
    }

    // The client has handled the message, and what it sent in answer is here,
    // before the test moves the clock or counts: a busy machine can take longer
    // than any fixed pause to carry one frame.
    void feed(const Json& message, int settleMs = 30)
    {
        // The order matters: the barrier goes out after the message, so an answer to it means the
        // client has already been through the message.
        controller.send(message);
        if (!controller.settle()) {
            // qFail records the failure but does not leave the function, so the test runs on and
            // later checks may fail as a result of this one.
            QTest::qFail("the client did not answer the barrier ping", __FILE__, __LINE__);
        }
        // An extra pause on top of the barrier. Tests that expect silence raise it, and loops that
        // check the outcome afterwards lower it.
        spinFor(settleMs);
    }

    // Counts over the whole connection history, from the first message on, so a test compares
    // totals and not what the last feed added.
    qsizetype resumes() const { return controller.ofType("resume_request").size(); }

    // Declaration order carries the lifetimes: the cache is built on the database, and the client
    // uses the cache and the controller's url. The client therefore goes before all three when the
    // fixture is destroyed.
    TabletDb t;
    LaneDisplayCache cache;
    ScriptedController controller;
    bool listening = false;
    // Stands still unless a test adds to it, so limits measured on this clock do not run out
    // because a machine is slow.
    qint64 clockMs = 1765000000000;
    std::unique_ptr<LaneDisplayWS> client;
    QList<Json> handed;
};

// Reads the table directly, not through the cache class, so it shows what was really stored. The
// rows are sorted by seq, which means the order of writing is not checked.
QList<qint64> cachedSeqs(TabletDb& t, int lane)
{
    QList<qint64> seqs;
    for (const Json& row : t.db->rawQuery(
             QStringLiteral("SELECT seq FROM lane_display_cache WHERE lane = ? ORDER BY seq"), { lane })) {
        seqs.append(row["seq"].get<qint64>());
    }
    return seqs;
}

} // namespace

// Each run of a slot sets up its own database, cache and controller, so nothing cached or counted
// in one data row reaches the next.
class tst_LaneDisplayWs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second row starts at 40 so that the highest seq, 42, cannot be mistaken for the number
    // of rows, 3.
    void theHelloResumesFromTheCache_data()
    {
        QTest::addColumn<QList<qint64>>("cached");
        QTest::addColumn<qint64>("resumeFrom");
        QTest::newRow("empty cache") << QList<qint64>() << qint64(0);
        QTest::newRow("rows up to 42") << QList<qint64>({ 40, 41, 42 }) << qint64(42);
    }
    void theHelloResumesFromTheCache()
    {
        QFETCH(QList<qint64>, cached);
        QFETCH(qint64, resumeFrom);
        ScriptedLink l;
        QVERIFY(l.listening);
        // The rows go in before connect() because the hello already carries the resume point taken
        // from them.
        for (qint64 seq : cached) {
            run(l.cache.append(3, QStringLiteral("lane_shot"), wsShot(seq), seq, QStringLiteral("S1")));
        }
        run(l.client->connect());
        QVERIFY(l.controller.waitForType("hello"));
        const Json hello = l.controller.ofType("hello").first();
        // Compared as text, so the order of the keys is pinned along with the values.
        QCOMPARE(QString::fromStdString(hello.dump()),
            QStringLiteral(
                R"({"type":"hello","role":"laneDisplay","lane":3,"tablet_id":"Mac-test","client_version":"1.0.1+3","resume_from_seq":%1})")
                .arg(resumeFrom));
        // No role has been sent, so a delivered hello by itself must not count as live.
        QCOMPARE(l.client->state(), LaneDisplayConnState::connecting);
    }

    void sequencedMessagesApplyOnlyInOrder()
    {
        ScriptedLink l;
        QVERIFY(l.live());
        l.feed(wsShot(1));
        l.feed(wsShot(2));
        // A gap, a duplicate and a message without seq are all dropped with a resume request.
        l.feed(wsShot(4));
        // Seq 2 was applied already and 3 is expected, so this one is dropped as a duplicate.
        l.feed(wsShot(2));
        Json noSeq = wsShot(0);
        noSeq.erase("seq");
        l.feed(noSeq);
        QCOMPARE(l.client->lastReceivedSeq(), qint64(2));
        QCOMPARE(cachedSeqs(l.t, 3), QList<qint64>({ 1, 2 }));
        // The role and shots 1 and 2. The three dropped messages were not passed on.
        QCOMPARE(l.handed.size(), 3);
        // All three asked for the same seq within 2 s: one request.
        QCOMPARE(l.resumes(), qsizetype(1));
        // from_seq names the last seq applied, 2, and not the first one missing, 3.
        QCOMPARE(dumpOf(l.controller.ofType("resume_request").first()),
            dumpOf(Json({ { "type", "resume_request" }, { "from_seq", 2 } })));
        // The expected seq applies and lifts the suppression: the next gap asks at once.
        l.feed(wsShot(3));
        // A gap again, 9 after 3. The clock has not moved since the first request, so this second
        // one can go out only because shot 3 lifted the wait.
        l.feed(wsShot(9));
        QCOMPARE(l.client->lastReceivedSeq(), qint64(3));
        QCOMPARE(l.resumes(), qsizetype(2));
        // The dropped seqs 4 and 9 leave no mark here: the server seq follows the messages that
        // were applied.
        QCOMPARE(l.client->serverSeq(), qint64(3));
    }

    // The second shot 1 sends the first request. A repeat 1999 ms later is held back and one at
    // 2000 ms goes out, so the wait runs from the request sent and is not extended by the repeat
    // held back in between.
    void aRepeatedResumeWaitsTwoSeconds()
    {
        ScriptedLink l;
        QVERIFY(l.live());
        l.feed(wsShot(1));
        l.feed(wsShot(1));
        l.clockMs += 1999;
        l.feed(wsShot(1));
        QCOMPARE(l.resumes(), qsizetype(1));
        l.clockMs += 1;
        l.feed(wsShot(1));
        QCOMPARE(l.resumes(), qsizetype(2));
    }

    // The lane holds rows 1 to 3 of session S1 when the second role arrives. They stay if the
    // session is the same and the counter, 9, is not behind them. Another session, or a counter of
    // 1 that is below 3, empties the lane and sets the last seq back to 0.
    void roleAssignedKeepsOrClearsTheLane_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<qint64>("currentSeq");
        QTest::addColumn<qint64>("rowsLeft");
        QTest::addColumn<qint64>("lastReceived");
        QTest::newRow("same session, counter ahead")
            << QStringLiteral("S1") << qint64(9) << qint64(3) << qint64(3);
        QTest::newRow("another session") << QStringLiteral("S2") << qint64(9) << qint64(0) << qint64(0);
        QTest::newRow("the counter went back") << QStringLiteral("S1") << qint64(1) << qint64(0) << qint64(0);
    }
    void roleAssignedKeepsOrClearsTheLane()
    {
        QFETCH(QString, session);
        QFETCH(qint64, currentSeq);
        QFETCH(qint64, rowsLeft);
        QFETCH(qint64, lastReceived);
        ScriptedLink l;
        QVERIFY(l.live(0));
        for (qint64 seq = 1; seq <= 3; ++seq) {
            l.feed(wsShot(seq), 5);
        }
        // The pause per shot is cut to 5 ms above, so the rows are waited for here. Otherwise the
        // clearing could be judged on a lane that was not yet full.
        QVERIFY(waitUntil([&] { return l.t.count() == 3; }));
        l.feed(Json { { "type", "role_assigned" }, { "lane", 3 }, { "session_id", session.toStdString() },
            { "current_seq", currentSeq } });
        QCOMPARE(l.t.count(QStringLiteral("lane = 3")), rowsLeft);
        QCOMPARE(l.client->lastReceivedSeq(), lastReceived);
        // Session and server seq are taken from the role in every row, also where the cached rows
        // are kept.
        QCOMPARE(l.client->sessionId(), session);
        QCOMPARE(l.client->serverSeq(), currentSeq);
    }

    void aSnapshotIsTakenWhateverItsSeq()
    {
        ScriptedLink l;
        QVERIFY(l.live());
        l.feed(wsShot(1));
        // Seq 40 after 1 would be a gap for a shot. A snapshot sets the position instead, brings
        // its own session and replaces the lane's earlier rows, which is why row 1 is gone below.
        l.feed(Json { { "type", "lane_snapshot" }, { "lane", 3 }, { "seq", 40 }, { "session_id", "S9" },
            { "shots", Json::array() } });
        l.feed(wsShot(41));
        // Carries no seq. It is handed on but neither stored nor counted, so 42 still follows 41
        // and no resume is asked for.
        l.feed(Json { { "type", "test_shot" }, { "lane", 3 } });
        l.feed(wsShot(42));
        QCOMPARE(l.client->lastReceivedSeq(), qint64(42));
        QCOMPARE(l.client->sessionId(), QStringLiteral("S9"));
        QCOMPARE(cachedSeqs(l.t, 3), QList<qint64>({ 40, 41, 42 }));
        QCOMPARE(l.t.count(QStringLiteral("msg_type = 'lane_snapshot' AND session_id = 'S9'")), qint64(1));
        QCOMPARE(l.resumes(), qsizetype(0));
        // The role, shot 1, the snapshot, shot 41, the test shot and shot 42.
        QCOMPARE(l.handed.size(), 6);
    }

    // The tablet stands at seq 2 in every row. A controller at 2 gets a sync_ack, one at 5 gets a
    // request to resume from 2, and one at 1 gets no answer while the indicator still turns to
    // resyncing.
    void aSyncCheckAnswersByWhereTheTabletStands_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sync");
        QTest::newRow("in step") << qint64(2) << QStringLiteral("sync_ack")
                                 << int(SyncIndicatorState::synced);
        QTest::newRow("behind") << qint64(5) << QStringLiteral("resume_request")
                                << int(SyncIndicatorState::resyncing);
        QTest::newRow("ahead") << qint64(1) << QString() << int(SyncIndicatorState::resyncing);
    }
    void aSyncCheckAnswersByWhereTheTabletStands()
    {
        QFETCH(qint64, current);
        QFETCH(QString, answer);
        QFETCH(int, sync);
        ScriptedLink l;
        // Attached before the link is live, so its starting state, outOfSync, can be checked
        // before the first message changes it.
        SyncIndicatorModel indicator(l.client.get());
        QCOMPARE(indicator.state(), SyncIndicatorState::outOfSync);
        QVERIFY(l.live());
        l.feed(wsShot(1));
        l.feed(wsShot(2));
        QCOMPARE(indicator.state(), SyncIndicatorState::synced);
        QVERIFY(indicator.lastSyncedAt());
        // Marks where the answer starts. What the client sent before, such as its hello, must not
        // be taken for it.
        const qsizetype before = l.controller.received.size();
        // The longer pause gives an answer that should not come time to show up, which the row
        // without an answer depends on.
        l.feed(Json { { "type", "sync_check" }, { "current_seq", current } }, 80);
        const QList<Json> sent = l.controller.received.mid(before);
        if (answer.isEmpty()) {
            QVERIFY(sent.isEmpty());
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(QString::fromStdString(sent.first()["type"].get<std::string>()), answer);
            // The two answers name the seq under different keys. If the key is absent the value
            // becomes -1, which cannot equal 2.
            QCOMPARE(sent.first().value(answer == QLatin1String("sync_ack") ? "seq" : "from_seq", qint64(-1)),
                qint64(2));
        }
        QCOMPARE(int(indicator.state()), sync);
        // The controller's number is taken as it is, even when it lies below the tablet's own, as
        // with 1 against 2.
        QCOMPARE(l.client->serverSeq(), current);
    }

    void unknownTypesAdvanceOnlyOnTheNextSeq()
    {
        ScriptedLink l;
        QVERIFY(l.live());
        LogCapture log;
        l.feed(Json { { "type", "lane_weather" }, { "seq", 1 } });
        l.feed(Json { { "type", "lane_weather" } });
        // A gap in an unknown type is passed over quietly, where the same gap in a lane_shot would
        // ask for a resume.
        l.feed(Json { { "type", "lane_weather" }, { "seq", 7 } });
        l.feed(Json { { "type", "pong" } });
        QCOMPARE(l.client->lastReceivedSeq(), qint64(1));
        QCOMPARE(l.t.count(), qint64(0));
        // Only the role from live(). An unknown type moves the counter but reaches neither the
        // listener nor the cache.
        QVERIFY(l.handed.size() == 1);
        QCOMPARE(
            log.count(QStringLiteral("unknown type \"lane_weather\" at seq=1 — advancing _lastReceivedSeq")),
            1);
        QCOMPARE(l.resumes(), qsizetype(0));
    }

    void reassignmentClearsBothLanesAndKeepsTheLink()
    {
        ScriptedLink l;
        QVERIFY(l.live());
        l.feed(wsShot(1));
        // Put into lane 5 directly, so that the new lane has a row to lose as well and the count
        // of 0 below covers both lanes.
        run(l.cache.append(5, QStringLiteral("lane_shot"), wsShot(1), 1, QStringLiteral("S1")));
        QList<int> told;
        l.client->onLaneReassigned = [&](int lane) { told.append(lane); };
        l.feed(Json { { "type", "reassign_lane" }, { "new_lane", 5 } });
        QCOMPARE(l.client->lane(), 5);
        QCOMPARE(l.t.count(), qint64(0));
        QCOMPARE(l.client->lastReceivedSeq(), qint64(0));
        // Without new_lane the client stays on lane 5, yet the callback runs again with that lane,
        // which gives the second 5 in the list.
        l.feed(Json { { "type", "reassign_lane" } });
        QCOMPARE(told, QList<int>({ 5, 5 }));
        // Still the one hello from live(): the lane changes on the open connection without a new
        // greeting.
        QCOMPARE(l.controller.ofType("hello").size(), qsizetype(1));
        QCOMPARE(l.client->state(), LaneDisplayConnState::live);
        // The new lane's first message is a gap from 0.
        l.feed(wsShot(7));
        QCOMPARE(l.controller.ofType("resume_request").last()["from_seq"].get<qint64>(), qint64(0));
    }

    void badFramesChangeNothing_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("logged");
        // 2 * 1024 * 1024 characters of one byte each make the 2097152 bytes named in the log
        // line.
        QTest::newRow("2 MiB") << QString(2 * 1024 * 1024, QLatin1Char('x'))
                               << QStringLiteral("_handleRaw json decode failed: frame of 2097152 bytes");
        // The bytes differ from run to run, so the row expects just the fixed start of the log
        // line and not the parser's reason.
        QByteArray noise(600, '\0');
        for (char& byte : noise) {
            byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        }
        QTest::newRow("random bytes")
            << QString::fromLatin1(noise) << QStringLiteral("_handleRaw json decode failed: ");
        QTest::newRow("not an object") << QStringLiteral("[1,2,3]")
                                       << QStringLiteral("_handleRaw json decode failed: not a JSON object");
        QTest::newRow("seq of the wrong type")
            << QStringLiteral(R"({"type":"lane_shot","seq":"3","shot":{"x":1}})")
            << QStringLiteral("!! _handleRaw THREW for type=lane_shot: seq is not a whole number");
        QTest::newRow("session of the wrong type")
            << QStringLiteral(R"({"type":"role_assigned","session_id":7,"current_seq":0})")
            << QStringLiteral("!! _handleRaw THREW for type=role_assigned");
        QTest::newRow("type of the wrong type")
            << QStringLiteral(R"({"type":5,"seq":3})") << QStringLiteral("!! _handleRaw THREW");
    }
    void badFramesChangeNothing()
    {
        QFETCH(QString, frame);
        QFETCH(QString, logged);
        ScriptedLink l;
        // The role reports seq 2 while the cache is empty. That alone sends no resume request, as
        // the count of 0 at the end shows, and shots 1 and 2 still apply in order.
        QVERIFY(l.live(2));
        l.feed(wsShot(1));
        l.feed(wsShot(2));
        LogCapture log;
        l.controller.sendText(frame);
        // The bad frame has to be handled before shot 3 goes out, or the checks below could pass
        // without it having had any effect to show.
        QVERIFY(waitUntil([&] { return log.contains(logged); }));
        l.feed(wsShot(3));
        // Shot 3 applies only if the bad frame left the last seq at 2. A moved counter would drop
        // it and ask for a resume.
        QCOMPARE(l.client->lastReceivedSeq(), qint64(3));
        QCOMPARE(l.client->serverSeq(), qint64(3));
        QCOMPARE(l.client->sessionId(), QStringLiteral("S1"));
        QCOMPARE(l.client->state(), LaneDisplayConnState::live);
        QCOMPARE(l.controller.connections, 1);
        QCOMPARE(l.resumes(), qsizetype(0));
    }

    // What the controller writes is read whole, a full match's snapshot among it; one object of
    // many distinct keys is refused before it is built, and the link reads on.
    void aSnapshotIsReadAndAnObjectOfManyKeysRefused_data()
    {
        // 0 members means the snapshot goes out as built. Any other number is the total its first
        // match shot is filled up to. The bound itself is still read, and one more is refused.
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("read");
        QTest::newRow("a full match with its sighters") << 0 << true;
        QTest::newRow("a shot at the members bound")
            << int(tarvex::display_protocol::kLinkObjectMaxMembers) << true;
        QTest::newRow("a shot one member over")
            << int(tarvex::display_protocol::kLinkObjectMaxMembers) + 1 << false;
        // About 960 KB, within the frame bound: built, its tree would hold the tablet's UI thread.
        QTest::newRow("a shot of ninety thousand keys") << 90000 << false;
    }
    void aSnapshotIsReadAndAnObjectOfManyKeysRefused()
    {
        QFETCH(int, members);
        QFETCH(bool, read);
        const auto shotsOf = [](int count, bool sighting) {
            Json shots = Json::array();
            for (int n = 0; n < count; ++n) {
                shots.push_back(Json { { "x", 0.5 * (n % 9) }, { "y", -0.25 * (n % 4) }, { "score", 10 },
                    { "decimalScore", 10.3 }, { "isInnerTen", n % 2 == 0 }, { "isSighting", sighting },
                    { "timestamp", 1765000000000 + n } });
            }
            return shots;
        };
        Json snapshot { { "type", "lane_snapshot" }, { "lane", 3 }, { "seq", 40 }, { "session_id", "S9" },
            { "session_config",
                { { "shooter", { { "id", "p1" }, { "name", "Anna" }, { "club", "Club" } } },
                    { "event",
                        { { "type", "airRifle10m" }, { "name", "10m Air Rifle" }, { "distance", 10 } } },
                    { "session", { { "type", "match60" }, { "shots", 60 }, { "shotsPerSeries", 10 } } } } },
            { "phase", "MATCH" }, { "timer_state", { { "elapsed", 2400 }, { "isPaused", false } } },
            { "shots", shotsOf(60, false) }, { "sighting_shots", shotsOf(20, true) } };
        QString text = QString::fromStdString(snapshot.dump());
        // The timestamp of match shot 0 marks the spot. The first sighter has the same one, but
        // the sighters come later in the text and indexOf takes the first hit; the other match
        // shots end in different digits.
        if (members > 0) {
            // The first match shot filled up to the count with keys of its own.
            const QString firstShotEnd = QStringLiteral("\"timestamp\":1765000000000");
            QString extra;
            // The count starts at the shot's own 7 members, so k7 up to k(members - 1) are added
            // and the object ends with exactly that many distinct keys.
            for (int i = int(snapshot["shots"][0].size()); i < members; ++i) {
                extra += QStringLiteral(",\"k%1\":0").arg(i);
            }
            text.insert(text.indexOf(firstShotEnd) + firstShotEnd.size(), extra);
        }
        ScriptedLink l;
        QVERIFY(l.live(1));
        l.feed(wsShot(1));
        LogCapture log;
        l.controller.sendText(text);
        // The next shot shows which way it went. After a snapshot at 40 the client expects 41;
        // after a refused one it still stands at 1 and expects 2. The wrong one would be dropped
        // with a resume request.
        l.feed(wsShot(read ? 41 : 2));
        QCOMPARE(l.client->lastReceivedSeq(), qint64(read ? 41 : 2));
        QCOMPARE(l.client->sessionId(), read ? QStringLiteral("S9") : QStringLiteral("S1"));
        QCOMPARE(l.t.count(QStringLiteral("msg_type = 'lane_snapshot'")), qint64(read ? 1 : 0));
        // Checked both ways: the refusal must be logged for an object over the bound and must be
        // absent for one within it.
        QCOMPARE(
            log.contains(QStringLiteral("_handleRaw json decode failed: an object of more than %1 members")
                             .arg(tarvex::display_protocol::kLinkObjectMaxMembers)),
            !read);
        QCOMPARE(l.client->state(), LaneDisplayConnState::live);
        QCOMPARE(l.controller.connections, 1);
        QCOMPARE(l.resumes(), qsizetype(0));
    }

    void reconnectDelaysDoubleUpToTheLast()
    {
        // A port nobody listens on: every attempt fails.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        // Read before close(), since a server that no longer listens reports port 0.
        const quint16 port = probe.serverPort();
        probe.close();
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        LaneDisplayWS client(cache, QStringLiteral("ws://127.0.0.1:%1").arg(port), 3, QStringLiteral("Mac-x"),
            quickWsTiming());
        // Attached before connect() so that the first delay is in the list; the checks go by
        // position.
        QSignalSpy delays(&client, &LaneDisplayWS::reconnectScheduled);
        run(client.connect());
        // The first six waits add up to 470 ms, well inside the 5 s allowed.
        QVERIFY(waitUntil([&] { return delays.size() >= 7; }, 5000));
        QList<int> seen;
        for (int i = 0; i < 7; ++i) {
            seen.append(delays.at(i).at(0).toInt());
        }
        // 1, 2, 4, 8, 16, 16, ... s, scaled down.
        QCOMPARE(seen, QList<int>({ 10, 20, 40, 80, 160, 160, 160 }));
        QVERIFY(client.lastError());
        run(client.close());
        QCOMPARE(client.state(), LaneDisplayConnState::idle);
        const qsizetype after = delays.size();
        // Longer than the largest delay of 160 ms, so an attempt still pending after close() would
        // have failed and scheduled another by now.
        spinFor(250);
        QCOMPARE(delays.size(), after);
    }

    void aRoleResetsTheBackoff()
    {
        ScriptedLink l;
        QSignalSpy delays(l.client.get(), &LaneDisplayWS::reconnectScheduled);
        QVERIFY(l.live());
        // First drop after a role, so the delay starts at 10 ms.
        l.controller.client->close();
        QVERIFY(waitUntil([&] { return l.controller.connections == 2; }));
        // Closed only once its hello is in: a close before it would leave the third
        // connection's hello the second one counted.
        QVERIFY(l.controller.waitForType("hello", 2));
        // The second connection got its hello out but no role, and the next delay is 20 ms: being
        // connected is not enough to reset the backoff.
        l.controller.client->close();
        QVERIFY(waitUntil([&] { return l.controller.connections == 3; }));
        QCOMPARE(delays.at(0).at(0).toInt(), 10);
        QCOMPARE(delays.at(1).at(0).toInt(), 20);
        QVERIFY(l.controller.waitForType("hello", 3));
        l.controller.send(Json {
            { "type", "role_assigned" }, { "lane", 3 }, { "session_id", "S1" }, { "current_seq", 0 } });
        // The role has to be handled before the link is closed, otherwise the third delay would go
        // on to 40 ms instead of back to 10.
        QVERIFY(waitUntil([&] { return l.client->state() == LaneDisplayConnState::live; }));
        l.controller.client->close();
        QVERIFY(waitUntil([&] { return delays.size() == 3; }));
        QCOMPARE(delays.at(2).at(0).toInt(), 10);
    }

    void aSilentLinkIsDroppedWithinTheDeadWindow()
    {
        LaneDisplayWsTiming timing = quickWsTiming();
        // Silence over 300 ms is looked for every 100 ms, so the drop is due roughly 300 to 400 ms
        // after the role. The accepted range of 250 to 700 leaves room for a slow machine. Pings
        // are put off for an hour so that no answer to one breaks the silence.
        timing.deadLimitMs = 300;
        timing.deadCheckMs = 100;
        timing.pingIntervalMs = 3600000;
        ScriptedLink l(timing);
        // The test's clock follows real time here.
        QElapsedTimer elapsed;
        elapsed.start();
        const qint64 base = l.clockMs;
        // Replaces the fixture's client before it has connected. The new one has no onMessage, so
        // handed stays empty in this test.
        l.client = std::make_unique<LaneDisplayWS>(l.cache, l.controller.url(), 3, QStringLiteral("Mac-test"),
            timing, [&] { return base + elapsed.elapsed(); });
        // The silence is timed from the role's arrival to the drop, both taken as the
        // client changes state: a test that polls would add its own delay to either end.
        qint64 liveAt = -1;
        qint64 droppedAt = -1;
        QObject::connect(l.client.get(), &LaneDisplayWS::changed, l.client.get(), [&] {
            const LaneDisplayConnState state = l.client->state();
            // The -1 marks keep the first moment of each kind: later state changes, such as those
            // of the reconnect, do not overwrite them.
            if (liveAt < 0 && state == LaneDisplayConnState::live) {
                liveAt = elapsed.elapsed();
            } else if (liveAt >= 0 && droppedAt < 0 && state == LaneDisplayConnState::reconnecting) {
                droppedAt = elapsed.elapsed();
            }
        });
        LogCapture log;
        QVERIFY(l.live());
        QVERIFY(waitUntil([&] { return droppedAt >= 0; }, 3000));
        const qint64 after = droppedAt - liveAt;
        QVERIFY2(after > 250 && after < 700, qPrintable(QString::number(after)));
        // The silence is shorter than a second, so in whole seconds the log says 0.
        QVERIFY(log.contains(
            QStringLiteral("[LaneDisplayWS] no data for 0s — connection presumed dead, forcing reconnect")));
        QVERIFY(waitUntil([&] { return l.controller.connections == 2; }));
    }

    void aKickWithoutAReasonEndsTheLinkForGood()
    {
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        ScriptedController controller;
        QVERIFY(controller.listen());
        DisplayConnection link(nullptr, nullptr, [] {
            tarvex::lane_display::DisplayLinkTiming timing;
            timing.networked = quickWsTiming();
            return timing;
        }());
        QList<QString> errors;
        DisplayConnectionHooks hooks;
        // Errors are collected in a list so that a kick reported twice would fail the comparison
        // below.
        hooks.onError = [&](const QString& text) { errors.append(text); };
        link.setHooks(std::move(hooks));
        run(link.connectNetworked(cache, controller.url(), 3, QStringLiteral("Mac-k")));
        QVERIFY(controller.waitForType("hello"));
        controller.send(Json {
            { "type", "role_assigned" }, { "lane", 3 }, { "session_id", "S1" }, { "current_seq", 0 } });
        QVERIFY(waitUntil([&] { return link.state() == DisplayConnectionState::verified; }));
        controller.send(Json { { "type", "kick" } });
        // The client goes to idle, not to reconnecting. This is what sets a kick apart from a link
        // that was lost.
        QVERIFY(waitUntil([&] { return link.client()->state() == LaneDisplayConnState::idle; }));
        // The kick carried no reason, so the word kicked takes its place in the text.
        QCOMPARE(errors, QList<QString>({ QStringLiteral("Disconnected by Controller: kicked") }));
        QCOMPARE(
            link.lastError(), std::optional<QString>(QStringLiteral("Disconnected by Controller: kicked")));
        QCOMPARE(link.state(), DisplayConnectionState::disconnected);
        // Longer than the 160 ms at which the quick timing's delays level off, so a reconnect that
        // had been scheduled would show up as a second connection.
        spinFor(300);
        QCOMPARE(controller.connections, 1);
        QCOMPARE(link.client()->state(), LaneDisplayConnState::idle);
    }

    void pingsKeepTheLinkAndThePongsAnswer()
    {
        LaneDisplayWsTiming timing = quickWsTiming();
        timing.pingIntervalMs = 40;
        ScriptedLink l(timing);
        QVERIFY(l.live());
        // Three pings show that they repeat. The fixture's clock stands still meanwhile, so no
        // silence builds up on it.
        QVERIFY(l.controller.waitForType("ping", 3, 3000));
        QCOMPARE(dumpOf(l.controller.ofType("ping").first()), dumpOf(Json({ { "type", "ping" } })));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneDisplayWs)
#include "tst_lane_display_ws.moc"
