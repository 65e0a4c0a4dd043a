/*
 * Plays the part of a headband without a radio, using timers in place of advertisements and
 * notifications. The central holds the band's state: options, subscriptions, the control writes
 * received and the stream position. A peripheral is a thin handle that reaches into the central as
 * a friend, and one of them at a time is the linked one. Connecting attaches the handle,
 * subscribing to the data characteristic starts the stream timer, and each tick emits records
 * through the linked handle until it detaches. Options are read when they are needed, so a change
 * takes effect during a run.
 */
#include "platform/ble/simulated_band.h"

#include "platform/signal_wait.h"

#include <QFile>

#include <algorithm>

namespace tarvex::ble
{

const QString SimulatedBandCentral::kService = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e001");
const QString SimulatedBandCentral::kData = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e002");
const QString SimulatedBandCentral::kControl = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e003");
const QString SimulatedBandCentral::kBattery = QStringLiteral("3c7e0a52-d4f1-4b9a-8e26-71c5a0f3e004");

// One connection to the simulated band.
class SimulatedBandPeripheral : public BlePeripheral
{
public:
    SimulatedBandPeripheral(SimulatedBandCentral& band, QString id)
        : m_band(&band)
        , m_id(std::move(id))
    {
    }

    // Detaching stops the stream, so the central does not go on ticking for a handle that is gone.
    ~SimulatedBandPeripheral() override
    {
        if (m_band) {
            m_band->detach(this);
        }
    }

    QString id() const override { return m_id; }
    BleLinkState linkState() const override { return m_state; }

    QCoro::Task<> connectWithin(int timeoutMs) override
    {
        // The handle may be destroyed during either wait below, so members are touched afterwards
        // only while this pointer is set.
        QPointer<SimulatedBandPeripheral> self(this);
        setState(BleLinkState::connecting);
        // Presence is decided before the wait, while refuseConnect is read after it.
        const bool present = m_band && m_band->m_options.inRange && m_id == m_band->m_options.id;
        if (present && m_band->m_options.connectTimesOut) {
            co_await SignalWait(timeoutMs).on(this, &QObject::destroyed);
            if (self) {
                setState(BleLinkState::disconnected);
            }
            throw BleError("connection timed out");
        }
        // The short pause makes even a successful connection finish later, as with a radio, so
        // listeners see connecting before connected.
        co_await SignalWait(10).on(this, &QObject::destroyed);
        if (!self || !present || !m_band || m_band->m_options.refuseConnect) {
            if (self) {
                setState(BleLinkState::disconnected);
            }
            throw BleError("connection refused");
        }
        // Attach comes first because it clears the subscriptions: a listener that subscribes on
        // the connected signal would otherwise have its subscription wiped.
        m_band->attach(this);
        setState(BleLinkState::connected);
    }

    QCoro::Task<QList<BleServiceInfo>> discoverServices() override
    {
        requireLink();
        BleServiceInfo info;
        info.uuid = SimulatedBandCentral::kService;
        const SimulatedBandOptions& options = m_band->m_options;
        if (options.dataCharacteristic) {
            info.characteristicUuids << SimulatedBandCentral::kData;
        }
        if (options.controlCharacteristic) {
            info.characteristicUuids << SimulatedBandCentral::kControl;
        }
        if (options.batteryCharacteristic) {
            info.characteristicUuids << SimulatedBandCentral::kBattery;
        }
        // A generic service the band also carries.
        co_return QList<BleServiceInfo> { BleServiceInfo { QStringLiteral("0000180a-0000-1000-8000-00805f9b34fb"), {} },
            info };
    }

