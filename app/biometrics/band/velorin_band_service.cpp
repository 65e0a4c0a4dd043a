#include "biometrics/band/velorin_band_service.h"

#include "biometrics/band/band_record.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/signal_wait.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QString kLastDeviceId = QStringLiteral("vl_last_device_id");
const QString kLastDeviceName = QStringLiteral("vl_last_device_name");
const QString kEcgAutoEnable = QStringLiteral("vl_ecg_auto_enable");
const QString kEmgAutoEnable = QStringLiteral("vl_emg_auto_enable");

constexpr int kSettleMs = 300;
constexpr int kConnectTimeoutMs = 10000;
constexpr int kReconnectScanMs = 6000;
constexpr int kReconnectDelaysMs[] = { 0, 2000, 4000, 8000, 15000 };
constexpr int kSilenceLooks = 6;

// A plain wait on the event loop that ends early when the object goes.
QCoro::Task<> pause(QObject* owner, int ms)
{
    co_await SignalWait(ms).on(owner, &QObject::destroyed);
}

} // namespace

const QString VelorinBandService::kService = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e001");
const QString VelorinBandService::kDataCharacteristic = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e002");
const QString VelorinBandService::kControlCharacteristic = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e003");
const QString VelorinBandService::kBatteryCharacteristic = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e004");
const QString VelorinBandService::kNamePrefix = QStringLiteral("Velrin");

int VelorinBandTiming::ms(int nominal) const
{
    return std::max(0, static_cast<int>(std::lround(nominal * scale)));
}

VelorinBandService::VelorinBandService(std::unique_ptr<ble::BleCentral> central, PreferenceStore* preferences,
    VelorinBandTiming timing, BandProcessing::Clock nowMs, QObject* parent)
    : QObject(parent)
    , focus(m_processing.focus)
    , distraction(m_processing.distraction)
    , alpha(m_processing.alpha)
    , blinkCount(m_processing.blinkCount)
    , focusSessionMetrics(m_processing.focusSessionMetrics)
    , bpm(m_processing.bpm)
    , ecgQuality(m_processing.ecgQuality)
    , emgEnvelope(m_processing.emgEnvelope)
    , emgQuality(m_processing.emgQuality)
    , lastEmgShotWindow(m_processing.lastEmgShotWindow)
    , heartStats(m_processing.heartStats)
    , triggerSummary(m_processing.triggerSummary)
    , lastEcgShotWindow(m_processing.lastEcgShotWindow)
    , lastFocusShotWindow(m_processing.lastFocusShotWindow)
    , lowFocusAlert(m_processing.lowFocusAlert)
    , m_central(std::move(central))
    , m_preferences(preferences)
    , m_timing(timing)
    , m_processing(std::move(nowMs))
{
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { reconnectRememberedBand(); });
    connect(&m_silenceTimer, &QTimer::timeout, this, [this] {
        ++m_quietLooks;
        if (m_quietLooks >= kSilenceLooks && m_sinceLastSample.elapsed() >= m_timing.silenceMs) {
            onBandSilent();
        }
    });
    // Widgets follow the values through Qt signals, whose connections end with the widget.
    QPointer<VelorinBandService> self(this);
    connectionState.addListener([self](const VelorinConnectionState&) {
        if (self) {
            Q_EMIT self->connectionStateChanged();
        }
    });
    batteryLevel.addListener([self](const int&) {
        if (self) {
            Q_EMIT self->batteryLevelChanged();
        }
    });
    focus.addListener([self](const double&) {
        if (self) {
            Q_EMIT self->liveValuesChanged();
        }
    });
    blinkCount.addListener([self](const int&) {
        if (self) {
            Q_EMIT self->liveValuesChanged();
        }
    });
    lastFocusShotWindow.addListener([self](const std::optional<FocusShotWindow>& window) {
        if (self && window) {
            Q_EMIT self->shotWindowChanged();
        }
    });
}

