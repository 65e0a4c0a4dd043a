/*
 * Pushes finals through the finals sync into a fake realtime database and compares the nodes and
 * requests that arrive there. Each test builds its own FinalsSyncRig, so no stored final or
 * request count carries over from one test to the next. Live states go in through pushLive, which
 * returns before its writes are done, so the tests wait for idle() before they read a node.
 * Creation and backfill are coroutines and are blocked on with QCoro::waitFor. A full sync reaches
 * the finals only through the backfill callback that the rig installs on the competition sync.
 */
#include "competition/publishing/competition_cloud_sync.h"
#include "competition/publishing/finals_cloud_sync.h"
#include "competition/publishing/firebase_push_service.h"
#include "competition/tests/competition_fixture.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "platform/preference_store.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using tarvex::test::FakeRealtimeDatabase;

namespace
{

// Both the push service and the finals sync read this as their clock, so updatedAt can be compared
// for equality instead of against a range.
constexpr qint64 kFinalsSyncNow = 1765000000000;

// The competition sync and the finals sync against the fake database, over one fresh database.
struct FinalsSyncRig {
    FinalsSyncRig()
        : preferences(f.home->filePath(QStringLiteral("finals-sync.ini")))
        , push(nullptr, 5000, [] { return kFinalsSyncNow; })
        , sync(push, *f.repo, &preferences, CompetitionSyncTiming { 2000, 2000, 2000, 2000 })
        , finalsRepo(*f.helper)
        , finalsSync(sync, finalsRepo, [] { return kFinalsSyncNow; })
    {
        // listen() runs outside the assertion because Q_ASSERT drops its expression in builds
        // without assertions, and the server would then never start. It also comes before
        // baseUrl() is read for the push service.
        const bool listening = database.listen();
        Q_ASSERT(listening);
        push.configureFromDeployment(database.baseUrl());
        // The callback captures this, so a rig must stay where it was built and must not be copied
        // or moved. Without it, syncEverything() would have no route to finalsSync.
        sync.setFinalsBackfill([this](Competition c) { return finalsSync.backfillFinals(std::move(c)); });
    }

    // Stores a final locally and writes nothing to the database, so a node seen later must come
    // from a sync. Lanes and start ranks count up from 1 while the scores fall, so rank and score
    // agree: two finalists get 599.0 and 598.0. The save is waited for, so the returned id can be
    // looked up at once.
    finals::Final storedFinal(const QString& competitionId, const QString& weapon, int finalists)
    {
        finals::Final final = finals::newFinal(competitionId, weapon);
        QList<finals::FinalsEntry> entries;
        for (int lane = 1; lane <= finalists; ++lane) {
            finals::FinalsEntry entry = finals::newFinalsEntry(final.id,
                QStringLiteral("%1 finalist %2").arg(weapon).arg(lane), finals::QualSource::issfElectronic);
            entry.lane = lane;
            entry.startRank = lane;
            entry.qualScore = 600.0 - lane;
            entries.append(entry);
        }
        QCoro::waitFor(finalsRepo.saveNewFinalWithEntries(final, entries, {}));
        return final;
    }

    // The text in rest is appended as it is and needs its own leading slash, as in "/status". A
    // node that was never written reads as null.
    Json finalNode(const QString& competitionId, const QString& finalId, const QString& rest = {}) const
    {
        return database.valueAt(FirebaseFinalsSyncService::finalPath(competitionId, finalId) + rest);
    }

    // Gives false if the push is still in flight when the wait ends, so callers wrap it in
    // QVERIFY.
    bool idle(const QString& finalId)
    {
        return tarvex::test::waitUntil([this, finalId] { return !finalsSync.isLivePushInFlight(finalId); });
    }

