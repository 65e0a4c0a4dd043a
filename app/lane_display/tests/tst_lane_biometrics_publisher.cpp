/*
 * Checks LaneBiometricsPublisher against HandBand, a headband whose state, rows and shot window
 * the test sets by hand. The publisher reads the band through virtual methods, hears of changes
 * through its signals and learns of shots through the hook it installs with setTriggerHook().
 * Since the test is the only source of data, message counts can be exact. A test first changes a
 * field and then emits the matching signal or calls the hook.
 */
#include "lane_display/lane_biometrics_publisher.h"
#include "tests/support/event_loop.h"

#include <QTest>

#include "tests/support/json_keys.h"
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::LaneBiometricsPublisher;
using tarvex::lane_display::LaneBiometricsTiming;
using tarvex::lane_display::VelorinBandService;
using tarvex::lane_display::VelorinConnectionState;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A headband in the test's hand.
class HandBand : public VelorinBandService
{
public:
    // Read again on each call, so the publisher sees what moveTo() last stored.
    VelorinConnectionState connectionState() const override { return state; }
    int batteryLevel() const override { return 80; }
    QString deviceName() const override { return QStringLiteral("Velorin-7"); }
    Json liveValues() const override
    {
        return Json { { "focus", 61 }, { "distraction", 12 }, { "blinks", 3 }, { "bpm", 72 },
            { "ecg_on", true } };
    }
    // Hands the rows out and leaves an empty array behind. A second take therefore finds nothing,
    // which is why one set of rows leads to exactly one stream message below.
    Json takeBufferedRows() override { return std::exchange(rows, Json::array()); }
    // Unlike the rows, the window stays in place after it is read.
    std::optional<Json> latestShotWindow() const override { return window; }
    // Passing an empty function clears the hook, so the tests can use trigger as a bool to see
    // whether the publisher is attached.
    void setTriggerHook(std::function<void()> hook) override { trigger = std::move(hook); }

    void moveTo(VelorinConnectionState next)
    {
        // The state is stored before the signal goes out; a slot that reads connectionState() at
        // once must find the new value.
        state = next;
        Q_EMIT connectionStateChanged();
    }

    VelorinConnectionState state = VelorinConnectionState::disconnected;
    Json rows = Json::array();
    std::optional<Json> window;
    std::function<void()> trigger;
};

LaneBiometricsTiming quickBiometrics()
{
    LaneBiometricsTiming timing;
    // In milliseconds: 40 between live messages, 10 during a burst, and the burst is over after
    // 150.
    timing.liveMs = 40;
    timing.burstMs = 10;
    timing.burstLengthMs = 150;
    timing.windowDelayMs = 30;
    timing.streamMs = 50;
    return timing;
}

int sentOfType(const QList<Json>& sent, const char* type)
{
    int count = 0;
    for (const Json& message : sent) {
        // A message without a type falls back to the empty string and is not counted.
        count += message.value("type", std::string()) == type ? 1 : 0;
    }
    return count;
}

} // namespace

class tst_LaneBiometricsPublisher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDefaultHeadbandSendsNothing()
    {
        // The base class is used as it is, without overrides, and its defaults must not lead to
        // any message.
        VelorinBandService band;
        QList<Json> sent;
        LaneBiometricsPublisher publisher(
            band, [&](const Json& message) { sent.append(message); }, [] { return 3; },
            QStringLiteral("Mac-a"), quickBiometrics());
        publisher.start();
        spinFor(200);
        QVERIFY(sent.isEmpty());
    }

    void aConnectedHeadbandIsCarriedToTheController()
    {
        HandBand band;
        QList<Json> sent;
        int lane = 3;
        LaneBiometricsPublisher publisher(
            band, [&](const Json& message) { sent.append(message); }, [&] { return lane; },
            QStringLiteral("Mac-a"), quickBiometrics(), [] { return qint64(1766000000000); });
        publisher.start();
        // The hook must be there as soon as start() returns, before any connection.
        QVERIFY(band.trigger);
        band.moveTo(VelorinConnectionState::connected);
        // Nothing runs the event loop between moveTo() and this line, so the pairing message has
        // to be sent within the signal itself.
        QCOMPARE(sentOfType(sent, "lane_biometric_pairing"), 1);
        QCOMPARE(QString::fromStdString(sent.first().dump()),
            QStringLiteral(
                R"({"type":"lane_biometric_pairing","lane":3,"tablet_id":"Mac-a","state":"connected","device":"Velorin-7","battery":80})"));
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometrics") >= 2; }));
        const Json live = publisher.liveMessage();
        // The band lists bpm before ecg_on and has no emg_on at all. The message has its own fixed
        // order, adds emg_on, and leaves out ecg_q and hrv_ready, which this band does not give.
        QCOMPARE(tarvex::test::jsonKeys(live),
            QStringList({ "type", "lane", "tablet_id", "device", "sent_at", "focus", "distraction", "blinks",
                "battery", "ecg_on", "bpm", "emg_on" }));
        QCOMPARE(live["sent_at"].get<qint64>(), qint64(1766000000000));

        // After a trigger the live values go out faster for a while.
        band.trigger();
        QVERIFY(publisher.bursting());
        QVERIFY(waitUntil([&] { return !publisher.bursting(); }, 2000));

        band.rows = Json::array({ Json { { "ts", 1 }, { "focus", 60 } } });
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometric_stream") == 1; }));
        // Set before shotWindowChanged() is emitted, because the signal carries no data and the
        // publisher has to fetch the window.
        band.window = Json { { "shot_ts", 1766000000500 }, { "focusCurve", Json::array({ 1, 2 }) } };
        Q_EMIT band.shotWindowChanged();
        QVERIFY(waitUntil([&] { return sentOfType(sent, "lane_biometric_window") == 1; }));
        const Json window = sent.last();
        QCOMPARE(window["shot_ts"].get<qint64>(), qint64(1766000000500));
        QCOMPARE(window["lane"].get<int>(), 3);

        publisher.stop();
        // stop() must take its hook out of the band, or a later trigger would reach a stopped
        // publisher.
        QVERIFY(!band.trigger);
        const qsizetype before = sent.size();
        // This change of state would have given a pairing message before the stop; the 120 ms
        // after it also cover three live periods.
        band.moveTo(VelorinConnectionState::disconnected);
        spinFor(120);
        QCOMPARE(sent.size(), before);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneBiometricsPublisher)
#include "tst_lane_biometrics_publisher.moc"
