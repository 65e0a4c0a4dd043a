/*
 * Runs the real push service and cloud sync against a fake realtime database and checks what ends
 * up published. A test builds rows through the fixture, runs a sync coroutine to its end with
 * syncRun, then reads the tree back through node or looks at the recorded requests and the
 * captured log. The rig holds repository, database, service and sync together, and each test
 * function builds its own, so no published state passes from one test to the next. Rows changed
 * after the fixture made them must be updated in the repository before the sync runs.
 */
#include "competition/publishing/competition_cloud_sync.h"
#include "competition/publishing/firebase_push_service.h"
#include "competition/tests/competition_fixture.h"
#include "platform/preference_store.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using competition::test::CompetitionFixture;
using tarvex::test::FakeRealtimeDatabase;
using training::EventType;

namespace
{

// Spins an event loop until the task has finished, so the network replies it waits for can arrive
// while the test function itself stays plain sequential code.
template <typename T> T syncRun(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

void syncRun(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

// Comparing the dumped text is stricter than comparing values: it also pins the order of the keys
// and the number format, so 377.0 differs from 377.
QString dumped(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// A repository with one competition, the real client and sync against the fake database.
struct SyncRig {
    // The clock is fixed, so a timestamp written by the service can be compared exactly. Without a
    // token the requests carry no "auth" item.
    explicit SyncRig(std::optional<QString> token = std::nullopt)
        : preferences(f.home->filePath(QStringLiteral("sync.ini")))
        , push(nullptr, 5000, [] { return qint64(1765000000000); })
        , sync(push, *f.repo, &preferences, CompetitionSyncTiming { 2000, 2000, 2000, 2000 })
    {
        // Kept outside the assertion, because Q_ASSERT drops its expression in release builds and
        // the database would then never listen.
        const bool listening = database.listen();
        Q_ASSERT(listening);
        // The deployment's address comes first, since it resets the token; configuring with the
        // token afterwards keeps it.
        push.configureFromDeployment(database.baseUrl());
        if (token) {
            push.configure(database.baseUrl(), token);
        }
    }

    // The rest starts with a slash and carries no ".json"; a path that holds nothing reads as
    // null.
    Json node(const QString& competitionId, const QString& rest) const
    {
        return database.valueAt(QStringLiteral("/competitions/") + competitionId + rest);
    }

    // For a penalty the points travel in newScore. Without a value a JSON null is stored, which
    // lets a test add a correction that has a remark type but no points.
    void correction(
        qint64 assignmentId, const QString& type, std::optional<double> newScore, const QString& reason)
    {
        f.db->insert(QStringLiteral("shot_corrections"),
            Json { { "assignmentId", assignmentId }, { "shotNumber", 1 }, { "correctionType", type },
                { "newScore", newScore ? Json(*newScore) : Json() }, { "reason", reason },
                { "authorizedBy", "RO" }, { "timestamp", "2026-03-01T10:00:00" } });
    }

    // The fixture makes the shot, then series and position are overwritten before it is stored.
    // The default position lies off the centre on purpose: the results backfill publishes a shot
    // at exactly 0/0 with score 0, so only a test that asks for it gets that case.
    void insertShot(
        qint64 assignmentId, int number, int series, double decimal, double x = 1.0, double y = 1.0)
    {
        CompShot shot = f.shot(assignmentId, number, decimal);
        shot.seriesNumber = series;
        shot.x = x;
        shot.y = y;
        f.db->insert(QStringLiteral("comp_shots"), compShotToMap(shot));
    }

    // The order of these members matters: the preferences take their path from the fixture, and
    // the sync refers to the service, the repository and the preferences. Being declared last, it
    // is built last and destroyed first, while all of them still exist.
    CompetitionFixture f;
    FakeRealtimeDatabase database;
    PreferenceStore preferences;
    FirebasePushService push;
    CompetitionCloudSync sync;
};

} // namespace

class tst_CompetitionCloudSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFullSyncPublishesTheWholeCompetition()
    {
        SyncRig rig;
        Competition c = rig.f.competition();
        QDir().mkpath(competitionLogoFolder());
        const QString logoPath = competitionLogoFolder() + QStringLiteral("/logo_1.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(logoPath, "PNG"));
        QFile logo(logoPath);
        QVERIFY(logo.open(QIODevice::ReadOnly));
        // The expected logo is taken from the saved file and not from the image, so the check
        // holds whatever bytes the PNG writer produces.
        const QByteArray logoBytes = logo.readAll();
        // Set on the object alone, with no update of the stored row: the sync is handed this
        // competition as its argument and publishes these fields from it.
        c.logoPath = logoPath;
        c.rangeOfficers = QStringList { QStringLiteral("Asha") };
        CompEvent rifle = rig.f.event(c.id, EventType::airRifle10m);
        // The match number is what the player's "events" list must show below, in place of the
        // event's id.
        rifle.matchNumber = QStringLiteral("S-19");
        rig.f.db->update(
            QStringLiteral("comp_events"), compEventToMap(rifle), QStringLiteral("id = ?"), { rifle.id });
        // Has no registrations, so it counts in totalEvents (2) but gets no node under /events and
        // is reported as skipped.
        const CompEvent empty = rig.f.event(c.id, EventType::airPistol10m);
        CompPlayer ana = rig.f.player(c.id, QStringLiteral("Ana"), 7);
        // Born in 2005 and therefore 21 in 2026, which has to come out as the category "Junior" in
        // the player's node.
        ana.dob = QDateTime(QDate(2026 - 21, 5, 1), QTime(0, 0));
        rig.f.db->update(
            QStringLiteral("comp_players"), compPlayerToMap(ana), QStringLiteral("id = ?"), { ana.id });
        const CompPlayer ben = rig.f.player(c.id, QStringLiteral("Ben"));
        rig.f.registration(rifle, ana);
        rig.f.registration(rifle, ben);
        const RelayGroup group = rig.f.group(c.id);
        // Relay numbers and start times run against each other: number 1 starts at 09:00 and
        // number 2 at 08:30, while number 3 has neither time nor day. The expected order 2, 1, 3
        // therefore proves that the day's list is sorted by time, with the untimed relay last and
        // placed under day 1.
        Relay late = rig.f.relay(group, 1);
        late.scheduledTime = QStringLiteral("09:00");
        late.scheduledDay = 1;
        rig.f.db->update(QStringLiteral("relays"), relayToMap(late), QStringLiteral("id = ?"), { late.id });
        Relay early = rig.f.relay(group, 2);
        early.scheduledTime = QStringLiteral("08:30");
        early.scheduledDay = 1;
        rig.f.db->update(QStringLiteral("relays"), relayToMap(early), QStringLiteral("id = ?"), { early.id });
        const Relay untimed = rig.f.relay(group, 3);
        // Only Ana gets a lane. The assignment must show up under the key "2", the lane number,
        // and not under a running index.
        rig.f.assignment(late, ana, 2, AssignmentStatus::assigned);

        tarvex::test::LogCapture log;
        syncRun(rig.sync.syncCompetitionFull(c));
        QCOMPARE(rig.sync.failedWrites(), 0);
        const Json config = rig.node(c.id, QStringLiteral("/config"));
        QCOMPARE(QString::fromStdString(config["logo"].get<std::string>()),
            QString::fromLatin1(logoBytes.toBase64()));
        QCOMPARE(config["totalPlayers"].get<int>(), 2);
        QCOMPARE(config["totalEvents"].get<int>(), 2);
        QCOMPARE(dumped(config["rangeOfficers"]), QStringLiteral(R"(["Asha"])"));
        QVERIFY(config["scheduleReleased"].get<bool>());
        QCOMPARE(dumped(rig.node(c.id, QStringLiteral("/players/") + ana.id)),
            QStringLiteral(R"({"name":"Ana","bib":7,"club":"","district":"","state":"","gender":"men",)"
                           R"("category":"Junior","isPara":false,"isDeaf":false,"events":["S-19"]})"));
        const Json events = rig.node(c.id, QStringLiteral("/events"));
        // The registered event alone is there, although the configuration above counts both.
        QCOMPARE(events.size(), std::size_t(1));
        QCOMPARE(events[rifle.id.toStdString()]["registrationCount"].get<int>(), 2);
        QVERIFY(!events.contains(empty.id.toStdString()));
        QVERIFY(log.contains(QStringLiteral("[CompSync] step 3/7: 1/2 events OK (skipped 1 empty)")));
        QCOMPARE(rig.node(c.id, QStringLiteral("/registrations/") + rifle.id).size(), std::size_t(2));
        const Json schedule = rig.node(c.id, QStringLiteral("/schedule/") + group.id);
        QCOMPARE(schedule["relayCount"].get<int>(), 3);
        QCOMPARE(dumped(schedule["relays"][late.id.toStdString()]["assignments"]["2"]),
            QStringLiteral(R"({"playerId":")") + ana.id
                + QStringLiteral(R"(","playerName":"Ana","bibNumber":7,"club":"","status":"assigned"})"));
        // Sent as null (the database keeps no null, so the body tells).
        const QList<Json> sent = rig.database.putsTo(QStringLiteral("/competitions/c1/schedule/") + group.id);
        // The group with all its relays goes out in a single write, so this one body holds
        // everything there is to check.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0]["relays"][untimed.id.toStdString()].contains("scheduledDay"));
        QVERIFY(sent[0]["relays"][untimed.id.toStdString()]["scheduledDay"].is_null());
        const Json dayOne = rig.node(c.id, QStringLiteral("/daySchedule/1/relays"));
        QStringList order;
        // The list reads back as an object whose keys are the positions written as text, so the
        // order is followed through "0", "1" and "2".
        for (const char* key : { "0", "1", "2" }) {
            order.append(QString::fromStdString(dayOne[key]["relayId"].get<std::string>()));
        }
        QCOMPARE(order, (QStringList { early.id, late.id, untimed.id }));
        QVERIFY(log.contains(QStringLiteral("[CompSync] Full sync complete for Spring Open (failures: 0)")));
    }

    // One refused write must raise the failure count by one, leave a shortened log line and not
    // stop the steps that follow.
    void aRejectedPutIsCountedAndLoggedCut()
    {
        SyncRig rig;
        const Competition c = rig.f.competition();
        const QString path = QStringLiteral("/competitions/c1/registrations");
        // The answer is 250 characters long, so it exceeds the 200 that the log line may quote and
        // forces the cut.
        rig.database.failRequests(FakeRealtimeDatabase::writesTo(path), 500, QByteArray(250, 'x'));
        tarvex::test::LogCapture log;
        const int failed = syncRun(rig.sync.syncEverything(c));
        QCOMPARE(failed, 1);
        QVERIFY(log.contains(QStringLiteral("[CompSync] Write REJECTED (500) ") + path
            + QStringLiteral(" [2B]: ") + QString(200, QLatin1Char('x')) + QStringLiteral("…")));
        // A run of 201 would mean that more of the answer was logged than the limit allows; the
        // check above alone could not rule that out elsewhere in the log.
        QVERIFY(!log.contains(QString(201, QLatin1Char('x'))));
        // The steps after it still ran.
        QVERIFY(rig.node(c.id, QStringLiteral("/config/scheduleReleased")).get<bool>());
    }

    // A full sync writes scheduleReleased as true by default, as the first test shows, so a hidden
    // schedule survives only if the sync takes the hidden state into account.
    void aHiddenScheduleStaysHiddenThroughTheNextFullSync()
    {
        SyncRig rig;
        const Competition c = rig.f.competition();
        rig.sync.hideSchedule(c.id);
        // hideSchedule is not awaited here, so the test polls until its write has landed; before
        // that the node is null and not a boolean.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.node(c.id, QStringLiteral("/config/scheduleReleased")).is_boolean(); }));
        syncRun(rig.sync.publishCompetition(c.id));
        QCOMPARE(dumped(rig.node(c.id, QStringLiteral("/config/scheduleReleased"))), QStringLiteral("false"));
        // Releasing has to undo the hidden state for later syncs too, so the flag is read only
        // after another full sync has written the configuration.
        rig.sync.releaseSchedule(c.id);
        syncRun(rig.sync.syncCompetitionFull(c));
        QCOMPARE(dumped(rig.node(c.id, QStringLiteral("/config/scheduleReleased"))), QStringLiteral("true"));
    }

    // The guard against a second sync works per competition: a repeated request for a running one
    // is dropped, while another competition may run beside it.
    void twoCompetitionsSyncedTogetherAreBothPublished()
    {
        SyncRig rig;
        const Competition one = rig.f.competition(QStringLiteral("c1"));
        Competition two = rig.f.competition(QStringLiteral("c2"));
        // Slowed answers keep the first sync under way while the other two are requested.
        rig.database.setDelay(30);
        tarvex::test::LogCapture log;
        // A QCoro task starts when it is called and not when it is waited for, so the three
        // requests overlap although they are waited for one after another.
        auto first = rig.sync.syncCompetitionFull(one);
        // A second request for the running one is skipped; the other competition is not.
        auto again = rig.sync.syncCompetitionFull(one);
        auto second = rig.sync.syncCompetitionFull(two);
        syncRun(std::move(first));
        syncRun(std::move(again));
        syncRun(std::move(second));
        QCOMPARE(log.count(QStringLiteral("[CompSync] Sync already in progress for Spring Open")), 1);
        QVERIFY(rig.node(QStringLiteral("c1"), QStringLiteral("/config")).is_object());
        QVERIFY(rig.node(QStringLiteral("c2"), QStringLiteral("/config")).is_object());
        // Both running marks must be gone at the end; one left behind would block every later sync
        // of that competition.
        QVERIFY(!rig.sync.isSyncing(QStringLiteral("c1")) && !rig.sync.isSyncing(QStringLiteral("c2")));
    }

    // The live writes and the full sync share the /config node. The sync has to carry over the
    // lane count, creation time and event flags that the live side put there, or publishing in the
    // middle of a relay would wipe them.
    void theFullSyncKeepsTheRunningRelaysLiveKeys()
    {
        SyncRig rig;
        const Competition c = rig.f.competition();
        const CompEvent rifle = rig.f.event(c.id, EventType::airRifle10m);
        syncRun(rig.push.setActiveCompetition(rifle, c, 4, true));
        syncRun(rig.sync.syncCompetitionFull(c));
        const Json config = rig.node(c.id, QStringLiteral("/config"));
        // The 4 lanes and the clock's fixed value come from setActiveCompetition, and the event
        // key is the label with its space replaced by an underscore. totalPlayers below comes from
        // the full sync, which proves that its own write took place.
        QCOMPARE(config["totalLanes"].get<int>(), 4);
        QCOMPARE(config["createdAt"].get<qint64>(), qint64(1765000000000));
        QVERIFY(config["events"]["AR_10m"].get<bool>());
        QVERIFY(config.contains("totalPlayers"));
    }

    // The guest is recognised by the whole name, whatever its case: "gUEST" is skipped, while
    // "Guesty" merely begins with the word and is published.
    void pushPlayerSkipsTheBuiltInGuest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("published");
        QTest::newRow("guest") << QStringLiteral("gUEST") << false;
        QTest::newRow("a shooter") << QStringLiteral("Guesty") << true;
    }
    void pushPlayerSkipsTheBuiltInGuest()
    {
        QFETCH(QString, name);
        QFETCH(bool, published);
        SyncRig rig;
        const Competition c = rig.f.competition();
        const CompPlayer player = rig.f.player(c.id, name);
        syncRun(rig.sync.writePlayer(c.id, player, {}, 2026));
        // Only the write of a single player leaves the guest out, so for that row the node must
        // still be absent here.
        QCOMPARE(rig.node(c.id, QStringLiteral("/players/") + player.id).is_object(), published);
        // The whole list still holds it.
        syncRun(rig.sync.writeAllPlayers(c.id, 2026));
        QVERIFY(rig.node(c.id, QStringLiteral("/players/") + player.id).is_object());
    }

    // The caller learns of the outcome from the returned value, which must agree with the tree and
    // with the log in both rows.
    void aDeleteAnswersWhetherTheDatabaseTookIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("removed");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("500") << 500 << false;
    }
    void aDeleteAnswersWhetherTheDatabaseTookIt()
    {
        QFETCH(int, status);
        QFETCH(bool, removed);
        SyncRig rig;
        // Put directly into the tree, so that there is something to delete and a refused delete
        // can be told from a successful one.
        rig.database.setValue(QStringLiteral("/competitions/gone/config/name"), Json("Gone"));
        if (status != 200) {
            rig.database.failRequests(
                FakeRealtimeDatabase::writesTo(QStringLiteral("/competitions/gone")), status);
        }
        tarvex::test::LogCapture log;
        QCOMPARE(syncRun(rig.sync.removeCompetitionFromWeb(QStringLiteral("gone"))), removed);
        QCOMPARE(rig.database.valueAt(QStringLiteral("/competitions/gone")).is_null(), removed);
        QCOMPARE(log.contains(QStringLiteral("[CompSync] Delete failed: /competitions/gone — HTTP 500")),
            !removed);
        // A refused delete is reported by its return value and the log; it does not add to the
        // count of failed writes.
        QCOMPARE(rig.sync.failedWrites(), 0);
    }

    // Rebuilds leaderboard entries, shots, relay results and standings from stored rows alone,
    // with no live write before it.
    void theBackfillRebuildsACompletedRelaysResults()
    {
        SyncRig rig;
        Competition c = rig.f.competition();
        const CompEvent rifle = rig.f.event(c.id, EventType::airRifle10m);
        const CompPlayer ana = rig.f.player(c.id, QStringLiteral("Ana"), 11);
        const CompPlayer ben = rig.f.player(c.id, QStringLiteral("Ben"), 12);
        rig.f.registration(rifle, ana);
        rig.f.registration(rifle, ben);
        const RelayGroup group = rig.f.group(c.id);
        // Three relays cover the choice: one completed with shooters, one completed without any,
        // and one pending. Only the first may get a node under /relays.
        const Relay done = rig.f.relay(group, 1, RelayStatus::completed);
        const Relay emptyDone = rig.f.relay(group, 2, RelayStatus::completed);
        const Relay pending = rig.f.relay(group, 3, RelayStatus::pending);
        const qint64 anaLane = rig.f.assignment(done, ana, 1, AssignmentStatus::completed, 31, 32.0);
        const qint64 benLane = rig.f.assignment(done, ben, 2, AssignmentStatus::completed, 20, 20.5);
        // A series adding up to 104.29999 and a shot at the centre.
        rig.insertShot(anaLane, 1, 1, 52.1);
        // Series 1 adds up to 52.1 + 52.19999 = 104.29999, published as score 104.3 and scoreInt
        // 104; series 2 holds the single 10.2 and gives 10.2 and 10.
        rig.insertShot(anaLane, 2, 1, 52.19999);
        rig.insertShot(anaLane, 3, 2, 10.2, 0.0, 0.0);
        // The two penalties add up to 1.0 + 0.5 = 1.5 and their reasons are joined with " | ". The
        // third correction has neither points nor a reason, so it must change neither the sum nor
        // the remark.
        rig.correction(anaLane, QStringLiteral("penalty"), 1.0, QStringLiteral("late start"));
        rig.correction(anaLane, QStringLiteral("penalty"), 0.5, QStringLiteral("cross fire"));
        rig.correction(anaLane, QStringLiteral("note"), std::nullopt, QString());
        rig.insertShot(benLane, 1, 1, 10.0);

        syncRun(rig.sync.backfillResults(c));
        const Json entry = rig.node(c.id, QStringLiteral("/leaderboard/AR_10m/") + ana.id);
        QCOMPARE(entry["penalty"].get<double>(), 1.5);
        QCOMPARE(QString::fromStdString(entry["juryRemark"].get<std::string>()),
            QStringLiteral("late start | cross fire"));
        QCOMPARE(dumped(entry["seriesScores"]),
            QStringLiteral(R"([{"score":104.3,"scoreInt":104},{"score":10.2,"scoreInt":10}])"));
        // The centre shot is published with score 0 although its decimal value is 10.2, while shot
        // 2 at 1/1 keeps the whole part of 52.19999, which is 52.
        QCOMPARE(rig.node(c.id, QStringLiteral("/shots/%1/r1/3").arg(ana.id))["score"].get<int>(), 0);
        QCOMPARE(rig.node(c.id, QStringLiteral("/shots/%1/r1/2").arg(ana.id))["score"].get<int>(), 52);
        // Ben has no corrections, so the key must be missing altogether and not be present as
        // zero.
        QVERIFY(!rig.node(QStringLiteral("c1"), QStringLiteral("/leaderboard/AR_10m/") + ben.id)
                     .contains("penalty"));
        const Json relay = rig.node(c.id, QStringLiteral("/relays/") + done.id);
        QCOMPARE(QString::fromStdString(relay["event"].get<std::string>()), QStringLiteral("AR_10m"));
        // Ana leads by either total, 31 to 20 in whole points and 32.0 to 20.5 in decimals, so
        // these ranks do not depend on the scoring rule.
        QCOMPARE(relay["results"][ana.id.toStdString()]["rank"].get<int>(), 1);
        QCOMPARE(relay["results"][ben.id.toStdString()]["rank"].get<int>(), 2);
        QVERIFY(rig.node(c.id, QStringLiteral("/relays/") + emptyDone.id).is_null());
        QVERIFY(rig.node(c.id, QStringLiteral("/relays/") + pending.id).is_null());
        QVERIFY(rig.node(c.id, QStringLiteral("/config/events/AR_10m")).get<bool>());
        QCOMPARE(rig.node(c.id, QStringLiteral("/eventStandings/") + rifle.id)["shooterCount"].get<int>(), 2);
    }

    // A decimal total summed from tenths is published as the results print it, without float noise.
    void publishedTotalsCarryOneDecimal()
    {
        SyncRig rig;
        Competition c = rig.f.competition();
        const CompEvent rifle = rig.f.event(c.id, EventType::airRifle10m);
        const CompPlayer ana = rig.f.player(c.id, QStringLiteral("Ana"), 11);
        rig.f.registration(rifle, ana);
        const Relay done = rig.f.relay(rig.f.group(c.id), 1, RelayStatus::completed);
        // The decimal total carries the float noise that summing tenths leaves behind; the
        // leaderboard, the relay results and the event standings must each print it as 377.0.
        rig.f.assignment(done, ana, 1, AssignmentStatus::completed, 371, 376.99999999999994);
        syncRun(rig.sync.backfillResults(c));
        // The text is compared because QCOMPARE treats nearly equal doubles as equal and would
        // accept 376.99999999999994 for 377.0.
        QCOMPARE(dumped(rig.node(c.id, QStringLiteral("/leaderboard/AR_10m/") + ana.id)["totalScore"]),
            QStringLiteral("377.0"));
        QCOMPARE(dumped(rig.node(c.id,
                     QStringLiteral("/relays/") + done.id)["results"][ana.id.toStdString()]["totalScore"]),
            QStringLiteral("377.0"));
        QCOMPARE(dumped(rig.node(c.id,
                     QStringLiteral("/eventStandings/")
                         + rifle.id)["results"][ana.id.toStdString()]["totalScore"]),
            QStringLiteral("377.0"));
        QCOMPARE(publishedTotal(104.29999), 104.3);
    }

    // The same scores are ranked under both rule sets, and the leader changes with the total that
    // decides.
    void standingsRankByTheRuleSetsTotal_data()
    {
        QTest::addColumn<bool>("nr");
        QTest::addColumn<QString>("leader");
        QTest::addColumn<bool>("useDecimal");
        QTest::newRow("ISSF by decimal") << false << QStringLiteral("Ana") << true;
        QTest::newRow("NR by integer") << true << QStringLiteral("Ben") << false;
    }
    void standingsRankByTheRuleSetsTotal()
    {
        QFETCH(bool, nr);
        QFETCH(QString, leader);
        QFETCH(bool, useDecimal);
        SyncRig rig;
        Competition c = rig.f.competition();
        // Switched on in both rows: under NR the whole points must decide all the same, and
        // useDecimal must be published as false.
        c.useDecimalScoringForAR = true;
        const CompEvent event = rig.f.event(c.id, EventType::airRifle10m, nr ? RuleSet::nr : RuleSet::issf);
        const CompPlayer ana = rig.f.player(c.id, QStringLiteral("Ana"));
        const CompPlayer ben = rig.f.player(c.id, QStringLiteral("Ben"));
        rig.f.registration(event, ana);
        rig.f.registration(event, ben);
        const RelayGroup group = rig.f.group(c.id);
        const Relay relay = rig.f.relay(group, 1, RelayStatus::completed);
        // Ana has 98 and 104.9, Ben 99 and 103.0, so each leads by one of the totals and the first
        // rank tells which one was used.
        rig.f.assignment(relay, ana, 1, AssignmentStatus::completed, 98, 104.9);
        rig.f.assignment(relay, ben, 2, AssignmentStatus::completed, 99, 103.0);
        syncRun(rig.sync.backfillEventStandings(c));
        const Json standings = rig.node(c.id, QStringLiteral("/eventStandings/") + event.id);
        QCOMPARE(QString::fromStdString(standings["ruleSet"].get<std::string>()),
            nr ? QStringLiteral("NR") : QStringLiteral("ISSF"));
        QCOMPARE(standings["useDecimal"].get<bool>(), useDecimal);
        // The results are keyed by player id and so in no order of rank; the leader is found by
        // its rank field.
        for (const auto& [id, row] : standings["results"].items()) {
            if (row["rank"].get<int>() == 1) {
                QCOMPARE(QString::fromStdString(row["name"].get<std::string>()), leader);
            }
        }
    }

    // The list request puts shallow=true before the token, and the name requests carry the token
    // alone, or no query at all without one.
    void theWebListingReadsIdsShallowAndNamesOneByOne_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("listQuery");
        QTest::addColumn<QString>("nameQuery");
        QTest::newRow("no token") << std::optional<QString>() << QStringLiteral("shallow=true") << QString();
        QTest::newRow("token") << std::optional(QStringLiteral("t")) << QStringLiteral("shallow=true&auth=t")
                               << QStringLiteral("auth=t");
    }
    void theWebListingReadsIdsShallowAndNamesOneByOne()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, listQuery);
        QFETCH(QString, nameQuery);
        SyncRig rig(token);
        // One entry for each case of a name: a has one, b has a configuration without a name, and
        // c has a number in its place. The last two are listed under their ids.
        rig.database.setValue(QStringLiteral("/competitions/a/config/name"), Json("Autumn Cup"));
        rig.database.setValue(QStringLiteral("/competitions/b/config/status"), Json("live"));
        rig.database.setValue(QStringLiteral("/competitions/c/config/name"), Json(17));
        const QList<WebCompetitionEntry> listed = syncRun(rig.sync.listCompetitionsOnWebapp());
        QCOMPARE(listed,
            (QList<WebCompetitionEntry> { { QStringLiteral("a"), QStringLiteral("Autumn Cup") },
                { QStringLiteral("b"), QStringLiteral("b") },
                { QStringLiteral("c"), QStringLiteral("c") } }));
        // The values above went straight into the tree and left no request behind, so the first
        // one recorded is the shallow read of the ids.
        const tarvex::test::FakeHttpRequest& first = rig.database.requests().constFirst();
        QCOMPARE(first.method, QStringLiteral("GET"));
        QCOMPARE(first.path, QStringLiteral("/competitions.json"));
        QCOMPARE(first.query.toString(), listQuery);
        QCOMPARE(rig.database.requests().at(1).path, QStringLiteral("/competitions/a/config/name.json"));
        QCOMPARE(rig.database.requests().at(1).query.toString(), nameQuery);
    }

    // An engaged empty list means that the database holds no competitions; none at all means that
    // the answer could not be read as a set of ids.
    void theListingReadsOnlyKeysThatNameOneCompetition_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QStringList>>("ids");
        QTest::newRow("two") << QByteArray(R"({"c1":true,"c2":true})")
                             << std::optional(QStringList { "c1", "c2" });
        QTest::newRow("null") << QByteArray("null") << std::optional(QStringList());
        QTest::newRow("empty") << QByteArray() << std::optional(QStringList());
        // An id becomes one segment of a path. An empty key or one with a slash would lead to
        // another node, such as "a/b" to a child b below a, and dots and dollar signs are not
        // allowed in the database's keys, so only "ok" remains.
        QTest::newRow("keys naming other nodes")
            << QByteArray(R"({"":true,"a/b":true,"x.y":true,"$k":true,"ok":true})")
            << std::optional(QStringList { "ok" });
        QTest::newRow("a list") << QByteArray("[1,2]") << std::optional<QStringList>();
        QTest::newRow("cut off") << QByteArray(R"({"c1":)") << std::optional<QStringList>();
    }
    void theListingReadsOnlyKeysThatNameOneCompetition()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QStringList>, ids);
        QCOMPARE(webCompetitionIds(body), ids);
    }

    void anEmptyOrMissingDatabaseListsNothing()
    {
        SyncRig rig;
        QVERIFY(syncRun(rig.sync.listCompetitionsOnWebapp()).isEmpty());
        // The list request alone: with no ids there are no names to ask for.
        QCOMPARE(rig.database.requestCount(), 1);
        // Emptied so that the final count covers only the calls made without a base URL.
        rig.database.clearRequests();
        rig.push.configureFromDeployment(std::nullopt);
        QVERIFY(!rig.sync.isSyncConfigured());
        QVERIFY(syncRun(rig.sync.listCompetitionsOnWebapp()).isEmpty());
        const Competition c = rig.f.competition();
        // Must return without a request, and the removal after it must answer false because
        // nothing was deleted.
        syncRun(rig.sync.syncCompetitionFull(c));
        QCOMPARE(syncRun(rig.sync.removeCompetitionFromWeb(c.id)), false);
        // Gives a request that was started but not awaited the time to arrive, so that the count
        // of zero means something.
        tarvex::test::spinFor(20);
        QCOMPARE(rig.database.requestCount(), 0);
    }
};

TARVEX_TEST_MAIN(tst_CompetitionCloudSync)
#include "tst_competition_cloud_sync.moc"
