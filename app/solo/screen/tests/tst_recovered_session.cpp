/*
 * Runs a screen against a real database and a fake target to check two things about stored
 * sessions: that a match with lost series can be recovered and shot on, and that a session without
 * a player gets an owner. The first test writes bare rows, lets recovery rebuild the session,
 * loads it through the repository, opens it on a screen and fires one shot. It then saves and
 * loads again, so the path is followed from row to screen and back. Every test builds its own
 * fixture.
 */
#include "solo/screen/tests/solo_test_fixture.h"

#include "storage/built_in_players.h"
#include "storage/database.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTest>
#include "tests/support/test_runner.h"

#include <algorithm>

namespace tarvex::solo::test
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;

class tst_RecoveredSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A 60-shot match whose series were lost after 7 shots: recovery rebuilds it with 7 stand-ins,
    // and the screen resumes it with nothing counted (whatever total the row still holds) and the
    // next real shot as the eighth.
    void recoveredMatchResumesAfterItsPlaceholders()
    {
        SoloFixture f;
        const players::Player player = f.addPlayer(QStringLiteral("Eve"), EventType::airRifle10m);
        // run waits for the task and hands back its outcome; a missing value becomes nullptr, and
        // QVERIFY then leaves the test before db is used.
        storage::Database* db = run(f.helper->database())->value.value_or(nullptr);
        QVERIFY(db);
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        // The figures fit a match stopped after 7 shots: 60 - 7 = 53 are left, and 70 and 76.3 are
        // what seven shots of 10.9 add up to. No series rows are written, which is what makes the
        // session one to recover.
        db->insert(QStringLiteral("sessions"),
            Json { { "id", "lost" }, { "playerId", player.id }, { "matchType", "MatchMode.match60" },
                { "targetType", "TargetType.airRifle" }, { "status", "in_progress" }, { "totalScore", 70 },
                { "totalDecimalScore", 76.3 }, { "startTime", now }, { "currentPhase", "MatchPhase.match" },
                { "shotsRemaining", 53 }, { "remainingTime", 3000000 }, { "lastUpdated", now },
                { "createdAt", now }, { "updatedAt", now } });
        db->insert(QStringLiteral("session_metadata"),
            Json { { "id", "lost_meta" }, { "sessionId", "lost" }, { "seriesCompleted", 0 }, { "shotsFired", 7 },
                { "timeElapsed", 120 }, { "timeRemaining", 3000 } });
        QCOMPARE(run(f.helper->recoverOrphanSessions())->value.value_or(QList<Json> {}).size(), 1);

        const std::optional<training::Session> session
            = run(f.repository->getSession(QStringLiteral("lost")))->value.value_or(std::nullopt);
        QVERIFY(session);
        // Recovery restores the full layout of a 60-shot match, six series, and not just the one
        // that had shots.
        QCOMPARE(session->series.size(), 6);
        QCOMPARE(session->series[0].shots.size(), 7);
        QVERIFY(std::all_of(session->series[0].shots.begin(), session->series[0].shots.end(),
            [](const training::Shot& shot) { return shot.isPlaceholder(); }));

        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, false, player), *session);
        screen->initHomeScreen();
        // The shot below travels over the target link, so firing before the connection stands
        // would lose it.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
        QCOMPARE(screen->state.currentSeriesIndex, 0);
        QCOMPARE(screen->state.totalScore, 0.0);
        QCOMPARE(screen->state.totalDecimalScore, 0.0);
        QCOMPARE(screen->state.series[0].totalScore, 0);

        f.target->sendShot(2.0, 1.0);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.series[0].shots.size() == 8; }));
        // Taken as a copy, so the comparisons do not depend on the list staying unchanged.
        const training::Shot real = screen->state.series[0].shots.last();
        QVERIFY(!real.isPlaceholder());
        QCOMPARE(screen->state.totalDecimalScore, real.decimalScore);
        QCOMPARE(screen->state.totalScore, double(real.score));
        QCOMPARE(screen->state.shotsRemaining, 52);

        // A save keeps the stand-ins' mark.
        run(screen->saveSessionState());
        const std::optional<training::Session> saved
            = run(f.repository->getSession(QStringLiteral("lost")))->value.value_or(std::nullopt);
        QVERIFY(saved);
        QCOMPARE(saved->series[0].shots.size(), 8);
        QCOMPARE(std::count_if(saved->series[0].shots.begin(), saved->series[0].shots.end(),
                     [](const training::Shot& shot) { return shot.isPlaceholder(); }),
            7);
    }

    // A session started without a player belongs to the built-in guest.
    void sessionWithoutAPlayerIsTheGuests()
    {
        SoloFixture f;
        // Created before the screen, so that an error logged during opening or saving is caught.
        tarvex::test::LogCapture log;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice));
        // Must be set before initHomeScreen; this test needs no target.
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // Marks the state as changed, so that a cleared flag afterwards shows that the save went
        // through.
        screen->state.needsSave = true;
        run(screen->saveSessionState());
        QVERIFY(!screen->state.needsSave);
        QVERIFY(!log.contains(QStringLiteral("SAVE_STATE_ERROR")));

        storage::Database* db = run(f.helper->database())->value.value_or(nullptr);
        QVERIFY(db);
        const QList<Json> rows
            = db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { Json(screen->state.sessionId) });
        QCOMPARE(rows.size(), 1);
        // Read from the row itself, since the owner is what was stored and not what the screen
        // shows.
        QCOMPARE(jsonString(rows.first(), "playerId"), QString::fromLatin1(storage::kGuestPlayerId));
    }
};

} // namespace tarvex::solo::test

TARVEX_TEST_GUILESS_MAIN(tarvex::solo::test::tst_RecoveredSession)
#include "tst_recovered_session.moc"
