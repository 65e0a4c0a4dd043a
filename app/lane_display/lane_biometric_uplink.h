#pragma once

#include "biometrics/band/velorin_band_service.h"
#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace tarvex::biometrics
{
class ShotWindowQueue;
}

namespace tarvex::lane_display
{

using biometrics::VelorinBandService;
using biometrics::VelorinConnectionState;

// The uplink's periods in milliseconds.
struct LaneBiometricsTiming {
    int liveMs = 500;
    int burstMs = 200;
    int burstLengthMs = 15000;
    int windowDelayMs = 1000;
    int streamMs = 2000;
};

// Carries the headband of a networked tablet to the controller: live values while connected (every
// 200 ms for 15 s after each shot), the band's rows every 2 s, the pairing state on each change and
// each shot's window. While the socket is closed the rows stay in the band's capped buffers and the
// windows wait here (the newest 30), so a link drop loses nothing within those caps.
class LaneBiometricUplink : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowsWaiting = 30;

    using Send = std::function<void(const Json&)>;
    using LaneOf = std::function<int()>;
    using Clock = std::function<qint64()>;
    using SocketOpen = std::function<bool()>;

    LaneBiometricUplink(VelorinBandService& band, Send send, LaneOf lane, QString tabletId,
        LaneBiometricsTiming timing = {}, Clock nowMs = {}, SocketOpen socketOpen = {}, QObject* parent = nullptr);
    ~LaneBiometricUplink() override;

    void startLaneUplink();
    void stopLaneUplink();
    bool started() const { return m_started; }
    bool bursting() const { return m_burst; }

    // The message forms (also for tests).
    Json liveMessage() const;
    Json pairingMessage() const;

private:
    void rescheduleLive();
    void onConnectionState();
    void onShot();
    void sendLive();
    void sendStream();
    void onWindow(const Json& window);
    void sendWaitingWindows();
    bool socketOpen() const { return !m_socketOpen || m_socketOpen(); }
    int lane() const { return m_lane ? m_lane() : 0; }

    QPointer<VelorinBandService> m_band;
    Send m_send;
    LaneOf m_lane;
    QString m_tabletId;
    LaneBiometricsTiming m_timing;
    Clock m_now;
    SocketOpen m_socketOpen;
    bool m_started = false;
    bool m_burst = false;
    QTimer m_live;
    QTimer m_burstEnd;
    QTimer m_stream;
    biometrics::ShotWindowQueue* m_windows;
    QList<Json> m_waitingWindows;
};

} // namespace tarvex::lane_display
