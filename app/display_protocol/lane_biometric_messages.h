#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// What a lane tablet tells the controller of the shooter's headband: the live values, a connection
// change, a batch of raw rows and one shot's window. The tablet writes each here and the controller
// reads it here, as it always has: a message without a lane it can use (a number from 0 up) is
// ignored, a number field of another kind makes the whole message ignored, a missing one takes its
// usual value.
namespace tarvex::display_protocol
{

// Tablet → controller, several times a second while the band is connected; the controller also
// forwards it unchanged to the lane's other tablets.
struct LaneBiometrics {
    int lane = 0;
    QString tabletId;
    // Written only when the band is named.
    std::optional<QString> device;
    // Epoch milliseconds.
    qint64 sentAt = 0;
    double focus = 0.0;
    double distraction = 0.0;
    qint64 blinks = 0;
    // Percent; -1 until the band has said.
    qint64 battery = -1;
    // The heart values are written only while their channel is on, the muscle values likewise.
    bool ecgOn = false;
    double bpm = 0.0;
    double ecgQuality = 0.0;
    bool hrvReady = false;
    bool emgOn = false;
    double emgEnvelope = 0.0;
    double emgQuality = 0.0;
};
Json laneBiometricsToJson(const LaneBiometrics& live);
// The flags count only when they are true itself; a tablet id that is not text (null aside) ignores
// the message.
std::optional<LaneBiometrics> laneBiometricsFromJson(const Json& message);

// Tablet → controller: the band's connection changed ("scanning", "paired", "connected",
// "reconnecting" or "disconnected").
struct LaneBiometricPairing {
    int lane = 0;
    QString tabletId;
    QString state;
    std::optional<QString> device;
    qint64 battery = -1;
};
Json laneBiometricPairingToJson(const LaneBiometricPairing& pairing);
// Ignored without a text state, or with a battery that is not a number.
std::optional<LaneBiometricPairing> laneBiometricPairingFromJson(const Json& message);

// Tablet → controller: the band's live rows since the last batch, each list as the band keeps it.
struct LaneBiometricStream {
    int lane = 0;
    QString tabletId;
    Json focusRows = Json::array();
    Json blinkEvents = Json::array();
    Json rpeakRows = Json::array();
    Json ecgRows = Json::array();
    Json emgRows = Json::array();
};
Json laneBiometricStreamToJson(const LaneBiometricStream& stream);
// The lists as they came (the recorder reads their rows), an empty one where missing or null.
std::optional<LaneBiometricStream> laneBiometricStreamFromJson(const Json& message);

// Tablet → controller: one shot's window, the band's own window form from "shot_ts" on.
struct LaneBiometricWindow {
    int lane = 0;
    QString tabletId;
    Json window = Json::object();
};
// The window's own keys follow the lane's, in its order; a "type", "lane" or "tablet_id" in it is not
// written twice.
Json laneBiometricWindowToJson(const LaneBiometricWindow& window);
// Ignored without a shot time that is a number.
std::optional<LaneBiometricWindow> laneBiometricWindowFromJson(const Json& message);

} // namespace tarvex::display_protocol
