#pragma once

#include "biometrics/band/band_processing.h"
#include "biometrics/band/velorin_connection_state.h"
#include "biometrics/band/velorin_device.h"
#include "platform/ble/ble_central.h"
#include "platform/json.h"
#include "platform/observable_value.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::biometrics
{

// Waits of the link (the 300 ms settle, the 10 s connect time-out, the
// reconnect scans and delays) multiplied by `scale`; tests run the schedule fast.
struct VelorinBandTiming {
    double scale = 1.0;
    int ms(int nominal) const;
    // How long a linked band may send no samples before the link counts as lost; not scaled, since
    // it measures the band's stream, not the link's own waits.
    int silenceMs = 3000;
};

// The one headband link of the process: it finds Velorin bands, connects to
// one, binds its characteristics, switches ECG and EMG on, follows the
// battery, remembers the band, reconnects by itself after an unexpected loss
// and publishes every live value. The registry owns it and hands it to every
// screen, recorder and uplink.
class VelorinBandService : public QObject
{
    Q_OBJECT

public:
    static const QString kService;
    static const QString kDataCharacteristic;
    static const QString kControlCharacteristic;
    static const QString kBatteryCharacteristic;
    static const QString kNamePrefix;

    VelorinBandService(std::unique_ptr<ble::BleCentral> central, PreferenceStore* preferences, VelorinBandTiming timing = {},
        BandProcessing::Clock nowMs = {}, QObject* parent = nullptr);
    ~VelorinBandService() override;

    ble::BleCentral& central() { return *m_central; }
    BandProcessing& processing() { return m_processing; }

    ObservableValue<VelorinConnectionState> connectionState { VelorinConnectionState::disconnected };
    ObservableValue<int> batteryLevel { -1 };
    ObservableValue<std::optional<QString>> connectedDeviceName {};
    ObservableValue<double>& focus;
    ObservableValue<double>& distraction;
    ObservableValue<double>& alpha;
    ObservableValue<int>& blinkCount;
    ObservableValue<FocusSessionMetrics>& focusSessionMetrics;
    ObservableValue<double>& bpm;
    ObservableValue<double>& ecgQuality;
    ObservableValue<double>& emgEnvelope;
    ObservableValue<double>& emgQuality;
    ObservableValue<std::optional<EmgShotWindow>>& lastEmgShotWindow;
    ObservableValue<HeartSessionStats>& heartStats;
    ObservableValue<TriggerSummary>& triggerSummary;
    ObservableValue<std::optional<EcgShotWindow>>& lastEcgShotWindow;
    ObservableValue<std::optional<FocusShotWindow>>& lastFocusShotWindow;
    ObservableValue<bool>& lowFocusAlert;

    const QList<VelorinDevice>& foundDevices() const { return m_found; }
    bool ecgEnabled() const { return m_processing.ecgEnabled; }
    bool emgEnabled() const { return m_processing.emgEnabled; }

    QCoro::Task<> startBandScan(int timeoutMs, bool silent = false);
    QCoro::Task<> stopBandScan();
    bool isBandScanning() const { return connectionState.value() == VelorinConnectionState::scanning; }
    QCoro::Task<bool> connectBand(VelorinDevice device, bool isReconnect = false);
    QCoro::Task<> enableEcg();
    QCoro::Task<> enableEmg();
    QCoro::Task<> disconnectBand(bool userInitiated = true);
    QCoro::Task<> reconnectRememberedBand();
    void cancelBandReconnect();
    bool reconnectArmed() const { return m_reconnectTimer.isActive(); }

    bool isBandConnected() const { return connectionState.value() == VelorinConnectionState::connected; }
    void openShotWindows(qint64 shotTimeMs) { m_processing.openShotWindows(shotTimeMs); }
    bool blinkWithin(qint64 ms) const { return m_processing.blinkWithin(ms); }
    void resetFocusSession() { m_processing.resetFocusSession(); }
    void setFocusAlertSuppressed(bool suppressed) { m_processing.setFocusAlertSuppressed(suppressed); }
    // Called with each shot time after its windows are opened (the lane uplink).
    void setShotCallback(std::function<void(qint64)> callback) { m_processing.shotCallback = std::move(callback); }

    std::optional<QString> currentSessionId;
    std::optional<QString> currentSeriesId;
    // The session the band's rows belong to (the recording hooks); logged.
    void startBandRecording(const QString& sessionId);
    void stopBandRecording();

    // Whether a competition runs on the lane that wears the band.
    bool competitionMode() const { return m_competition; }
    void setCompetitionMode(bool on) { m_competition = on; }

    // The live snapshot's values ("focus", "distraction", "blinks", "ecg_on" with "bpm", "ecg_q", "hrv_ready",
    // "emg_on" with "emg_env", "emg_q").
    Json liveValues() const;
    LiveRows drainLiveRows() { return m_processing.drainLiveRows(); }
    // The last focus window with the ECG and EMG windows of the same shot; none before the first.
    std::optional<Json> latestShotWindow() const;

Q_SIGNALS:
    void connectionStateChanged();
    void batteryLevelChanged();
    // Focus or the blink count moved.
    void liveValuesChanged();
    // A focus window around a shot completed.
    void shotWindowChanged();
    void foundDevicesChanged();
    // The first sample packet of a link that must show it streams before it counts as connected.
    void firstSamplesArrived();

private:
    void onBandScanResult(const QList<ble::BleScanResult>& results);
    void onScanningChanged(bool scanning);
    void onBatteryLevel(const QByteArray& value);
    void onBandConnectionState(ble::BleLinkState state);
    void onBandDisconnected();
    void onBandSilent();
    // True when the first samples come within the band's silence allowance.
    QCoro::Task<bool> awaitFirstSamples();
    QCoro::Task<> dropStillSilentLink();
    // Stops the streams and lets the band go; false when the service went away while it waited.
    QCoro::Task<bool> closeDeviceLink();
    void scheduleBandReconnect();
    QCoro::Task<> applySensorPreferences();
    QCoro::Task<> enableChannel(bool ecg);
    void rememberBand(const QString& id, const QString& name);
    void dropSubscriptions();
    void setState(VelorinConnectionState state) { changeValue(connectionState, state); }

    std::unique_ptr<ble::BleCentral> m_central;
    PreferenceStore* m_preferences;
    VelorinBandTiming m_timing;
    BandProcessing m_processing;
    std::unique_ptr<ble::BlePeripheral> m_device;
    bool m_hasControl = false;
    bool m_hasBattery = false;
    QMetaObject::Connection m_dataSubscription;
    QMetaObject::Connection m_stateSubscription;
    QMetaObject::Connection m_scanResults;
    QMetaObject::Connection m_scanningFlag;
    bool m_silentScan = false;
    QList<VelorinDevice> m_found;
    bool m_userDisconnected = false;
    std::optional<QString> m_rememberedBandId;
    int m_reconnectAttempt = 0;
    // Moved by every cancel, so an attempt under way when the schedule is cancelled does not arm it again.
    int m_reconnectGeneration = 0;
    QTimer m_reconnectTimer;
    // Looks for samples while connected. A band counts as silent after several looks in a row found
    // none and the time has passed: one late look after the event loop was held up is not silence.
    QTimer m_silenceTimer;
    QElapsedTimer m_sinceLastSample;
    int m_quietLooks = 0;
    // Set when the band was lost for sending nothing, until a link streams again or the user acts:
    // the reconnects then link the band but count it as connected only once its samples come, so a
    // band that stays mute is lost once and retried on the schedule instead of pairing anew each time.
    bool m_lostForSilence = false;
    bool m_awaitingFirstSamples = false;
    bool m_competition = false;
};

} // namespace tarvex::biometrics
