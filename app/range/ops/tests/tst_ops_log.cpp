/*
 * Checks the operations log of a range: which events it keeps, how it words and counts them, and
 * how they leave it as a TV push, a CSV text, a snapshot file or database rows. Most tests drive
 * an OpsLog with no database behind it and a hand-set clock, log a few events at chosen moments
 * and read them back through allOpsEvents, logFigures or buildOpsUpdate. The last two tests use a
 * real database file in a temporary home and wait for the writes, which finish after the log call
 * has returned.
 */
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/json_keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// A clock that stands still until a test moves it. The returned function captures this, so later
// changes to now reach the log, and the Clock has to outlive that log and stay at its address. The
// tests declare it before the OpsLog for that reason: locals are destroyed in reverse order.
struct Clock {
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0));
    OpsLog::Clock function()
    {
        return [this] { return now; };
    }
};

} // namespace

class tst_OpsLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTvPushHoldsRecentAlertsAndTheNewestEvents()
    {
        Clock clock;
        OpsLog log(nullptr, clock.function());
        // Old trouble: out of the five-minute alert window, still in the event log.
        log.logTargetDisconnected(1, QStringLiteral("127.0.0.21:10901"), std::nullopt);
        // 301 seconds is one more than the five-minute window, so the disconnection has just aged
        // out of the alerts when the push is built.
        clock.now = clock.now.addSecs(301);
        for (int i = 1; i <= 12; ++i) {
            log.logAckFailed(2, QStringLiteral("CMD_%1").arg(i));
        }
        // With these the log holds 1 + 12 + 45 = 58 events: index 0 is the disconnection, 1 to 12
        // are the acknowledgement failures and 13 to 57 the pauses. The pauses are newer than the
        // failures but only of severity info, so they must fill the event list without pushing a
        // failure out of the alerts.
        for (int i = 0; i < 45; ++i) {
            log.logSessionPaused();
        }
        log.setLiveCounts(12, 11, 12, 10, 2, 2, 12, 345);
        const tarvex::Json push = log.buildOpsUpdate();
        QCOMPARE(tarvex::test::jsonKeys(push), QStringList({ "summary", "alerts", "recentEvents", "recurringIssues" }));
        // Live counts come from setLiveCounts, while disconnections and ackFailures are counted
        // from the logged events. The summary keeps counting the old disconnection although it is
        // no alert any more.
        QCOMPARE(push["summary"]["esp32Connected"].get<int>(), 11);
        QCOMPARE(push["summary"]["disconnections"].get<int>(), 1);
        QCOMPARE(push["summary"]["ackFailures"].get<int>(), 12);
        QCOMPARE(push["summary"]["totalShots"].get<int>(), 345);

        const tarvex::Json& alerts = push["alerts"];
        // Twelve failures lie inside the window, but the push carries ten alerts at most, so the
        // two oldest are left out.
        QCOMPARE(alerts.size(), std::size_t(10));
        QCOMPARE(tarvex::test::jsonKeys(alerts.front()), QStringList({ "severity", "lane", "message" }));
        // Newest first; the disconnection of six minutes ago is no alert any more.
        QCOMPARE(QString::fromStdString(alerts.front()["message"].get<std::string>()),
            log.allOpsEvents().at(12).message);
        for (const tarvex::Json& alert : alerts) {
            QCOMPARE(alert["lane"].get<int>(), 2);
        }

        const tarvex::Json& events = push["recentEvents"];
        // Of the 58 events the newest 50 are sent, which are indexes 57 down to 8. That is why the
        // last entry is compared with index 8 further down.
        QCOMPARE(events.size(), std::size_t(50));
        QCOMPARE(tarvex::test::jsonKeys(events.front()),
            QStringList({ "ts", "type", "severity", "lane", "deviceId", "message" }));
        QCOMPARE(events.front()["ts"].get<qint64>(), clock.now.toMSecsSinceEpoch());
        QCOMPARE(events.front()["type"].get<std::string>(), std::string("sessionPaused"));
        QCOMPARE(events.front()["severity"].get<std::string>(), std::string("info"));
        // An event without a lane or device still has both keys, with null as their value, so a
        // reader of the push can rely on the same six keys.
        QVERIFY(events.front()["lane"].is_null());
        QVERIFY(events.front()["deviceId"].is_null());
        // The oldest of the fifty: the eighth acknowledgement failure.
        QCOMPARE(events.back()["severity"].get<std::string>(), std::string("warning"));
        QCOMPARE(QString::fromStdString(events.back()["message"].get<std::string>()),
            log.allOpsEvents().at(8).message);
        // Recurring issues are built from saved relay snapshots, and this log has saved none.
        QVERIFY(push["recurringIssues"].empty());
    }

    // Messages are numbered from 1, so the oldest survivor is added - 10000 + 1: 10001 events
    // leave number 2 in front, 12000 leave number 2001. The first row sits one past the limit to
    // catch an error of one.
    void keepsTheNewestTenThousand_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("oldest");
        QTest::newRow("10001") << 10001 << "Stress test: 2";
        QTest::newRow("12000") << 12000 << "Stress test: 2001";
    }
    void keepsTheNewestTenThousand()
    {
        QFETCH(int, added);
        OpsLog log(nullptr);
        for (int i = 1; i <= added; ++i) {
            // Lane and text differ on each pass, so the dropping of repeated stress messages does
            // not disturb the count.
            log.logStressTest(i, QString::number(i));
        }
        QCOMPARE(log.allOpsEvents().size(), 10000);
        QTEST(log.allOpsEvents().front().message, "oldest");
    }

    // Lane 3 warns at 0, 30 and 61 seconds. The second warning is swallowed, the third is logged
    // again, and lane 4 gets its own at 30 seconds because the limit is kept for each lane
    // separately. Three events remain.
    void weakRssiIsRateLimitedPerLane()
    {
        Clock clock;
        OpsLog log(nullptr, clock.function());
        log.warnWeakRssi(3, -80);
        clock.now = clock.now.addSecs(30);
        log.warnWeakRssi(3, -80);
        log.warnWeakRssi(4, -80);
        clock.now = clock.now.addSecs(31);
        log.warnWeakRssi(3, -80);
        QStringList messages;
        for (const OpsEvent& event : log.allOpsEvents()) {
            // Dereferencing the lane is allowed here because weak-signal warnings are the only
            // events in this log and they carry one.
            messages.append(QStringLiteral("%1:%2").arg(*event.lane).arg(event.message));
        }
        QCOMPARE(messages,
            (QStringList { "3:RSSI weak: -80 dBm", "4:RSSI weak: -80 dBm", "3:RSSI weak: -80 dBm" }));
        QCOMPARE(log.allOpsEvents().front().data->at("rssiDbm").get<int>(), -80);
    }

    // The same message for the same lane one second later is dropped as a repeat. The third call
    // passes true, which makes the event critical, and it is logged although it comes at the same
    // moment as the dropped one. Two events remain, one of them critical.
    void criticalStressIssuesAreNeverDropped()
    {
        Clock clock;
        OpsLog log(nullptr, clock.function());
        log.logStressTest(2, QStringLiteral("Socket write failed"));
        clock.now = clock.now.addSecs(1);
        log.logStressTest(2, QStringLiteral("Socket write failed"));
        log.logStressTest(2, QStringLiteral("Partial sensor failure — 6× 0.0 phantoms"), true);
        QCOMPARE(log.allOpsEvents().size(), 2);
        QCOMPARE(log.allOpsEvents().last().severity, OpsEventSeverity::critical);
        QCOMPARE(log.criticalCount(), 1);
    }

    // Walks through the event texts and the totals behind them. The second failure of a kind on
    // one lane changes the wording from a single report to a count with a demand for a hardware
    // check.
    void countersAndTexts()
    {
        OpsLog log(nullptr);
        QStringList alerts;
        log.setAlertNotifier(
            [&alerts](std::optional<int>, const QString& message) { alerts.append(message); });
        log.logTargetDisconnected(1, QStringLiteral("127.0.0.2"), std::nullopt);
        // A signal strength of 0 is a reading, unlike std::nullopt, so it has to appear in the
        // text.
        log.logTargetDisconnected(1, QStringLiteral("127.0.0.2"), 0);
        log.reportSensorFailures(5, QStringLiteral("S2"));
        log.reportSensorFailures(5, QStringLiteral("S2"));
        log.logZeroScore(5, false, 1);
        log.logZeroScore(5, true, 2);
        log.logBlackBoxSync(2, 4);
        log.logAckFailed(2, QStringLiteral("SESSION_START"));
        const QList<OpsEvent> events = log.allOpsEvents();
        QCOMPARE(events[0].message, QStringLiteral("Target disconnected"));
        QVERIFY(!events[0].data);
        QCOMPARE(events[1].message, QStringLiteral("Target disconnected (RSSI: 0 dBm)"));
        QCOMPARE(events[2].message, QStringLiteral("Sensor S2 not responding — check cable!"));
        QCOMPARE(events[3].message, QStringLiteral("2 sensor failures (S2) — HARDWARE CHECK REQUIRED!"));
        QCOMPARE(events[4].message, QStringLiteral("Zero score on shot #1 (match) — verify with shooter!"));
        QCOMPARE(events[5].message, QStringLiteral("2 zero scores — HARDWARE CHECK REQUIRED!"));
        const OpsSummary figures = log.logFigures();
        QCOMPARE(figures.disconnections, 2);
        QCOMPARE(figures.sensorRejections, 2);
        // The 4 is the second argument of logBlackBoxSync: recovered shots are added up, not the
        // number of syncs.
        QCOMPARE(figures.shotsRecovered, 4);
        QCOMPARE(figures.ackFailures, 1);
        // The first six events are critical and each of them called the notifier once. The black
        // box sync and the single acknowledgement failure are not, so eight events give six
        // alerts.
        QCOMPARE(log.criticalCount(), 6);
        QCOMPARE(alerts.size(), 6);
        log.acknowledgeCritical();
        QCOMPARE(log.criticalCount(), 0);
    }

    // A spreadsheet may run a cell that starts with = or - as a formula, so such cells get a
    // leading apostrophe, the device column included. Inside the message double quotes become
    // single ones and commas become semicolons, so "x","y" is written as 'x';'y' and the quoted
    // cell stays in one piece.
    void csvEscapesMessagesAndGuardsFormulaCells()
    {
        Clock clock;
        OpsLog log(nullptr, clock.function());
        log.logTvDisconnected(QStringLiteral("tv-1"), QStringLiteral("=HYPERLINK(\"x\",\"y\")"));
        log.logTargetConnected(3, QStringLiteral("-127.0.0.3"));
        const QString stamp = clock.now.toString(Qt::ISODateWithMs);
        QCOMPARE(log.buildOpsCsv(),
            QStringLiteral("Timestamp,Type,Severity,Lane,Device,Message\n") + stamp
                + QStringLiteral(",tvDisconnected,warning,,tv-1,\"'=HYPERLINK('x';'y') disconnected\"\n")
                + stamp + QStringLiteral(",espConnected,info,3,'-127.0.0.3,\"Target connected\"\n"));
    }

    void relaySnapshotFileAndReset()
    {
        tarvex::test::TestHome home;
        Clock clock;
        const QString docs = home.filePath(QStringLiteral("docs"));
        OpsLog log(nullptr, clock.function(), docs);
        log.setCompetitionLabel(QStringLiteral("State Open_AR 10m"));
        log.warnWeakRssi(3, -80);
        log.logTargetDisconnected(3, QStringLiteral("127.0.0.3"), -80);
        log.logTargetConnected(4, QStringLiteral("127.0.0.4"));
        // Taken before the snapshot, because saving empties the log and the file could not be
        // compared afterwards.
        const QString csv = log.buildOpsCsv();
        const std::optional<QString> path = log.saveRelayOpsSnapshot(3);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(),
            QStringLiteral("OpsLog_State_Open_AR_10m_Relay03_2026-12-17_0930.csv"));
        QCOMPARE(QFileInfo(*path).absolutePath(), QDir(docs).filePath(QStringLiteral("ops_logs")));
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), csv);
        QVERIFY(log.allOpsEvents().isEmpty());
        QCOMPARE(log.logFigures().disconnections, 0);
        // The rate limit starts again after a snapshot.
        log.warnWeakRssi(3, -80);
        // The clock has not moved since the first warning for lane 3, so without the reset this
        // one would be swallowed and the log would stay empty.
        QCOMPARE(log.allOpsEvents().size(), 1);
        log.saveRelayOpsSnapshot(4);
        // Lane 3 had trouble in relays 3 and 4 and is listed with both. Lane 4 only connected,
        // which is no issue.
        QCOMPARE(log.recurringIssues(), (QMap<int, QList<int>> { { 3, { 3, 4 } } }));
        QCOMPARE(log.savedSnapshots().size(), 2);
        log.setCompetitionLabel(std::nullopt);
        QCOMPARE(
            log.relaySnapshotFileName(12, clock.now), QStringLiteral("OpsLog_Relay12_2026-12-17_0930.csv"));
    }

    // Colons of the time become hyphens, since some file systems refuse them, and the 123
    // milliseconds are cut off.
    void manualExportName()
    {
        tarvex::test::TestHome home;
        Clock clock;
        clock.now = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5, 123));
        OpsLog log(nullptr, clock.function(), home.filePath(QStringLiteral("docs")));
        const std::optional<QString> path = log.exportOpsCsv();
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), QStringLiteral("ops_log_2026-12-17T09-30-05.csv"));
    }

    void eventsAreWrittenToTheDatabase()
    {
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        tarvex::storage::Database* db
            = tarvex::storage::test::run(helper.database())->value.value_or(nullptr);
        QVERIFY(db);
        OpsLog log(&helper);
        // Constructing the log does not touch the schema; the table appears with the first event
        // that is written.
        QVERIFY(!db->tableExists(QStringLiteral("ops_events")));
        log.logTargetDisconnected(2, QStringLiteral("127.0.0.2"), -80);
        log.logTargetConnected(2, QStringLiteral("127.0.0.2"));
        // Inserts run after the log call returns, so the rows may only be read once both are
        // reported as stored.
        QVERIFY(tarvex::test::waitUntil([&] { return log.persistedCount() == 2; }));
        const QList<tarvex::Json> rows
            = db->query(QStringLiteral("ops_events"), {}, {}, QStringLiteral("id"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["type"].get<std::string>(), std::string("espDisconnected"));
        QCOMPARE(rows[0]["severity"].get<std::string>(), std::string("critical"));
        QCOMPARE(rows[0]["lane_number"].get<int>(), 2);
        QCOMPARE(rows[0]["message"].get<std::string>(), std::string("Target disconnected (RSSI: -80 dBm)"));
        QCOMPARE(tarvex::parseJson(QString::fromStdString(rows[0]["data"].get<std::string>()))["rssiDbm"]
                     .get<int>(),
            -80);
        // Extra data is stored as JSON text. A connection has none, and its column holds NULL
        // rather than an empty object.
        QVERIFY(rows[1]["data"].is_null());
    }

    void aFailedInsertKeepsTheEvent()
    {
        tarvex::test::LogCapture capture;
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        tarvex::storage::Database* db
            = tarvex::storage::test::run(helper.database())->value.value_or(nullptr);
        QVERIFY(db);
        // This table already has the right name but lacks the event columns, so the insert must
        // fail. The event has to survive in memory, and the failure is counted and written to the
        // debug log.
        db->execute(QStringLiteral("CREATE TABLE ops_events (id INTEGER PRIMARY KEY, other TEXT)"));
        OpsLog log(&helper);
        log.logTargetConnected(1, QStringLiteral("127.0.0.1"));
        QVERIFY(tarvex::test::waitUntil([&] { return log.persistFailures() == 1; }));
        QCOMPARE(log.allOpsEvents().size(), 1);
        QVERIFY(capture.contains(QStringLiteral("[OpsLog] Failed to persist event: ")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_OpsLog)
#include "tst_ops_log.moc"
