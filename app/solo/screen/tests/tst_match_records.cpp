/*
 * Shoots whole matches on a real screen and checks that the stored performance records count each
 * one once, although two routes update them: the hook for completed sessions and the screen's own
 * update, which share one service. useRecords has to install both before a screen is opened.
 * shootMatch then fires the shots and waits for both routes, and the test reads the records back
 * from the database. A pause in the hook reverses which route finishes first.
 */
#include "flow_fixture.h"

#include "analysis/records/player_performance_rag.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_hook.h"
#include "analysis/records/rag_session_source.h"

#include <QTest>

#include <QCoroTimer>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;

namespace
{

// Lets the screen's own update finish before the post-session hook goes on.
QCoro::Task<> afterAPause(std::chrono::milliseconds pause)
{
    // The timer is a local of the coroutine, so it lives in its frame and survives the suspension.
    // It is started before co_await, which resumes at the timeout.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(pause);
    co_await timer;
}

// A coroutine of its own, so that what it works with lives in its frame, not in the hook's closure.
QCoro::Task<> recordsHook(analysis::RagHookParts parts, QString sessionId, QString playerId, bool hookLast, int* done)
{
    // Delays the hook by 300 ms so that the screen's update comes first; otherwise the hook starts
    // its work at once.
    if (hookLast) {
        co_await afterAPause(std::chrono::milliseconds(300));
    }
    co_await analysis::onSessionCompletedRag(std::move(parts), playerId, sessionId);
    // Counted only after the await, so the number stands for hooks that have finished, not for
    // those that have started.
    ++*done;
}

} // namespace

class tst_MatchRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;
    std::shared_ptr<players::PlayerRepository> m_players;
    std::shared_ptr<analysis::RagRepository> m_repository;
    std::shared_ptr<analysis::RagSessionSource> m_sessions;
    std::shared_ptr<analysis::RagService> m_service;
    int m_hooksDone = 0;

    // The records' hook as the registry installs it; with a delay the screen's own update wins the race.
    void useRecords(bool hookLast)
    {
        // These objects are built on the fixture's database helper, so init has to have made the
        // fixture first.
        m_players = std::make_shared<players::PlayerRepository>(*f->helper);
        m_repository = std::make_shared<analysis::RagRepository>(*f->helper);
        m_sessions = std::make_shared<analysis::RagSessionSource>(*f->helper);
        m_service = std::make_shared<analysis::RagService>(*m_repository);
        f->records = std::make_shared<DatabaseSoloFlowRecords>(
            *f->sessions,
            [this, hookLast]() -> training::SessionCompletedHook {
                return [this, hookLast](const QString& sessionId, const QString& playerId) {
                    // recordsHook takes its arguments by value. The two ids arrive here as
                    // references, and the copies stay valid while the coroutine is suspended.
                    return recordsHook(
                        { m_players, m_repository, m_sessions, m_service }, sessionId, playerId, hookLast, &m_hooksDone);
                };
            },
            m_service);
    }

    analysis::PlayerPerformanceRag stored(const QString& mode)
    {
        const QList<Json> rows = f->db->query(
            QStringLiteral("player_performance_rag"), QStringLiteral("match_mode = ?"), { Json(mode) });
        // With no row yet a default record is returned, so a caller waiting for a number of
        // sessions can go on asking.
        return rows.isEmpty() ? analysis::PlayerPerformanceRag {} : analysis::ragFromMap(rows.first());
    }

    void shootMatch(const players::Player& player, int match)
    {
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, player);
        const QDateTime start = QDateTime::currentDateTime();
        for (int i = 0; i < 60; ++i) {
            // The values vary in cycles of 10, 7 and 5, which spreads the shots around the centre.
            // For i = 13 they are 9.3, 1.2 and 0.3.
            training::Shot shot = FlowFixture::shot(9.0 + 0.1 * (i % 10), 0.4 * (i % 7) - 1.2, 0.3 * (i % 5) - 0.6);
            // The timestamps are set 40 s apart instead of waiting, which gives the average
            // interval of 40.0 checked later.
            shot.timestamp = start.addSecs(40 * i);
            screen.shotRecorder().recordShot(shot);
        }
        // The screen saves after every shot; the completion marks the stored session complete.
        run(screen.saveSessionState());
        // The counter runs on over the matches of a test, so the second match waits for 2.
        QVERIFY(tarvex::test::waitUntil([&] { return m_hooksDone == match; }, 10000));
        QVERIFY(tarvex::test::waitUntil([&] { return stored(QStringLiteral("match60")).recentSessions.size() == match; }));
        // 400 ms is longer than the hook's pause and leaves the slower route time to finish, so a
        // match counted twice would show in the checks.
        tarvex::test::spinFor(400);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FlowFixture>();
        m_hooksDone = 0;
    }
    void cleanup()
    {
        // The fixture and its screen go first, as its records hold the service and the hook. The
        // service is released before the repository it was built on.
        f.reset();
        m_service.reset();
        m_sessions.reset();
        m_repository.reset();
        m_players.reset();
    }

    void eachMatchCountsOnceWhicheverRouteEndsFirst_data()
    {
        QTest::addColumn<bool>("hookLast");
        QTest::newRow("hook first") << false;
        QTest::newRow("screen first") << true;
    }
    void eachMatchCountsOnceWhicheverRouteEndsFirst()
    {
        QFETCH(bool, hookLast);
        useRecords(hookLast);
        const players::Player player = f->storePlayer();
        for (int match = 1; match <= 2; ++match) {
            // After the second match the totals must be 2; if both routes counted, they would be
            // higher.
            shootMatch(player, match);
            // A match goes into two records, one for its own mode and one under COMMON, and both
            // must agree.
            for (const QString& mode : { QStringLiteral("match60"), QStringLiteral("COMMON") }) {
                const analysis::PlayerPerformanceRag record = stored(mode);
                QCOMPARE(record.lifetimeStats.totalSessions, match);
                QCOMPARE(record.recentSessions.size(), match);
                QCOMPARE(record.expectedTarget.history.size(), match);
                const analysis::RagSessionSummary& last = record.recentSessions.last();
                QCOMPARE(last.sessionId, f->screen->state.sessionId);
                QVERIFY(last.groupSizeMm && last.mpiX && last.mpiY);
                QCOMPARE(last.avgIntervalSec, std::optional<double>(40.0));
                QCOMPARE(last.totalShots, 60);
            }
            // Two rows after each match: the second one updates the existing records and adds no
            // new ones.
            QCOMPARE(f->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>(), 2);
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MatchRecords)
#include "tst_match_records.moc"
