#pragma once

#include <QObject>
#include <QString>

namespace tarvex::lane_display
{

enum class VelorinConnectionState { disconnected, connecting, connected };

// The biometric headband as the shooting screen sees it. This default is never
// connected, so the floating panels stay hidden until a real headband plugs in.
class VelorinBandService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual VelorinConnectionState connectionState() const { return VelorinConnectionState::disconnected; }
    bool isConnected() const { return connectionState() == VelorinConnectionState::connected; }
    // A whole percentage; negative when unknown.
    virtual int batteryLevel() const { return -1; }
    virtual QString deviceName() const { return {}; }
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

private:
    bool m_competition = false;
};

} // namespace tarvex::lane_display
