#include "display_link_fixture.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "target/range_shot_parser.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/tv_test_client.h"

#include <QTest>

#include <SQLiteCpp/Database.h>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;
using tarvex::training::MatchPhase;
using tarvex::training::ZeroReviewAction;

Q_DECLARE_METATYPE(tarvex::training::ZeroReviewAction)
namespace
{

const Json kZero { { "x", 60.0 }, { "y", 60.0 }, { "N", 1201 }, { "E", 1187 }, { "S", 1310 }, { "W", 1254 },
    { "T", 21.5 } };

Json goodShot(double x, qint64 ts)
{
    return Json { { "x", x }, { "y", 0.1 }, { "ts", ts } };
}

Json zeroShot(qint64 ts)
{
    Json shot = kZero;
    shot["ts"] = ts;
    return shot;
}

double scoreOf(const Json& shot)
{
    return tarvex::target::shotFromJsonWithEventType(shot, tarvex::training::EventType::airRifle10m, 0)
        .decimalScore;
}

QList<double> laneScores(DisplayLinkFixture& f, int lane)
{
    QList<double> scores;
    // The lane comes back as a copy: hold it, so the loop does not walk a destroyed temporary.
    const auto state = f.lanes.getLane(lane);
    for (const tarvex::training::Shot& shot : state->matchShots) {
        scores.append(shot.decimalScore);
    }
    return scores;
}

std::unique_ptr<LaneTabletClient> tabletOn(DisplayLinkFixture& f, int lane)
{
    auto tablet = std::make_unique<LaneTabletClient>(lane, QStringLiteral("tab-%1").arg(lane));
    if (!tablet->open(f.port())) {
        return nullptr;
    }
    tablet->hello(0);
    if (tablet->waitForType(QStringLiteral("lane_snapshot")) < 0) {
        return nullptr;
    }
    return tablet;
}

QList<Json> reviewRows(DisplayLinkFixture& f)
{
    // A second connection sees what the controller committed.
    SQLite::Database db(f.session.path().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db,
        "SELECT mode, lane, shotNumber, isSighting, decision, decisionTs, sensorN, sensorW, tempC, shotTs, "
        "playerId, playerName, competitionId, relayNumber, sessionId FROM zero_review_log ORDER BY id");
    QList<Json> rows;
    while (query.executeStep()) {
        Json row = Json::object();
        for (int i = 0; i < query.getColumnCount(); ++i) {
            const SQLite::Column column = query.getColumn(i);
            if (column.isNull()) {
                row[column.getName()] = nullptr;
            } else if (column.isInteger()) {
                row[column.getName()] = column.getInt64();
            } else if (column.isFloat()) {
                row[column.getName()] = column.getDouble();
            } else {
                row[column.getName()] = column.getString();
            }
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

class tst_ControllerLaneReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldShotsWaitForTheDecision_data()
    {
        QTest::addColumn<ZeroReviewAction>("action");
        QTest::addColumn<bool>("zeroRecorded");
        QTest::newRow("accept") << ZeroReviewAction::acceptZero << true;
        QTest::newRow("reshoot") << ZeroReviewAction::deleteReshoot << false;
    }

    void heldShotsWaitForTheDecision()
    {
        QFETCH(ZeroReviewAction, action);
        QFETCH(bool, zeroRecorded);
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(3));
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2, 3 }));
        auto tablet = tabletOn(f, 3);
        QVERIFY(tablet);
        const Json first = goodShot(0.2, 1000);
        const Json second = goodShot(3.1, 2000);
        QCOMPARE(scoreOf(zeroShot(0)), 0.0);
        f.sendShots(3, 0, 2);
        QVERIFY(waitUntil([&] { return f.lanes.getLane(3)->matchShots.size() == 2; }));

