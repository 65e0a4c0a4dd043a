#pragma once

#include "biometrics/band/band_processing.h"
#include "biometrics/band/velorin_connection_state.h"
#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::biometrics
{

class VelorinBandService;

// The band state word of the lane messages: "scanning", "paired", "connected", "reconnecting" or
// "disconnected".
QString bandStateWord(VelorinConnectionState state);

// The live snapshot of the band, keys in wire order; the ECG and EMG values only while their channel is on.
Json buildLaneBiometrics(const VelorinBandService& band, int lane, const QString& tabletId, qint64 sentAt);
// A connection change; "device" only when a band is named.
Json buildLaneBiometricPairing(const VelorinBandService& band, int lane, const QString& tabletId);
// A batch of the band's live rows.
Json buildLaneBiometricStream(const LiveRows& rows, int lane, const QString& tabletId);
// One shot's window (the band's window form, from "shot_ts" on) as a lane message.
Json buildLaneBiometricWindow(const Json& shotWindow, int lane, const QString& tabletId);

} // namespace tarvex::biometrics
