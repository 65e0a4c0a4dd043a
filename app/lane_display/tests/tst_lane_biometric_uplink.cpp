/*
 * Runs a LaneBiometricUplink on top of a VelorinBandService and checks the JSON messages it gives
 * to its send callback. The tests collect the messages in one list and look them up by their type
 * field, because pairing, live, stream and window messages share that list. Signal comes from a
 * simulated headband or straight from feedWindowLength(), and shots enter through
 * openShotWindows() on the service. The uplink is started before the band connects, so the change
 * of connection happens under its eyes.
 */
#include "lane_display/lane_biometric_uplink.h"
#include "platform/ble/qt_ble_central.h"
#include "platform/preference_store.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/event_loop.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/json_keys.h"
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::LaneBiometricUplink;
using tarvex::lane_display::LaneBiometricsTiming;
using tarvex::biometrics::VelorinBandService;
using tarvex::biometrics::VelorinConnectionState;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// All values are milliseconds. A burst sends every 10 instead of every 40 and ends after 150,
// which leaves the two-second waits in the tests plenty of room.
LaneBiometricsTiming quickBiometrics()
{
    LaneBiometricsTiming timing;
    timing.liveMs = 40;
    timing.burstMs = 10;
    timing.burstLengthMs = 150;
    timing.windowDelayMs = 30;
    timing.streamMs = 50;
    return timing;
}

// The empty default lets a message without a type pass through the count as no match instead of
// throwing.
int sentOfType(const QList<Json>& sent, const char* type)
{
    int count = 0;
    for (const Json& message : sent) {
        count += message.value("type", std::string()) == type ? 1 : 0;
    }
    return count;
}

// Five seconds of signal and a little more, so the windows of shots opened before complete.
void feedWindowLength(VelorinBandService& band)
{
    tarvex::ble::BandSignalSynth synth;
    // 260 notifications of ten records make 2600 records. They are pushed into the processing in
    // one go, so the test does not spend the signal's five seconds on the clock.
    for (int i = 0; i < 260; ++i) {
        QByteArray notification;
        for (int r = 0; r < 10; ++r) {
            notification.append(synth.nextRecord());
        }
        band.processing().onBandPacket(notification);
    }
}

} // namespace