    QCoro::Task<> enableNotifications(const QString& service, const QString& characteristic) override
    {
        requireLink();
        if (service != SimulatedBandCentral::kService) {
            throw BleError("no such service");
        }
        // The flag is set before streaming starts because streamTick() stops the timer when it
        // finds no subscription.
        if (characteristic == SimulatedBandCentral::kData && m_band->m_options.dataCharacteristic) {
            m_band->m_dataSubscribed = true;
            m_band->startStreaming();
        } else if (characteristic == SimulatedBandCentral::kBattery && m_band->m_options.batteryCharacteristic) {
            // notifyBattery() sends nothing without the flag, so it is set first; the subscriber
            // then gets the current text at once.
            m_band->m_batterySubscribed = true;
            m_band->notifyBattery();
        } else {
            throw BleError("characteristic does not notify");
        }
        co_return;
    }

    QCoro::Task<> writeWithResponse(
        const QString& service, const QString& characteristic, const QByteArray& value) override
    {
        requireLink();
        if (service != SimulatedBandCentral::kService || characteristic != SimulatedBandCentral::kControl
            || !m_band->m_options.controlCharacteristic) {
            throw BleError("characteristic not writable");
        }
        // Latin-1 maps each byte to one character, so no byte of the write is lost in the text.
        m_band->m_controlWrites.append(QString::fromLatin1(value));
        co_return;
    }

    QCoro::Task<> disconnectLink() override
    {
        if (m_band) {
            m_band->detach(this);
        }
        setState(BleLinkState::disconnected);
        co_return;
    }

    // Called by the central once it has detached this handle, so only the state is left to change.
    void dropped() { setState(BleLinkState::disconnected); }

private:
    void requireLink() const
    {
        if (!m_band || m_state != BleLinkState::connected) {
            throw BleError("not connected");
        }
    }

    void setState(BleLinkState state)
    {
        if (m_state != state) {
            m_state = state;
            Q_EMIT linkStateChanged(state);
        }
    }

