/*
 * Checks how lane drops and returns come out of ConnectionHealth: as events in memory, callback
 * calls, log lines, dashboard toasts and rows in the connection_events table. Health ties the log
 * to a fresh database and to a clock that moves when a test changes now, so downtimes are exact
 * numbers. The results in memory are compared right after each call, but rows arrive later, so
 * tests poll with waitUntil before they read them. The last test passes a null helper and expects
 * the same events with no persist error.
 */
#include "task_runner.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection_health.h"
#include "target/connection_toast.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::target::test::runTask;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;
using namespace std::chrono_literals;

// Test data columns are stored by meta type, so addColumn and QFETCH need this declaration for a
// ConnectionEvent. The macro has to stand at global scope, ahead of the first table that uses the
// type.
Q_DECLARE_METATYPE(tarvex::target::ConnectionEvent)

namespace
{

// No time zone is given, so this is local time; the expected row stamps are converted from the
// same value and follow the machine's zone with it.
const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0, 0));

// The health log on a fresh database with a clock the test moves.
struct Health {
    // Declaration order matters: home must exist before helper asks it for a path, and helper and
    // now before health, which keeps using both. Destruction runs the other way round, so the
    // health log goes before its database.
    tarvex::test::TestHome home;
    DatabaseHelper helper { StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    QDateTime now = kStart;
    QList<ConnectionEvent> told;
    ConnectionHealth health { &helper, [this] { return now; } };

    Health()
    {
        health.setOnEvent([this](const ConnectionEvent& event) { told.append(event); });
    }

    // Reads the table itself rather than asking ConnectionHealth. Sorting by id lets the tests
    // take first(), last() and at() as positions in the order of storing.
    QList<Json> rows()
    {
        Database* db = *runTask(helper.database());
        return db->query(QStringLiteral("connection_events"), {}, {}, QStringLiteral("id"));
    }
};

} // namespace

