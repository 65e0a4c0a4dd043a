/*
 * Runs a solo session end to end against a fake target on a local port and checks the live state,
 * the log and the database. sendShots() writes shot messages to the link, the screen's recorder
 * turns them into sighting or match shots according to the phase, and stored() reads back what was
 * saved. Both the link and the saving work asynchronously, so a test polls for a shot count or a
 * row before it compares anything else. The target must listen, and its port must be in the
 * preferences, before a screen connects.
 */
#include "flow_fixture.h"
#include "tests/support/fake_target.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;
using training::MatchPhase;

// A whole session on a target over loopback: from the target's shot lines to the stored session.
class tst_SoloShotFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;
    std::unique_ptr<tarvex::test::FakeTarget> target;

    // All shots land on the same point. The integer score is the decimal one cut off, not rounded:
    // 9.8 is sent as 9 and 10.5 as 10, and the totals below rest on that.
    void sendShots(int count, double decimalScore)
    {
        for (int i = 0; i < count; ++i) {
            target->sendShot(1.5, -2.0,
                Json { { "score", static_cast<int>(decimalScore) }, { "decimalScore", decimalScore } });
        }
    }

    // Runs a query with the session id as its one bound value, so the SQL must hold exactly one
    // placeholder.
    Json stored(const QString& sql, const QString& sessionId) const
    {
        return f->db->queryValue(sql, { sessionId });
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FlowFixture>();
        target = std::make_unique<tarvex::test::FakeTarget>();
        // If listening fails, QtTest does not run the test function, so no test waits for a target
        // that is not there.
        QVERIFY(target->listen());
        f->preferences->setInt(QStringLiteral("connection_port"), target->port());
    }
    void cleanup()
    {
        // The fixture goes first because its screen may still hold a connection to the target.
        f.reset();
        target.reset();
    }

    // The lines a shot report makes are kept as they came and read as the link would have written
    // them.
    void shotReportLinesAreKeptAsTheyCame()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        run(screen.connectToTarget());
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.isConnected; }));
        // Marks the end of the lines that connecting has made, so the loop below looks at the
        // lines of the shot alone.
        const qsizetype before = screen.state.targetLog.size();
        sendShots(1, 9.4);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.shotRecorder().matchShotCount() == 1; }));

        QList<target::TargetLogLine::Kind> kinds;
        for (qsizetype i = before; i < screen.state.targetLog.size(); ++i) {
            const SoloTargetLog::Entry& entry = screen.state.targetLog.entry(i);
            kinds.append(entry.line.kind());
            // The log reads as strings but keeps time and line apart; the text it gives out must
            // equal the one written from those two parts.
            QCOMPARE(screen.state.targetLog.at(i), SoloTargetLog::written(entry.msecsSinceEpoch, entry.line.text()));
        }
        QVERIFY(kinds.contains(target::TargetLogLine::Kind::received));
        QVERIFY(kinds.contains(target::TargetLogLine::Kind::processingShot));
        QVERIFY(kinds.contains(target::TargetLogLine::Kind::shotDetected));
        QCOMPARE(screen.state.targetLog.filter(QStringLiteral(">> SHOT DETECTED: Score=9.4")).size(), 1);
    }

    void sixtyShotMatchWithSightingEndsCompleteInTheDatabase()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60, true), nullptr, f->storePlayer());
        QCOMPARE(screen.state.phase, MatchPhase::sighting);
        run(screen.connectToTarget());
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.isConnected; }));
        const ShotRecorder& recorder = screen.shotRecorder();

        sendShots(3, 9.4);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.series[0].sightingShots.size() == 3; }));
        // Sighting shots go into the first series but leave the totals, the shots remaining and
        // the match count alone.
        QCOMPARE(screen.state.totalDecimalScore, 0.0);
        QCOMPARE(screen.state.totalScore, 0.0);
        QCOMPARE(screen.state.shotsRemaining, 60);
        QCOMPARE(recorder.matchShotCount(), 0);

        screen.phaseTimer().advancePhase();
        QCOMPARE(screen.state.phase, MatchPhase::match);

        sendShots(10, 10.2);
        QVERIFY(tarvex::test::waitUntil([&] { return recorder.matchShotCount() == 10; }));
        // The tenth shot fills the series but does not move on; the index changes only when the
        // eleventh arrives.
        QCOMPARE(screen.state.currentSeriesIndex, 0);
        sendShots(1, 9.8);
        QVERIFY(tarvex::test::waitUntil([&] { return recorder.matchShotCount() == 11; }));
        QCOMPARE(screen.state.currentSeriesIndex, 1);
        QCOMPARE(screen.state.series[1].shots.size(), 1);
        // The index of a shot counts within its series, so the eleventh shot of the match starts
        // again at 0.
        QCOMPARE(screen.state.series[1].shots.first().index, 0);
        QCOMPARE(screen.state.series[1].shots.first().decimalScore, 9.8);

        // 10 + 1 + 48 = 59 shots, one short of the end, to show that the phase does not change
        // early. The longer timeout allows for the number of messages.
        sendShots(48, 10.0);
        QVERIFY(tarvex::test::waitUntil([&] { return recorder.matchShotCount() == 59; }, 10000));
        QCOMPARE(screen.state.phase, MatchPhase::match);
        sendShots(1, 10.5);
        QVERIFY(tarvex::test::waitUntil([&] { return recorder.matchShotCount() == 60; }));
        QCOMPARE(screen.state.phase, MatchPhase::complete);
        QVERIFY(screen.matchCompletion().completionCountdownVisible());
        QCOMPARE(screen.state.shotsRemaining, 0);
        QCOMPARE(screen.state.series[5].shots.last().decimalScore, 10.5);
        // The total adds integer scores: ten shots of 10.2 give 100, the 9.8 gives 9, and the 48
        // shots of 10.0 with the last 10.5 give 490, so 599 in all.
        QCOMPARE(screen.state.totalScore, 10.0 * 10 + 9 + 49 * 10.0);

        QVERIFY(tarvex::test::waitUntil([&] { return screen.matchCompletion().completionCardVisible(); }));
        const QString sessionId = screen.state.sessionId;
        // The completion card does not prove that the data is written. The status and the shot
        // count are polled together because they live in two tables.
        QVERIFY(tarvex::test::waitUntil([&] {
            const Json status = stored(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), sessionId);
            const Json fired = stored(
                QStringLiteral("SELECT shotsFired FROM session_metadata WHERE sessionId = ?"), sessionId);
            return status == Json("complete") && fired.is_number() && fired.get<int>() == 60;
        }));
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM shots s JOIN series r ON s.seriesId = r.id "
                                       "WHERE r.sessionId = ?"),
                     sessionId)
                     .get<int>(),
            60);
        // Sighting shots have a table of their own, so the 60 above does not include these 3.
        QCOMPARE(
            stored(QStringLiteral("SELECT COUNT(*) FROM sighting_shots s JOIN series r ON s.seriesId = r.id "
                                  "WHERE r.sessionId = ?"),
                sessionId)
                .get<int>(),
            3);
        // The whole match must report the player's performance once, not once per shot or series.
        QCOMPARE(f->performanceUpdates.size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloShotFlow)
#include "tst_solo_shot_flow.moc"
