/*
 * Runs tablets and a TV client against a started display link and checks what reaches the
 * session's SQLite file, the hub and the screen. Tablet messages pass through the link into the
 * hub, whose hooks feed the recorder bridge and its writer; rows arrive in the database some time
 * later, so the test polls before it reads them. The other tests leave out the sockets and call
 * the hub, the resampler or the bridge directly. The expected values further down depend on the
 * fixed numbers in the message builders.
 */
#include "display_link_fixture.h"

#include "range/display_link/lane_biometric_recorder_bridge.h"
#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/scoreboard.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"
#include "tests/support/tv_test_client.h"

#include <QTest>

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

namespace
{

// Returns a tablet only once its lane_snapshot has arrived, so a test never sends readings before
// the link has answered the hello. A failed open or a missing snapshot gives null, which the
// caller has to check.
std::unique_ptr<LaneTabletClient> recordingTabletOn(DisplayLinkFixture& f, int lane, const QString& id)
{
    auto tablet = std::make_unique<LaneTabletClient>(lane, id);
    if (!tablet->open(f.port())) {
        return nullptr;
    }
    tablet->hello(0);
    if (tablet->waitForType(QStringLiteral("lane_snapshot")) < 0) {
        return nullptr;
    }
    return tablet;
}

// sent_at is a constant because it comes back as ts in the biometric_samples row; changing it
// breaks that comparison.
Json live(int lane, double focus, double bpm, double ecgQ, int battery)
{
    return Json { { "type", "lane_biometrics" }, { "lane", lane }, { "tablet_id", "x" }, { "device", "Velrin-3" },
        { "sent_at", qint64(1766000000000) }, { "focus", focus }, { "distraction", 12.0 }, { "blinks", 4 },
        { "battery", battery }, { "ecg_on", true }, { "bpm", bpm }, { "ecg_q", ecgQ }, { "hrv_ready", false },
        { "emg_on", false } };
}

// Offsets are in seconds around the shot: beats at -0.8 and 0.2 lie 1.0 s apart, which makes 60
// bpm, and the blink at -1.25 becomes 1250 ms before it. The default of 150 curve points is above
// the 48 a TV receives, so it exercises resampling too. A curveLength of 0 empties the curve but
// leaves the ECG part filled.
Json window(int lane, qint64 shotTs, int curveLength = 150)
{
    Json curve = Json::array();
    for (int i = 0; i < curveLength; ++i) {
        curve.push_back(40 + i % 50);
    }
    return Json { { "type", "lane_biometric_window" }, { "lane", lane }, { "tablet_id", "x" }, { "shot_ts", shotTs },
        { "focus", { { "fs", 10 }, { "break_index", 100 }, { "curve", curve }, { "blinks_rel", { -1.25 } } } },
        { "ecg", { { "fs", 50 }, { "break_index", 500 }, { "samples", { 0.5, 1.0, 1.5 } }, { "beats_rel", { -0.8, 0.2 } } } } };
}

// The single focus row is what the focus_samples query expects to find exactly once. Series
// without data are sent as empty arrays, not left out.
Json stream(int lane, qint64 ts)
{
    return Json { { "type", "lane_biometric_stream" }, { "lane", lane }, { "tablet_id", "x" },
        { "focus_rows", { { { "ts", ts }, { "focus", 60.0 }, { "distraction", 10.0 }, { "blink_detected", 0 } } } },
        { "blink_events", { ts } }, { "rpeak_rows", Json::array() }, { "ecg_rows", { { { "ts", ts }, { "bpm", 70.0 }, { "quality", 0.9 } } } },
        { "emg_rows", Json::array() } };
}

} // namespace

