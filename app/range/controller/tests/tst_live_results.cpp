/*
 * Checks what the range controller publishes to the live site, using a recorder in place of the
 * real publishing part. Each test builds a LiveFixture, feeds lanes or a competition context to
 * the controller, then reads the recorder's lists. Shots, leaderboard entries and finalized relays
 * have lists of their own, while the calls made when a relay is loaded share one list so that
 * their order can be compared.
 */
#include "controller_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

namespace
{

// The push methods record without looking at enabled. An empty list with enabled set to false
// therefore shows that the controller asked isLivePublishingEnabled() first and made no call.
class RecordingPublishing : public LivePublishing
{
public:
    bool isLivePublishingEnabled() const override { return enabled; }
    void pushLaneShot(const Json& payload) override { shots.append(payload); }
    void pushLeaderboardEntry(const Json& payload) override { entries.append(payload); }
    void pushRelayFinalized(
        const QString& event, const QString& relayId, int relayNumber, const QList<Json>& results) override
    {
        // Only the number of results is kept, not the results themselves, so the test sees how
        // many shooters were sent but not their scores.
        finalized.append(Json { { "event", event }, { "relayId", relayId }, { "relay", relayNumber },
            { "count", results.size() } });
    }
    void setActiveCompetition(const tarvex::competition::CompEvent& event,
        const tarvex::competition::Competition& competition, int laneCount, bool writeConfig) override
    {
        // Every object put into calls has exactly one top-level key naming the call.
        // aLoadedRelayIsHandedToTheSite reads the order from that first key, so a second top-level
        // key here could break it.
        calls.append(Json { { "active",
            Json { { "competitionId", competition.id }, { "eventId", event.id },
                { "event", tarvex::training::eventShortName(event.eventType) }, { "assignments", laneCount },
                { "isFirstRelay", writeConfig } } } });
    }
    void pushRelayStarted(const Json& relay) override { calls.append(Json { { "relay", relay } }); }
    void pushLaneShooter(const Json& lane) override { calls.append(Json { { "lane", lane } }); }
    void pushCompetitionStats(const Json& stats) override { calls.append(Json { { "stats", stats } }); }
    void syncCompetitionFull(const QString& id) override { calls.append(Json { { "sync", id } }); }
    void backfillResults(const QString& id) override { calls.append(Json { { "backfill", id } }); }
    bool enabled = true;
    QList<Json> calls;
    QList<Json> shots;
    QList<Json> entries;
    QList<Json> finalized;
};

// The index moves the position, the inner ten flag and the time, while the score stays at 10
// (10.4). For example, i = 7 gives x = 0.7, no inner ten and a time 7 seconds after the base.
tarvex::training::Shot liveShotAt(int i)
{
    tarvex::training::Shot shot;
    shot.x = 0.1 * i;
    shot.y = -0.2;
    shot.score = 10;
    shot.decimalScore = 10.4;
    shot.isInnerTen = i % 2 == 0;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
    return shot;
}

// The recorder is declared before the controller fixture, so it is built first and destroyed last.
// The controller gets a plain pointer to it, which must stay valid for as long as the controller
// lives.
struct LiveFixture {
    LiveFixture()
    {
        f.rebuild(fastControllerTiming(), [this](ControllerParts& parts) { parts.livePublishing = &live; });
    }
    RecordingPublishing live;
    ControllerFixture f;
};

} // namespace