        f.target(3).sendJson(zeroShot(900));
        f.target(3).sendJson(first);
        f.target(3).sendJson(second);
        QVERIFY(waitUntil([&] { return f.controller->zeroReview().queuedCount(3) == 2; }));
        QVERIFY(f.controller->zeroReview().hasHold(3));
        QCOMPARE(f.controller->zeroReview().pendingLanes(), QList<int> { 3 });
        QCOMPARE(f.lanes.getLane(3)->matchShots.size(), std::size_t(2));

        // The hold reaches the direct tablet once, without msgId, and the WebSocket tablets.
        QVERIFY(waitUntil(
            [&] { return relayLinesOf(f.target(3), QStringLiteral("ZERO_REVIEW_HOLD")).size() == 1; }));
        const Json hold = relayLinesOf(f.target(3), QStringLiteral("ZERO_REVIEW_HOLD")).first();
        QVERIFY(!hold.contains("msgId"));
        QCOMPARE(hold["lane"].get<int>(), 3);
        QVERIFY(hold["data"] == (Json { { "shotNum", 3 }, { "isSighting", false } }));
        QVERIFY(tablet->waitForType(QStringLiteral("lane_review_hold")) >= 0);
        QVERIFY(tablet->framesOfType(QStringLiteral("lane_review_hold")).first()
            == (Json {
                { "type", "lane_review_hold" }, { "lane", 3 }, { "shotNum", 3 }, { "isSighting", false } }));

