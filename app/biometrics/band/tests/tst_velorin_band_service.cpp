/*
 * Drives a band service against a simulated band and checks what it does through connection
 * states, log lines and stored preferences. A test builds a rig, or its own service where the
 * timing or the central must differ, scans, connects, then changes the simulated band's options in
 * mid-flight to provoke drops, silence or odd battery texts. The service works through the event
 * loop, so outcomes are awaited with waitUntil and a limit in milliseconds, and absences are
 * checked after spinFor. Log captures are created just before the stretch they judge, because
 * counts such as "exactly one attempt" depend on where the capture starts.
 */
#include "biometrics/band/velorin_band_service.h"
#include "platform/ble/qt_ble_central.h"
#include "platform/ble/simulated_band.h"
#include "platform/preference_store.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::ble::SimulatedBandCentral;
using tarvex::ble::SimulatedBandOptions;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

namespace
{

// The service against the simulated band, with the link's waits a hundredth of their length.
struct BandRig : test::SimulatedHeadband {
    using test::SimulatedHeadband::SimulatedHeadband;
};

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. Test slots share no members: each builds its own service and
// band, so they can run singly or in another order.
class tst_VelorinBandService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aScanListsTheBandOnceWithItsFirstSignal()
    {
        BandRig rig;
        QCoro::waitFor(rig.service->startBandScan(15000));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::scanning);
        QVERIFY(waitUntil([&] { return rig.service->connectionState.value() == VelorinConnectionState::deviceFound; }));
        // A repeated result for the same id, now at -80, must neither add an entry nor replace the
        // -50 first seen. The other two results are stronger at -40 but must stay out of the list:
        // one has a foreign name, the other an empty one.
        rig.band->options().rssi = -80;
        Q_EMIT rig.band->scanResults({ { rig.band->options().id, rig.band->options().name, -80 },
            { QStringLiteral("AA:00"), QStringLiteral("Other band"), -40 }, { QStringLiteral("AA:01"), QString(), -40 } });
        QCOMPARE(rig.service->foundDevices().size(), 1);
        QCOMPARE(rig.service->foundDevices().first().rssi, -50);
        QCOMPARE(rig.service->foundDevices().first().toString(), QStringLiteral("VelorinDevice(Velrin-S01, rssi: -50)"));
        // A second scan while one runs does nothing.
        QCoro::waitFor(rig.service->stopBandScan());
        // Stopping a scan that has already found a band keeps deviceFound; only a scan with
        // nothing to show falls back to disconnected.
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::deviceFound);
    }

    void aScanThatEndsEmptyIsDisconnected()
    {
        SimulatedBandOptions options;
        // Out of range, the simulated band does not turn up in the scan, so the 50 ms limit is
        // what ends it.
        options.inRange = false;
        BandRig rig(options);
        QCoro::waitFor(rig.service->startBandScan(50));
        QVERIFY(waitUntil([&] { return rig.service->connectionState.value() == VelorinConnectionState::disconnected; }));
        QVERIFY(rig.service->foundDevices().isEmpty());
    }

    void aScanAskedForWhileOneRunsIsRefused_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("visible") << false;
        QTest::newRow("silent") << true;
    }
    void aScanAskedForWhileOneRunsIsRefused()
    {
        QFETCH(bool, silent);
        SimulatedBandOptions options;
        options.inRange = false;
        BandRig rig(options);
        // The capture has to exist before the first scan, since the final check counts that scan's
        // start line as the single one.
        LogCapture log;
        QCoro::waitFor(rig.service->startBandScan(200));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::scanning);
        // A second, longer scan would keep the state at scanning; refused, the first one's end stands.
        QCoro::waitFor(rig.service->startBandScan(60000, silent));
        // The limit lies between the two scan lengths: the first scan ends after 200 ms, while an
        // accepted second one would hold the state at scanning for 60 s and fail the wait at 5 s.
        QVERIFY(waitUntil(
            [&] { return rig.service->connectionState.value() == VelorinConnectionState::disconnected; },
            5000));
        QCOMPARE(log.count(QStringLiteral("Velorin: Starting BLE scan")), 1);
    }

    void connectSwitchesBothChannelsOnAndRemembersTheBand()
    {
        BandRig rig;
        LogCapture log;
        QVERIFY(rig.connect());
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::connected);
        // The comparison fixes the order as well as the content: channel 1 is written before
        // channel 2, each once.
        QCOMPARE(rig.band->controlWrites(), QStringList({ QStringLiteral("CH1_ON"), QStringLiteral("CH2_ON") }));
        QVERIFY(rig.service->ecgEnabled() && rig.service->emgEnabled());
        // Id and name are both stored on a successful connect; the remembered band is what a later
        // reconnect goes by.
        QCOMPARE(rig.preferences->getString(QStringLiteral("vl_last_device_id")), rig.band->options().id);
        QCOMPARE(rig.preferences->getString(QStringLiteral("vl_last_device_name")), QStringLiteral("Velrin-S01"));
        QCOMPARE(rig.service->connectedDeviceName.value(), std::optional<QString>(QStringLiteral("Velrin-S01")));
        // The battery level arrives separately from the connect result, so it is awaited and not
        // compared at once.
        QVERIFY(waitUntil([&] { return rig.service->batteryLevel.value() == 85; }));
        QVERIFY(log.contains(QStringLiteral("Velorin: Ignoring stale disconnect during connection setup")));
        QVERIFY(log.contains(QStringLiteral("Velorin: Fully connected and receiving data")));
        // The stream runs: focus comes after 0.6 s of samples.
        QVERIFY(waitUntil([&] { return rig.service->focus.value() > 0.0; }, 3000));
        // Writing a channel on twice writes nothing.
        QCoro::waitFor(rig.service->enableEcg());
        QCOMPARE(rig.band->controlWrites().size(), 2);
    }

    void onlyTheChannelsThePreferencesAllowAreSwitchedOn()
    {
        BandRig rig;
        // Set before connecting, because the channels are switched on during connection setup.
        // With ECG disallowed, only the CH2_ON write remains, which also shows that CH1 carries
        // ECG and CH2 EMG.
        rig.preferences->setBool(QStringLiteral("vl_ecg_auto_enable"), false);
        QVERIFY(rig.connect());
        QCOMPARE(rig.band->controlWrites(), QStringList({ QStringLiteral("CH2_ON") }));
        QVERIFY(!rig.service->ecgEnabled());
        QVERIFY(rig.service->emgEnabled());
    }

    void aBandWithoutTheDataCharacteristicIsRefused()
    {
        SimulatedBandOptions options;
        options.dataCharacteristic = false;
        BandRig rig(options);
        LogCapture log;
        QVERIFY(rig.scan());
        // The band is found and accepts the link, yet connectBand must return false: without the
        // data characteristic there is nothing to stream. The link has to be given up as well,
        // which the last check reads from the band's side.
        QVERIFY(!QCoro::waitFor(rig.service->connectBand(rig.service->foundDevices().first())));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::disconnected);
        QVERIFY(log.contains(QStringLiteral("Velorin: Data characteristic not found")));
        QVERIFY(!rig.band->linked());
    }

    void aBandWithoutControlConnectsWithBothChannelsOff()
    {
        SimulatedBandOptions options;
        // Unlike the data characteristic, control and battery are optional: the connect succeeds,
        // the channel flags stay false because no switch-on could be written, and the battery
        // level keeps its unknown value of -1.
        options.controlCharacteristic = false;
        options.batteryCharacteristic = false;
        BandRig rig(options);
        LogCapture log;
        QVERIFY(rig.connect());
        QVERIFY(!rig.service->ecgEnabled() && !rig.service->emgEnabled());
        QVERIFY(log.contains(QStringLiteral("Velorin ECG: control characteristic unavailable")));
        QVERIFY(log.contains(QStringLiteral("Velorin EMG: control characteristic unavailable")));
        // Gives a late battery value time to show up; checked at once, -1 would prove nothing.
        test::spinFor(100);
        QCOMPARE(rig.service->batteryLevel.value(), -1);
    }

    void aRefusedOrTimedOutConnectEndsDisconnected_data()
    {
        QTest::addColumn<bool>("timesOut");
        QTest::newRow("refused") << false;
        QTest::newRow("timed out") << true;
    }

    void aRefusedOrTimedOutConnectEndsDisconnected()
    {
        QFETCH(bool, timesOut);
        BandRig rig;
        // The scan runs with the default options, so the band is found first and the failure set
        // below strikes the connect alone.
        QVERIFY(rig.scan());
        // Exactly one of the two failure options is on in each row.
        rig.band->options().refuseConnect = !timesOut;
        rig.band->options().connectTimesOut = timesOut;
        LogCapture log;
        QVERIFY(!QCoro::waitFor(rig.service->connectBand(rig.service->foundDevices().first())));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::disconnected);
        QVERIFY(log.contains(QStringLiteral("Velorin: Connection error: ")));
        // The reconnect schedule is for a link that once stood; a first connect that fails must
        // not start it.
        QVERIFY(!rig.service->reconnectArmed());
    }

    void batteryTextsFollowTheBand_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");
        // Numbers outside 0 to 100 are clamped, so 120% reads as 100 and -5% as 0. Text without a
        // number leaves the level as it was, hence 60 for "abc".
        QTest::newRow("85%") << QByteArray("85%") << 85;
        QTest::newRow("120%") << QByteArray("120%") << 100;
        QTest::newRow("-5%") << QByteArray("-5%") << 0;
        QTest::newRow("abc") << QByteArray("abc") << 60;
    }

    void batteryTextsFollowTheBand()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        SimulatedBandOptions options;
        // The starting level differs from the results of the other rows, so a 60 at the end can
        // only mean that the new text was ignored.
        options.batteryText = "60%";
        BandRig rig(options);
        QVERIFY(rig.connect());
        // Waiting for the first reading keeps it from arriving later and overwriting the text set
        // next.
        QVERIFY(waitUntil([&] { return rig.service->batteryLevel.value() == 60; }));
        rig.band->setBatteryText(text);
        QCOMPARE(rig.service->batteryLevel.value(), level);
    }

    void aUserDisconnectEndsTheLinkForGood()
    {
        BandRig rig;
        QVERIFY(rig.connect());
        QVERIFY(waitUntil([&] { return rig.service->batteryLevel.value() == 85; }));
        LogCapture log;
        QCoro::waitFor(rig.service->disconnectBand());
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::disconnected);
        QCOMPARE(rig.service->batteryLevel.value(), -1);
        QCOMPARE(rig.service->connectedDeviceName.value(), std::nullopt);
        // A link loss reported after the user's own disconnect must not bring the schedule to
        // life. The first attempt is due after 0 s, so 200 ms would be enough to see it in the
        // log.
        rig.band->dropLink();
        test::spinFor(200);
        QCOMPARE(log.count(QStringLiteral("Velorin: reconnect attempt")), 0);
        QVERIFY(rig.service->processing().liveRows().empty());
    }

    void aDroppedLinkReconnectsOnAGrowingScheduleAndCarriesTheSessionOn()
    {
        BandRig rig;
        QVERIFY(rig.connect());
        // At least one blink is needed for the later comparison to mean something: a counter reset
        // by the reconnect would start again from 0.
        QVERIFY(waitUntil([&] { return rig.service->blinkCount.value() >= 1; }, 8000));
        const int blinks = rig.service->blinkCount.value();
        QVERIFY(!rig.service->processing().liveRows().focusRows.empty());
        LogCapture log;
        rig.band->dropLink();
        // Read straight after the drop, with no wait: disconnected is the state until the
        // reconnect schedule moves it to reconnecting.
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::disconnected);
        // The rows made before the drop wait for the next drain.
        QVERIFY(!rig.service->processing().liveRows().focusRows.empty());
        // The log gives unscaled seconds. The waits 0, 2, 4, 8, 15 and 15 add up to 44 s, which
        // the rig shortens to about 0.44 s, so the limit leaves ample room for the scans in
        // between.
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("Velorin: reconnect attempt")) >= 6; }, 8000));
        QStringList attempts;
        for (const QString& line : log.lines()) {
            if (line.startsWith(QStringLiteral("Velorin: reconnect attempt"))) {
                attempts << line;
            }
        }
        // The wait grows up to 15 s and then stays there, which is why attempts 5 and 6 read the
        // same. Only the first six are compared, as more may have been logged by now.
        QCOMPARE(attempts.mid(0, 6),
            QStringList({ QStringLiteral("Velorin: reconnect attempt 1 in 0s"), QStringLiteral("Velorin: reconnect attempt 2 in 2s"),
                QStringLiteral("Velorin: reconnect attempt 3 in 4s"), QStringLiteral("Velorin: reconnect attempt 4 in 8s"),
                QStringLiteral("Velorin: reconnect attempt 5 in 15s"), QStringLiteral("Velorin: reconnect attempt 6 in 15s") }));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::reconnecting);
        // After the drop the band stays out of range, so the attempts keep failing until it is put
        // back here.
        rig.band->options().inRange = true;
        QVERIFY(waitUntil([&] { return rig.service->isBandConnected(); }, 8000));
        QVERIFY(log.contains(QStringLiteral("Velorin: reconnected to Velrin-S01")));
        QVERIFY(rig.service->blinkCount.value() >= blinks);
        QVERIFY(!rig.service->reconnectArmed());
    }

    void aLinkedBandThatSendsNothingCountsAsLost()
    {
        // Four seconds of records, then the band keeps its link and falls silent.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("band.rec"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        ble::BandSignalSynth synth;
        // Four seconds of records go out as 200 notifications of ten records each, the count
        // awaited further down.
        for (int i = 0; i < 4 * ble::BandSignalSynth::kRate; ++i) {
            file.write(synth.nextRecord());
        }
        file.close();
        SimulatedBandOptions options;
        options.recordingFile = path;
        BandRig rig(options);
        QVERIFY(rig.connect());

        // An event loop held up for longer than the silence is not a silent band: its samples wait in
        // line and come at once.
        QElapsedTimer held;
        held.start();
        // Spins without processing events, so no sample and no timer of the service gets through
        // for 3.2 s, longer than the 3 s of silence allowed.
        while (held.elapsed() < 3200) {
        }
        test::spinFor(300);
        QVERIFY(rig.service->isBandConnected());

        LogCapture log;
        QVERIFY(waitUntil([&] { return rig.band->notificationsSent() == 200; }, 4000));
        QElapsedTimer quiet;
        quiet.start();
        // The link itself still stands, so the loss that follows can come only from the missing
        // samples.
        QVERIFY(rig.band->linked());
        QVERIFY(waitUntil([&] { return !rig.service->isBandConnected(); }, 6000));
        // The clock starts when the wait notices the last notification, slightly after it was
        // sent, so the bound sits a little under 3 s.
        QVERIFY2(quiet.elapsed() >= 2900, qPrintable(QString::number(quiet.elapsed())));
        QVERIFY(log.contains(QStringLiteral("Velorin: No samples for 3 s, the link counts as lost")));
        // The way of a lost band: the reconnect schedule, which finds the band and links it again, but
        // a link that brings no samples does not count as connected.
        QVERIFY(log.contains(QStringLiteral("Velorin: reconnect attempt 1 in 0s")));
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("Velorin: Velrin-S01 linked but still sends no samples")); }, 6000));
        QVERIFY(!log.contains(QStringLiteral("Velorin: reconnected to Velrin-S01")));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::reconnecting);
    }

    void aBandThatStaysMuteIsLostOnceAndRetriedOnTheSchedule_data()
    {
        QTest::addColumn<bool>("streamsAgain");
        QTest::newRow("stays mute") << false;
        QTest::newRow("streams again") << true;
    }

    void aBandThatStaysMuteIsLostOnceAndRetriedOnTheSchedule()
    {
        QFETCH(bool, streamsAgain);
        // The link's waits a hundredth of their length, and a band allowed 0.6 s without samples.
        QTemporaryDir dir;
        PreferenceStore preferences(dir.filePath(QStringLiteral("band.ini")));
        SimulatedBandOptions options;
        options.advertiseAfterMs = 5;
        auto central = std::make_unique<SimulatedBandCentral>(options);
        // Taken before the move, which leaves central empty. The pointer is usable only as long as
        // the service that now owns the object lives.
        SimulatedBandCentral* band = central.get();
        VelorinBandService service(std::move(central), &preferences, VelorinBandTiming { 0.01, 600 });
        QList<VelorinConnectionState> states;
        // Registered before the first scan, so that the list also holds the first connected state
        // counted at the end.
        service.connectionState.addListener([&](const VelorinConnectionState& state) { states.append(state); });
        QCoro::waitFor(service.startBandScan(15000));
        QVERIFY(waitUntil([&] { return !service.foundDevices().isEmpty(); }, 2000));
        QVERIFY(QCoro::waitFor(service.connectBand(service.foundDevices().first())));
        // An open recording session is needed to show that neither the silence nor the retries end
        // it.
        service.startBandRecording(QStringLiteral("s-1"));
        QVERIFY(waitUntil([&] { return service.focus.value() > 0.0; }, 3000));

        LogCapture log;
        band->options().mute = true;
        // The second attempt shows that the first one linked to a mute band and was counted as a
        // failure, with the schedule moving on from 0 s to 2 s.
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("Velorin: reconnect attempt 2 in 2s")); }, 6000));
        if (streamsAgain) {
            band->options().mute = false;
            QVERIFY(waitUntil([&] { return service.isBandConnected(); }, 6000));
            QVERIFY(log.contains(QStringLiteral("Velorin: reconnected to Velrin-S01")));
            QVERIFY(!service.reconnectArmed());
        } else {
            // Two further steps, 4 s and 8 s, show that links without samples do not set the
            // schedule back; a restart would log attempt 1 again, which the count below forbids.
            QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("Velorin: reconnect attempt 4 in 8s")); }, 8000));
            QCOMPARE(service.connectionState.value(), VelorinConnectionState::reconnecting);
        }
        // Lost once; every attempt after that waits longer than the one before.
        QCOMPARE(log.count(QStringLiteral("Velorin: No samples for 0.6 s, the link counts as lost")), 1);
        QCOMPARE(log.count(QStringLiteral("Velorin: reconnect attempt 1 in 0s")), 1);
        QVERIFY(log.contains(QStringLiteral("Velorin: Velrin-S01 linked but still sends no samples")));
        // The state "connected" (which opens a pairing) came at the first link and only once more, when
        // the samples came back; the recording carried on under its session.
        const qsizetype connected = states.count(VelorinConnectionState::connected);
        QCOMPARE(connected, streamsAgain ? 2 : 1);
        QCOMPARE(service.currentSessionId, std::optional<QString>(QStringLiteral("s-1")));
        QCoro::waitFor(service.disconnectBand());
    }

    void anotherBandInRangeEndsTheScheduleInDeviceFound()
    {
        BandRig rig;
        QVERIFY(rig.connect());
        rig.band->dropLink();
        // The band comes back under another identity.
        rig.band->options().id = QStringLiteral("5A:1B:00:00:00:02");
        rig.band->options().inRange = true;
        // The remembered id is gone, so the service offers the new band as found and leaves the
        // choice to the user; linking to it unasked would be wrong.
        QVERIFY(waitUntil([&] { return rig.service->connectionState.value() == VelorinConnectionState::deviceFound; }, 4000));
        QVERIFY(!rig.service->reconnectArmed());
    }

    void nothingRememberedMeansNoReconnect()
    {
        BandRig rig;
        LogCapture log;
        QCoro::waitFor(rig.service->reconnectRememberedBand());
        QVERIFY(log.contains(QStringLiteral("Velorin: nothing remembered, not reconnecting")));
        QCOMPARE(rig.service->connectionState.value(), VelorinConnectionState::disconnected);
    }

    void theRadioIsNotUsedOnAConfinedMachine()
    {
        // A failed QCOMPARE returns from the slot, so on a machine that is not confined the test
        // stops here, before the real Bluetooth central is created.
        QCOMPARE(qEnvironmentVariable("TARVEX_NETWORK"), QStringLiteral("loopback"));
        QTemporaryDir dir;
        PreferenceStore preferences(dir.filePath(QStringLiteral("p.ini")));
        VelorinBandService service(std::make_unique<ble::QtBleCentral>(), &preferences);
        LogCapture log;
        QCoro::waitFor(service.startBandScan(15000));
        QCOMPARE(service.connectionState.value(), VelorinConnectionState::error);
        QVERIFY(log.contains(QStringLiteral("Velorin: Bluetooth not supported on this device")));
        QVERIFY(service.central().peripheral(QStringLiteral("00:11:22:33:44:55")) == nullptr);
    }

    void aReplayedRecordingDecodesWholeRecordsOnly()
    {
        // 1003 records and three stray bytes: the last notification ends in a partial record.
        QTemporaryDir dir;
        // At ten records a notification, 1003 records make 100 full notifications and a last one
        // with three records and the three stray bytes, 101 in all.
        const QString path = dir.filePath(QStringLiteral("band.rec"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        ble::BandSignalSynth synth;
        for (int i = 0; i < 1003; ++i) {
            file.write(synth.nextRecord());
        }
        file.write("\x01\x02\x03", 3);
        file.close();
        SimulatedBandOptions options;
        options.recordingFile = path;
        options.notifyEveryMs = 2;
        BandRig rig(options);
        LogCapture log;
        QVERIFY(rig.connect());
        QVERIFY(waitUntil([&] { return rig.band->notificationsSent() == 101; }, 4000));
        // The count rises when a notification is sent; the pause lets the service finish decoding
        // the last one.
        test::spinFor(50);
        QVERIFY(!log.contains(QStringLiteral("Velorin: Data processing error")));
        // 1003 EEG samples give focus updates at 300, 350, ..., 1000.
        QCOMPARE(rig.service->processing().liveRows().focusRows.size(), std::size_t(15));
    }
};

// The .moc include that follows is required because the Q_OBJECT class is defined in a .cpp file.
TARVEX_TEST_MAIN(tst_VelorinBandService)
#include "tst_velorin_band_service.moc"
