/*
 * Checks the small functions that turn operations events and counts into the texts, colours and
 * badge of the monitor view. They are called with plain values, so no log, clock or window is
 * needed. The data-driven tests pair a _data slot, which lists inputs and expected results, with a
 * slot of the same name that runs once for each row.
 */
#include "range/ops/ops_monitor_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;

class tst_OpsMonitorModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A lane of -1 stands for no lane, and a null QString for no device. An empty device string is
    // a separate row because it is set on the event yet must still fall back to "System".
    void labelsTheSourceOfAnEvent_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("label");
        QTest::newRow("lane wins") << 7 << "TX-07"
                                   << "L7";
        QTest::newRow("device without lane") << -1 << "tv-lobby"
                                             << "tv-lobby";
        QTest::newRow("empty device") << -1 << ""
                                      << "System";
        QTest::newRow("neither") << -1 << QString() << "System";
    }

    void labelsTheSourceOfAnEvent()
    {
        QFETCH(int, lane);
        QFETCH(QString, device);
        OpsEvent event;
        event.timestamp = QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7));
        event.message = QStringLiteral("Target lost");
        if (lane >= 0) {
            event.lane = lane;
        }
        if (!device.isNull()) {
            event.deviceId = device;
        }
        QTEST(eventSourceLabel(event), "label");
        // QTEST fetches its expected value by itself; the label is fetched again here because the
        // alert line is built from it, followed by two spaces and the message.
        QFETCH(QString, label);
        QCOMPARE(alertLine(event), label + QStringLiteral("  Target lost"));
        QCOMPARE(eventTimeLabel(event), QStringLiteral("09:05:07"));
    }

    // Colour and status are separate results and both are checked. With 4 connected of 3 known the
    // status is a warning like 2 of 3, but the colour is the grey of a row that has seen no
    // device. A total of 0 gives "--" instead of "0/0".
    void coloursTheHealthRows_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("status");
        using S = OpsHealthCell::Status;
        QTest::newRow("never seen") << 0 << 0 << "--"
                                    << "#6e7681" << int(S::none);
        QTest::newRow("all connected") << 3 << 3 << "3/3"
                                       << "#3fb950" << int(S::ok);
        QTest::newRow("some missing") << 2 << 3 << "2/3"
                                      << "#d29922" << int(S::warning);
        QTest::newRow("more than known") << 4 << 3 << "4/3"
                                         << "#6e7681" << int(S::warning);
    }

    void coloursTheHealthRows()
    {
        QFETCH(int, connected);
        QFETCH(int, total);
        const OpsHealthCell cell = opsHealthCell(connected, total);
        QTEST(cell.value, "value");
        QTEST(cell.colour.name(), "colour");
        QTEST(int(cell.status), "status");
    }

    // The badge shows when there is a critical or a recent event, but only unacknowledged critical
    // ones make it red and give it a number. After acknowledging, 0 critical and 2 recent leave a
    // plain badge without text.
    void badgesTheOperationsButton_data()
    {
        QTest::addColumn<int>("critical");
        QTest::addColumn<int>("recent");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("text");
        QTest::newRow("quiet") << 0 << 0 << false << false << "";
        QTest::newRow("recent warning") << 0 << 1 << true << false << "";
        QTest::newRow("two critical") << 2 << 2 << true << true << "2";
        QTest::newRow("acknowledged, still recent") << 0 << 2 << true << false << "";
    }

    void badgesTheOperationsButton()
    {
        QFETCH(int, critical);
        QFETCH(int, recent);
        const OpsBadge badge = opsBadge(critical, recent);
        QTEST(badge.shown, "shown");
        QTEST(badge.critical, "red");
        QTEST(badge.text, "text");
    }

    void keepsTheNewestEventsFirst()
    {
        QList<OpsEvent> events;
        for (int i = 0; i < 250; ++i) {
            OpsEvent event;
            event.message = QString::number(i);
            events << event;
        }
        // The input runs from oldest to newest and the result is reversed and cut at 100, so 250
        // events give 249 down to 150. A shorter list comes back at its own length.
        const QList<OpsEvent> newest = newestOpsEvents(events);
        QCOMPARE(newest.size(), 100);
        QCOMPARE(newest.first().message, QStringLiteral("249"));
        QCOMPARE(newest.last().message, QStringLiteral("150"));
        QCOMPARE(newestOpsEvents(events.mid(0, 3)).size(), 3);
        QCOMPARE(recurringIssueLine(3, { 1, 2 }), QStringLiteral("Lane 3: issues in Relays 1, 2"));
        QCOMPARE(eventLogCount(250), QStringLiteral("(250)"));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_OpsMonitorModel)
#include "tst_ops_monitor_model.moc"
