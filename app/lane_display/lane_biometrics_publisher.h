#pragma once

#include "platform/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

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

// What the lane display reads of the headband. The headband link plugs its
// service in here; until then DisconnectedBand stands in and never connects.
class VelorinBandService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual VelorinConnectionState connectionState() const = 0;
    // A whole percentage; negative when unknown.
    virtual int batteryLevel() const = 0;
    virtual std::optional<QString> deviceName() const = 0;
    // The live values: "focus", "distraction", "blinks", "bpm", "ecg_q", "hrv_ready", "ecg_on",
    // "emg_env", "emg_q", "emg_on"; each only when known.
    virtual Json liveValues() const = 0;
    // The sample rows buffered since the last call (an array; empty when none).
    virtual Json takeBufferedRows() = 0;
    // The per-shot window of the last shot, when there is one.
    virtual std::optional<Json> latestShotWindow() const = 0;
    // The one trigger hook; an empty function removes it.
    virtual void setTriggerHook(std::function<void()> hook) = 0;

Q_SIGNALS:
    void connectionStateChanged();
    void shotWindowChanged();
};

// The headband of a tablet without one: always disconnected, no readings.
class DisconnectedBand : public VelorinBandService
{
    Q_OBJECT

public:
    using VelorinBandService::VelorinBandService;

    VelorinConnectionState connectionState() const override { return VelorinConnectionState::disconnected; }
    int batteryLevel() const override { return -1; }
    std::optional<QString> deviceName() const override { return std::nullopt; }
    Json liveValues() const override { return Json::object(); }
    Json takeBufferedRows() override { return Json::array(); }
    std::optional<Json> latestShotWindow() const override { return std::nullopt; }
    void setTriggerHook(std::function<void()>) override { }
};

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