class tst_LaneBiometricRecording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabletsRowsLandUnderTheControllersSession()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(5));
        auto tablet = recordingTabletOn(f, 3, QStringLiteral("tab-3"));
        auto other = recordingTabletOn(f, 3, QStringLiteral("tab-3b"));
        auto five = recordingTabletOn(f, 5, QStringLiteral("tab-5"));
        QVERIFY(tablet && other && five);
        QVERIFY(f.link->biometricRecorder() && f.link->biometricRecorder()->started());
        const QString ctrl = f.controller->controllerId();
        QVERIFY(ctrl.startsWith(QLatin1String("ctrl_")));

        // The capture must exist before the malformed messages go out, since the log line checked
        // later is written while the link handles them.
        tarvex::test::LogCapture log;
        tablet->sendJson(Json { { "type", "lane_biometric_pairing" }, { "lane", 3 }, { "tablet_id", "tab-3" },
            { "state", "connected" }, { "device", "Velrin-3" }, { "battery", 80 } });
        // The lane a tablet claims in its messages counts for nothing: its registered lane does.
        tablet->sendJson(live(9, 71.4, 64.6, 0.9, 19));
        tablet->sendJson(stream(9, 1766000000100));
        for (int i = 0; i < 3; ++i) {
            tablet->sendJson(window(3, 1766000001000 + i * 1000));
        }
        // Bad input adds nothing and leaves the rest in place.
        five->sendJson(Json { { "type", "lane_biometric_window" }, { "lane", 5 } });
        five->sendJson(Json { { "type", "lane_biometric_window" }, { "shot_ts", "soon" }, { "focus", { { "curve", { 1 } } } } });
        // A text ts makes the inbound handler throw. The link logs that and keeps the connection
        // usable, as the valid window sent later on the same socket is still stored.
        five->sendJson(Json { { "type", "lane_biometric_stream" }, { "focus_rows", { { { "ts", "x" } } } } });
        five->sendJson(Json { { "type", "lane_biometric_window" }, { "shot_ts", 5 }, { "ecg", { { "samples", "abc" } } } });
        // This window gets shotIndex 1 below, which shows that the rejected ones before it did not
        // advance the lane's numbering.
        five->sendJson(window(5, 1766000002500));

        // The live sample is relayed to the second tablet on lane 3, with the claimed lane 9
        // replaced by 3, while the tablet on lane 5 receives nothing.
        QVERIFY(other->waitForType(QStringLiteral("lane_biometrics")) >= 0);
        QCOMPARE(other->framesOfType(QStringLiteral("lane_biometrics")).last()["lane"].get<int>(), 3);
        QCOMPARE(five->countOfType(QStringLiteral("lane_biometrics")), 0);

        const QString db = f.session.path();
        // Each recording tablet's last message is a valid window, so the fourth row (three from
        // lane 3, one from lane 5) is the sign to go on; the queries after it read once without
        // polling.
        QVERIFY(waitUntil([&] {
            return tarvex::test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("4");
        }, 8000));
        QCOMPARE(tarvex::test::sqliteRead(db, QStringLiteral("SELECT sessionId, playerId, lane, ts, round(focus,1), bpm FROM biometric_samples")),
            ctrl + QStringLiteral("|player3|3|1766000000000|71.4|64.6"));
        QCOMPARE(tarvex::test::sqliteRead(db, QStringLiteral("SELECT lane, playerId, shotIndex FROM biometric_shot_windows ORDER BY id")),
            QStringLiteral("3|player3|1\n3|player3|2\n3|player3|3\n5|player5|1"));
        // The '-' marks a NULL series_id: the row belongs to the session but to no series.
        QCOMPARE(tarvex::test::sqliteRead(db, QStringLiteral("SELECT session_id, ifnull(series_id, '-') FROM focus_samples")),
            ctrl + QStringLiteral("|-"));
        QCOMPARE(tarvex::test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window")), QStringLiteral("4"));
        QCOMPARE(tarvex::test::sqliteRead(db, QStringLiteral("SELECT lane, playerId, deviceName, unpairedAt IS NULL FROM biometric_pairings")),
            QStringLiteral("3|player3|Velrin-3|1"));
        QVERIFY(log.contains(QStringLiteral("[SYNC-DIAG] !! _handleLaneDisplayInbound THREW type=lane_biometric_stream")));

        // The range's views: lane 3's live status and its last window for the TVs.
        const LaneBiometricsHub& hub = *f.link->biometricsHub();
        const std::optional<Json> bio = laneBiometricStatus(hub, 3);
        QVERIFY(bio);
        // The status rounds 71.4 to 71 and 64.6 to 65, whereas the stored row keeps the fractions.
        // Comparing the dumped text also pins the order of the keys.
        QCOMPARE(QString::fromStdString(bio->dump()), QStringLiteral(R"({"focus":71,"bpm":65,"ok":true,"blinks":4})"));
        auto tv = std::make_unique<TvTestClient>(QStringLiteral("tv-3"), QStringLiteral("Screen 3"));
        QVERIFY(tv->open(f.port()));
        tv->hello(0, QStringLiteral("singleLane"), Json { { "lane", 3 } });
        QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
        // Frames from the handshake are dropped so that they cannot satisfy the wait after the
        // refresh.
        tv->clearFrames();
        f.link->scoreboard()->refreshScoreboard();
        QVERIFY(tv->waitForType(QStringLiteral("lane_focus_data")) >= 0);
        const Json focus = tv->framesOfType(QStringLiteral("lane_focus_data")).last();
        QCOMPARE(QString::fromStdString(focus["bio"].dump()), QString::fromStdString(bio->dump()));
        // Shot 3 is the newest of lane 3's three windows.
        QCOMPARE(focus["bioShot"]["shot"].get<int>(), 3);
        QCOMPARE(focus["bioShot"]["focusCurve"].size(), std::size_t(48));
        QCOMPARE(focus["bioShot"]["bpmAtShot"].get<int>(), 60);
        QCOMPARE(focus["bioShot"]["blinkMsBefore"].get<int>(), 1250);
    }

    void liveStatusRules()
    {
        LaneBiometricsHub hub;
        // Storing and querying with an explicit time lets the test check expiry without waiting.
        const QDateTime at = QDateTime::currentDateTime();
        // 50.5 rounds up to 51. The low quality removes the bpm key altogether, besides turning ok
        // false.
        hub.onLaneBiometrics(live(3, 50.5, 70.2, 0.4, 20), at);
        // ECG quality 0.4 is not trusted.
        QCOMPARE(QString::fromStdString(laneBiometricStatus(hub, 3, at)->dump()), QStringLiteral(R"({"focus":51,"ok":false,"blinks":4})"));
        // A reading exactly 6000 ms old still counts; one millisecond more and there is no status.
        QVERIFY(laneBiometricStatus(hub, 3, at.addMSecs(6000)));
        QVERIFY(!laneBiometricStatus(hub, 3, at.addMSecs(6001)));
        // Disconnecting hides the status at once, even at age zero, when the sample itself has not
        // expired.
        hub.onLaneBiometricPairing(Json { { "lane", 3 }, { "state", "disconnected" } }, at);
        QVERIFY(!laneBiometricStatus(hub, 3, at));
        QVERIFY(!laneBiometricStatus(hub, 4, at));
        // An empty focus curve yields no shot window, although the message still carries ECG
        // samples.
        hub.onLaneBiometricWindow(window(4, 1000, 0));
        QVERIFY(!parseLaneShotWindow(hub, 4));
        hub.dispose();
    }

    // Qt Test pairs this with resampling() through the _data suffix and runs that once per row. 48
    // and 49 sit on either side of the limit, and 3 shows that a short series is not stretched.
    void resampling_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("48 stay") << 48 << 48;
        QTest::newRow("49 become 48") << 49 << 48;
        QTest::newRow("few stay") << 3 << 3;
        QTest::newRow("600 become 48") << 600 << 48;
    }

    void resampling()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        QList<double> values;
        // Each value equals its index, so the end points are easy to check: 600 values run from 0
        // to 599, and the 48 that remain must still start at 0 and end at 599.
        for (int i = 0; i < length; ++i) {
            values.append(i);
        }
        const QList<double> out = resampleTo48(values);
        QCOMPARE(out.size(), expected);
        QCOMPARE(out.first(), 0.0);
        QCOMPARE(out.last(), double(length - 1));
    }

    void theBridgeHooksOnceAndUnhooksOnlyItsOwn()
    {
        LaneBiometricsHub hub;
        LaneBiometricRecorderBridge bridge(nullptr, hub, [](int) { return std::nullopt; }, [] { return QStringLiteral("ctrl_1"); });
        bridge.startRecorderBridge();
        bridge.startRecorderBridge();
        hub.onLaneBiometricWindow(window(2, 10));
        // One window queues two writes, in line with the recording test, where four windows gave
        // four rows in each of two tables. The second start must not raise the number.
        QCOMPARE(bridge.writer().pendingCount(), 2);
        bool other = false;
        // Replacing a hook while the bridge is attached stands for another owner taking it over.
        // Stopping must clear the bridge's three other hooks and leave this one callable.
        hub.onStream = [&](const Json&) { other = true; };
        bridge.stopRecorderBridge();
        QVERIFY(!hub.onSample && !hub.onWindow && !hub.onPairing);
        QVERIFY(hub.onStream);
        hub.onLaneBiometricStream(stream(2, 1));
        QVERIFY(other);
        hub.dispose();
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after it, or the
// meta-object code is missing at link time.
TARVEX_TEST_GUILESS_MAIN(tst_LaneBiometricRecording)
#include "tst_lane_biometric_recording.moc"
