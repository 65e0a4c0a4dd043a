/*
 * Tests the stress test service against a fake range, and the verdict and report functions with
 * records built by hand. FakeRange stands in for the controller: its fields are set by the test
 * and read through the callbacks at each call, and it notes the lanes written. The first cycle
 * runs inside start(), so several tests need no event loop; those that wait for timers set a
 * faster clock and poll with a real-time limit. Tests that save a report create a TestHome first,
 * as the report goes into the documents folder.
 */
#include "range/ops/ops_log.h"
#include "range/stress/stress_report.h"
#include "range/stress/stress_test_service.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace tarvex;
using tarvex::range::OpsEvent;
using tarvex::range::OpsEventType;
using tarvex::range::OpsLog;
using tarvex::range::StressLaneStats;
using namespace tarvex::range::stress;
using namespace std::chrono_literals;

namespace
{

// A range whose lanes take every write but those listed as failing.
struct FakeRange {
    bool competition = false;
    QList<int> active;
    QSet<int> failing;
    QList<int> written;

    // The callbacks keep this, so the FakeRange has to outlive their last call. In the tests it is
    // destroyed before the service, which works because the service's destructor stops its timers
    // and calls none of them.
    StressTestRange range()
    {
        StressTestRange r;
        r.competitionMode = [this] { return competition; };
        r.activeLanes = [this] { return active; };
        r.sendToLane = [this](int lane, const Json& command) {
            // Another command is refused and not noted in written, so a changed command shows up
            // as failed writes and as missing lanes.
            if (command != Json { { "TEST", 6 } }) {
                return false;
            }
            written << lane;
            return !failing.contains(lane);
        };
        return r;
    }
};

QStringList messagesOf(const OpsLog& log, OpsEventType type)
{
    QStringList messages;
    for (const OpsEvent& event : log.allOpsEvents()) {
        if (event.type == type) {
            messages << event.message;
        }
    }
    return messages;
}

} // namespace

