#pragma once

#include "biometrics/band/velorin_band_service.h"
#include "platform/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace tarvex::lane_display
{

using biometrics::VelorinBandService;
using biometrics::VelorinConnectionState;

// The publisher's periods in milliseconds.
struct LaneBiometricsTiming {
    int liveMs = 500;
    int burstMs = 200;
    int burstLengthMs = 15000;
    int windowDelayMs = 1000;
    int streamMs = 2000;
};

// Carries the headband's readings of a networked tablet to the controller:
// live values while connected (faster for a while after each trigger), the
// buffered rows, the pairing state on each change and each shot's window.
class LaneBiometricsPublisher : public QObject
{
    Q_OBJECT

public:
    using Send = std::function<void(const Json&)>;
    using LaneOf = std::function<int()>;
    using Clock = std::function<qint64()>;

    LaneBiometricsPublisher(VelorinBandService& band, Send send, LaneOf lane, QString tabletId,
        LaneBiometricsTiming timing = {}, Clock nowMs = {}, QObject* parent = nullptr);
    ~LaneBiometricsPublisher() override;

    void start();
    void stop();
    bool started() const { return m_started; }
    bool bursting() const { return m_burstEnd.isActive(); }

    // The message forms (also for tests).
    Json liveMessage() const;
    Json pairingMessage() const;

private:
    void onConnectionState();
    void onTrigger();
    void sendLive();
    void sendStream();
    void sendWindow();
    bool bandConnected() const;

    QPointer<VelorinBandService> m_band;
    Send m_send;
    LaneOf m_lane;
    QString m_tabletId;
    LaneBiometricsTiming m_timing;
    Clock m_now;
    bool m_started = false;
    QTimer m_live;
    QTimer m_stream;
    QTimer m_window;
    QTimer m_burstEnd;
};

} // namespace tarvex::lane_display