VelorinBandService::~VelorinBandService()
{
    m_reconnectTimer.stop();
    m_silenceTimer.stop();
    dropSubscriptions();
    QObject::disconnect(m_scanResults);
    QObject::disconnect(m_scanningFlag);
    connectionState.dispose();
    batteryLevel.dispose();
    focus.dispose();
    blinkCount.dispose();
    lastFocusShotWindow.dispose();
    // The link goes with this object's children, after its QPointers are cleared: a connect
    // whose wait ends with the link then sees the service gone and touches nothing of it.
    if (m_device) {
        m_device.release()->setParent(this);
    }
}

QCoro::Task<> VelorinBandService::startBandScan(int timeoutMs, bool silent)
{
    if (connectionState.value() == VelorinConnectionState::scanning) {
        co_return;
    }
    QPointer<VelorinBandService> self(this);
    QString failure;
    try {
        if (!m_central->isSupported()) {
            debugPrint(QStringLiteral("Velorin: Bluetooth not supported on this device"));
            if (!silent) {
                setState(VelorinConnectionState::error);
            }
            co_return;
        }
        if (!m_central->adapterOn()) {
            debugPrint(QStringLiteral("Velorin: Bluetooth is not enabled"));
            if (!silent) {
                setState(VelorinConnectionState::error);
            }
            co_return;
        }
        m_found.clear();
        Q_EMIT foundDevicesChanged();
        m_silentScan = silent;
        if (!silent) {
            setState(VelorinConnectionState::scanning);
        }
        debugPrint(QStringLiteral("Velorin: Starting BLE scan for devices with prefix \"") + kNamePrefix
            + QLatin1Char('"'));
        co_await m_central->startScan(kService, timeoutMs);
        if (!self) {
            co_return;
        }
        QObject::disconnect(m_scanResults);
        m_scanResults = connect(m_central.get(), &ble::BleCentral::scanResults, this,
            [this](const QList<ble::BleScanResult>& results) { onBandScanResult(results); });
        QObject::disconnect(m_scanningFlag);
        m_scanningFlag = connect(m_central.get(), &ble::BleCentral::scanningChanged, this,
            [this](bool scanning) { onScanningChanged(scanning); });
        if (!m_central->isScanning()) {
            onScanningChanged(false);
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty() && self) {
        debugPrint(QStringLiteral("Velorin: Scan error: ") + failure);
        if (!silent) {
            setState(VelorinConnectionState::error);
        }
    }
}

void VelorinBandService::onBandScanResult(const QList<ble::BleScanResult>& results)
{
    for (const ble::BleScanResult& result : results) {
        const QString name = result.name;
        if (!name.startsWith(kNamePrefix)) {
            continue;
        }
        const bool known = std::any_of(
            m_found.begin(), m_found.end(), [&](const VelorinDevice& device) { return device.id == result.id; });
        if (known) {
            continue;
        }
        m_found.append(VelorinDevice { result.id, name, result.rssi });
        debugPrint(QStringLiteral("Velorin: Found device: ") + name + QStringLiteral(" (") + result.id
            + QLatin1Char(')'));
        Q_EMIT foundDevicesChanged();
        if (!m_silentScan && connectionState.value() == VelorinConnectionState::scanning) {
            setState(VelorinConnectionState::deviceFound);
        }
    }
}

void VelorinBandService::onScanningChanged(bool scanning)
{
    if (!scanning && connectionState.value() == VelorinConnectionState::scanning) {
        setState(m_found.isEmpty() ? VelorinConnectionState::disconnected : VelorinConnectionState::deviceFound);
    }
}

QCoro::Task<> VelorinBandService::stopBandScan()
{
    QPointer<VelorinBandService> self(this);
    try {
        co_await m_central->stopScan();
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Velorin: Scan error: ") + QString::fromUtf8(error.what()));
    }
    if (!self) {
        co_return;
    }
    QObject::disconnect(m_scanResults);
    QObject::disconnect(m_scanningFlag);
    if (connectionState.value() == VelorinConnectionState::scanning) {
        setState(m_found.isEmpty() ? VelorinConnectionState::disconnected : VelorinConnectionState::deviceFound);
    }
}

QCoro::Task<bool> VelorinBandService::connectBand(VelorinDevice device, bool isReconnect)
{
    QPointer<VelorinBandService> self(this);
    QString failure;
    try {
        co_await stopBandScan();
        if (!self) {
            co_return false;
        }
        co_await pause(this, m_timing.ms(kSettleMs));
        if (!self) {
            co_return false;
        }
        setState(VelorinConnectionState::connecting);
        debugPrint(QStringLiteral("Velorin: Connecting to ") + device.name + QStringLiteral("..."));
        dropSubscriptions();
        m_device = m_central->peripheral(device.id);
        if (!m_device) {
            throw ble::BleError("no device for " + device.id.toStdString());
        }
        ble::BlePeripheral* peripheral = m_device.get();
        m_stateSubscription = connect(peripheral, &ble::BlePeripheral::linkStateChanged, this,
            [this](ble::BleLinkState state) { onBandConnectionState(state); });
        // The stream starts with the current state, which the connecting guard drops.
        onBandConnectionState(peripheral->linkState());

        co_await peripheral->connectWithin(m_timing.ms(kConnectTimeoutMs));
        if (!self) {
            co_return false;
        }
        debugPrint(QStringLiteral("Velorin: Connected to GATT server"));
        if (m_device.get() != peripheral) {
            debugPrint(QStringLiteral("Velorin: Device lost before service discovery"));
            co_return false;
        }
        const QList<ble::BleServiceInfo> services = co_await peripheral->discoverServices();
        if (!self) {
            co_return false;
        }
        debugPrint(QStringLiteral("Velorin: Discovered ") + QString::number(services.size())
            + QStringLiteral(" services"));
        const auto service = std::find_if(services.begin(), services.end(),
            [](const ble::BleServiceInfo& info) { return info.uuid.toLower() == kService; });
        if (service == services.end()) {
            debugPrint(QStringLiteral("Velorin: Service not found"));
            co_await disconnectBand(false);
            co_return false;
        }
        bool hasData = false;
        m_hasControl = false;
        m_hasBattery = false;
        for (const QString& uuid : service->characteristicUuids) {
            const QString lower = uuid.toLower();
            hasData = hasData || lower == kDataCharacteristic;
            m_hasControl = m_hasControl || lower == kControlCharacteristic;
            m_hasBattery = m_hasBattery || lower == kBatteryCharacteristic;
        }
        if (!hasData) {
            debugPrint(QStringLiteral("Velorin: Data characteristic not found"));
            co_await disconnectBand(false);
            co_return false;
        }
        m_processing.setupBandProcessors();
        if (!isReconnect) {
            m_processing.resetFocusSession();
        }
        m_dataSubscription = connect(peripheral, &ble::BlePeripheral::valueNotified, this,
            [this](const QString& characteristic, const QByteArray& value) {
                if (characteristic == kDataCharacteristic) {
                    m_quietLooks = 0;
                    m_sinceLastSample.start();
                    m_processing.onBandPacket(value);
                    if (m_awaitingFirstSamples) {
                        m_awaitingFirstSamples = false;
                        Q_EMIT firstSamplesArrived();
                    }
                } else if (characteristic == kBatteryCharacteristic && m_hasBattery) {
                    onBatteryLevel(value);
                }
            });
        if (m_hasBattery) {
            co_await peripheral->enableNotifications(kService, kBatteryCharacteristic);
            if (!self) {
                co_return false;
            }
        }
        co_await peripheral->enableNotifications(kService, kDataCharacteristic);
        if (!self) {
            co_return false;
        }
        co_await applySensorPreferences();
        if (!self) {
            co_return false;
        }
        if (isReconnect && m_lostForSilence) {
            const bool streams = co_await awaitFirstSamples();
            if (!self) {
                co_return false;
            }
            if (!streams) {
                debugPrint(QStringLiteral("Velorin: %1 linked but still sends no samples").arg(device.name));
                co_await dropStillSilentLink();
                co_return false;
            }
        }
        m_lostForSilence = false;
        m_rememberedBandId = device.id;
        rememberBand(device.id, device.name);
        m_reconnectAttempt = 0;
        m_userDisconnected = false;
        changeValue(connectedDeviceName, std::optional<QString>(device.name));
        setState(VelorinConnectionState::connected);
        m_quietLooks = 0;
        m_sinceLastSample.start();
        m_silenceTimer.start(std::max(1, m_timing.silenceMs / kSilenceLooks));
        debugPrint(QStringLiteral("Velorin: Fully connected and receiving data"));
        co_return true;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return false;
    }
    debugPrint(QStringLiteral("Velorin: Connection error: ") + failure);
    setState(VelorinConnectionState::error);
    co_await disconnectBand(false);
    co_return false;
}

QCoro::Task<> VelorinBandService::applySensorPreferences()
{
    QPointer<VelorinBandService> self(this);
    try {
        const bool ecg = m_preferences ? m_preferences->getBool(kEcgAutoEnable, true) : true;
        const bool emg = m_preferences ? m_preferences->getBool(kEmgAutoEnable, true) : true;
        if (ecg) {
            co_await enableEcg();
            if (!self) {
                co_return;
            }
        }
        if (emg) {
            co_await enableEmg();
        }
    } catch (const std::exception& error) {
        if (self) {
            debugPrint(QStringLiteral("Velorin: could not apply sensor preferences: ") + QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> VelorinBandService::enableEcg()
{
    co_await enableChannel(true);
}

QCoro::Task<> VelorinBandService::enableEmg()
{
    co_await enableChannel(false);
}

QCoro::Task<> VelorinBandService::enableChannel(bool ecg)
{
    if (ecg ? m_processing.ecgEnabled : m_processing.emgEnabled) {
        co_return;
    }
    const QString prefix = ecg ? QStringLiteral("Velorin ECG: ") : QStringLiteral("Velorin EMG: ");
    if (!m_hasControl || !m_device) {
        debugPrint(prefix + QStringLiteral("control characteristic unavailable"));
        co_return;
    }
    QPointer<VelorinBandService> self(this);
    const QByteArray word = ecg ? QByteArrayLiteral("CH1_ON") : QByteArrayLiteral("CH2_ON");
    QString failure;
    try {
        co_await m_device->writeWithResponse(kService, kControlCharacteristic, word);
        if (!self) {
            co_return;
        }
        if (ecg) {
            m_processing.resetEcgChain();
            m_processing.ecgEnabled = true;
        } else {
            m_processing.resetEmgChain();
            m_processing.emgEnabled = true;
        }
        debugPrint(prefix + QStringLiteral("enabled (") + QString::fromLatin1(word) + QLatin1Char(')'));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty() && self) {
        debugPrint(prefix + QStringLiteral("enable failed: ") + failure);
    }
}

void VelorinBandService::rememberBand(const QString& id, const QString& name)
{
    if (!m_preferences) {
        return;
    }
    m_preferences->setString(kLastDeviceId, id);
    m_preferences->setString(kLastDeviceName, name);
    m_preferences->sync();
}

void VelorinBandService::onBatteryLevel(const QByteArray& value)
{
    const std::optional<int> parsed = parseBatteryText(value);
    if (!parsed) {
        return;
    }
    changeValue(batteryLevel, std::clamp(*parsed, 0, 100));
    debugPrint(QStringLiteral("Velorin: Battery level: ") + QString::number(*parsed) + QLatin1Char('%'));
}

void VelorinBandService::dropSubscriptions()
{
    QObject::disconnect(m_dataSubscription);
    QObject::disconnect(m_stateSubscription);
}

QCoro::Task<> VelorinBandService::disconnectBand(bool userInitiated)
{
    if (userInitiated) {
        m_userDisconnected = true;
        m_lostForSilence = false;
        cancelBandReconnect();
    }
    debugPrint(QStringLiteral("Velorin: Disconnecting..."));
    m_silenceTimer.stop();
    stopBandRecording();
    // The state stream goes first, so this disconnect never reads as an unexpected loss.
    if (!co_await closeDeviceLink()) {
        co_return;
    }
    m_processing.linkEnded(true);
    changeValue(connectedDeviceName, std::optional<QString>());
    changeValue(batteryLevel, -1);
    setState(VelorinConnectionState::disconnected);
    debugPrint(QStringLiteral("Velorin: Disconnected"));
}

void VelorinBandService::onBandConnectionState(ble::BleLinkState state)
{
    if (state == ble::BleLinkState::disconnected) {
        onBandDisconnected();
    }
}

void VelorinBandService::onBandDisconnected()
{
    if (connectionState.value() == VelorinConnectionState::connecting) {
        debugPrint(QStringLiteral("Velorin: Ignoring stale disconnect during connection setup"));
        return;
    }
    debugPrint(QStringLiteral("Velorin: Device disconnected unexpectedly"));
    m_silenceTimer.stop();
    dropSubscriptions();
    // Not deleted from inside its own signal.
    if (m_device) {
        m_device.release()->deleteLater();
    }
    m_hasControl = false;
    m_hasBattery = false;
    // The rows made before the drop stay for the next drain.
    m_processing.linkEnded(false);
    changeValue(connectedDeviceName, std::optional<QString>());
    setState(VelorinConnectionState::disconnected);
    if (!m_userDisconnected) {
        m_reconnectAttempt = 0;
        scheduleBandReconnect();
    }
}

QCoro::Task<bool> VelorinBandService::awaitFirstSamples()
{
    m_awaitingFirstSamples = true;
    QPointer<VelorinBandService> self(this);
    const SignalWait::End end
        = co_await SignalWait(m_timing.silenceMs).on(this, &VelorinBandService::firstSamplesArrived).on(this, &QObject::destroyed);
    if (end == SignalWait::End::gone || !self) {
        co_return false;
    }
    m_awaitingFirstSamples = false;
    co_return end == SignalWait::End::signal;
}

QCoro::Task<bool> VelorinBandService::closeDeviceLink()
{
    dropSubscriptions();
    QPointer<VelorinBandService> self(this);
    std::unique_ptr<ble::BlePeripheral> device = std::move(m_device);
    if (device) {
        QString failure;
        try {
            co_await device->disconnectLink();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!failure.isEmpty()) {
            debugPrint(QStringLiteral("Velorin: Disconnect error: ") + failure);
        }
        if (!self) {
            co_return false;
        }
    }
    m_hasControl = false;
    m_hasBattery = false;
    co_return true;
}

QCoro::Task<> VelorinBandService::dropStillSilentLink()
{
    // The link of a band that is still mute ends quietly: it never counted as connected, so there is
    // no pairing to close, and the recording and the last battery value stay for when it streams again.
    if (!co_await closeDeviceLink()) {
        co_return;
    }
    m_processing.linkEnded(false);
    changeValue(connectedDeviceName, std::optional<QString>());
    setState(VelorinConnectionState::reconnecting);
}

void VelorinBandService::onBandSilent()
{
    if (!isBandConnected()) {
        return;
    }
    // A band that keeps its link but sends nothing is not "connected and receiving data": its values
    // would stand frozen. Ending the link takes it the way of a lost band: shown as disconnected, the
    // recording's pairing closed, and the reconnect schedule, which also brings back a stalled stream.
    debugPrint(QStringLiteral("Velorin: No samples for %1 s, the link counts as lost")
                   .arg(QString::number(m_timing.silenceMs / 1000.0)));
    m_lostForSilence = true;
    onBandDisconnected();
}

void VelorinBandService::scheduleBandReconnect()
{
    m_reconnectTimer.stop();
    const int delay = kReconnectDelaysMs[std::clamp(m_reconnectAttempt, 0, 4)];
    debugPrint(QStringLiteral("Velorin: reconnect attempt ") + QString::number(m_reconnectAttempt + 1)
        + QStringLiteral(" in ") + QString::number(delay / 1000) + QLatin1Char('s'));
    m_reconnectTimer.start(m_timing.ms(delay));
}

QCoro::Task<> VelorinBandService::reconnectRememberedBand()
{
    if (m_userDisconnected || connectionState.value() == VelorinConnectionState::connected) {
        co_return;
    }
    std::optional<QString> id = m_rememberedBandId;
    if (!id && m_preferences && m_preferences->contains(kLastDeviceId)) {
        id = m_preferences->getString(kLastDeviceId);
    }
    if (!id || id->isEmpty()) {
        debugPrint(QStringLiteral("Velorin: nothing remembered, not reconnecting"));
        cancelBandReconnect();
        setState(VelorinConnectionState::disconnected);
        co_return;
    }
    setState(VelorinConnectionState::reconnecting);
    const int generation = m_reconnectGeneration;
    QPointer<VelorinBandService> self(this);
    co_await startBandScan(m_timing.ms(kReconnectScanMs), true);
    if (!self) {
        co_return;
    }
    co_await pause(this, m_timing.ms(kReconnectScanMs));
    if (!self) {
        co_return;
    }
    co_await stopBandScan();
    if (!self || m_userDisconnected || connectionState.value() == VelorinConnectionState::connected) {
        co_return;
    }
    const auto band = std::find_if(
        m_found.begin(), m_found.end(), [&](const VelorinDevice& device) { return device.id == *id; });
    if (band != m_found.end()) {
        const VelorinDevice device = *band;
        const bool ok = co_await connectBand(device, true);
        if (!self) {
            co_return;
        }
        if (ok) {
            debugPrint(QStringLiteral("Velorin: reconnected to ") + device.name);
            cancelBandReconnect();
            co_return;
        }
    } else if (!m_found.isEmpty()) {
        debugPrint(QStringLiteral("Velorin: remembered band absent, ") + QString::number(m_found.size())
            + QStringLiteral(" other(s) in range"));
        cancelBandReconnect();
        setState(VelorinConnectionState::deviceFound);
        co_return;
    }
    if (generation != m_reconnectGeneration) {
        co_return;
    }
    ++m_reconnectAttempt;
    scheduleBandReconnect();
}

void VelorinBandService::cancelBandReconnect()
{
    m_reconnectTimer.stop();
    m_reconnectAttempt = 0;
    ++m_reconnectGeneration;
}

void VelorinBandService::startBandRecording(const QString& sessionId)
{
    currentSessionId = sessionId;
    debugPrint(QStringLiteral("Velorin: Started recording for session ") + sessionId);
}

void VelorinBandService::stopBandRecording()
{
    currentSessionId.reset();
    currentSeriesId.reset();
    debugPrint(QStringLiteral("Velorin: Stopped recording"));
}

Json VelorinBandService::liveValues() const
{
    Json values = Json::object();
    values["focus"] = m_processing.focus.value();
    values["distraction"] = m_processing.distraction.value();
    values["blinks"] = m_processing.blinkCount.value();
    values["ecg_on"] = m_processing.ecgEnabled;
    if (m_processing.ecgEnabled) {
        values["bpm"] = m_processing.bpm.value();
        values["ecg_q"] = m_processing.ecgQuality.value();
        values["hrv_ready"] = m_processing.heartStats.value().hrvReady;
    }
    values["emg_on"] = m_processing.emgEnabled;
    if (m_processing.emgEnabled) {
        values["emg_env"] = m_processing.emgEnvelope.value();
        values["emg_q"] = m_processing.emgQuality.value();
    }
    return values;
}

std::optional<Json> VelorinBandService::latestShotWindow() const
{
    const std::optional<FocusShotWindow>& focusWindow = m_processing.lastFocusShotWindow.value();
    if (!focusWindow) {
        return std::nullopt;
    }
    return biometricShotWindowJson(
        *focusWindow, m_processing.lastEcgShotWindow.value(), m_processing.lastEmgShotWindow.value());
}

} // namespace tarvex::biometrics

#include "moc_velorin_band_service.cpp"