    // The central may be destroyed before its handles; the pointer then turns null and
    // requireLink() throws.
    QPointer<SimulatedBandCentral> m_band;
    QString m_id;
    BleLinkState m_state = BleLinkState::disconnected;
};

SimulatedBandCentral::SimulatedBandCentral(SimulatedBandOptions options, QObject* parent)
    : BleCentral(parent)
    , m_options(std::move(options))
{
    m_scanEnd.setSingleShot(true);
    m_advertise.setSingleShot(true);
    connect(&m_scanEnd, &QTimer::timeout, this, [this] { setScanning(false); });
    // The timer is single-shot, so a scan reports the band at most once, and range is judged when
    // it fires, not when the scan starts.
    connect(&m_advertise, &QTimer::timeout, this, [this] {
        if (m_scanning && m_options.inRange) {
            Q_EMIT scanResults({ BleScanResult { m_options.id, m_options.name, m_options.rssi } });
        }
    });
    connect(&m_stream, &QTimer::timeout, this, [this] { streamTick(); });
    if (!m_options.recordingFile.isEmpty()) {
        QFile file(m_options.recordingFile);
        // A file that cannot be opened leaves the recording empty, and the synthetic signals are
        // streamed instead.
        if (file.open(QIODevice::ReadOnly)) {
            m_recording = file.readAll();
        }
    }
}

SimulatedBandCentral::~SimulatedBandCentral() = default;

QCoro::Task<> SimulatedBandCentral::startScan(const QString& serviceUuid, int timeoutMs)
{
    Q_UNUSED(serviceUuid);
    // Starting during a scan restarts both timers without a second scanningChanged.
    setScanning(true);
    m_scanEnd.start(timeoutMs);
    m_advertise.start(m_options.advertiseAfterMs);
    co_return;
}

QCoro::Task<> SimulatedBandCentral::stopScan()
{
    m_scanEnd.stop();
    m_advertise.stop();
    setScanning(false);
    co_return;
}

std::unique_ptr<BlePeripheral> SimulatedBandCentral::peripheral(const QString& id)
{
    // Any id gets a handle; connectWithin() refuses one that is not the band's.
    return std::make_unique<SimulatedBandPeripheral>(*this, id);
}

void SimulatedBandCentral::setScanning(bool scanning)
{
    if (m_scanning != scanning) {
        m_scanning = scanning;
        Q_EMIT scanningChanged(scanning);
    }
}

void SimulatedBandCentral::attach(SimulatedBandPeripheral* peripheral)
{
    m_linked = peripheral;
    m_dataSubscribed = false;
    m_batterySubscribed = false;
}

void SimulatedBandCentral::detach(SimulatedBandPeripheral* peripheral)
{
    // Only the linked handle may clear the link. An older handle destroyed after a new one has
    // connected must not stop the new one's stream.
    if (m_linked == peripheral) {
        m_linked = nullptr;
        m_stream.stop();
        m_dataSubscribed = false;
        m_batterySubscribed = false;
    }
}

void SimulatedBandCentral::dropLink()
{
    // The band stays out of range until the option is set again, so later scans find nothing and
    // connection attempts are refused.
    m_options.inRange = false;
    if (auto* linked = static_cast<SimulatedBandPeripheral*>(m_linked.data())) {
        // Detached before the state signal, so a listener already sees linked() as false.
        detach(linked);
        linked->dropped();
    }
}

void SimulatedBandCentral::setBatteryText(const QByteArray& text)
{
    m_options.batteryText = text;
    notifyBattery();
}

void SimulatedBandCentral::startStreaming()
{
    // Clock and count restart together because streamTick() compares them; the recording position
    // is kept, so a new subscription goes on from where the last one ended.
    m_streamClock.start();
    m_streamedNotifications = 0;
    m_stream.setTimerType(Qt::PreciseTimer);
    m_stream.start(m_options.notifyEveryMs);
}

void SimulatedBandCentral::notifyBattery()
{
    if (m_linked && m_batterySubscribed) {
        Q_EMIT m_linked->valueNotified(kBattery, m_options.batteryText);
    }
}

QByteArray SimulatedBandCentral::nextNotification()
{
    constexpr int kRecords = 10;
    if (!m_recording.isEmpty()) {
        // A recording is replayed once; its last notification may end in a partial record.
        const QByteArray chunk = m_recording.mid(m_recordingPos, kRecords * 7);
        // A recording of 150 bytes goes out as 70, 70 and 10 bytes; after that the chunk is empty,
        // which tells streamTick() to stop.
        m_recordingPos += chunk.size();
        return chunk;
    }
    QByteArray out;
    out.reserve(kRecords * 7);
    for (int i = 0; i < kRecords; ++i) {
        out.append(m_synth.nextRecord());
    }
    return out;
}

void SimulatedBandCentral::streamTick()
{
    if (!m_linked || !m_dataSubscribed) {
        m_stream.stop();
        return;
    }
    // With 20 ms per notification and 65 ms elapsed, 3 are due; if 1 has gone out, this tick sends
    // 2. The lower bound of 1 prevents a division by zero.
    const qint64 due = m_streamClock.elapsed() / std::max(1, m_options.notifyEveryMs);
    if (m_options.mute) {
        // What falls due while mute is never sent: the stream takes up at the time it comes back.
        m_streamedNotifications = due;
        return;
    }
    QPointer<BlePeripheral> linked = m_linked;
    while (m_streamedNotifications < due && linked && m_dataSubscribed) {
        const QByteArray notification = nextNotification();
        if (notification.isEmpty()) {
            m_stream.stop();
            return;
        }
        ++m_streamedNotifications;
        // This total runs on across links, while the count above starts again with each stream.
        ++m_notifications;
        // A receiver may end the link from inside the notification.
        Q_EMIT linked->valueNotified(kData, notification);
        // Read again because the receiver may have detached or replaced the link; a null pointer
        // ends the loop.
        linked = m_linked;
    }
}

} // namespace tarvex::ble

#include "moc_simulated_band.cpp"
