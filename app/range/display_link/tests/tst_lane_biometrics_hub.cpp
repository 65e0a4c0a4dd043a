/*
 * Feeds JSON messages straight into the biometrics hub and fake clients into the lane display
 * registry, with no socket or database. The hub keeps its state per lane: latest sample, focus
 * history, recent shot windows with a running count, and pairing status. Tests read it back
 * through the accessors, the changed signal and the onSample hook. Samples announce a change only
 * after a delay that needs the event loop, while windows and clearing announce it at once. The
 * registry test takes two clients through a move, a kick and a replacement under the same id.
 */
#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;

namespace
{

// The callbacks hold the raw pointers, so the list and the counter must stay alive as long as
// anything may call send or close. Several clients may share them, as the replacement check does.
LaneDisplayClientPtr hubTestClient(const QString& id, int lane, QList<Json>* sent, int* closed)
{
    auto client = std::make_shared<LaneDisplayClient>();
    client->tabletId = id;
    client->lane = lane;
    client->send = [sent](const Json& message) { sent->append(message); };
    client->close = [closed] { ++*closed; };
    return client;
}

} // namespace

class tst_LaneBiometricsHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusIsRoundedAndClamped_data()
    {
        QTest::addColumn<double>("focus");
        QTest::addColumn<int>("kept");
        QTest::newRow("above") << 104.6 << 100;
        QTest::newRow("below") << -3.0 << 0;
        QTest::newRow("half up") << 41.5 << 42;
    }
    void focusIsRoundedAndClamped()
    {
        QFETCH(double, focus);
        QFETCH(int, kept);
        LaneBiometricsHub hub;
        hub.onLaneBiometrics(Json { { "lane", 3 }, { "tablet_id", "t" }, { "focus", focus } });
        // The latest sample keeps the number as sent, such as 104.6, while the history holds a
        // whole number limited to 0 to 100, here 100.
        QCOMPARE(hub.laneBiometrics(3)->focus, focus);
        QCOMPARE(hub.focusHistory(3), QList<int>({ kept }));
        // A message without a battery reading gives -1, which stays distinct from an empty battery
        // at 0.
        QCOMPARE(hub.laneBiometrics(3)->battery, qint64(-1));
    }

    // A tablet's numbers are outside input: one no headband gives is not kept, so nothing casts it.
    void impossibleReadingsAreIgnoredWithALogLine_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("logged");
        // The log shows six significant digits, so this value appears as 6.41111e+16.
        QTest::newRow("huge bpm") << "bpm" << 64111111111111111.6 << "bpm 6.41111e+16 is not a heart rate";
        QTest::newRow("negative bpm") << "bpm" << -5.0 << "bpm -5 is not a heart rate";
        // Together with the 300 accepted further down, this pins the upper limit: 300 passes and
        // 301 does not.
        QTest::newRow("bpm past a heart") << "bpm" << 301.0 << "bpm 301 is not a heart rate";
        // Focus may stray a little, as 104.6 and -3 are accepted elsewhere in this class, so the
        // rejected values here lie far outside the scale.
        QTest::newRow("huge focus") << "focus" << 1e17 << "focus 1e+17 is outside its scale";
        QTest::newRow("far negative focus") << "focus" << -3e12 << "focus -3e+12 is outside its scale";
    }
    void impossibleReadingsAreIgnoredWithALogLine()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, logged);
        LaneBiometricsHub hub;
        int samples = 0;
        hub.onSample = [&samples](const LaneBiometricSample&) { ++samples; };
        tarvex::test::LogCapture log;
        Json sample { { "lane", 4 }, { "tablet_id", "t" }, { "ecg_on", true }, { "ecg_q", 0.9 },
            { "bpm", 64 }, { "focus", 50 } };
        // Only this key changes in an otherwise acceptable sample, so nothing else can cause the
        // rejection. One bad value drops the whole sample: no latest reading, no history entry, no
        // hook call and no status.
        sample[key.toStdString()] = value;
        hub.onLaneBiometrics(sample);
        QVERIFY(!hub.laneBiometrics(4));
        QVERIFY(hub.focusHistory(4).isEmpty());
        QCOMPARE(samples, 0);
        QVERIFY(!laneBiometricStatus(hub, 4));
        QVERIFY2(log.contains(QStringLiteral("[Biometrics] Lane 4 sample ignored: ") + logged),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        // The next sound one is taken as ever, and its status is what it read.
        hub.onLaneBiometrics(Json { { "lane", 4 }, { "tablet_id", "t" }, { "ecg_on", true }, { "ecg_q", 0.9 },
            { "bpm", 300 }, { "focus", 104.6 } });
        const std::optional<Json> status = laneBiometricStatus(hub, 4);
        QVERIFY(status);
        QCOMPARE(status->at("bpm").get<int>(), 300);
        // The status rounds 104.6 to 105 without limiting it to 100, unlike the focus history.
        QCOMPARE(status->at("focus").get<int>(), 105);
        QCOMPARE(samples, 1);
    }

    void samplesWithoutALaneAreIgnored()
    {
        LaneBiometricsHub hub;
        hub.onLaneBiometrics(Json { { "lane", -1 }, { "focus", 5 } });
        hub.onLaneBiometrics(Json { { "focus", 5 } });
        // The lane is valid here, but a focus that is not a number discards the sample, so lane 2
        // stays empty.
        hub.onLaneBiometrics(Json { { "lane", 2 }, { "focus", "high" } });
        QVERIFY(!hub.laneBiometrics(-1) && !hub.laneBiometrics(2));
    }

    void windowsKeepThirtyAndCountAll()
    {
        LaneBiometricsHub hub;
        QSignalSpy changed(&hub, &LaneBiometricsHub::changed);
        // Without a shot_ts the window is neither counted nor announced; the signal count of 31 at
        // the end covers this message too.
        hub.onLaneBiometricWindow(Json { { "lane", 1 } });
        QCOMPARE(hub.windowCount(1), 0);
        for (int i = 0; i < 31; ++i) {
            hub.onLaneBiometricWindow(Json { { "lane", 1 }, { "shot_ts", i } });
        }
        QCOMPARE(hub.windowCount(1), 31);
        QCOMPARE(hub.windows(1).size(), 30);
        // Shots 0 to 30 were sent and the list holds 30, so shot 0, the oldest, has gone and 1
        // comes first. The count still includes it.
        QCOMPARE(hub.windows(1).first()["shot_ts"].get<int>(), 1);
        QCOMPARE(changed.count(), 31);
    }

    void tenSamplesNotifyOnce()
    {
        LaneBiometricsHub hub;
        QSignalSpy changed(&hub, &LaneBiometricsHub::changed);
        for (int i = 0; i < 10; ++i) {
            hub.onLaneBiometrics(Json { { "lane", 4 }, { "focus", i } });
        }
        // No event loop has run yet, so the notification is still outstanding. After the wait the
        // ten samples share one signal, yet all ten are in the history: only the announcements are
        // merged.
        QCOMPARE(changed.count(), 0);
        tarvex::test::spinFor(400);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(hub.focusHistory(4).size(), 10);
    }

    // A shooter moved off a lane takes the headband's readings along: the lane's are gone, the others stay.
    void clearingALaneForgetsOnlyThatLane()
    {
        LaneBiometricsHub hub;
        for (int lane : { 3, 4 }) {
            hub.onLaneBiometrics(Json { { "lane", lane }, { "focus", 40 } });
            hub.onLaneBiometricWindow(Json { { "lane", lane }, { "shot_ts", 7 } });
            hub.onLaneBiometricPairing(
                Json { { "lane", lane }, { "state", "connected" }, { "device", "H" } });
        }
        // The spy starts after the setup, and no event loop runs below, so a delayed notification
        // from the samples above cannot reach it. The one signal counted comes from the clearing
        // itself.
        QSignalSpy changed(&hub, &LaneBiometricsHub::changed);
        hub.clearLaneBiometrics(3);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!hub.laneBiometrics(3));
        QVERIFY(!hub.laneBiometricsStatus(3));
        QVERIFY(hub.windows(3).isEmpty());
        QVERIFY(hub.focusHistory(3).isEmpty());
        // Clearing also resets the running count, which dropping old windows from a full list does
        // not do.
        QCOMPARE(hub.windowCount(3), 0);
        QVERIFY(!laneBiometricStatus(hub, 3));
        QCOMPARE(hub.laneBiometrics(4)->focus, 40.0);
        QCOMPARE(hub.laneBiometricsStatus(4)->state, QStringLiteral("connected"));
        QCOMPARE(hub.windowCount(4), 1);
        // A lane that held nothing changes nothing.
        hub.clearLaneBiometrics(9);
        QCOMPARE(changed.count(), 1);
    }

    void registryKicksAndReassigns()
    {
        LaneDisplayRegistry registry;
        QList<Json> sentA;
        QList<Json> sentB;
        int closedA = 0;
        int closedB = 0;
        const LaneDisplayClientPtr a = hubTestClient(QStringLiteral("a"), 2, &sentA, &closedA);
        const LaneDisplayClientPtr b = hubTestClient(QStringLiteral("b"), 2, &sentB, &closedB);
        QVERIFY(registry.registerLaneDisplay(a) && registry.registerLaneDisplay(b));
        QList<int> reassigned;
        registry.setReassignmentCallback(
            [&](const LaneDisplayClientPtr& client) { reassigned.append(client->lane); });
        // Moving a tablet to the lane it is already on returns false and sends it no message.
        QVERIFY(!registry.reassignLaneDisplay(QStringLiteral("a"), 2));
        QVERIFY(sentA.isEmpty());
        QVERIFY(registry.reassignLaneDisplay(QStringLiteral("a"), 5));
        QCOMPARE(sentA.last()["new_lane"].get<int>(), 5);
        // The callback reads client->lane as 5, so the lane has already been updated when it runs.
        QCOMPARE(reassigned, QList<int>({ 5 }));
        QCOMPARE(registry.clientsForLane(5).size(), std::size_t(1));
        QCOMPARE(registry.clientsForLane(2).size(), std::size_t(1));
        // A kick sends the reason, closes the client and takes it off its lane within the call, so
        // lane 2 is empty straight afterwards. An unknown id is simply ignored.
        registry.kickLaneDisplay(QStringLiteral("b"));
        QCOMPARE(sentB.last()["reason"].get<std::string>(), std::string("kicked by admin"));
        QCOMPARE(closedB, 1);
        QVERIFY(!registry.hasClientsOnLane(2));
        registry.kickLaneDisplay(QStringLiteral("nobody"));
        // A stale removal of a replaced client leaves the newer entry.
        const LaneDisplayClientPtr newer = hubTestClient(QStringLiteral("a"), 5, &sentA, &closedA);
        QVERIFY(registry.registerLaneDisplay(newer));
        // Both clients named a share this counter, so 1 means that registering the newer one
        // closed just the old one.
        QCOMPARE(closedA, 1);
        // Removal compares the client object and not only its id; otherwise a late disconnect of
        // the old connection would drop its replacement.
        QVERIFY(!registry.removeLaneDisplay(a));
        QCOMPARE(registry.find(QStringLiteral("a")), newer);
    }
};

TARVEX_TEST_MAIN(tst_LaneBiometricsHub)
#include "tst_lane_biometrics_hub.moc"