class tst_LiveResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLaneShotIsPublishedWithItsNumber_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("sighters");
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("shotNumber");
        // Sighters are numbered with negative values: three sighters on the lane give -3.
        QTest::newRow("third sighter") << true << 3 << 0 << true << -3;
        // Match shots are counted apart from sighters, so two sighters and twelve match shots give
        // 12, not 14.
        QTest::newRow("twelfth match shot") << true << 2 << 12 << false << 12;
        // The expected number 0 is not compared in this row, because the test returns before it
        // reaches that check.
        QTest::newRow("publishing off") << false << 0 << 5 << false << 0;
    }
    void aLaneShotIsPublishedWithItsNumber()
    {
        QFETCH(bool, enabled);
        QFETCH(int, sighters);
        QFETCH(int, matchShots);
        QFETCH(bool, sighting);
        QFETCH(int, shotNumber);
        LiveFixture live;
        live.live.enabled = enabled;
        // A lane without a shooter of its own.
        live.f.lanes.addOrUpdateLane(4, QStringLiteral("127.0.0.4"));
        // Event and session type are set by hand because no shooter is configured here. match60 is
        // where the 60 planned shots expected below come from.
        live.f.lanes.setLaneEvent(4, EventType::airRifle10m);
        live.f.lanes.setLaneSessionType(4, SessionType::match60);
        for (int i = 0; i < sighters; ++i) {
            live.f.lanes.addShot(4, liveShotAt(i), true);
        }
        // Starting at 100 gives the match shots later times than the sighters, which use indexes
        // from 0.
        for (int i = 0; i < matchShots; ++i) {
            live.f.lanes.addShot(4, liveShotAt(100 + i), false);
        }
        // The pushed shot is not added to the lane. Its published number comes from the shots the
        // lane already holds, so the lane has to be filled before this call.
        live.f.controller->pushLaneToLive(4, liveShotAt(7), sighting);
        if (!enabled) {
            QVERIFY(live.live.shots.isEmpty() && live.live.entries.isEmpty());
            return;
        }
        QCOMPARE(live.live.shots.size(), 1);
        QCOMPARE(live.live.shots[0]["shotNumber"].get<int>(), shotNumber);
        QCOMPARE(live.live.shots[0]["lane"].get<int>(), 4);
        QCOMPARE(live.live.entries.size(), 1);
        const Json& entry = live.live.entries[0];
        // With no shooter on the lane, the id and name are built from the lane number, so the
        // leaderboard still gets one entry that can be told apart from other lanes.
        QCOMPARE(QString::fromStdString(entry["playerId"].get<std::string>()), QStringLiteral("lane_4"));
        QCOMPARE(QString::fromStdString(entry["name"].get<std::string>()), QStringLiteral("Lane 4"));
        QCOMPARE(entry["matchShotCount"].get<int>(), matchShots);
        // No competition context is set in this test, and the relay number is then expected to be
        // 1.
        QCOMPARE(entry["relayNumber"].get<int>(), 1);
        QCOMPARE(entry["plannedShots"].get<int>(), 60);
        QCOMPARE(entry["isSighting"].get<bool>(), sighting);
    }

    void relayResultsNeedALoadedRelay()
    {
        LiveFixture live;
        tarvex::test::LogCapture log;
        // Without a loaded relay the call publishes nothing and returns normally. The log line is
        // the only trace of the failure.
        live.f.controller->pushRelayResults();
        QVERIFY(live.live.finalized.isEmpty());
        QVERIFY(log.contains(
            QStringLiteral("[ControllerService] Firebase finalize error (ignored): No relay loaded")));

        // The context built for lanes 1 and 2 is relay 2 with two shooters, which gives the relay
        // number and the count in the expected text below.
        CompetitionContext context = competitionRelayOn({ 1, 2 });
        context.relayEvent = EventType::airPistol10m;
        live.f.controller->setCompetitionContext(context);
        live.f.controller->pushRelayResults();
        QCOMPARE(live.live.finalized.size(), 1);
        // Comparing the dumped text also pins the order of the keys, which is the order in which
        // the recorder inserts them. Adding or moving a key in pushRelayFinalized changes this
        // string.
        QCOMPARE(QString::fromStdString(live.live.finalized[0].dump()),
            QStringLiteral(R"({"event":"AP 10m","relayId":"relay-2","relay":2,"count":2})"));
    }

    void aLoadedRelayIsHandedToTheSite_data()
    {
        QTest::addColumn<int>("relayNumber");
        QTest::addColumn<bool>("firstRelay");
        QTest::newRow("relay 1") << 1 << true;
        QTest::newRow("relay 2") << 2 << false;
    }
    void aLoadedRelayIsHandedToTheSite()
    {
        QFETCH(int, relayNumber);
        QFETCH(bool, firstRelay);
        LiveFixture live;
        CompetitionContext context = competitionRelayOn({ 4, 5 });
        // The helper's own relay number is overwritten so that both rows use the same lanes and
        // differ only in which relay is loaded.
        context.relay->relayNumber = relayNumber;
        context.relayCount = 3;
        tarvex::competition::CompEvent rifle = tarvex::competition::newCompEvent(QStringLiteral("17"),
            EventType::airRifle10m, tarvex::training::MatchMode::match60, tarvex::competition::Gender::men,
            tarvex::competition::ParticipantCategory::open, tarvex::competition::RuleSet::issf);
        tarvex::competition::CompEvent pistol = rifle;
        pistol.id = QStringLiteral("pistol-event");
        pistol.eventType = EventType::airPistol10m;
        context.event = rifle;
        // A mixed relay: lane 5 shoots pistol.
        context.laneCompEvents.insert(5, pistol);
        live.f.controller->setCompetitionContext(context);
        QStringList order;
        for (const Json& call : live.live.calls) {
            order.append(QString::fromStdString(call.begin().key()));
        }
        // One "active" call is made per event, so the mixed relay gives two. The relay itself
        // follows, then one "lane" call per lane, then the figures, the full sync and the
        // backfill.
        QCOMPARE(order,
            (QStringList { "active", "active", "relay", "lane", "lane", "stats", "sync", "backfill" }));
        // Only the main event's call, made first, can carry the flag, and only for relay 1. The
        // added pistol event has it false in both rows, as checked below.
        QCOMPARE(live.live.calls[0]["active"]["isFirstRelay"].get<bool>(), firstRelay);
        QCOMPARE(QString::fromStdString(live.live.calls[1]["active"]["event"].get<std::string>()),
            QStringLiteral("AP 10m"));
        QVERIFY(!live.live.calls[1]["active"]["isFirstRelay"].get<bool>());
        // calls[3] is lane 4, which has no event of its own and uses the context's rifle event.
        // calls[4] is lane 5, whose entry in laneCompEvents takes precedence.
        QCOMPARE(QString::fromStdString(live.live.calls[3]["lane"]["name"].get<std::string>()),
            QStringLiteral("Lane 4"));
        QCOMPARE(QString::fromStdString(live.live.calls[4]["lane"]["event"].get<std::string>()),
            QStringLiteral("AP 10m"));
        // Relays before the loaded one count as completed: relay 1 gives 0 and relay 2 gives 1,
        // out of 3 in total.
        QCOMPARE(live.live.calls[5]["stats"]["completedRelays"].get<int>(), relayNumber - 1);
        QCOMPARE(live.live.calls[5]["stats"]["totalRelays"].get<int>(), 3);
        QCOMPARE(live.live.calls[5]["stats"]["totalShooters"].get<int>(), 2);

        // The list is emptied first, so whatever appears in it afterwards must come from loading
        // the same context again with publishing off.
        live.live.calls.clear();
        live.live.enabled = false;
        live.f.controller->setCompetitionContext(context);
        QVERIFY(live.live.calls.isEmpty());
    }

    // The same refresh is made twice, first outside a competition and then inside one. Lane 1 has
    // two match shots and lane 2 has none, so one entry is expected rather than two.
    void correctionsRepublishEveryRelayLane()
    {
        LiveFixture live;
        for (int lane : { 1, 2 }) {
            live.f.lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
            live.f.lanes.setLaneEvent(lane, EventType::airRifle10m);
        }
        live.f.lanes.addShot(1, liveShotAt(1), false);
        live.f.lanes.addShot(1, liveShotAt(2), false);
        live.f.controller->refreshAfterCorrection();
        QVERIFY2(live.live.entries.isEmpty(), "outside a competition nothing is published again");
        // Loading the relay leaves the lanes' shots in place: the entry published after the second
        // refresh still counts both of them.
        live.f.controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        live.f.controller->refreshAfterCorrection();
        // Lane 2 has no match shot.
        QCOMPARE(live.live.entries.size(), 1);
        QCOMPARE(live.live.entries[0]["lane"].get<int>(), 1);
        QCOMPARE(live.live.entries[0]["matchShotCount"].get<int>(), 2);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LiveResults)
#include "tst_live_results.moc"
