/*
 * Checks what the controller answers when a lane's tablet talks to it through that lane's target.
 * RelayRange registers two fake targets and puts a tablet behind the first; a test configures a
 * lane, starts its session if it needs one, sends a request and reads what comes back at the
 * tablet. Replies arrive through the event loop, so checks on them follow a waitUntil. Lane state,
 * the ops log and the captured log text show the effects that the tablet itself can't see.
 */
#include "range/controller/display_relay.h"
#include "range/controller/lane_commands.h"
#include "range/controller/reliable_relay.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::LogCapture;
using tarvex::test::RelayTabletClient;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

// The index spreads the shots in position and puts them a second apart. The integer score drops
// the decimals, so 10.4 counts as 10 and 9.5 as 9, while decimalScore keeps the full value; the
// totals in the sync test depend on that difference.
Shot relayShotAt(int i, double score)
{
    Shot shot;
    shot.x = 0.1 * i;
    shot.y = -0.2 * i;
    shot.score = static_cast<int>(score);
    shot.decimalScore = score;
    shot.isInnerTen = score >= 10.2;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
    return shot;
}

int displayConnectedEvents(const OpsLog& log)
{
    int count = 0;
    for (const OpsEvent& event : log.allOpsEvents()) {
        count += event.type == OpsEventType::displayConnected ? 1 : 0;
    }
    return count;
}

// Keeps the order of the entries, so comparing the result checks the sequence of the shots as well
// as which ones were sent.
QList<qint64> indexesOf(const Json& entries)
{
    QList<qint64> indexes;
    for (const Json& entry : entries) {
        indexes.append(entry["shotIndex"].get<qint64>());
    }
    return indexes;
}

// Lanes 1 and 2 on targets in relay mode; a tablet behind lane 1's target.
struct RelayRange {
    RelayRange()
        : f(scaledRelayTiming())
    {
        for (int lane = 1; lane <= 2; ++lane) {
            tarvex::test::FakeTarget& target = f.addTarget(lane, 40 + lane);
            // registerTarget stands on the left of && so that it runs for lane 2 even if lane 1
            // failed. A failed check in this constructor could not end the test, so the result is
            // kept and each test verifies it together with the tablet.
            registered = f.registerTarget(target, std::nullopt, lane) && registered;
        }
        tablet = attachTablet(*f.targets.front(), 1, false);
    }

    // The rule set given here is ISSF for every session. National rules reach the tablet through
    // the competition event set as the lane's context, not through this call.
    void configure(int lane, SessionType type = SessionType::match60)
    {
        f.lanes.configureLane(lane, relayShooter(lane), EventType::airRifle10m, type, RuleSet::issf, true);
    }

    // The tablet is declared last and so is destroyed first, while the target it is attached to
    // still exists in the fixture.
    ControllerFixture f;
    bool registered = true;
    std::unique_ptr<RelayTabletClient> tablet;
};

} // namespace