        // A tablet that comes now sees the review in its snapshot.
        auto late = std::make_unique<LaneTabletClient>(3, QStringLiteral("late"));
        QVERIFY(late->open(f.port()));
        late->hello(0);
        QVERIFY(late->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QVERIFY(late->framesOfType(QStringLiteral("lane_snapshot")).first()["active_review"]
            == (Json { { "shotNum", 3 }, { "isSighting", false } }));

        QList<Json> rows = reviewRows(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["mode"].get<std::string>(), std::string("COMPETITION"));
        QCOMPARE(rows[0]["lane"].get<qint64>(), qint64(3));
        QCOMPARE(rows[0]["competitionId"].get<qint64>(), qint64(17));
        QCOMPARE(rows[0]["relayNumber"].get<qint64>(), qint64(2));
        QCOMPARE(rows[0]["sessionId"].get<std::string>(), f.controller->controllerId().toStdString());
        QCOMPARE(rows[0]["decision"].get<std::string>(), std::string("PENDING"));
        QVERIFY(rows[0]["decisionTs"].is_null());
        QCOMPARE(rows[0]["sensorN"].get<qint64>(), qint64(1201));
        QCOMPARE(rows[0]["tempC"].get<double>(), 21.5);
        QCOMPARE(rows[0]["shotTs"].get<qint64>(), qint64(900));
        QCOMPARE(rows[0]["playerName"].get<std::string>(), std::string("Shooter 3"));
        // "player3" is not a number.
        QVERIFY(rows[0]["playerId"].is_null());

        f.controller->resolveZeroReview(3, action);
        QList<double> expected { scoreOf(DisplayLinkFixture::shotFor(3, 0)),
            scoreOf(DisplayLinkFixture::shotFor(3, 1)) };
        if (zeroRecorded) {
            expected.append(0.0);
        }
        expected.append(scoreOf(first));
        expected.append(scoreOf(second));
        QCOMPARE(laneScores(f, 3), expected);
        QVERIFY(!f.controller->zeroReview().hasHold(3));
        QCOMPARE(f.controller->zeroReview().queuedCount(3), 0);
        QVERIFY(f.controller->activeReview(3).is_null());

        const std::string decision = zeroRecorded ? "accept" : "reshoot";
        QVERIFY(tablet->waitForType(QStringLiteral("lane_review_resolved")) >= 0);
        QVERIFY(tablet->framesOfType(QStringLiteral("lane_review_resolved")).first()
            == (Json { { "type", "lane_review_resolved" }, { "lane", 3 }, { "shotNum", 3 },
                { "decision", decision } }));
        QVERIFY(waitUntil(
            [&] { return relayLinesOf(f.target(3), QStringLiteral("ZERO_REVIEW_RESOLVED")).size() == 1; }));
        QVERIFY(relayLinesOf(f.target(3), QStringLiteral("ZERO_REVIEW_RESOLVED")).first()["data"]
            == (Json { { "shotNum", 3 }, { "decision", decision } }));
        QVERIFY(waitUntil([&] { return reviewRows(f).first()["decision"].get<std::string>() != "PENDING"; }));
        rows = reviewRows(f);
        QCOMPARE(
            rows[0]["decision"].get<std::string>(), std::string(zeroRecorded ? "ACCEPT_ZERO" : "RESHOOT"));
        QVERIFY(rows[0]["decisionTs"].is_number());

        // A second decision changes nothing, on the lane or in the log.
        f.controller->resolveZeroReview(3, ZeroReviewAction::acceptZero);
        QCOMPARE(laneScores(f, 3), expected);
        const auto again
            = run(f.controller->zeroReviewLog().recordReviewDecision(1, ZeroReviewAction::acceptZero));
        QVERIFY(again->error);
        try {
            std::rethrow_exception(again->error);
        } catch (const std::exception& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("is not PENDING")));
        }
        QCOMPARE(reviewRows(f)[0]["decision"].get<std::string>(),
            std::string(zeroRecorded ? "ACCEPT_ZERO" : "RESHOOT"));
    }

    void aQueuedZeroBecomesTheNextHold()
    {
        DisplayLinkFixture f;
        // Finals lanes: their zeros are reviewed without a competition.
        QVERIFY(f.startLanes(2, 100, SessionType::finals));
        auto tablet = tabletOn(f, 2);
        QVERIFY(tablet);
        f.target(2).sendJson(zeroShot(100));
        f.target(2).sendJson(goodShot(0.4, 200));
        f.target(2).sendJson(zeroShot(300));
        f.target(2).sendJson(goodShot(1.2, 400));
        QVERIFY(waitUntil([&] { return f.controller->zeroReview().queuedCount(2) == 3; }));
        // Another lane holds on its own.
        f.target(1).sendJson(zeroShot(150));
        QVERIFY(waitUntil([&] { return f.controller->zeroReview().hasHold(1); }));
        QCOMPARE(f.controller->zeroReview().pendingLanes(), (QList<int> { 2, 1 }));

        f.controller->resolveZeroReview(2, ZeroReviewAction::acceptZero);
        QCOMPARE(laneScores(f, 2), (QList<double> { 0.0, scoreOf(goodShot(0.4, 200)) }));
        QVERIFY(f.controller->zeroReview().hasHold(2));
        QCOMPARE(f.controller->zeroReview().queuedCount(2), 1);
        QCOMPARE(f.controller->zeroReview().pendingLanes(), (QList<int> { 1, 2 }));
        QVERIFY(waitUntil([&] { return tablet->countOfType(QStringLiteral("lane_review_hold")) == 2; }));
        QCOMPARE(tablet->framesOfType(QStringLiteral("lane_review_hold")).last()["shotNum"].get<int>(), 3);

        f.controller->resolveZeroReview(2, ZeroReviewAction::deleteReshoot);
        QCOMPARE(laneScores(f, 2),
            (QList<double> { 0.0, scoreOf(goodShot(0.4, 200)), scoreOf(goodShot(1.2, 400)) }));
        QVERIFY(!f.controller->zeroReview().hasHold(2));
        const QList<Json> rows = reviewRows(f);
        QCOMPARE(rows.size(), 3);
        // Outside a competition a final's lanes write FINALS rows without competition values.
        QCOMPARE(rows[0]["mode"].get<std::string>(), std::string("FINALS"));
        QVERIFY(rows[0]["competitionId"].is_null());
        QCOMPARE(rows[0]["decision"].get<std::string>(), std::string("ACCEPT_ZERO"));
        QCOMPARE(rows[1]["lane"].get<qint64>(), qint64(1));
        QCOMPARE(rows[1]["decision"].get<std::string>(), std::string("PENDING"));
        QCOMPARE(rows[2]["shotNumber"].get<qint64>(), qint64(3));
        QCOMPARE(rows[2]["decision"].get<std::string>(), std::string("RESHOOT"));
    }

    void switchingTheReviewOffKeepsTheOrder()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        f.target(1).sendJson(zeroShot(100));
        QVERIFY(waitUntil([&] { return f.controller->zeroReview().hasHold(1); }));
        f.controller->setZeroReviewEnabled(false);
        f.target(1).sendJson(goodShot(0.3, 200));
        f.target(1).sendJson(zeroShot(300));
        f.target(1).sendJson(goodShot(2.0, 400));
        // A lane that holds nothing records at once.
        f.target(2).sendJson(zeroShot(500));
        QVERIFY(waitUntil([&] { return f.lanes.getLane(2)->matchShots.size() == 1; }));
        QVERIFY(waitUntil([&] { return f.controller->zeroReview().queuedCount(1) == 3; }));
        QVERIFY(f.lanes.getLane(1)->matchShots.empty());

        f.controller->resolveZeroReview(1, ZeroReviewAction::acceptZero);
        QCOMPARE(laneScores(f, 1),
            (QList<double> { 0.0, scoreOf(goodShot(0.3, 200)), 0.0, scoreOf(goodShot(2.0, 400)) }));
        QVERIFY(!f.controller->zeroReview().hasHold(1));
        QCOMPARE(reviewRows(f).size(), 1);
    }

    void aLaneOutsideACompetitionHoldsOnlyInAFinal_data()
    {
        QTest::addColumn<SessionType>("type");
        QTest::addColumn<QString>("mode");
        QTest::newRow("finals") << SessionType::finals << QStringLiteral("FINALS");
        QTest::newRow("60 shots of practice") << SessionType::match60 << QString();
        QTest::newRow("unlimited practice") << SessionType::unlimited << QString();
    }

    void aLaneOutsideACompetitionHoldsOnlyInAFinal()
    {
        QFETCH(SessionType, type);
        QFETCH(QString, mode);
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1, 100, type));
        f.target(1).sendJson(zeroShot(100));
        f.target(1).sendJson(goodShot(0.4, 200));
        if (!mode.isEmpty()) {
            QVERIFY(waitUntil([&] { return reviewRows(f).size() == 1; }));
            QCOMPARE(QString::fromStdString(reviewRows(f)[0]["mode"].get<std::string>()), mode);
            QVERIFY(f.controller->zeroReview().hasHold(1));
            return;
        }
        // A practice lane records its zero at once, and the shots after it.
        QVERIFY(waitUntil([&] { return f.lanes.getLane(1)->matchShots.size() == 2; }));
        QCOMPARE(laneScores(f, 1), (QList<double> { 0.0, scoreOf(goodShot(0.4, 200)) }));
        QVERIFY(!f.controller->zeroReview().hasHold(1));
        QVERIFY(f.controller->zeroReview().pendingLanes().isEmpty());
        tarvex::test::spinFor(50);
        QVERIFY(reviewRows(f).isEmpty());
    }

    void pausingALaneSendsItsTimerToTheTablets()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(1));
        f.lanes.restoreLaneTimer(1, qint64(754900000), MatchPhase::match, false);
        auto tablet = tabletOn(f, 1);
        QVERIFY(tablet);
        tarvex::test::LogCapture log;
        f.lanes.pauseLaneTimer(1);
        QVERIFY(f.lanes.getLane(1)->isPaused);
        QVERIFY(log.contains(QStringLiteral("[LaneManager] Paused session on lane 1")));
        QVERIFY(tablet->waitForType(QStringLiteral("lane_timer")) >= 0);
        Json paused = tablet->framesOfType(QStringLiteral("lane_timer")).first();
        QVERIFY(paused["seq"].is_number());
        paused.erase("seq");
        QVERIFY(paused
            == (Json { { "type", "lane_timer" }, { "lane", 1 }, { "isPaused", true }, { "elapsed", 754 },
                { "phase", "MATCH" } }));
        const LaneTimerEntry entry = laneTimerEntry(*f.lanes.getLane(1), nowMicros() + 60000000);
        QCOMPARE(entry.lane, 1);
        QCOMPARE(entry.elapsedUs / 1000000, qint64(754));

        f.lanes.resumeLaneTimer(1);
        QVERIFY(waitUntil([&] { return tablet->countOfType(QStringLiteral("lane_timer")) == 2; }));
        const Json resumed = tablet->framesOfType(QStringLiteral("lane_timer")).last();
        QCOMPARE(resumed["isPaused"].get<bool>(), false);
        QCOMPARE(resumed["elapsed"].get<int>(), 754);
        QVERIFY(resumed["seq"].get<qint64>()
            > tablet->framesOfType(QStringLiteral("lane_timer")).first()["seq"].get<qint64>());
    }

    void eachRelayClockTickFeedsTheTvs()
    {
        DisplayLinkFixture f;
        auto tv = std::make_unique<TvTestClient>(QStringLiteral("tv-1"), QStringLiteral("Screen 1"));
        QVERIFY(tv->open(f.port()));
        tv->hello();
        QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
        RelayClock& relay = f.controller->relayClock();
        relay.startRelayClock(SessionType::finals, MatchPhase::sighting);
        relay.pauseRelayClock();
        relay.relayClockTick();
        QVERIFY(tv->waitForType(QStringLiteral("timer_update")) >= 0);
        QVERIFY(tv->framesOfType(QStringLiteral("timer_update")).first()
            == (Json { { "type", "timer_update" }, { "elapsed", 0 }, { "duration", 300 },
                { "isPaused", true }, { "phase", "SIGHTING" } }));
    }

    void timerPauseAndResumeReachTheDisplayThroughItsTarget()
    {
        DisplayLinkFixture f(scaledRelayTiming());
        QVERIFY(f.startLanes(1));
        const std::unique_ptr<tarvex::test::RelayTabletClient> display = attachTablet(f.target(1), 1);
        QVERIFY(display);
        display->setSilent(true);
        // The reliable relay writes the line three times to a display that never answers; not acknowledged.
        QCOMPARE(
            run(f.controller->sendTimerPauseToLane(qint64(754900000), 1))->value, std::optional<bool>(false));
        QVERIFY(
            waitUntil([&] { return relayLinesOf(f.target(1), QStringLiteral("TIMER_PAUSE")).size() == 3; }));
        const QList<Json> copies = relayLinesOf(f.target(1), QStringLiteral("TIMER_PAUSE"));
        QVERIFY(copies.first()["data"] == (Json { { "elapsed", 754 } }));
        QVERIFY(copies.first()["msgId"] == copies.last()["msgId"]);

        QList<tarvex::target::RelayMessage> awaited;
        RelaySenders senders;
        senders.sendAwaitAck = [&awaited](tarvex::target::RelayMessage message) -> QCoro::Task<bool> {
            awaited.append(message);
            co_return message.type == tarvex::target::RelayMessageType::timerResume;
        };
        f.controller->setRelaySenders(senders);
        QCOMPARE(run(f.controller->sendTimerResumeToLane(1))->value, std::optional<bool>(true));
        QCOMPARE(
            run(f.controller->sendTimerPauseToLane(qint64(5000000), 1))->value, std::optional<bool>(false));
        QCOMPARE(awaited.size(), 2);
        QVERIFY(awaited[0].data == Json::object());
        QVERIFY(awaited[1].data == (Json { { "elapsed", 5 } }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerLaneReview)
#include "tst_controller_lane_review.moc"