class TstStressTestService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusedStartChangesNothing_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("text");
        QTest::newRow("running") << "running"
                                 << "Stress test already running";
        QTest::newRow("competition") << "competition"
                                     << "Cannot run stress test during competition mode";
        QTest::newRow("session")
            << "session"
            << "Cannot run stress test while sessions are active — stop all sessions first";
        QTest::newRow("no lanes") << "lanes"
                                  << "No lanes selected";
    }

    void aRefusedStartChangesNothing()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, text);
        OpsLog log(nullptr);
        StressTestService service(log);
        FakeRange range;
        service.setLanes({ 1, 2 });
        if (refusal == QStringLiteral("running")) {
            // start() returns no text on success, hence the negation. The test is left running, so
            // cyclesBefore is 2 in this row, one per lane, and 0 in the others.
            QVERIFY(!service.start(range.range()));
        }
        const int cyclesBefore = service.totalCycles();
        const auto eventsBefore = log.allOpsEvents().size();
        range.competition = refusal == QStringLiteral("competition");
        if (refusal == QStringLiteral("session")) {
            range.active = { 7 };
        }
        if (refusal == QStringLiteral("lanes")) {
            service.setLanes({});
        }
        QCOMPARE(service.start(range.range()), std::optional<QString>(text));
        QCOMPARE(service.totalCycles(), cyclesBefore);
        QCOMPARE(log.allOpsEvents().size(), eventsBefore);
        QCOMPARE(service.isRunning(), refusal == QStringLiteral("running"));
    }

    void aStartRunsTheFirstCycleAtOnceAndCountsFailedWrites()
    {
        test::TestHome home;
        OpsLog log(nullptr);
        StressTestService service(log);
        FakeRange range;
        range.failing = { 2 };
        service.setInterval(15s);
        service.setLanes({ 3, 1, 2 });
        QVERIFY(!service.start(range.range()));
        // The writes follow the order given to setLanes(), not the lane numbers. Lane 2 is in the
        // list because the fake notes a lane before failing it, and its failed write counts as a
        // cycle too.
        QCOMPARE(range.written, (QList<int> { 3, 1, 2 }));
        QCOMPARE(service.totalCycles(), 3);
        QCOMPARE(service.stats()[1].cycles, 1);
        QCOMPARE(service.stats()[2].ackFailures, 1);
        QCOMPARE(service.stats()[3].ackFailures, 0);
        QCOMPARE(messagesOf(log, OpsEventType::stressTestStarted),
            QStringList { QStringLiteral("Stress test started — 3 lanes, 15s interval") });
        QCOMPARE(messagesOf(log, OpsEventType::stressTestIssue),
            QStringList { QStringLiteral("Stress test: Socket write failed") });
        // The controller's counts land only in the records of lanes under test.
        QVERIFY(service.countersForLane(3) != nullptr);
        QVERIFY(service.countersForLane(4) == nullptr);
        service.countReconnect(3);
        QCOMPARE(service.stats()[3].reconnects, 1);
        service.stop();
        // After stop() the records are closed to the controller, but the result holds its own copy
        // of them.
        QVERIFY(service.countersForLane(3) == nullptr);
        QCOMPARE(service.result()->stats[3].reconnects, 1);
    }

    void cyclesFollowTheIntervalAndAPauseStopsThemAndTheClock()
    {
        test::TestHome home;
        OpsLog log(nullptr);
        StressTestService service(log);
        // 15 s pass in 50 ms.
        service.setClock(StressTestClock(300.0));
        FakeRange range;
        service.setInterval(15s);
        service.setLanes({ 1, 2, 3 });
        QVERIFY(!service.start(range.range()));
        // Twelve is four rounds of three lanes: the one inside start() and three from the timer,
        // about 150 ms of real time. The 20 s only bound the wait.
        QVERIFY(test::waitUntil([&] { return service.totalCycles() >= 12; }, 20000));
        service.pause();
        const int cycles = service.totalCycles();
        const auto frozen = service.elapsed();
        // 300 ms are 90 s of this clock, six intervals in which cycles would have run without the
        // pause.
        test::spinFor(300);
        QCOMPARE(service.totalCycles(), cycles);
        // Equality to the millisecond holds because elapsed() takes both the running and the
        // paused time from one reading of now.
        QCOMPARE(service.elapsed(), frozen);
        service.resume();
        QVERIFY(test::waitUntil([&] { return service.totalCycles() > cycles; }, 20000));
        QVERIFY(service.elapsed() > frozen);
        // A round is not split: sendTestCommand() goes through all lanes before the event loop
        // runs again.
        QCOMPARE(service.totalCycles() % 3, 0);
        service.stop();
    }

    void theMaximumDurationEndsTheTestWithTheFinalReport()
    {
        test::TestHome home;
        OpsLog log(nullptr);
        StressTestService service(log);
        // An hour passes in a second.
        service.setClock(StressTestClock(3600.0));
        FakeRange range;
        service.setInterval(60s);
        service.setMaxDuration(1h);
        service.setLanes({ 4 });
        QVERIFY(!service.start(range.range()));
        QVERIFY(test::waitUntil([&] { return !service.isRunning(); }, 30000));
        const StressTestResult& result = *service.result();
        const qint64 ran = result.startedAt.msecsTo(result.endedAt);
        // The limit is checked only when a cycle is due, so the run is never shorter than an hour
        // but can pass it; up to five intervals of 60 s are allowed.
        QVERIFY2(ran >= 3'600'000 && ran < 3'600'000 + 5 * 60'000, qPrintable(QString::number(ran)));
        // Periodic reports come every 500 ms of real time here, but stop() saves last, so the path
        // kept is that of the final one.
        QVERIFY(result.lastReportPath->endsWith(QStringLiteral("_FINAL.csv")));
        QVERIFY(result.lastReportPath->startsWith(QDir::homePath()));
        QFile report(*result.lastReportPath);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = report.readAll().split('\n');
        // Counted from 0: seven header lines, an empty one, the column names at 8 and the first
        // lane at 9. That lane's verdict is OK, which holds no comma, so a plain split finds the
        // cells.
        QCOMPARE(lines.at(6), QByteArray("# Final: true"));
        QCOMPARE(lines.at(9).split(',').size(), 17);
        QCOMPARE(messagesOf(log, OpsEventType::stressTestCompleted).size(), 1);
        // A minute of this clock is 17 ms of the machine's: the end is judged within the same five
        // minutes as the run's length above, which a busy machine can stretch past the first.
        const QString completed = messagesOf(log, OpsEventType::stressTestCompleted).first();
        QVERIFY2(QRegularExpression(QStringLiteral("^Stress test completed — 1h [0-4]m ")).match(completed).hasMatch(),
            qPrintable(completed));
        // No cycle runs after the end.
        const int cycles = result.totalCycles;
        test::spinFor(100);
        QCOMPARE(service.totalCycles(), cycles);
    }

    void aReportThatCannotBeWrittenLeavesTheStopComplete()
    {
        test::TestHome home;
        QDir().mkpath(QDir::homePath() + QStringLiteral("/Documents"));
        // A plain file where the folder should go makes mkpath() fail, so saveReport() returns
        // before it opens anything.
        QFile blocker(QDir::homePath() + QStringLiteral("/Documents/stress_tests"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        OpsLog log(nullptr);
        StressTestService service(log);
        FakeRange range;
        service.setLanes({ 1 });
        QVERIFY(!service.start(range.range()));
        QVERIFY(!service.saveReport());
        QCOMPARE(service.reportsSaved(), 0);
        QVERIFY(!service.lastReportError().isEmpty());
        // stop() tries the final report and fails the same way, yet still fills the result and
        // logs the completion.
        service.stop();
        QVERIFY(!service.isRunning());
        QCOMPARE(service.result()->reportsSaved, 0);
        QVERIFY(!service.result()->lastReportPath);
        QCOMPARE(messagesOf(log, OpsEventType::stressTestCompleted).size(), 1);
    }

    void theVerdictIsTheFirstRuleThatMatches_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("zero");
        QTest::addColumn<int>("other");
        QTest::addColumn<int>("rejects");
        QTest::addColumn<int>("disconnects");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("quiet") << 0 << 0 << 0 << 0 << 3 << "OK";
        QTest::newRow("vibration before rejects")
            << 25 << 0 << 0 << 7 << 0 << "MOTOR VIBRATION (check mounting)";
        // One short of the 21 for vibration, but the total of 20 passes the 11 of the last rule.
        QTest::newRow("20 high is noise") << 20 << 0 << 0 << 0 << 0 << "SENSOR NOISE / EMI";
        QTest::newRow("cable") << 0 << 0 << 0 << 6 << 4 << "SENSOR CABLE ISSUE";
        QTest::newRow("wifi before zeros") << 0 << 6 << 0 << 0 << 4 << "WIFI INSTABILITY";
        QTest::newRow("zeros") << 0 << 6 << 0 << 5 << 0 << "PARTIAL SENSOR FAILURE";
        // 3 + 3 + 5 = 11 reaches the limit for the total though no single count reaches its own;
        // the next row, with 10, does not.
        QTest::newRow("noise") << 3 << 3 << 5 << 0 << 0 << "SENSOR NOISE / EMI";
        QTest::newRow("ten phantoms") << 3 << 2 << 5 << 0 << 0 << "OK";
    }

    void theVerdictIsTheFirstRuleThatMatches()
    {
        QFETCH(int, high);
        QFETCH(int, zero);
        QFETCH(int, other);
        QFETCH(int, rejects);
        QFETCH(int, disconnects);
        QFETCH(QString, verdict);
        StressLaneStats stats;
        stats.phantom109 = high;
        stats.phantom00 = zero;
        stats.phantomOther = other;
        // stressVerdict() reads the total as given and does not add it up, so the sum is set here.
        stats.phantomTotal = high + zero + other;
        stats.rejects = rejects;
        stats.disconnects = disconnects;
        QCOMPARE(stressVerdict(stats), verdict);
        QCOMPARE(isFlagged(stats), verdict != QStringLiteral("OK"));
    }

    void theReportHasItsHeaderAndOneRowOfSeventeenCellsPerLane()
    {
        StressLaneStats cable;
        cable.cycles = 40;
        cable.rejects = 6;
        // The sides add up to more than the 6 rejects, and NE has no column: it shows in the
        // details line but not in the CSV row.
        cable.rejectsBySide
            = { { QStringLiteral("N"), 6 }, { QStringLiteral("E"), 6 }, { QStringLiteral("NE"), 1 } };
        cable.rssiMin = -80;
        cable.rssiMax = -61;
        StressLaneStats silent;
        silent.cycles = 40;
        silent.ackFailures = 40;
        StressReportFacts facts;
        // A local time, so toLocalTime() leaves it as it is and the expected text does not depend
        // on the machine's time zone.
        facts.startedAt = QDateTime(QDate(2025, 3, 8), QTime(14, 5, 9, 123));
        facts.interval = 15s;
        facts.elapsed = 5405s;
        facts.totalCycles = 80;
        facts.laneCount = 2;
        // Lane 12 is given first; the map still puts lane 3 first. The signal values of silent are
        // untouched defaults, which gives its row two empty cells.
        const QString text = writeStressReport(facts, { { 12, silent }, { 3, cable } });
        QCOMPARE(text,
            QStringLiteral(
                "# Tarvex Stress Test Report\n# Started: 2025-03-08T14:05:09.123\n# Interval: 15s\n"
                "# Elapsed: 01:30:05\n# Total cycles: 80\n# Target lanes: 2\n# Final: false\n\n"
                "Lane,Cycles,ACK_Failures,Rejects,Reject_N,Reject_S,Reject_E,Reject_W,Phantom_10.9,Phantom_0."
                "0,"
                "Phantom_Other,Phantom_Total,Disconnects,Reconnects,RSSI_Min,RSSI_Max,Verdict\n"
                "3,40,0,6,6,0,6,0,0,0,0,0,0,0,-80,-61,SENSOR CABLE ISSUE\n"
                "12,40,40,0,0,0,0,0,0,0,0,0,0,0,,,OK\n"));
        QCOMPARE(stressDetailsLine(cable), QStringLiteral("6 rejects (E:6 N:6 NE:1) · → SENSOR CABLE ISSUE"));
        // ACK failures are in no rule of the verdict, so even 40 of them leave the lane at OK and
        // add no arrow.
        QCOMPARE(stressDetailsLine(silent), QStringLiteral("40 ACK fails"));
        // Seconds are cut off, not rounded: 16:40:59 gives 1640.
        QCOMPARE(stressReportFileName(QDateTime(QDate(2025, 3, 8), QTime(14, 5)),
                     QDateTime(QDate(2025, 3, 8), QTime(16, 40, 59)), true),
            QStringLiteral("StressTest_2025-03-08_1405_to_2025-03-08_1640_FINAL.csv"));
    }
};

TARVEX_TEST_MAIN(TstStressTestService)
#include "tst_stress_test_service.moc"
