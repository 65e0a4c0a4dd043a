/*
 * Plays a whole 60-shot match from a fake target through the controller into the database and
 * checks under which event the performance records are stored. The target's JSON lines reach the
 * lane through the controller's shot intake, which reports the lane complete after the last shot.
 * Finishing the stored session then starts the completion hook, a coroutine that writes the
 * records. These steps run asynchronously, so the test waits for one before it goes on to the
 * next.
 */
#include "controller_fixture.h"

#include "analysis/records/player_performance_rag.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_hook.h"
#include "analysis/records/rag_session_source.h"
#include "players/player_repository.h"
#include "range/controller/controller_shot_intake.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// Makes one JSON object per line. The position steps through 13 values of x and 11 of y, a pair
// that repeats after 143 shots, and the time grows with each shot; 60 shots are therefore all
// different and none can be dropped as a repeat.
QByteArray shotLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const Json shot { { "x", ((i * 7) % 13) * 0.31 - 1.9 }, { "y", ((i * 5) % 11) * 0.27 - 1.4 },
            { "ts", 1765000000000 + i * 40000 } };
        bytes += QByteArray::fromStdString(shot.dump()) + '\n';
    }
    return bytes;
}

// A coroutine of its own, so that what it works with lives in its frame, not in the hook's closure.
QCoro::Task<> laneRecordsHook(analysis::RagHookParts parts, QString sessionId, QString playerId, bool* done)
{
    // The flag is set after the records have been written, so waiting for it is enough before
    // querying them. Were the hook to throw, it would stay false and the wait would time out. The
    // flag belongs to the test, which must not return while this is still running.
    co_await analysis::onSessionCompletedRag(std::move(parts), playerId, sessionId);
    *done = true;
}

} // namespace

class tst_LaneSessionRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A rifle session on lane 2 of a shooter whose current event is the air pistol: the records of
    // the session's own event take it.
    void laneSessionBooksUnderItsOwnEvent()
    {
        ControllerFixture f;
        auto players = std::make_shared<players::PlayerRepository>(*f.session.helper);
        auto repository = std::make_shared<analysis::RagRepository>(*f.session.helper);
        auto sessions = std::make_shared<analysis::RagSessionSource>(*f.session.helper);
        auto service = std::make_shared<analysis::RagService>(*repository);
        bool hookDone = false;
        // The lambda passed here is a factory that returns the actual hook. Both capture locals by
        // reference, so those must outlive the repository; they are declared before it for that
        // reason.
        auto recordsRepository = std::make_unique<training::SessionRepository>(*f.session.store, f.session.players,
            [&]() -> training::SessionCompletedHook {
                return [&](const QString& sessionId, const QString& playerId) {
                    return laneRecordsHook({ players, repository, sessions, service }, sessionId, playerId, &hookDone);
                };
            });
        // The controller goes before the repository it was built with.
        const auto dropController = qScopeGuard([&f] { f.controller.reset(); });
        // Locals are destroyed in reverse order, and the fixture was declared first. Without the
        // guard above, the controller it holds would live on after the repository whose raw
        // pointer it gets here.
        f.rebuild(fastControllerTiming(), [&](ControllerParts& parts) { parts.sessions = recordsRepository.get(); });

        FakeTarget& target = f.addTarget(2, 92);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 02")));
        const players::Player shooter = laneShooter(2);
        storage::test::insertPlayer(*f.session.db, shooter.id);
        // Sets the shooter's own event apart from that of the session. If both were air rifle, the
        // test could not tell which of them the records follow.
        f.session.db->execute(QStringLiteral("UPDATE players SET eventType = ? WHERE id = ?"),
            { Json("airPistol10m"), Json(shooter.id) });
        f.lanes.configureLane(2, shooter, EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        f.lanes.startLaneSession(2, MatchPhase::match);
        // The lane manager's session and the stored one are separate, so both have to be started,
        // with the same event. The nested optionals are flattened to an empty id on failure, which
        // the next check catches.
        const QString sessionId = run(recordsRepository->startLaneSession(EventType::airRifle10m, 2, MatchMode::match60, shooter.id))
                                      ->value.value_or(std::nullopt)
                                      .value_or(QString());
        QVERIFY(!sessionId.isEmpty());

        // Has to listen before the first shot is sent, or the signal could be missed.
        QSignalSpy completed(&f.controller->shotIntake(), &ControllerShotIntake::laneAutoCompleted);
        // Sixty is the shot limit of match60, so the last line completes the lane without anyone
        // stopping it.
        target.sendRaw(shotLines(60), { 200, 500 }, 5);
        QVERIFY(tarvex::test::waitUntil([&] { return completed.count() == 1; }, 20000));
        // Completion may be reported while shots are still being committed; the lane is read and
        // the session finished once none are pending.
        QVERIFY(tarvex::test::waitUntil([&] { return f.controller->shotIntake().pendingCommits() == 0; }));
        const LaneState lane = *f.lanes.getLane(2);
        // The dashboard's stop completes the stored session of the lane.
        run(recordsRepository->finishLaneSession(2, static_cast<int>(lane.totalScoreInt), lane.totalScore));
        QVERIFY(tarvex::test::waitUntil([&] { return hookDone; }));

        const auto rows = [&](const char* event) {
            return f.session.db
                ->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag WHERE player_id = ? AND event_type = ?"),
                    { Json(shooter.id), Json(event) })
                .get<int>();
        };
        // One session makes two records for its event, filed under different match modes. The
        // query below picks the one for match60.
        QCOMPARE(rows("airRifle10m"), 2);
        QCOMPARE(rows("airPistol10m"), 0);
        const QList<Json> stored = f.session.db->query(QStringLiteral("player_performance_rag"),
            QStringLiteral("player_id = ? AND match_mode = ?"), { Json(shooter.id), Json("match60") });
        QCOMPARE(stored.size(), 1);
        const analysis::PlayerPerformanceRag record = analysis::ragFromMap(stored.first());
        QCOMPARE(record.lifetimeStats.totalSessions, 1);
        QCOMPARE(record.recentSessions.first().sessionId, sessionId);
        QCOMPARE(record.recentSessions.first().totalShots, 60);
        // The record carries the integer total, although the lane was configured for decimal
        // scoring.
        QCOMPARE(record.recentSessions.first().totalScore, static_cast<double>(lane.totalScoreInt));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneSessionRecords)
#include "tst_lane_session_records.moc"