class tst_LaneBiometricUplink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aHeadbandThatNeverConnectsSendsNothing()
    {
        // The radio of a confined machine never finds a band.
        QTemporaryDir dir;
        // The directory is declared before the preferences and these before the band, so each
        // outlives what uses it: the band holds a plain pointer to the preferences.
        tarvex::PreferenceStore preferences(dir.filePath(QStringLiteral("p.ini")));
        VelorinBandService band(std::make_unique<tarvex::ble::QtBleCentral>(), &preferences);
        QList<Json> sent;
        LaneBiometricUplink publisher(
            band, [&](const Json& message) { sent.append(message); }, [] { return 3; },
            QStringLiteral("Mac-a"), quickBiometrics());
        publisher.startLaneUplink();
        // 200 ms is five live periods of 40 ms and four stream periods of 50 ms, so a timer that
        // sent without a band would leave something in the list.
        spinFor(200);
        QVERIFY(sent.isEmpty());
    }

    void aConnectedHeadbandIsCarriedToTheController()
    {
        tarvex::ble::SimulatedBandOptions options;
        options.name = QStringLiteral("Velrin-7");
        // The band gives its battery as text with a percent sign; the pairing message below must
        // carry the bare number 80.
        options.batteryText = "80%";
        tarvex::test::SimulatedHeadband headband(options);
        QList<Json> sent;
        int lane = 3;
        // The lane is asked through a callback and the clock is fixed, so sent_at can be compared
        // with an exact value further down.
        LaneBiometricUplink publisher(
            *headband.service, [&](const Json& message) { sent.append(message); }, [&] { return lane; },
            QStringLiteral("Mac-a"), quickBiometrics(), [] { return qint64(1766000000000); });
        publisher.startLaneUplink();
        QVERIFY(headband.connect());
        // At least one, not exactly one: the number of pairing messages on the way to connected is
        // left open. The loop below keeps the last, which must show the final state.
        QVERIFY(sentOfType(sent, "lane_biometric_pairing") >= 1);
        Json pairing;
        for (const Json& message : sent) {
            if (message.value("type", std::string()) == "lane_biometric_pairing") {
                pairing = message;
            }
        }
        // Comparing the dumped text checks the order of the keys and the number types along with
        // the values.
        QCOMPARE(QString::fromStdString(pairing.dump()),
            QStringLiteral(
                R"({"type":"lane_biometric_pairing","lane":3,"tablet_id":"Mac-a","state":"connected","device":"Velrin-7","battery":80})"));
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometrics") >= 2; }));
        // liveMessage() gives the live message on request, so its keys can be checked without
        // picking one out of the list.
        const Json live = publisher.liveMessage();
        QCOMPARE(tarvex::test::jsonKeys(live),
            QStringList({ "type", "lane", "tablet_id", "device", "sent_at", "focus", "distraction", "blinks",
                "battery", "ecg_on", "bpm", "ecg_q", "hrv_ready", "emg_on", "emg_env", "emg_q" }));
        QCOMPARE(live["sent_at"].get<qint64>(), qint64(1766000000000));

        // A shot makes the live values go out faster for a while.
        const qint64 shotAt = QDateTime::currentMSecsSinceEpoch();
        // Opening shot windows on the service is also what starts the burst; the uplink is not
        // called directly.
        headband.service->openShotWindows(shotAt);
        QVERIFY(publisher.bursting());
        QVERIFY(waitUntil([&] { return !publisher.bursting(); }, 2000));

        // The rows go out in their five arrays.
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometric_stream") >= 1; }));
        Json stream;
        for (const Json& message : sent) {
            if (message.value("type", std::string()) == "lane_biometric_stream") {
                stream = message;
            }
        }
        QCOMPARE(tarvex::test::jsonKeys(stream),
            QStringList({ "type", "lane", "tablet_id", "focus_rows", "blink_events", "rpeak_rows", "ecg_rows", "emg_rows" }));

        // Five seconds of signal after the shot complete its windows.
        feedWindowLength(*headband.service);
        // Exactly one window message is expected for the one shot, and it comes by waiting because
        // the uplink holds windows back for windowDelayMs.
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometric_window") == 1; }));
        // Live values may follow it at once.
        Json window;
        for (const Json& message : sent) {
            if (message.value("type", std::string()) == "lane_biometric_window") {
                window = message;
            }
        }
        QCOMPARE(window["shot_ts"].get<qint64>(), shotAt);
        QCOMPARE(window["lane"].get<int>(), 3);
        QVERIFY(window.contains("focus"));

        publisher.stopLaneUplink();
        // The count is taken after the stop. From here a new shot must not start a burst, and
        // neither the disconnect nor a timer may add a message.
        const qsizetype before = sent.size();
        headband.service->openShotWindows(shotAt + 1000);
        QVERIFY(!publisher.bursting());
        QCoro::waitFor(headband.service->disconnectBand());
        // 120 ms covers three live periods and two stream periods of the quick timing.
        spinFor(120);
        QCOMPARE(sent.size(), before);
    }

    // The on flag of a channel stays in the message even when the channel is off. ECG off drops
    // bpm, ecg_q and hrv_ready; EMG off drops emg_env and emg_q. The lists are compared in order,
    // so each row also fixes where the keys stand.
    void aChannelLeftOffSendsNoneOfItsValues_data()
    {
        QTest::addColumn<bool>("ecg");
        QTest::addColumn<bool>("emg");
        QTest::addColumn<QStringList>("keys");
        const QStringList head { "type", "lane", "tablet_id", "device", "sent_at", "focus", "distraction",
            "blinks", "battery" };
        QTest::newRow("ECG off") << false << true
                                 << head + QStringList { "ecg_on", "emg_on", "emg_env", "emg_q" };
        QTest::newRow("EMG off") << true << false
                                 << head + QStringList { "ecg_on", "bpm", "ecg_q", "hrv_ready", "emg_on" };
    }
    void aChannelLeftOffSendsNoneOfItsValues()
    {
        QFETCH(bool, ecg);
        QFETCH(bool, emg);
        QFETCH(QStringList, keys);
        tarvex::test::SimulatedHeadband headband;
        // Both settings are written before the band connects, so they are in place when the
        // channels are enabled.
        headband.preferences->setBool(QStringLiteral("vl_ecg_auto_enable"), ecg);
        headband.preferences->setBool(QStringLiteral("vl_emg_auto_enable"), emg);
        QList<Json> sent;
        LaneBiometricUplink uplink(
            *headband.service, [&](const Json& message) { sent.append(message); }, [] { return 3; },
            QStringLiteral("Mac-a"), quickBiometrics());
        uplink.startLaneUplink();
        QVERIFY(headband.connect());
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometrics") >= 1; }));
        Json live;
        // Runs to the end of the list on purpose: the last live message is the one compared.
        for (const Json& message : sent) {
            if (message.value("type", std::string()) == "lane_biometrics") {
                live = message;
            }
        }
        QCOMPARE(tarvex::test::jsonKeys(live), keys);
        QCOMPARE(live["ecg_on"].get<bool>(), ecg);
        QCOMPARE(live["emg_on"].get<bool>(), emg);
        uplink.stopLaneUplink();
    }

    void aClosedSocketKeepsTheRowsAndWindowsForLater()
    {
        tarvex::test::SimulatedHeadband headband;
        QList<Json> sent;
        bool open = false;
        // The empty argument stands where the other test passes its clock. The callback after it
        // reports whether the socket is open and reads the local flag each time, so the test can
        // open it later.
        LaneBiometricUplink uplink(
            *headband.service, [&](const Json& message) { sent.append(message); }, [] { return 3; },
            QStringLiteral("Mac-a"), quickBiometrics(), {}, [&] { return open; });
        uplink.startLaneUplink();
        QVERIFY(headband.connect());
        const qint64 shotAt = QDateTime::currentMSecsSinceEpoch();
        headband.service->openShotWindows(shotAt);
        // Two shots 100 ms apart, so that the order of the waiting windows can be checked and not
        // just their number.
        headband.service->openShotWindows(shotAt + 100);
        feedWindowLength(*headband.service);
        // Waits until the service itself has completed the second shot's window. Without this the
        // zero counts below could pass merely because there was nothing to send yet.
        QVERIFY(waitUntil([&] {
            const auto& last = headband.service->lastFocusShotWindow.value();
            return last && last->shotTs == shotAt + 100;
        }, 8000));
        // Far longer than the 30 ms window delay and the 50 ms stream period, so a send that
        // ignored the closed socket would have happened by now.
        spinFor(200);
        QCOMPARE(sentOfType(sent, "lane_biometric_stream"), 0);
        QCOMPARE(sentOfType(sent, "lane_biometric_window"), 0);
        // The rows must still lie in the processing: taking them out while the socket is closed
        // would lose them.
        QVERIFY(!headband.service->processing().liveRows().empty());
        // The socket opens again: the waiting windows in order, then the rows.
        open = true;
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometric_stream") >= 1; }));
        // Checked without another wait: once a stream message is in the list, both windows must
        // already have gone.
        QCOMPARE(sentOfType(sent, "lane_biometric_window"), 2);
        QList<qint64> shots;
        for (const Json& message : sent) {
            if (message.value("type", std::string()) == "lane_biometric_window") {
                shots.append(message["shot_ts"].get<qint64>());
            }
        }
        QCOMPARE(shots, QList<qint64>({ shotAt, shotAt + 100 }));
        uplink.stopLaneUplink();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below.
TARVEX_TEST_GUILESS_MAIN(tst_LaneBiometricUplink)
#include "tst_lane_biometric_uplink.moc"