    // Members are built in this order and destroyed in reverse. The sync objects are constructed
    // from the push service, repositories and preferences above them, so moving one up would hand
    // it something not yet built.
    competition::test::CompetitionFixture f;
    FakeRealtimeDatabase database;
    PreferenceStore preferences;
    FirebasePushService push;
    CompetitionCloudSync sync;
    finals::FinalsRepository finalsRepo;
    FirebaseFinalsSyncService finalsSync;
};

Json liveState(const char* stage, int shotNumber)
{
    return Json { { "v", 2 }, { "stage", stage }, { "shotNumber", shotNumber } };
}

// Comparing text lets a failed QCOMPARE print both values. A JSON string keeps its quotes here,
// which is why a status is expected as "\"complete\"".
QString syncedText(const Json& value)
{
    return QString::fromStdString(value.dump());
}

// One value per line in list order, so a single comparison covers the number of writes, their
// order and their content.
QString syncedText(const QList<Json>& values)
{
    QStringList texts;
    for (const Json& value : values) {
        texts.append(syncedText(value));
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace

class tst_FinalsCloudSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liveStatusAndTimeOfARunningFinal()
    {
        FinalsSyncRig rig;
        rig.finalsSync.pushLive(
            QStringLiteral("c1"), QStringLiteral("f1"), liveState("series1", 3), QStringLiteral("running"));
        QVERIFY(rig.idle(QStringLiteral("f1")));
        QCOMPARE(syncedText(rig.finalNode(QStringLiteral("c1"), QStringLiteral("f1"))),
            syncedText(Json { { "live", liveState("series1", 3) }, { "status", "running" },
                { "updatedAt", kFinalsSyncNow } }));
        QStringList order;
        // The last path segment is enough to tell the three writes apart. Their order is part of
        // the check: the state goes first and the timestamp last.
        for (const auto& request : rig.database.requests()) {
            order.append(FakeRealtimeDatabase::nodePath(request).section(QLatin1Char('/'), -1));
        }
        QCOMPARE(order, (QStringList { "live", "status", "updatedAt" }));
    }

    void aStateDuringASlowPushFollowsItAndTheLastStateWins()
    {
        FinalsSyncRig rig;
        // The delay keeps the first write open while the next two states are handed over, which is
        // what makes them queue.
        rig.database.setDelay(300);
        const QString c = QStringLiteral("c1");
        const QString f = QStringLiteral("f1");
        rig.finalsSync.pushLive(c, f, liveState("medalMatch", 23), QStringLiteral("running"));
        rig.finalsSync.pushLive(c, f, liveState("medalMatch", 24), QStringLiteral("running"));
        rig.finalsSync.pushLive(c, f, liveState("complete", 24), QStringLiteral("complete"));
        QVERIFY(rig.finalsSync.isLivePushInFlight(f));
        QVERIFY(rig.idle(f));
        const QString live = FirebaseFinalsSyncService::finalPath(c, f) + QStringLiteral("/live");
        // Shot 23 was already on its way, so it is written. The medalMatch state for shot 24 was
        // waiting when the complete state replaced it, so it never reaches the database.
        QCOMPARE(syncedText(rig.database.putsTo(live)),
            syncedText(QList<Json> { liveState("medalMatch", 23), liveState("complete", 24) }));
        QCOMPARE(
            syncedText(rig.finalNode(c, f, QStringLiteral("/live"))), syncedText(liveState("complete", 24)));
        QCOMPARE(syncedText(rig.finalNode(c, f, QStringLiteral("/status"))), QStringLiteral("\"complete\""));
        // Nothing was ever written for two finals at once on one final's path.
        QCOMPARE(rig.database.requestCount(), 6);
    }

    void practiceFinalsStayLocal()
    {
        FinalsSyncRig rig;
        rig.finalsSync.pushLive(QStringLiteral("practice_finals"), QStringLiteral("f1"),
            liveState("series1", 1), QStringLiteral("running"));
        // Checked straight after the call, with no event loop turn between, so the push must be
        // turned down at once because of its competition id. The wait below then gives a late
        // request time to show up.
        QVERIFY(!rig.finalsSync.isLivePushInFlight(QStringLiteral("f1")));
        QTest::qWait(50);
        QCOMPARE(rig.database.requestCount(), 0);
    }

    void aNewFinalWritesItsNode()
    {
        FinalsSyncRig rig;
        Competition c = rig.f.competition();
        finals::Final final = rig.storedFinal(c.id, QStringLiteral("airPistol10m"), 2);
        const QList<finals::FinalsEntry> entries = QCoro::waitFor(rig.finalsRepo.getFinalsEntries(final.id));
        QCoro::waitFor(rig.finalsSync.pushFinalCreated(c, final, entries));
        const Json node = rig.finalNode(c.id, final.id);
        QCOMPARE(node.at("finalId").get<std::string>(), final.id.toStdString());
        QCOMPARE(node.at("title").get<std::string>(), std::string("AP 10m -- Champion of Champions"));
        QCOMPARE(node.at("updatedAt").get<qint64>(), kFinalsSyncNow);
        QCOMPARE(node.at("entries").size(), std::size_t(2));
        // Creating a final leaves the live part out; that part is written by pushLive.
        QVERIFY(!node.contains("live"));
    }

    void theSyncActionBackfillsEveryFinal()
    {
        FinalsSyncRig rig;
        tarvex::test::LogCapture log;
        Competition c = rig.f.competition();
        const finals::Final rifle = rig.storedFinal(c.id, QStringLiteral("airRifle10m"), 3);
        const finals::Final pistol = rig.storedFinal(c.id, QStringLiteral("airPistol10m"), 2);
        const finals::Final refused = rig.storedFinal(c.id, QStringLiteral("rifleProne50m"), 2);
        // This final sits in the same repository under another competition, and the last check
        // shows that the backfill leaves it alone.
        rig.storedFinal(QStringLiteral("another"), QStringLiteral("airRifle10m"), 2);
        // Only writes to this one final's path fail, so the test can tell a skipped final from an
        // aborted run. Of three finals two are written and logged as such, and the third adds 1 to
        // the count that syncEverything() returns.
        rig.database.failRequests(
            FakeRealtimeDatabase::writesTo(FirebaseFinalsSyncService::finalPath(c.id, refused.id)));
        const int failed = QCoro::waitFor(rig.sync.syncEverything(c));
        QVERIFY(log.contains(QStringLiteral("[FinalsSync] backfillFinals: 2 final(s) for Spring Open")));
        QVERIFY(log.contains(QStringLiteral("[FinalsSync] backfill final %1 failed: ").arg(refused.id)));
        QCOMPARE(failed, 1);
        QCOMPARE(rig.finalNode(c.id, rifle.id).at("entries").size(), std::size_t(3));
        QCOMPARE(rig.finalNode(c.id, pistol.id).at("weaponKey").get<std::string>(), std::string("AP_10m"));
        QVERIFY(rig.finalNode(c.id, refused.id).is_null());
        QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/another")).is_null());
    }

    void aBackfillWithoutFinals()
    {
        FinalsSyncRig rig;
        tarvex::test::LogCapture log;
        Competition c = rig.f.competition();
        // With nothing stored the result is 0 and the summary line is still logged.
        QCOMPARE(QCoro::waitFor(rig.finalsSync.backfillFinals(c)), 0);
        QVERIFY(log.contains(QStringLiteral("[FinalsSync] backfillFinals: 0 final(s) for Spring Open")));
    }

    void snapshotToLiveOfARunningFinal()
    {
        FinalsSyncRig rig;
        finals::FinalsEngineState state;
        state.stage = finals::FinalsStage::series1;
        finals::FinalsLaneState lane;
        lane.lane = 4;
        lane.name = QStringLiteral("Ada");
        lane.startRank = 1;
        lane.shots = { { 10.2, 0.1, 0.2, false } };
        lane.cumulative = 10.2;
        state.entries = { lane };
        finals::Final final = finals::newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        final.status = finals::FinalsStatus::running;
        // Running status alone is not enough: until the final carries a snapshot there is no live
        // state to build.
        QVERIFY(!rig.finalsSync.snapshotToLive(final, QStringLiteral("Cup"), {}).has_value());
        // The snapshot is kept as JSON text of the engine state, so the state is serialised before
        // it is assigned. Its one lane with one shot is what gives the first ranking row a single
        // series shot below.
        final.snapshot = QString::fromStdString(finals::engineStateToJson(state).dump());
        const std::optional<Json> live = rig.finalsSync.snapshotToLive(final, QStringLiteral("Cup"), {});
        QVERIFY(live.has_value());
        QCOMPARE(live->at("holdSeconds").get<int>(), 6);
        QCOMPARE(live->at("competitionName").get<std::string>(), std::string("Cup"));
        QCOMPARE(live->at("ranking").at(0).at("seriesShots").size(), std::size_t(1));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsCloudSync)
#include "tst_finals_cloud_sync.moc"