class tst_DisplayRelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pingOnAnActiveLaneGetsPongConfigAndStartInOrder()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        r.configure(1);
        r.f.lanes.startLaneSession(1, MatchPhase::sighting);
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
        // Waits for at least three messages and compares just the first three, so anything that
        // follows them does not upset the check of the order.
        QVERIFY(waitUntil([&] { return r.tablet->received().size() >= 3; }));
        QCOMPARE(r.tablet->receivedTypes().mid(0, 3),
            QStringList({ "DISPLAY_PONG", "SESSION_CONFIG", "SESSION_START" }));
        const Json config = r.tablet->received().at(1).message;
        QVERIFY(!config.contains("msgId"));
        QCOMPARE(config["data"]["shooter"]["name"].get<std::string>(), std::string("Shooter 1"));
        QCOMPARE(config["data"]["session"]["totalShots"].get<int>(), 60);
        const Json started = r.tablet->received().at(2).message;
        // The start carries a msgId and the configuration does not, so the two are told apart here
        // by more than their type.
        QVERIFY(started.contains("msgId"));
        QCOMPARE(started["data"]["phase"].get<std::string>(), std::string("SIGHTING"));
        QVERIFY(r.f.lanes.lanePointer(1)->displayConnected);
        QVERIFY(r.f.lanes.lanePointer(1)->lastDisplayContact.has_value());
    }

    // The tablet learns the lane's rule set with the session, and picks its decimal rule by it.
    void sessionConfigNamesTheLanesRuleSet_data()
    {
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<bool>("nrRules");
        QTest::addColumn<bool>("national");
        QTest::newRow("national rules") << true << true << true;
        QTest::newRow("ISSF rules") << true << false << false;
        // nrRules has no effect in this row, because no event is created: a lane without a
        // competition event is reported as not using national rules.
        QTest::newRow("no competition event") << false << false << false;
    }

    void sessionConfigNamesTheLanesRuleSet()
    {
        QFETCH(bool, withEvent);
        QFETCH(bool, nrRules);
        QFETCH(bool, national);
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        // The context is set before the ping, since the configuration is sent in answer to that
        // ping and has to reflect the event by then.
        if (withEvent) {
            tarvex::competition::CompEvent event;
            event.id = QStringLiteral("e-1");
            event.eventType = EventType::airRifle10m;
            event.ruleSet = nrRules ? tarvex::competition::RuleSet::nr : tarvex::competition::RuleSet::issf;
            r.f.controller->setLaneContext(1, event);
        }
        r.configure(1);
        r.f.lanes.startLaneSession(1, MatchPhase::sighting);
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
        QVERIFY(
            waitUntil([&] { return !r.tablet->receivedOfType(QStringLiteral("SESSION_CONFIG")).isEmpty(); }));
        const Json config = r.tablet->receivedOfType(QStringLiteral("SESSION_CONFIG")).at(0);
        QCOMPARE(config["data"]["isNationalRules"].get<bool>(), national);
    }

    void twoPingsRecordDisplayConnectedOnce()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        LogCapture log;
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
        QVERIFY(
            waitUntil([&] { return r.tablet->receivedOfType(QStringLiteral("DISPLAY_PONG")).size() == 2; }));
        // Both pings are answered, but only the change to connected is recorded, so a tablet that
        // keeps pinging does not fill the ops log.
        QCOMPARE(displayConnectedEvents(r.f.opsLog), 1);
        // An unconfigured lane gets its pong but no configuration.
        QCOMPARE(r.tablet->received().size(), 2);
        QCOMPARE(
            log.count(QStringLiteral("[ControllerService] Lane 1 not configured, no config to send")), 2);
    }

    void relayedObjectNamingAnotherLaneChangesNothing()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        // Lane 2 is configured and running, so a request wrongly accepted for it would have a
        // session to report. Without this, silence would prove little.
        r.configure(2);
        r.f.lanes.startLaneSession(2, MatchPhase::match);
        LogCapture log;
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"), Json::object(), 2);
        r.tablet->sendRelay(QStringLiteral("DISPLAY_HEARTBEAT"), Json::object(), 2);
        r.tablet->sendRelay(QStringLiteral("STATE_REQUEST"), Json::object(), 2);
        // One log line is expected for each of the three messages, which shows that they arrived
        // and were dropped rather than still being on their way.
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("names lane 2, dropped")) == 3; }));
        // A reply that must not come can't be waited for, so the event loop runs a little longer
        // to give one the chance to show up. Targets count from 0, which makes at(1) below the
        // target of lane 2.
        spinFor(100);
        QVERIFY(r.tablet->received().isEmpty());
        QVERIFY(r.f.targets.at(1)->relayedLines().isEmpty());
        QVERIFY(!r.f.lanes.lanePointer(2)->displayConnected);
        QVERIFY(!r.f.lanes.lanePointer(1)->displayConnected);
        QCOMPARE(displayConnectedEvents(r.f.opsLog), 0);

        // Lane 0 and the socket's own lane are the tablet's own.
        r.tablet->sendRelay(QStringLiteral("DISPLAY_HEARTBEAT"), Json::object(), 0);
        QVERIFY(waitUntil([&] { return r.f.lanes.lanePointer(1)->displayConnected; }));
        QVERIFY(!r.f.lanes.lanePointer(2)->displayConnected);
    }

    void syncAnswersByWhatTheDisplayHolds_data()
    {
        QTest::addColumn<int>("matchCount");
        QTest::addColumn<int>("sighterCount");
        QTest::addColumn<QString>("syncType");
        QTest::addColumn<QList<qint64>>("matchIndexes");
        QTest::addColumn<QList<qint64>>("sighterIndexes");
        QTest::addColumn<bool>("reset");
        // The lane holds five match shots and two sighters in every row. A display's count is also
        // the first index it lacks: 3 match shots held means 3 and 4 are sent, and 0 sighters
        // means 0 and 1.
        QTest::newRow("behind: delta")
            << 3 << 0 << "SYNC_DELTA" << QList<qint64> { 3, 4 } << QList<qint64> { 0, 1 } << false;
        QTest::newRow("one sighter behind: delta")
            << 5 << 1 << "SYNC_DELTA" << QList<qint64> {} << QList<qint64> { 1 } << false;
        // A delta would carry the same indexes here; what differs is the type, since a display
        // that holds nothing gets SYNC_FULL.
        QTest::newRow("empty display: full")
            << 0 << 0 << "SYNC_FULL" << QList<qint64> { 0, 1, 2, 3, 4 } << QList<qint64> { 0, 1 } << false;
        QTest::newRow("claims more: full reset")
            << 9 << 0 << "SYNC_FULL" << QList<qint64> { 0, 1, 2, 3, 4 } << QList<qint64> { 0, 1 } << true;
        // One count above the lane's own is enough to distrust the display. Its five match shots
        // agree, but three sighters against two make the controller send everything again.
        QTest::newRow("more sighters: full reset")
            << 5 << 3 << "SYNC_FULL" << QList<qint64> { 0, 1, 2, 3, 4 } << QList<qint64> { 0, 1 } << true;
        QTest::newRow("level: ok") << 5 << 2 << "SYNC_OK" << QList<qint64> {} << QList<qint64> {} << false;
    }

    void syncAnswersByWhatTheDisplayHolds()
    {
        QFETCH(int, matchCount);
        QFETCH(int, sighterCount);
        QFETCH(QString, syncType);
        QFETCH(QList<qint64>, matchIndexes);
        QFETCH(QList<qint64>, sighterIndexes);
        QFETCH(bool, reset);
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        r.configure(1);
        r.f.lanes.startLaneSession(1, MatchPhase::match);
        // The last argument marks a shot as a sighter. Sighters and match shots are numbered
        // separately from 0, so these two get indexes 0 and 1 although they are built with 100 and
        // 101.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(r.f.lanes.addShot(1, relayShotAt(100 + i, 9.5), true));
        }
        for (int i = 0; i < 5; ++i) {
            QVERIFY(r.f.lanes.addShot(1, relayShotAt(i, 10.0 + 0.1 * i), false));
        }
        LogCapture log;
        r.tablet->sendRelay(QStringLiteral("SYNC_REQUEST"),
            Json { { "displayId", "tab-1" }, { "matchShotCount", matchCount },
                { "sighterCount", sighterCount } });
        QVERIFY(
            waitUntil([&] { return !r.tablet->receivedOfType(QStringLiteral("SYNC_RESPONSE")).isEmpty(); }));
        const Json response = r.tablet->receivedOfType(QStringLiteral("SYNC_RESPONSE")).at(0);
        const Json& data = response["data"];
        QVERIFY(!response.contains("msgId"));
        QCOMPARE(QString::fromStdString(data["syncType"].get<std::string>()), syncType);
        QCOMPARE(data["forDisplayId"].get<std::string>(), std::string("tab-1"));
        QCOMPARE(data["timer"]["phase"].get<std::string>(), std::string("MATCH"));
        QCOMPARE(data["timer"]["mode"].get<std::string>(), std::string("countDown"));
        // A level display gets the timer but no shots or totals. The return ends this row, because
        // the checks below read entries that the reply does not have.
        if (syncType == QLatin1String("SYNC_OK")) {
            QVERIFY(!data.contains("shots") && !data.contains("sighters") && !data.contains("totals"));
            return;
        }
        QCOMPARE(indexesOf(data["shots"]), matchIndexes);
        QCOMPARE(indexesOf(data["sighters"]), sighterIndexes);
        for (const Json& sighter : data["sighters"]) {
            QVERIFY(sighter["isSighting"].get<bool>());
            QCOMPARE(sighter["seriesIndex"].get<int>(), 0);
        }
        // Totals describe the whole lane, not the part being sent: they are the same when the
        // delta holds no match shot. Five shots from 10.0 to 10.4 count 10 each and give 50; the
        // two sighters add up by decimals, 9.5 + 9.5 = 19.0, where integers would give 18.
        QCOMPARE(data["totals"]["totalShots"].get<int>(), 5);
        QCOMPARE(data["totals"]["matchIntTotal"].get<int>(), 50);
        QCOMPARE(data["totals"]["sighterTotal"].get<double>(), 19.0);
        // An empty display and one that claims too much both get SYNC_FULL, so the log line is
        // what tells the reset apart. The rows that expect no reset check that it is absent.
        QCOMPARE(log.contains(QStringLiteral("[ControllerService] Display corrupt, sending SYNC_FULL reset")),
            reset);
    }

    void syncForALaneWithoutRecordGetsNoAnswer()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        LogCapture log;
        // Handed straight to the display relay, because the tablet sits on lane 1 and its messages
        // naming another lane are dropped. The call is direct, so the log line is expected as soon
        // as it returns, without a wait.
        r.f.controller->displayRelay().handleDisplayRelay(
            12, Json { { "type", "SYNC_REQUEST" }, { "data", Json::object() } });
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Sync request for unknown lane 12")));
    }

    void stateResponseOfAFinalsLaneCarriesItsSession()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        r.configure(1, SessionType::finals);
        r.f.lanes.startLaneSession(1, MatchPhase::match);
        r.tablet->sendRelay(QStringLiteral("STATE_REQUEST"));
        QVERIFY(
            waitUntil([&] { return !r.tablet->receivedOfType(QStringLiteral("STATE_RESPONSE")).isEmpty(); }));
        const Json response = r.tablet->receivedOfType(QStringLiteral("STATE_RESPONSE")).at(0);
        QVERIFY(!response.contains("msgId"));
        const Json& data = response["data"];
        QVERIFY(data["isSessionActive"].get<bool>());
        QCOMPARE(data["phase"].get<std::string>(), std::string("MATCH"));
        QCOMPARE(data["shooter"]["club"].get<std::string>(), std::string("Unknown"));
        QCOMPARE(data["session"]["sightingDuration"].get<int>(), 300);
        QCOMPARE(data["session"]["matchDuration"].get<int>(), 2700);
        // The finals type shows in this number: the tablet is told 999 shots, where the match60
        // session in the ping test reports 60.
        QCOMPARE(data["session"]["totalShots"].get<int>(), 999);
        QCOMPARE(data["event"]["name"].get<std::string>(), std::string("10m Air Rifle"));
    }

    void acknowledgementFromTheTabletEndsTheRetries()
    {
        RelayRange r;
        QVERIFY(r.registered && r.tablet);
        // The tablet has made itself known, as it does once its link is up.
        r.tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
        QVERIFY(
            waitUntil([&] { return !r.tablet->receivedOfType(QStringLiteral("DISPLAY_PONG")).isEmpty(); }));
        r.configure(1);
        r.f.lanes.startLaneSession(1, MatchPhase::match);
        // Runs until the pause is acknowledged or two seconds pass. Comparing with a filled
        // optional means that a run which ends without a value fails just like one that returns
        // false.
        const auto paused = run(r.f.controller->laneCommands().pauseLaneWithAck(1), 2000);
        QCOMPARE(paused->value, std::optional<bool>(true));
        // Leaves time for a repeat to be sent. If the acknowledgement had not stopped the retries,
        // a second TIMER_PAUSE could turn up in the count below.
        spinFor(200);
        QCOMPARE(r.tablet->receivedOfType(QStringLiteral("TIMER_PAUSE")).size(), 1);
        QVERIFY(r.f.lanes.lanePointer(1)->isPaused);
        // Counts everything still awaiting acknowledgement, so a session message left over from
        // the start of the match would fail this too.
        QCOMPARE(r.f.controller->relay().pendingCount(), 0);
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
TARVEX_TEST_GUILESS_MAIN(tst_DisplayRelay)
#include "tst_display_relay.moc"
