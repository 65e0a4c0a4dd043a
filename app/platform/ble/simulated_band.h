#pragma once

#include "platform/ble/band_signal_synth.h"
#include "platform/ble/ble_central.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace tarvex::ble
{

// How the simulated band behaves; every field can be changed while it runs.
struct SimulatedBandOptions {
    QString id = QStringLiteral("5A:1B:00:00:00:01");
    QString name = QStringLiteral("Velrin-S01");
    int rssi = -50;
    QByteArray batteryText = "85%";
    bool inRange = true;
    bool dataCharacteristic = true;
    bool controlCharacteristic = true;
    bool batteryCharacteristic = true;
    bool refuseConnect = false;
    bool connectTimesOut = false;
    // A file of 7-byte records, streamed at 500 records a second instead of the synthetic signals.
    QString recordingFile;
    // The band's pace: 10 records every so many milliseconds (20: 500 a second). Each tick of the
    // stream sends every notification due by the time elapsed since streaming began, so a late
    // tick catches up instead of slowing the band down.
    int notifyEveryMs = 20;
    // Until the first scan result.
    int advertiseAfterMs = 30;
    // While set the band keeps its link (and advertises) but sends no samples; cleared, it streams again.
    bool mute = false;
};

class SimulatedBandPeripheral;

// A Velorin band in software behind the same radio seam: it advertises the
// headband service, serves the data, control and battery characteristics,
// keeps every control write and streams sample notifications. Chosen only by
// a deployment setting, and the only peer a confined machine has.
class SimulatedBandCentral : public BleCentral
{
    Q_OBJECT

public:
    static const QString kService;
    static const QString kData;
    static const QString kControl;
    static const QString kBattery;

    explicit SimulatedBandCentral(SimulatedBandOptions options = {}, QObject* parent = nullptr);
    ~SimulatedBandCentral() override;

    bool isSupported() const override { return true; }
    bool adapterOn() const override { return true; }
    QCoro::Task<> startScan(const QString& serviceUuid, int timeoutMs) override;
    QCoro::Task<> stopScan() override;
    bool isScanning() const override { return m_scanning; }
    std::unique_ptr<BlePeripheral> peripheral(const QString& id) override;

    SimulatedBandOptions& options() { return m_options; }
    // Every control write, as text, in order.
    QStringList controlWrites() const { return m_controlWrites; }
    int notificationsSent() const { return m_notifications; }
    bool linked() const { return m_linked != nullptr; }
    BandSignalSynth& synth() { return m_synth; }

    // The band goes out of range and the link drops.
    void dropLink();
    // A new battery text, notified when the battery characteristic is subscribed.
    void setBatteryText(const QByteArray& text);

private:
    friend class SimulatedBandPeripheral;

    void setScanning(bool scanning);
    void attach(SimulatedBandPeripheral* peripheral);
    void detach(SimulatedBandPeripheral* peripheral);
    void startStreaming();
    void notifyBattery();
    void streamTick();
    QByteArray nextNotification();

    SimulatedBandOptions m_options;
    BandSignalSynth m_synth;
    QByteArray m_recording;
    qsizetype m_recordingPos = 0;
    bool m_scanning = false;
    QTimer m_scanEnd;
    QTimer m_advertise;
    QTimer m_stream;
    QElapsedTimer m_streamClock;
    qint64 m_streamedNotifications = 0;
    // The connected peripheral, a SimulatedBandPeripheral.
    QPointer<BlePeripheral> m_linked;
    bool m_dataSubscribed = false;
    bool m_batterySubscribed = false;
    QStringList m_controlWrites;
    int m_notifications = 0;
};

} // namespace tarvex::ble
