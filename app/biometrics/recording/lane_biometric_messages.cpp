#include "biometrics/recording/lane_biometric_messages.h"

#include "biometrics/band/velorin_band_service.h"
#include "display_protocol/message_types.h"

namespace tarvex::biometrics
{

namespace
{

Json messageHead(const char* type, int lane, const QString& tabletId)
{
    Json message = Json::object();
    message["type"] = type;
    message["lane"] = lane;
    message["tablet_id"] = tabletId;
    return message;
}

} // namespace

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
    case VelorinConnectionState::disconnected:
    case VelorinConnectionState::error:
        break;
    }
    return QStringLiteral("disconnected");
}

Json buildLaneBiometrics(const VelorinBandService& band, int lane, const QString& tabletId, qint64 sentAt)
{
    Json message = messageHead(display_protocol::kLaneBiometrics, lane, tabletId);
    if (band.connectedDeviceName.value()) {
        message["device"] = *band.connectedDeviceName.value();
    }
    message["sent_at"] = sentAt;
    message["focus"] = band.focus.value();
    message["distraction"] = band.distraction.value();
    message["blinks"] = band.blinkCount.value();
    message["battery"] = band.batteryLevel.value();
    message["ecg_on"] = band.ecgEnabled();
    if (band.ecgEnabled()) {
        message["bpm"] = band.bpm.value();
        message["ecg_q"] = band.ecgQuality.value();
        message["hrv_ready"] = band.heartStats.value().hrvReady;
    }
    message["emg_on"] = band.emgEnabled();
    if (band.emgEnabled()) {
        message["emg_env"] = band.emgEnvelope.value();
        message["emg_q"] = band.emgQuality.value();
    }
    return message;
}

Json buildLaneBiometricPairing(const VelorinBandService& band, int lane, const QString& tabletId)
{
    Json message = messageHead(display_protocol::kLaneBiometricPairing, lane, tabletId);
    message["state"] = bandStateWord(band.connectionState.value());
    if (band.connectedDeviceName.value()) {
        message["device"] = *band.connectedDeviceName.value();
    }
    message["battery"] = band.batteryLevel.value();
    return message;
}

Json buildLaneBiometricStream(const LiveRows& rows, int lane, const QString& tabletId)
{
    Json message = messageHead(display_protocol::kLaneBiometricStream, lane, tabletId);
    message["focus_rows"] = rows.focusRows;
    message["blink_events"] = rows.blinkTimes;
    message["rpeak_rows"] = rows.rrRows;
    message["ecg_rows"] = rows.bpmRows;
    message["emg_rows"] = rows.emgRows;
    return message;
}

Json buildLaneBiometricWindow(const Json& shotWindow, int lane, const QString& tabletId)
{
    Json message = messageHead(display_protocol::kLaneBiometricWindow, lane, tabletId);
    if (shotWindow.is_object()) {
        for (auto it = shotWindow.begin(); it != shotWindow.end(); ++it) {
            if (it.key() != "type" && it.key() != "lane" && it.key() != "tablet_id") {
                message[it.key()] = it.value();
            }
        }
    }
    return message;
}

} // namespace tarvex::biometrics