class tst_ConnectionHealth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecondDropBeforeTheReturnIsIgnored()
    {
        Health h;
        LogCapture log;
        QSignalSpy changed(&h.health, &ConnectionHealth::changed);

        h.health.logDisconnect(3, QStringLiteral("comp-1"), -67, QStringLiteral("relay-2"), true);
        // The second drop comes four seconds later with another RSSI, so a wrongly accepted call
        // would show up as -70 in lastRssi and as a later timestamp in the row.
        h.now = h.now.addSecs(4);
        h.health.logDisconnect(3, QStringLiteral("comp-1"), -70, QStringLiteral("relay-2"), true);

        QCOMPARE(h.health.events().size(), 1);
        QCOMPARE(h.told.size(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(h.health.disconnectCount().value(3), 1);
        QCOMPARE(h.health.lastRssi().value(3), std::optional<int>(-67));
        QCOMPARE(log.count(QStringLiteral("[ConnectionHealth] Lane 3 DISCONNECTED")), 1);
        QVERIFY(log.contains(
            QStringLiteral("[ConnectionHealth] Lane 3 DISCONNECTED (RSSI: -67 dBm, session: true)")));

        QVERIFY(waitUntil([&] { return h.rows().size() == 1; }));
        // One row is there already; the extra 50 ms give an unwanted second one time to arrive
        // before the count is compared again.
        tarvex::test::spinFor(50);
        const QList<Json> rows = h.rows();
        QCOMPARE(rows.size(), 1);
        const Json& row = rows.first();
        QCOMPARE(row["laneNumber"].get<int>(), 3);
        QCOMPARE(row["eventType"].get<std::string>(), std::string("disconnected"));
        QCOMPARE(row["timestamp"].get<qint64>(), kStart.toMSecsSinceEpoch());
        QCOMPARE(row["rssiDbm"].get<int>(), -67);
        QCOMPARE(row["reason"].get<std::string>(), std::string("Connection lost"));
        // A drop has no downtime yet, so the column is null and not 0.
        QVERIFY(row["downtimeMs"].is_null());
        QCOMPARE(row["sessionActive"].get<int>(), 1);
        QCOMPARE(row["competitionId"].get<std::string>(), std::string("comp-1"));
        QCOMPARE(row["relayId"].get<std::string>(), std::string("relay-2"));
    }

    void aReturnStoresItsDowntimeAndTellsTheDashboard()
    {
        Health h;
        LogCapture log;
        // A return without a drop before it has no start to measure from, so it must leave neither
        // an event nor a log line.
        h.health.logReconnect(3);
        QVERIFY(h.health.events().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("RECONNECTED")));

        h.health.logDisconnect(3, std::nullopt, std::nullopt, std::nullopt, false);
        // 95.8 s makes cutting visible: the log and the toast say 95s, where rounding would give
        // 96s, while the event, the total and the row keep all 95800 ms.
        h.now = h.now.addMSecs(95800);
        h.health.logReconnect(3);

        QCOMPARE(h.health.events().size(), 2);
        const ConnectionEvent back = h.health.events().last();
        QCOMPARE(back.eventType, ConnectionEventType::reconnected);
        QCOMPARE(back.downtime, std::optional<std::chrono::milliseconds>(95800ms));
        QCOMPARE(h.health.totalDowntime().value(3), 95800ms);
        QVERIFY(h.health.downSince().isEmpty());
        QVERIFY(log.contains(
            QStringLiteral("[ConnectionHealth] Lane 3 DISCONNECTED (RSSI: unknown dBm, session: false)")));
        QVERIFY(log.contains(QStringLiteral("[ConnectionHealth] Lane 3 RECONNECTED (downtime: 95s)")));

        QCOMPARE(h.told.size(), 2);
        QCOMPARE(ConnectionToast::forEvent(h.told.first()).text, QStringLiteral("Lane 3 DISCONNECTED"));
        const ConnectionToast toast = ConnectionToast::forEvent(h.told.last());
        QCOMPARE(toast.text, QStringLiteral("Lane 3 RECONNECTED (down 95s)"));
        QVERIFY(toast.linkUp);
        QCOMPARE(toast.background, 0x3FB950u);
        QCOMPARE(toast.durationMs, 2000);

        QVERIFY(waitUntil([&] { return h.rows().size() == 2; }));
        const Json row = h.rows().last();
        QCOMPARE(row["eventType"].get<std::string>(), std::string("reconnected"));
        QCOMPARE(row["downtimeMs"].get<qint64>(), 95800);
        QCOMPARE(row["timestamp"].get<qint64>(), kStart.addMSecs(95800).toMSecsSinceEpoch());
        QCOMPARE(row["shotsRecovered"].get<int>(), 0);
        QVERIFY(row["reason"].is_null());
    }

    // The calls build drop, return, drop, return, drop at indexes 0 to 4. The newest return is at
    // index 3 with a drop after it, so the count must pass over that drop and must not reach the
    // older return at index 1.
    void recoveredShotsJoinTheNewestReturn()
    {
        Health h;
        for (int round = 0; round < 2; ++round) {
            h.health.logDisconnect(5, std::nullopt, -60, std::nullopt, true);
            h.now = h.now.addSecs(10);
            h.health.logReconnect(5);
        }
        h.health.logDisconnect(5, std::nullopt, -60, std::nullopt, true);
        // A report of zero shots leaves the event's count empty, which is not the same as a stored
        // 0.
        h.health.logShotsRecovered(5, 0);
        QCOMPARE(h.health.events().at(3).shotsRecovered, std::optional<int>());

        h.health.logShotsRecovered(5, 4);
        QCOMPARE(h.health.events().at(1).shotsRecovered, std::optional<int>());
        QCOMPARE(h.health.events().at(3).shotsRecovered, std::optional<int>(4));
        QCOMPARE(ConnectionToast::forEvent(h.health.events().at(3)).text,
            QStringLiteral("Lane 5 RECONNECTED (down 10s, 4 shots recovered)"));
        // The row of that return was written before the sync and keeps 0.
        QVERIFY(waitUntil([&] { return h.rows().size() == 5; }));
        QCOMPARE(h.rows().at(3)["shotsRecovered"].get<int>(), 0);
    }

    void toastsShowWhatTheEventCarries_data()
    {
        QTest::addColumn<ConnectionEvent>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<int>("durationMs");
        ConnectionEvent drop;
        drop.laneNumber = 7;
        drop.eventType = ConnectionEventType::disconnected;
        QTest::newRow("bare drop") << drop << QStringLiteral("Lane 7 DISCONNECTED") << 0xF85149u << 4000;
        // The rows above already hold their own copy of drop, so fields set from here on affect
        // later rows only.
        drop.rssiDbm = -71;
        drop.sessionActive = true;
        QTest::newRow("drop in session")
            << drop << QStringLiteral("Lane 7 DISCONNECTED (RSSI: -71 dBm) — SESSION ACTIVE") << 0xF85149u
            << 4000;
        ConnectionEvent back;
        back.laneNumber = 7;
        back.eventType = ConnectionEventType::reconnected;
        // 1999 ms reads as 1s because the seconds are cut, and a count of 0 adds no shots part to
        // the text.
        back.downtime = 1999ms;
        back.shotsRecovered = 0;
        QTest::newRow("short return")
            << back << QStringLiteral("Lane 7 RECONNECTED (down 1s)") << 0x3FB950u << 2000;
    }

    void toastsShowWhatTheEventCarries()
    {
        QFETCH(ConnectionEvent, event);
        QFETCH(QString, text);
        QFETCH(quint32, background);
        QFETCH(int, durationMs);
        const ConnectionToast toast = ConnectionToast::forEvent(event);
        QCOMPARE(toast.text, text);
        QCOMPARE(toast.background, background);
        QCOMPARE(toast.durationMs, durationMs);
    }

    void withoutADatabaseNothingIsStored()
    {
        tarvex::test::TestHome home;
        LogCapture log;
        QList<ConnectionEvent> told;
        ConnectionHealth health(nullptr);
        health.setOnEvent([&told](const ConnectionEvent& event) { told.append(event); });
        health.logDisconnect(2, std::nullopt, std::nullopt, std::nullopt, false);
        health.logReconnect(2);
        // Gives a write that was wrongly queued 30 ms to run and fail, so its error would be in
        // the log before the check.
        tarvex::test::spinFor(30);
        QCOMPARE(health.events().size(), 2);
        QCOMPARE(told.size(), 2);
        QVERIFY(!log.contains(QStringLiteral("DB persist error")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ConnectionHealth)
#include "tst_connection_health.moc"
