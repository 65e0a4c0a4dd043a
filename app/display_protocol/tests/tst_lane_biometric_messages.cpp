/*
 * Checks the lane biometric messages in both directions, byte for byte. One table builds each
 * message with its writer, compares the JSON with the exact text expected, then feeds that text to
 * the reader and compares what it read. A second table feeds hand-written messages straight to the
 * readers and pins what they default, cut down or refuse. biometricReadOf serves both: it picks
 * the reader by type and prints the result as bytes, or gives "ignored". Because bytes are
 * compared, key order and number form count, so 64 in place of 64.5 fails a row.
 */
#include "display_protocol/lane_biometric_messages.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

// dump() without arguments gives compact JSON, with no spaces or line breaks. Keys come out in the
// order they were inserted, so the expected texts have to list them in that same order.
QByteArray biometricBytes(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// No value becomes null, which keeps it apart from an empty text, printed as "".
Json biometricText(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// What the controller reads of a message of this type, every field of it, or "ignored".
QByteArray biometricReadOf(const QByteArray& wire)
{
    // Parsing throws on malformed JSON, and value() throws when type is there but is not text. A
    // missing type gives an empty string and ends at the window reader below.
    const Json message = Json::parse(wire.toStdString());
    const std::string type = message.value("type", "");
    if (type == "lane_biometrics") {
        // The reader answers nullopt for a message it refuses. The fields are then copied out one
        // by one, so a field added to the struct stays untested until it is added here and to the
        // expected texts.
        const std::optional<LaneBiometrics> live = laneBiometricsFromJson(message);
        if (!live) {
            return "ignored";
        }
        return biometricBytes(Json { { "lane", live->lane }, { "tablet_id", live->tabletId },
            { "device", biometricText(live->device) }, { "sent_at", live->sentAt }, { "focus", live->focus },
            { "distraction", live->distraction }, { "blinks", live->blinks }, { "battery", live->battery },
            { "ecg_on", live->ecgOn }, { "bpm", live->bpm }, { "ecg_q", live->ecgQuality },
            { "hrv_ready", live->hrvReady }, { "emg_on", live->emgOn }, { "emg_env", live->emgEnvelope },
            { "emg_q", live->emgQuality } });
    }
    if (type == "lane_biometric_pairing") {
        const std::optional<LaneBiometricPairing> pairing = laneBiometricPairingFromJson(message);
        if (!pairing) {
            return "ignored";
        }
        return biometricBytes(
            Json { { "lane", pairing->lane }, { "tablet_id", pairing->tabletId }, { "state", pairing->state },
                { "device", biometricText(pairing->device) }, { "battery", pairing->battery } });
    }
    if (type == "lane_biometric_stream") {
        const std::optional<LaneBiometricStream> stream = laneBiometricStreamFromJson(message);
        if (!stream) {
            return "ignored";
        }
        // The lists are printed as the reader left them, inner keys included, so a change to any
        // row shows in the bytes.
        return biometricBytes(Json { { "lane", stream->lane }, { "tablet_id", stream->tabletId },
            { "focus_rows", stream->focusRows }, { "blink_events", stream->blinkEvents },
            { "rpeak_rows", stream->rpeakRows }, { "ecg_rows", stream->ecgRows },
            { "emg_rows", stream->emgRows } });
    }
    // There is no type test here: whatever was not matched above goes to the window reader, so a
    // new message type needs its own branch before this line.
    const std::optional<LaneBiometricWindow> window = laneBiometricWindowFromJson(message);
    if (!window) {
        return "ignored";
    }
    // window holds what is left of the message once type, lane and tablet_id are taken out. On the
    // wire those keys sit beside lane; here they are nested.
    return biometricBytes(
        Json { { "lane", window->lane }, { "tablet_id", window->tabletId }, { "window", window->window } });
}

LaneBiometrics biometricLiveValues(bool ecgOn, bool emgOn, std::optional<QString> device)
{
    LaneBiometrics live;
    live.lane = 3;
    live.tabletId = QStringLiteral("tab-3");
    live.device = std::move(device);
    // Too large for 32 bits, so narrowing the time anywhere on the way would change the digits.
    live.sentAt = 1700000000123;
    // The fractions set in this function (72.5, 12.25, 0.125 and so on) are exact in binary, so
    // they print back with the same digits.
    live.focus = 72.5;
    live.distraction = 12.25;
    live.blinks = 4;
    live.battery = 88;
    live.ecgOn = ecgOn;
    live.bpm = 64.5;
    live.ecgQuality = 0.75;
    live.hrvReady = true;
    live.emgOn = emgOn;
    live.emgEnvelope = 0.125;
    live.emgQuality = 0.5;
    return live;
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which fill the table for
// the slot of the same name.
class tst_LaneBiometricMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // written is the writer's output, wire the text expected of it, and read the text expected
    // from biometricReadOf. read spells out each field, so a key absent from wire shows up there
    // as its default.
    void eachMessageReadsBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("read");

        QTest::newRow("lane_biometrics, both channels on")
            << biometricBytes(
                   laneBiometricsToJson(biometricLiveValues(true, true, QStringLiteral("Velorin-7"))))
            << QByteArray(
                   R"({"type":"lane_biometrics","lane":3,"tablet_id":"tab-3","device":"Velorin-7",)"
                   R"("sent_at":1700000000123,"focus":72.5,"distraction":12.25,"blinks":4,"battery":88,)"
                   R"("ecg_on":true,"bpm":64.5,"ecg_q":0.75,"hrv_ready":true,"emg_on":true,"emg_env":0.125,)"
                   R"("emg_q":0.5})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"tab-3","device":"Velorin-7","sent_at":1700000000123,)"
                   R"("focus":72.5,"distraction":12.25,"blinks":4,"battery":88,"ecg_on":true,"bpm":64.5,)"
                   R"("ecg_q":0.75,"hrv_ready":true,"emg_on":true,"emg_env":0.125,"emg_q":0.5})");
        // A channel that is off sends none of its values, and an unnamed band no device.
        QTest::newRow("lane_biometrics, both channels off, no device")
            << biometricBytes(laneBiometricsToJson(biometricLiveValues(false, false, std::nullopt)))
            << QByteArray(
                   R"({"type":"lane_biometrics","lane":3,"tablet_id":"tab-3","sent_at":1700000000123,)"
                   R"("focus":72.5,"distraction":12.25,"blinks":4,"battery":88,"ecg_on":false,"emg_on":false})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"tab-3","device":null,"sent_at":1700000000123,)"
                   R"("focus":72.5,"distraction":12.25,"blinks":4,"battery":88,"ecg_on":false,"bpm":0.0,)"
                   R"("ecg_q":0.0,"hrv_ready":false,"emg_on":false,"emg_env":0.0,"emg_q":0.0})");
        // The braces fill the struct by position: lane, tablet id, state, device, battery.
        QTest::newRow("lane_biometric_pairing")
            << biometricBytes(laneBiometricPairingToJson({ 3, QStringLiteral("tab-3"),
                   QStringLiteral("connected"), QStringLiteral("Velorin-7"), 88 }))
            << QByteArray(
                   R"({"type":"lane_biometric_pairing","lane":3,"tablet_id":"tab-3","state":"connected",)"
                   R"("device":"Velorin-7","battery":88})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"tab-3","state":"connected","device":"Velorin-7","battery":88})");
        // The two unknown values are written differently: no device drops the key, while battery
        // -1 goes out as a number, the same -1 the reader gives when the key is missing.
        QTest::newRow("lane_biometric_pairing, no band named")
            << biometricBytes(laneBiometricPairingToJson(
                   { 3, QStringLiteral("tab-3"), QStringLiteral("disconnected"), std::nullopt, -1 }))
            << QByteArray(
                   R"({"type":"lane_biometric_pairing","lane":3,"tablet_id":"tab-3","state":"disconnected",)"
                   R"("battery":-1})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"tab-3","state":"disconnected","device":null,"battery":-1})");
        // Json::array makes the single row a list. blink_detected is the number 0 and must not
        // come back as false.
        const Json focus = Json::array({ Json { { "ts", 10 }, { "focus", 60.5 }, { "blink_detected", 0 } } });
        // 820.0 is a floating-point number and keeps its .0 in the bytes, while 210 is an integer
        // and prints without one.
        const Json rr = Json::array(
            { Json { { "ts", 11 }, { "sample_time", 5 }, { "rr_samples", 210 }, { "rr_ms", 820.0 } } });
        const Json ecg = Json::array({ Json { { "ts", 12 }, { "bpm", 71.0 }, { "quality", 0.9 } } });
        // The lists go in by position, and rr fills the place written as rpeak_rows. The empty
        // Json::array() has to come out as [], where a default Json would give null.
        QTest::newRow("lane_biometric_stream")
            << biometricBytes(laneBiometricStreamToJson(
                   { 3, QStringLiteral("tab-3"), focus, Json::array({ 15 }), rr, ecg, Json::array() }))
            << QByteArray(R"({"type":"lane_biometric_stream","lane":3,"tablet_id":"tab-3",)"
                          R"("focus_rows":[{"ts":10,"focus":60.5,"blink_detected":0}],"blink_events":[15],)"
                          R"("rpeak_rows":[{"ts":11,"sample_time":5,"rr_samples":210,"rr_ms":820.0}],)"
                          R"("ecg_rows":[{"ts":12,"bpm":71.0,"quality":0.9}],"emg_rows":[]})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"tab-3","focus_rows":[{"ts":10,"focus":60.5,"blink_detected":0}],)"
                   R"("blink_events":[15],"rpeak_rows":[{"ts":11,"sample_time":5,"rr_samples":210,"rr_ms":820.0}],)"
                   R"("ecg_rows":[{"ts":12,"bpm":71.0,"quality":0.9}],"emg_rows":[]})");
        // The solo writer's lane and tablet are written as any other.
        const Json shot { { "shot_ts", 1700000000500 },
            { "focus", Json { { "fs", 10 }, { "curve", { 1, 2 } } } },
            { "emg", Json { { "fs", 500 }, { "smoothness", 0.8 } } } };
        // The shot's keys lie flat beside lane and tablet_id on the wire and are gathered again
        // under window when read. Lane 0 has to pass as a real lane, not as a missing one.
        QTest::newRow("lane_biometric_window")
            << biometricBytes(laneBiometricWindowToJson({ 0, QStringLiteral("solo"), shot }))
            << QByteArray(
                   R"({"type":"lane_biometric_window","lane":0,"tablet_id":"solo","shot_ts":1700000000500,)"
                   R"("focus":{"fs":10,"curve":[1,2]},"emg":{"fs":500,"smoothness":0.8}})")
            << QByteArray(R"({"lane":0,"tablet_id":"solo","window":{"shot_ts":1700000000500,)"
                          R"("focus":{"fs":10,"curve":[1,2]},"emg":{"fs":500,"smoothness":0.8}}})");
        // A window that names the lane keys itself does not write them twice.
        QTest::newRow("lane_biometric_window, its own lane keys left out")
            << biometricBytes(laneBiometricWindowToJson({ 2, QStringLiteral("tab-2"),
                   Json { { "type", "x" }, { "lane", 9 }, { "tablet_id", "y" }, { "shot_ts", 7 } } }))
            << QByteArray(R"({"type":"lane_biometric_window","lane":2,"tablet_id":"tab-2","shot_ts":7})")
            << QByteArray(R"({"lane":2,"tablet_id":"tab-2","window":{"shot_ts":7}})");
    }

    // The bytes are those the tablets always sent (the controller's recording and the lane's other
    // tablets take them unchanged); the controller reads every field that was written.
    void eachMessageReadsBackAsWritten()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn calls of the _data function.
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, read);

        // QCOMPARE leaves the function on a mismatch, so reading is checked only once the written
        // bytes are right.
        QCOMPARE(written, wire);
        QCOMPARE(biometricReadOf(wire), read);
    }

    void theControllerReadsByItsOwnRules_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("read");

        // Live values are refused without a lane, whatever else they carry; the last live row
        // shows that the other fields can be done without.
        QTest::newRow("live values without a lane")
            << QByteArray(R"({"type":"lane_biometrics","focus":50})") << QByteArray("ignored");
        QTest::newRow("live values on a lane below 0")
            << QByteArray(R"({"type":"lane_biometrics","lane":-1})") << QByteArray("ignored");
        // Text is not converted: "3" is refused although it holds a number.
        QTest::newRow("live values on a lane as text")
            << QByteArray(R"({"type":"lane_biometrics","lane":"3"})") << QByteArray("ignored");
        // A tablet id of the wrong type drops the whole message, while the null id further down
        // only reads as an empty string.
        QTest::newRow("live values with a tablet id that is a number")
            << QByteArray(R"({"type":"lane_biometrics","lane":3,"tablet_id":7})") << QByteArray("ignored");
        // One unreadable measurement costs the whole message; the reader does not keep the rest
        // with focus at 0.0.
        QTest::newRow("live values with a focus as text")
            << QByteArray(R"({"type":"lane_biometrics","lane":3,"focus":"high"})") << QByteArray("ignored");
        // Fractions are cut, not rounded: lane 3.9 gives 3 and blinks 4.7 gives 4. ecg_on as 1 is
        // not a JSON boolean and reads as false without refusing the message. A missing battery
        // reads as -1, which keeps it apart from a reading of 0.
        QTest::newRow("live values with nothing but a lane, its fraction dropped")
            << QByteArray(R"({"type":"lane_biometrics","lane":3.9,"tablet_id":null,"ecg_on":1,"blinks":4.7})")
            << QByteArray(
                   R"({"lane":3,"tablet_id":"","device":null,"sent_at":0,"focus":0.0,"distraction":0.0,)"
                   R"("blinks":4,"battery":-1,"ecg_on":false,"bpm":0.0,"ecg_q":0.0,"hrv_ready":false,)"
                   R"("emg_on":false,"emg_env":0.0,"emg_q":0.0})");
        // A missing state has no default, so a pairing needs it as well as the lane.
        QTest::newRow("a pairing without a state")
            << QByteArray(R"({"type":"lane_biometric_pairing","lane":3})") << QByteArray("ignored");
        QTest::newRow("a pairing with a battery as text")
            << QByteArray(R"({"type":"lane_biometric_pairing","lane":3,"state":"connected","battery":"88"})")
            << QByteArray("ignored");
        // Missing is not the same as unreadable: no battery reads as -1, while the text "88" above
        // refuses the message.
        QTest::newRow("a pairing without a battery")
            << QByteArray(R"({"type":"lane_biometric_pairing","lane":3,"state":"scanning"})")
            << QByteArray(R"({"lane":3,"tablet_id":"","state":"scanning","device":null,"battery":-1})");
        QTest::newRow("a stream without a lane")
            << QByteArray(R"({"type":"lane_biometric_stream","focus_rows":[]})") << QByteArray("ignored");
        // Missing and null lists both read as [], so the result never holds null in place of a
        // list here.
        QTest::newRow("a stream with lists missing or null")
            << QByteArray(R"({"type":"lane_biometric_stream","lane":1,"blink_events":null})")
            << QByteArray(R"({"lane":1,"tablet_id":"","focus_rows":[],"blink_events":[],"rpeak_rows":[],)"
                          R"("ecg_rows":[],"emg_rows":[]})");
        // shot_ts is required and must be a number, yet once read it stays inside window and is
        // not lifted out beside lane.
        QTest::newRow("a window without a shot time")
            << QByteArray(R"({"type":"lane_biometric_window","lane":1})") << QByteArray("ignored");
        QTest::newRow("a window whose shot time is text")
            << QByteArray(R"({"type":"lane_biometric_window","lane":1,"shot_ts":"5"})")
            << QByteArray("ignored");
    }

    void theControllerReadsByItsOwnRules()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, read);

        // Nothing is written back here, so the expected text has the form biometricReadOf gives,
        // without a type key, and not the wire form.
        QCOMPARE(biometricReadOf(message), read);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below, after the
// class; without it the class's meta-object code would be missing when linking.
TARVEX_TEST_GUILESS_MAIN(tst_LaneBiometricMessages)
#include "tst_lane_biometric_messages.moc"
