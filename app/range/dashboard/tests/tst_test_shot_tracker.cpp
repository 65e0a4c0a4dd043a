/*
 * Drives TestShotTracker through one test shot at a time: a start names the expected lanes and
 * opens a timed window, acknowledgements add render times in milliseconds, and testShotResultLines
 * turns the totals into text. Two tests use short windows and real waiting to check what happens
 * before, during and after one. The last test puts recording tablets in a registry and compares
 * the message each of them receives.
 */
#include "range/dashboard/test_shot_tracker.h"
#include "range/display_link/lane_display_registry.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// The send callback captures this, so a tablet has to stay at its address while its client can
// send. A copy would share the client and still append to the original's list.
struct RecordingTablet {
    LaneDisplayClientPtr client = std::make_shared<LaneDisplayClient>();
    QList<Json> received;

    RecordingTablet(const QString& id, int lane)
    {
        client->tabletId = id;
        client->lane = lane;
        client->send = [this](const Json& message) { received.append(message); };
    }
};

} // namespace

class tst_TestShotTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsRenderTimesAboveTwoHundredAsSlow_data()
    {
        QTest::addColumn<QList<qint64>>("acks");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<QStringList>("lines");
        // The boundary case: 200 ms still counts as OK and 201 ms is the first slow value.
        QTest::newRow("200 is OK, 201 slow")
            << QList<qint64> { 200, 201 } << 2
            << QStringList { "Test shot results — 2 / 2 tablets responded",
                   "  OK 1 tablets rendered in < 200 ms", "  WARNING: 1 tablets rendered slowly (> 200 ms)" };
        // Responses count tablets but the expected total counts lanes, so two acknowledgements
        // from a single lane give 2 / 1.
        QTest::newRow("two tablets of one lane")
            << QList<qint64> { 150, 250 } << 1
            << QStringList { "Test shot results — 2 / 1 tablets responded",
                   "  OK 1 tablets rendered in < 200 ms", "  WARNING: 1 tablets rendered slowly (> 200 ms)" };
        QTest::newRow("one lane silent")
            << QList<qint64> { 40 } << 2
            << QStringList { "Test shot results — 1 / 2 tablets responded",
                   "  OK 1 tablets rendered in < 200 ms", "  NO RESPONSE: 1 tablets — no response received" };
        // With no lanes the OK line still appears with a zero, and the closing line replaces the
        // no-response count.
        QTest::newRow("nobody connected")
            << QList<qint64> {} << 0
            << QStringList { "Test shot results — 0 / 0 tablets responded",
                   "  OK 0 tablets rendered in < 200 ms", "  No primary tablets connected." };
    }

    void countsRenderTimesAboveTwoHundredAsSlow()
    {
        QFETCH(QList<qint64>, acks);
        QFETCH(int, lanes);
        TestShotTracker tracker;
        QList<int> expected;
        for (int lane = 1; lane <= lanes; ++lane) {
            expected << lane;
        }
        tracker.startTestShot(expected);
        for (qint64 ack : acks) {
            tracker.recordTestAck(ack);
        }
        // QTEST compares with the lines column of the current row, so wording, spacing and line
        // order all have to match.
        QTEST(testShotResultLines(tracker), "lines");
    }

    void ignoresAcknowledgementsOutsideTheWindow()
    {
        TestShotTracker tracker(80);
        tracker.recordTestAck(10);
        QCOMPARE(tracker.responded(), 0);
        // The spy is attached after the early acknowledgement, so that call is checked through
        // responded() alone.
        QSignalSpy changed(&tracker, &TestShotTracker::changed);
        tracker.startTestShot({ 3 });
        tracker.recordTestAck(120);
        QVERIFY(tracker.isRunning());
        QVERIFY(tarvex::test::waitUntil([&] { return !tracker.isRunning(); }, 2000));
        tracker.recordTestAck(30);
        QCOMPARE(tracker.acks(), QList<qint64>({ 120 }));
        // Three signals fit the start, the accepted 120 and the end of the window; the late 30
        // must neither be stored nor announced.
        QCOMPARE(changed.count(), 3);
    }

    void aNewShotRestartsTheWindowAndDropsEarlierAcks()
    {
        TestShotTracker tracker(150);
        tracker.startTestShot({ 1, 2 });
        tracker.recordTestAck(90);
        tarvex::test::spinFor(100);
        tracker.startTestShot({ 4 });
        // The first window would have ended at 150 ms. Restarted at 100 ms, the window now lasts
        // until about 250 ms.
        tarvex::test::spinFor(100);
        // 200 ms after the first start: the second window still runs.
        QVERIFY(tracker.isRunning());
        tracker.recordTestAck(60);
        QCOMPARE(tracker.acks(), QList<qint64>({ 60 }));
        QCOMPARE(tracker.expectedLanes(), QList<int>({ 4 }));
    }

    void sendsTheShotToEveryTabletOfEveryLaneOnce()
    {
        LaneDisplayRegistry registry;
        RecordingTablet first(QStringLiteral("a"), 5);
        RecordingTablet second(QStringLiteral("b"), 5);
        RecordingTablet third(QStringLiteral("c"), 9);
        for (auto* tablet : { &third, &first, &second }) {
            registry.registerLaneDisplay(tablet->client);
        }
        TestShotTracker tracker;
        // Lane 9 was registered first and leads the result; lane 5 appears once although two
        // tablets share it.
        QCOMPARE(tracker.sendTestShot(&registry), QList<int>({ 9, 5 }));
        QCOMPARE(tracker.expected(), 2);
        for (auto* tablet : { &first, &second, &third }) {
            QCOMPARE(tablet->received.size(), 1);
            // The serialized text is compared, so key order and number forms such as 0.0 matter as
            // well as the values.
            QCOMPARE(QString::fromStdString(tablet->received[0].dump()),
                QStringLiteral(
                    R"({"type":"test_shot","lane":%1,"x":0.0,"y":0.0,"score":10,"decimalScore":10.9,"isTestShot":true,"ttl_ms":5000})")
                    .arg(tablet->client->lane));
        }
        // A null registry still starts a shot: it replaces the previous one and expects no lanes.
        QVERIFY(tracker.sendTestShot(nullptr).isEmpty());
        QVERIFY(tracker.isRunning());
        QCOMPARE(tracker.expected(), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TestShotTracker)
#include "tst_test_shot_tracker.moc"
