#pragma once

#include "platform/json.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::lane_display
{

enum class VelorinConnectionState {
    scanning,
    deviceFound,
    connecting,
    connected,
    reconnecting,
    disconnected,
    error
};

// The biometric headband as the lane display sees it. The headband link plugs
// its service in by overriding these; this default never connects, so it
// reads nothing and nothing is sent for it.
class VelorinBandService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual VelorinConnectionState connectionState() const { return VelorinConnectionState::disconnected; }
    bool isConnected() const { return connectionState() == VelorinConnectionState::connected; }
    // A whole percentage; negative when unknown.
    virtual int batteryLevel() const { return -1; }
    // Empty when no headband is known.
    virtual QString deviceName() const { return {}; }
    // The live values: "focus", "distraction", "blinks", "bpm", "ecg_q", "hrv_ready", "ecg_on",
    // "emg_env", "emg_q", "emg_on"; each only when known.
    virtual Json liveValues() const { return Json::object(); }
    // The sample rows buffered since the last call (an array; empty when none).
    virtual Json takeBufferedRows() { return Json::array(); }
    // The per-shot window of the last shot, when there is one.
    virtual std::optional<Json> latestShotWindow() const { return std::nullopt; }
    // The one trigger hook; an empty function removes it.
    virtual void setTriggerHook(std::function<void()> hook) { Q_UNUSED(hook); }
    // Opens the per-shot windows at the shot's time, milliseconds since the epoch.
    virtual void openShotWindows(qint64 shotTimestampMs) { Q_UNUSED(shotTimestampMs); }
    virtual bool competitionMode() const { return m_competition; }
    virtual void setCompetitionMode(bool on) { m_competition = on; }
    virtual bool focusAlertShowing() const { return false; }
    virtual void clearFocusAlert() { }
    virtual void disconnectBand() { }

Q_SIGNALS:
    void connectionStateChanged();
    void batteryLevelChanged();
    void shotWindowChanged();

private:
    bool m_competition = false;
};

} // namespace tarvex::lane_display
