/*
 * Turns the band's current values and row batches into the JSON lane messages of the display
 * protocol. Each builder copies what it needs into a protocol struct and leaves the JSON keys to
 * the matching display_protocol function. Nothing is kept between calls, so a message shows the
 * band as it is at that moment.
 */
#include "biometrics/recording/lane_biometric_messages.h"

#include "biometrics/band/velorin_band_service.h"
#include "display_protocol/lane_biometric_messages.h"

namespace tarvex::biometrics
{

QString bandStateWord(VelorinConnectionState state)
{
    switch (state) {
    case VelorinConnectionState::scanning:
        return QStringLiteral("scanning");
    case VelorinConnectionState::deviceFound:
    case VelorinConnectionState::connecting:
        return QStringLiteral("paired");
    case VelorinConnectionState::connected:
        return QStringLiteral("connected");
    case VelorinConnectionState::reconnecting:
        return QStringLiteral("reconnecting");
    // An error reads as "disconnected" too, and SoloBiometricsWriter takes that word as the end of
    // a pairing.
    case VelorinConnectionState::disconnected:
    case VelorinConnectionState::error:
        break;
    }
    return QStringLiteral("disconnected");
}

Json buildLaneBiometrics(const VelorinBandService& band, int lane, const QString& tabletId, qint64 sentAt)
{
    display_protocol::LaneBiometrics live;
    live.lane = lane;
    live.tabletId = tabletId;
    live.device = band.connectedDeviceName.value();
    live.sentAt = sentAt;
    live.focus = band.focus.value();
    live.distraction = band.distraction.value();
    live.blinks = band.blinkCount.value();
    live.battery = band.batteryLevel.value();
    // The channel's flag goes along with its values, which are copied even while it is off, so the
    // message function can tell whether they count.
    live.ecgOn = band.ecgEnabled();
    live.bpm = band.bpm.value();
    live.ecgQuality = band.ecgQuality.value();
    live.hrvReady = band.heartStats.value().hrvReady;
    live.emgOn = band.emgEnabled();
    live.emgEnvelope = band.emgEnvelope.value();
    live.emgQuality = band.emgQuality.value();
    return display_protocol::laneBiometricsToJson(live);
}

Json buildLaneBiometricPairing(const VelorinBandService& band, int lane, const QString& tabletId)
{
    // These braces fill the struct by position, so the values must stay in the order its members
    // are declared.
    return display_protocol::laneBiometricPairingToJson(
        { lane, tabletId, bandStateWord(band.connectionState.value()), band.connectedDeviceName.value(),
            band.batteryLevel.value() });
}

Json buildLaneBiometricStream(const LiveRows& rows, int lane, const QString& tabletId)
{
    return display_protocol::laneBiometricStreamToJson(
        { lane, tabletId, rows.focusRows, rows.blinkTimes, rows.rrRows, rows.bpmRows, rows.emgRows });
}

Json buildLaneBiometricWindow(const Json& shotWindow, int lane, const QString& tabletId)
{
    return display_protocol::laneBiometricWindowToJson({ lane, tabletId, shotWindow });
}

} // namespace tarvex::biometrics
