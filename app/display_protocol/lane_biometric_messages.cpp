/*
 * Turns four kinds of headband report from a lane tablet into JSON and back. The writers begin
 * with a shared head of type, lane and tablet id, then add their own keys. The readers test for an
 * object and a usable lane before they fill a struct, and give nullopt for a message they cannot
 * use. They do not look at "type", so the caller must already have chosen the reader by it. The
 * small field helpers find keys through member(), which tells a missing key from a null one, and
 * each decides for itself what a null or a wrong kind means.
 */
#include "display_protocol/lane_biometric_messages.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/message_types.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::display_protocol
{

namespace
{

using lane_link_fields::member;

// The window writer and reader filter out exactly these three keys, so a key added here has to be
// added to both of their filters.
Json messageHead(const char* type, int lane, const QString& tabletId)
{
    Json message = Json::object();
    message["type"] = type;
    message["lane"] = lane;
    message["tablet_id"] = tabletId;
    return message;
}

// The controller takes the lane a tablet names as any number, its fraction dropped.
std::optional<int> numericLane(const Json& message)
{
    const Json* lane = member(message, "lane");
    if (lane == nullptr || !lane->is_number()) {
        return std::nullopt;
    }
    // Truncating before the range test lets 3.9 give lane 3 and -0.5 give lane 0, while -1.2
    // becomes -1 and is turned away. The upper bound stops a value such as 1e300 before the cast,
    // which is undefined for a double that int cannot hold.
    const double value = std::trunc(lane->get<double>());
    if (value < 0 || value > 1e6) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Null counts as missing, but any other kind throws. laneBiometricsFromJson catches that;
// laneBiometricPairingFromJson has no try block and tests the kind itself first.
double realOr(const Json& message, const char* key, double fallback)
{
    const Json* value = member(message, key);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (!value->is_number()) {
        throw std::runtime_error(std::string(key) + " is not a number");
    }
    return value->get<double>();
}

qint64 intOr(const Json& message, const char* key, qint64 fallback)
{
    const double value = realOr(message, key, static_cast<double>(fallback));
    // The limit lies just under 2^53, up to which a double holds every whole number exactly, and
    // it keeps the cast within qint64. So 12.9 gives 12, -12.9 gives -12 and 1e20 gives
    // 9000000000000000.
    return static_cast<qint64>(std::clamp(std::trunc(value), -9e15, 9e15));
}

// Does not throw on a wrong kind as realOr does: 1, "true" and null all read as false.
bool isTrue(const Json& message, const char* key)
{
    const Json* value = member(message, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// A value that is not text counts as missing, so a number under "device" loses the name but keeps
// the message.
std::optional<QString> textOf(const Json& message, const char* key)
{
    const Json* value = member(message, key);
    return value != nullptr && value->is_string()
        ? std::optional<QString>(QString::fromStdString(value->get<std::string>()))
        : std::nullopt;
}

Json listOr(const Json& message, const char* key)
{
    const Json* value = member(message, key);
    // Only a missing key or a null is replaced. Any other value is copied as it came, so the
    // result need not be an array.
    return value == nullptr || value->is_null() ? Json::array() : *value;
}

} // namespace

Json laneBiometricsToJson(const LaneBiometrics& live)
{
    Json message = messageHead(kLaneBiometrics, live.lane, live.tabletId);
    if (live.device) {
        message["device"] = *live.device;
    }
    message["sent_at"] = live.sentAt;
    message["focus"] = live.focus;
    message["distraction"] = live.distraction;
    message["blinks"] = live.blinks;
    message["battery"] = live.battery;
    message["ecg_on"] = live.ecgOn;
    // Values of a channel that is off are left out, not sent as 0. The reader then fills in 0 or
    // false, so what the struct held for them does not survive the trip.
    if (live.ecgOn) {
        message["bpm"] = live.bpm;
        message["ecg_q"] = live.ecgQuality;
        message["hrv_ready"] = live.hrvReady;
    }
    message["emg_on"] = live.emgOn;
    if (live.emgOn) {
        message["emg_env"] = live.emgEnvelope;
        message["emg_q"] = live.emgQuality;
    }
    return message;
}

std::optional<LaneBiometrics> laneBiometricsFromJson(const Json& message)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> lane = numericLane(message);
    if (!lane) {
        return std::nullopt;
    }
    const Json* tablet = member(message, "tablet_id");
    // Tested here because textOf would quietly turn an id of 7 into an empty one, which is what
    // the other three readers do with it.
    if (tablet != nullptr && !tablet->is_string() && !tablet->is_null()) {
        return std::nullopt;
    }
    // realOr and intOr throw on a wrong kind, and the catch below turns that into a refusal of the
    // whole message: a "focus" of "high" drops it even when the rest is good.
    try {
        LaneBiometrics live;
        live.lane = *lane;
        live.tabletId = textOf(message, "tablet_id").value_or(QString());
        live.device = textOf(message, "device");
        live.sentAt = intOr(message, "sent_at", 0);
        live.focus = realOr(message, "focus", 0);
        live.distraction = realOr(message, "distraction", 0);
        live.blinks = intOr(message, "blinks", 0);
        live.battery = intOr(message, "battery", -1);
        live.ecgOn = isTrue(message, "ecg_on");
        // The channel values are read whatever their flags say, so a "bpm" that is text refuses
        // the message even with "ecg_on" false.
        live.bpm = realOr(message, "bpm", 0);
        live.ecgQuality = realOr(message, "ecg_q", 0);
        live.hrvReady = isTrue(message, "hrv_ready");
        live.emgOn = isTrue(message, "emg_on");
        live.emgEnvelope = realOr(message, "emg_env", 0);
        live.emgQuality = realOr(message, "emg_q", 0);
        return live;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Json laneBiometricPairingToJson(const LaneBiometricPairing& pairing)
{
    Json message = messageHead(kLaneBiometricPairing, pairing.lane, pairing.tabletId);
    message["state"] = pairing.state;
    if (pairing.device) {
        message["device"] = *pairing.device;
    }
    message["battery"] = pairing.battery;
    return message;
}

std::optional<LaneBiometricPairing> laneBiometricPairingFromJson(const Json& message)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> lane = numericLane(message);
    const std::optional<QString> state = textOf(message, "state");
    const Json* battery = member(message, "battery");
    // member() hands back a null as present, so a null battery is refused here, whereas
    // laneBiometricsFromJson reads it as -1.
    if (!lane || !state || (battery != nullptr && !battery->is_number())) {
        return std::nullopt;
    }
    LaneBiometricPairing pairing;
    pairing.lane = *lane;
    pairing.tabletId = textOf(message, "tablet_id").value_or(QString());
    // Any text is accepted, so a state outside the known ones still reaches the caller.
    pairing.state = *state;
    pairing.device = textOf(message, "device");
    // The battery is either missing or a number by now, so intOr cannot throw out of this
    // function.
    pairing.battery = battery == nullptr ? -1 : intOr(message, "battery", -1);
    return pairing;
}

Json laneBiometricStreamToJson(const LaneBiometricStream& stream)
{
    Json message = messageHead(kLaneBiometricStream, stream.lane, stream.tabletId);
    message["focus_rows"] = stream.focusRows;
    message["blink_events"] = stream.blinkEvents;
    message["rpeak_rows"] = stream.rpeakRows;
    message["ecg_rows"] = stream.ecgRows;
    message["emg_rows"] = stream.emgRows;
    return message;
}

std::optional<LaneBiometricStream> laneBiometricStreamFromJson(const Json& message)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> lane = numericLane(message);
    // Once the message is known to be an object, only the lane can refuse a batch; nothing about
    // the lists does.
    if (!lane) {
        return std::nullopt;
    }
    LaneBiometricStream stream;
    stream.lane = *lane;
    stream.tabletId = textOf(message, "tablet_id").value_or(QString());
    stream.focusRows = listOr(message, "focus_rows");
    stream.blinkEvents = listOr(message, "blink_events");
    stream.rpeakRows = listOr(message, "rpeak_rows");
    stream.ecgRows = listOr(message, "ecg_rows");
    stream.emgRows = listOr(message, "emg_rows");
    return stream;
}

Json laneBiometricWindowToJson(const LaneBiometricWindow& window)
{
    Json message = messageHead(kLaneBiometricWindow, window.lane, window.tabletId);
    // An iterator's key() throws on an array or a plain value, so a window that is not an object
    // adds nothing and the message carries its head alone.
    if (window.window.is_object()) {
        for (auto it = window.window.begin(); it != window.window.end(); ++it) {
            // Assigning to an existing key replaces its value, so without this test a "lane"
            // inside the window would overwrite the lane set in the head.
            if (it.key() != "type" && it.key() != "lane" && it.key() != "tablet_id") {
                message[it.key()] = it.value();
            }
        }
    }
    return message;
}

std::optional<LaneBiometricWindow> laneBiometricWindowFromJson(const Json& message)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> lane = numericLane(message);
    // A shot time that is not a number is as good as none.
    const Json* shotTs = member(message, "shot_ts");
    if (!lane || shotTs == nullptr || !shotTs->is_number()) {
        return std::nullopt;
    }
    LaneBiometricWindow window;
    window.lane = *lane;
    window.tabletId = textOf(message, "tablet_id").value_or(QString());
    // Everything but the head becomes the window, keys unknown here included: {"lane": 3,
    // "shot_ts": 1200, "x": 1} gives a window of {"shot_ts": 1200, "x": 1}.
    for (auto it = message.begin(); it != message.end(); ++it) {
        if (it.key() != "type" && it.key() != "lane" && it.key() != "tablet_id") {
            window.window[it.key()] = it.value();
        }
    }
    return window;
}

} // namespace tarvex::display_protocol
