#include "range/controller/tests/comp_session_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

#include <QtTest>

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

Q_DECLARE_METATYPE(tarvex::Json)

namespace
{

enum class Answer { accept, busy, refuse, silent };

void answerWith(FakeTarget& target, Answer answer)
{
    switch (answer) {
    case Answer::accept:
        break;
    case Answer::busy:
        target.setSetCompAnswer(FakeTarget::SetCompAnswer::refuseWithError, QStringLiteral("busy"));
        break;
    case Answer::refuse:
        target.setSetCompAnswer(FakeTarget::SetCompAnswer::refuse);
        break;
    case Answer::silent:
        target.setCommandDelay(QStringLiteral("SET_COMP"), -1);
        break;
    }
}

} // namespace

class tst_CompSession : public QObject
{
    Q_OBJECT

private slots:
    void loadsRelayLiveOnlyWhereTheTargetAccepted()
    {
        CompSessionFixture f;
        f.competition.name = QStringLiteral("National Air Weapons Championships 2026!");
        QCOMPARE(f.competition.name.size(), 40);
        // The relay shoots 40 shots; one lane's own event 60: the clock is armed for 60.
        f.event.matchType = MatchMode::match40;
        FakeTarget& ok = f.blackBoxTarget(1, 2);
        FakeTarget& busy = f.blackBoxTarget(2, 3);
        FakeTarget& silent = f.blackBoxTarget(3, 4);
        answerWith(busy, Answer::busy);
        answerWith(silent, Answer::silent);
        const QList<Assignment> relay { f.entrant(1, 41), f.entrant(2), f.entrant(3) };
        comp::CompEvent sixty = f.event;
        sixty.id = QStringLiteral("sixty");
        sixty.matchType = MatchMode::match60;

        const RelayLoadResult result = f.load(relay, { { QStringLiteral("p2"), sixty } });

        QCOMPARE(result.liveLanes, QList<int> { 1 });
        QCOMPARE(result.failures.size(), 2);
        QCOMPARE(result.failures.value(2), QStringLiteral("busy"));
        QCOMPARE(result.failures.value(3), QStringLiteral("No ACK from target"));
        QCOMPARE(f.controller().relayClock().sessionType(), std::optional<SessionType>(SessionType::match60));
        QVERIFY(f.controller().relayClock().isArmed());
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(f.relay.id)),
            QStringLiteral("active"));
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM player_assignments WHERE laneNumber = 1")),
            QStringLiteral("shooting"));
        QVERIFY(f.controller().competitionContext().active);
        QVERIFY(f.session->isPeriodicSyncRunning());

        const QList<Json> setComp = ok.receivedCommands(QStringLiteral("SET_COMP"));
        QCOMPARE(setComp.size(), 1);
        QCOMPARE(setComp[0]["COMP_NAME"].get<std::string>(), f.competition.name.left(32).toStdString());
        QCOMPARE(setComp[0]["BIB"].get<int>(), 41);
        QCOMPARE(setComp[0]["LEVEL"].get<std::string>(), std::string("NATIONAL"));
        QCOMPARE(setComp[0]["EVENT"].get<std::string>(), std::string("AR40"));
        QCOMPARE(ok.receivedCommands(QStringLiteral("PAPER_TIME")).value(0).value("PAPER_TIME", 0), 150);
        QCOMPARE(ok.compPhase(), QStringLiteral("SIGHTER"));
        QCOMPARE(f.session->lanePhases().value(1), QStringLiteral("SIGHTER"));
        const std::optional<LaneState> lane1 = f.lanes().getLane(1);
        QVERIFY(lane1 && lane1->isConfigured());
        QCOMPARE(lane1->sessionType, std::optional<SessionType>(SessionType::match40));
        // A refusing lane is not configured and not sent its phase.
        QVERIFY(!f.lanes().getLane(2)->isConfigured());
        QVERIFY(busy.receivedCommands(QStringLiteral("COMP_PHASE")).isEmpty());
    }

    void rollsBackWhenNoLaneWentLive()
    {
        CompSessionFixture f;
        answerWith(f.blackBoxTarget(1, 2), Answer::busy);
        answerWith(f.blackBoxTarget(2, 3), Answer::refuse);
        answerWith(f.blackBoxTarget(3, 4), Answer::silent);
        Assignment unknown = f.entrant(5);
        unknown.playerId = QStringLiteral("nobody");
        f.lanes().addOrUpdateLane(5, QStringLiteral("127.0.0.9:10901"));
        const QList<Assignment> relay { f.entrant(1), f.entrant(2), f.entrant(3), f.entrant(4), unknown };
        tarvex::test::LogCapture log;

        const RelayLoadResult result = f.load(relay);

        QVERIFY(result.liveLanes.isEmpty());
        const QMap<int, QString> expected { { 1, QStringLiteral("busy") },
            { 2, QStringLiteral("SET_COMP rejected") }, { 3, QStringLiteral("No ACK from target") },
            { 4, QStringLiteral("Not connected") }, { 5, QStringLiteral("Player not found") } };
        QCOMPARE(result.failures, expected);
        QVERIFY(log.contains(QStringLiteral("[CompSession] No lane went live — rolling back relay load")));
        QVERIFY(!f.controller().competitionContext().active);
        QVERIFY(!f.controller().competitionContext().relay);
        QVERIFY(!f.controller().isSyncTimerRunning());
        QVERIFY(!f.session->isPeriodicSyncRunning());
        QVERIFY(!f.controller().relayClock().isArmed());
        for (int lane : { 1, 2, 3 }) {
            QVERIFY(!f.lanes().getLane(lane)->shooter);
        }
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(f.relay.id)),
            QStringLiteral("pending"));
    }

    void acknowledgementCompletesOnlyItsOwnWait_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("ack");
        QTest::addColumn<bool>("fromOtherTarget");
        QTest::addColumn<bool>("completes");
        QTest::newRow("own command") << "COMP_END"
                                     << "COMP_END" << false << true;
        QTest::newRow("late paper time") << "COMP_END"
                                         << "PAPER_TIME" << false << false;
        QTest::newRow("late check") << "COMP_SHOTS"
                                    << "COMP_CHECK" << false << false;
        QTest::newRow("name never sent") << "COMP_END"
                                         << "COMP_COUNT" << false << true;
        QTest::newRow("other target") << "COMP_END"
                                      << "COMP_END" << true << false;
    }

    void acknowledgementCompletesOnlyItsOwnWait()
    {
        QFETCH(QString, waiting);
        QFETCH(QString, ack);
        QFETCH(bool, fromOtherTarget);
        QFETCH(bool, completes);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        FakeTarget& other = f.blackBoxTarget(2, 3);
        target.setCommandDelay(waiting, -1);
        const QString key = ControllerFixture::keyOf(target);
        const Json command { { waiting.toStdString(), 1 } };
        auto wait = start(f.session->waitForTargetAck(key, command, waiting));
        QVERIFY(tarvex::test::waitUntil([&] { return target.receivedCommands(waiting).size() == 1; }));

        const Json reply { { "ACK", ack.toStdString() }, { "OK", true } };
        f.session->handleTargetAck(fromOtherTarget ? ControllerFixture::keyOf(other) : key, reply);
        QCoreApplication::processEvents();

        QCOMPARE(f.session->hasPendingWait(key + QLatin1Char('/') + waiting), !completes);
        if (completes) {
            QVERIFY(tarvex::test::waitUntil([&] { return wait->done; }));
            QCOMPARE(wait->value.value_or(std::nullopt).value_or(Json()).value("ACK", std::string()),
                ack.toStdString());
        } else {
            QVERIFY(tarvex::test::waitUntil([&] { return wait->done; }, 2000));
            QVERIFY(!wait->value.value_or(Json()).has_value());
        }
    }

    void secondWaitForTheSameCommandEvictsTheFirst()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        target.setCommandDelay(QStringLiteral("SET_COMP"), -1);
        const QString key = ControllerFixture::keyOf(target);
        const QString name = QStringLiteral("SET_COMP");
        const Json command { { "SET_COMP", 1 } };
        tarvex::test::LogCapture log;
        auto first = start(f.session->waitForTargetAck(key, command, name));
        auto second = start(f.session->waitForTargetAck(key, command, name));

        QVERIFY(tarvex::test::waitUntil([&] { return first->done; }, 200));
        QCOMPARE(first->value.value_or(std::nullopt), std::optional<Json>(Json::object()));
        QVERIFY(!second->done);
        QVERIFY(log.contains(QStringLiteral("[CompSession] Evicted stale ACK waiter for ") + key
            + QStringLiteral("/SET_COMP")));
        QVERIFY(tarvex::test::waitUntil([&] { return second->done; }));
        QVERIFY(!second->value.value_or(Json()).has_value());
        QVERIFY(log.contains(QStringLiteral("[CompSession] ACK timeout for SET_COMP from ") + key));
        QCOMPARE(f.session->pendingWaitCount(), 0);
    }

    void blackBoxRecordIsNumberedFromTheLanesCountsAfterTheAdd_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("sighter");
        QTest::newRow("sighter after two")
            << Json { { "N", -3 }, { "X", 1.5 }, { "Y", 2.0 }, { "SI", 1 }, { "TS", 1700000000500 } } << -3
            << 0 << true;
        QTest::newRow("match shot eleven")
            << Json { { "N", 11 }, { "X", 0.5 }, { "Y", -1.0 }, { "SI", 0 }, { "TS", 1700000000600 } } << 11
            << 2 << false;
        QTest::newRow("without number or time") << Json { { "X", 3.0 }, { "Y", 4.0 } } << 11 << 2 << false;
    }

    void blackBoxRecordIsNumberedFromTheLanesCountsAfterTheAdd()
    {
        QFETCH(Json, record);
        QFETCH(int, shotNumber);
        QFETCH(int, series);
        QFETCH(bool, sighter);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        f.lanes().startLaneSession(1, MatchPhase::sighting);
        target.sendShot(0.1, 0.2, Json { { "ts", 1700000000001 } });
        target.sendShot(0.3, 0.4, Json { { "ts", 1700000000002 } });
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes().getLane(1)->sightingShots.size() == 2; }));
        f.lanes().changeLanePhase(1, MatchPhase::match);
        for (int i = 0; i < 10; ++i) {
            target.sendShot(i * 0.1, 1.0, Json { { "ts", 1700000000100 + i } });
        }
        QVERIFY(tarvex::test::waitUntil([&] { return f.session->committedShotCount(1, false) == 10; }));
        const QString key = ControllerFixture::keyOf(target);

        run(f.session->handleCompShot(key, record));

        const LaneState lane = *f.lanes().getLane(1);
        QCOMPARE(
            static_cast<int>(sighter ? lane.sightingShots.size() : lane.matchShots.size()), sighter ? 3 : 11);
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT seriesNumber || ',' || isSighter FROM comp_shots WHERE assignmentId = %1 "
                     "AND shotNumber = %2")
                           .arg(*assignment.id)
                           .arg(shotNumber)),
            QStringLiteral("%1,%2").arg(series).arg(sighter ? 1 : 0));
        // The target's time is kept, so a second copy of the record is the duplicate it is.
        run(f.session->handleCompShot(key, record));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = %1")
                           .arg(*assignment.id)),
            record.contains("TS") ? QStringLiteral("13") : QStringLiteral("14"));
    }

    void recordFromAnUnknownTargetIsSkipped()
    {
        CompSessionFixture f;
        tarvex::test::LogCapture log;
        f.session->handleTargetAck(QStringLiteral("127.0.0.77:1"), Json { { "CS", Json { { "N", 1 } } } });
        QVERIFY(log.contains(QStringLiteral("[CompSession] CS from unknown IP 127.0.0.77:1 — skipping")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompSession)
#include "tst_comp_session.moc"
