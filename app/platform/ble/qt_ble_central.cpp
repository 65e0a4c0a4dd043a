/*
 * Wraps Qt Bluetooth's signal-driven classes in coroutines that either finish or throw BleError.
 * The central scans, filters advertisements and makes handles from address text; each handle owns
 * one controller and the service objects found on it. A handle is used in order: connect, discover
 * services, then enable notifications or write, because the later steps look up objects that
 * discovery stored. Operations start a Qt call, wait for one of several signals or a time-out, and
 * then read flags or object state to learn what happened. Link and scan states are emitted only
 * when they change.
 */
#include "platform/ble/qt_ble_central.h"

#include "platform/network_environment.h"
#include "platform/signal_wait.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace tarvex::ble
{

namespace
{

// Qt's default text has braces around the UUID; dropping them and lowering the case gives the form
// the interface promises, so UUIDs can be compared with a plain ==.
QString uuidText(const QBluetoothUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

// One remote device through QLowEnergyController as central.
class QtBlePeripheral : public BlePeripheral
{
public:
    explicit QtBlePeripheral(QString id)
        : m_id(std::move(id))
    {
        // The handle is rebuilt from the address text alone, so the name is left empty and the
        // device class is 0.
        QBluetoothDeviceInfo info(QBluetoothAddress(m_id), QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        m_controller = QLowEnergyController::createCentral(info, this);
        // The link state follows the controller's own signals, so a drop caused by the remote
        // device reaches linkStateChanged even when no operation is waiting.
        connect(m_controller, &QLowEnergyController::connected, this, [this] { setState(BleLinkState::connected); });
        connect(m_controller, &QLowEnergyController::disconnected, this,
            [this] { setState(BleLinkState::disconnected); });
    }

    QString id() const override { return m_id; }
    BleLinkState linkState() const override { return m_state; }

    QCoro::Task<> connectWithin(int timeoutMs) override
    {
        // The controller is a child of this object, so destroying the handle during the wait
        // clears this pointer. That is why it is tested before anything else is read after the
        // wait.
        QPointer<QLowEnergyController> controller(m_controller);
        bool failed = false;
        auto error = connect(m_controller, &QLowEnergyController::errorOccurred, this, [&failed] { failed = true; });
        setState(BleLinkState::connecting);
        m_controller->connectToDevice();
        // Whichever signal or time-out comes first ends the wait, and its result is not used; the
        // outcome is taken from the failed flag and the controller's state.
        co_await SignalWait(timeoutMs)
            .on(m_controller, &QLowEnergyController::connected)
            .on(m_controller, &QLowEnergyController::errorOccurred)
            .on(m_controller, &QLowEnergyController::disconnected);
        disconnect(error);
        if (!controller || failed || controller->state() != QLowEnergyController::ConnectedState) {
            // An attempt that timed out may still be in progress, so it is given up here before
            // the error is thrown.
            if (controller) {
                controller->disconnectFromDevice();
            }
            throw BleError(failed ? "connect failed" : "connect timed out");
        }
    }

    QCoro::Task<QList<BleServiceInfo>> discoverServices() override
    {
        QPointer<QLowEnergyController> controller(m_controller);
        m_controller->discoverServices();
        co_await SignalWait(15000)
            .on(m_controller, &QLowEnergyController::discoveryFinished)
            .on(m_controller, &QLowEnergyController::errorOccurred)
            .on(m_controller, &QLowEnergyController::disconnected);
        // An error, a disconnect or the time-out also ends the wait, so only the discovered state
        // counts as success.
        if (!controller || controller->state() != QLowEnergyController::DiscoveredState) {
            throw BleError("service discovery failed");
        }
        QList<BleServiceInfo> found;
        for (const QBluetoothUuid& uuid : controller->services()) {
            QLowEnergyService* service = controller->createServiceObject(uuid, this);
            // Qt gives null for a service it cannot make an object for; that service is left out
            // of the result and the others are still read.
            if (service == nullptr) {
                continue;
            }
            QPointer<QLowEnergyService> guard(service);
            service->discoverDetails();
            co_await SignalWait(15000)
                .on(service, &QLowEnergyService::stateChanged)
                .on(service, &QLowEnergyService::errorOccurred);
            // The first stateChanged may only announce that the detail discovery has begun, so
            // waiting goes on until the state has moved past it. The guard is tested first on each
            // round because the service can be deleted between waits.
            while (guard && guard->state() == QLowEnergyService::RemoteServiceDiscovering) {
                co_await SignalWait(15000).on(service, &QLowEnergyService::stateChanged);
            }
            if (!guard) {
                throw BleError("device lost during service discovery");
            }
            BleServiceInfo info;
            info.uuid = uuidText(uuid);
            for (const QLowEnergyCharacteristic& characteristic : guard->characteristics()) {
                info.characteristicUuids.append(uuidText(characteristic.uuid()));
            }
            // Values from every kept service come out through the one signal, which names the
            // characteristic but not its service.
            connect(guard, &QLowEnergyService::characteristicChanged, this,
                [this](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                    Q_EMIT valueNotified(uuidText(characteristic.uuid()), value);
                });
            // find() searches this list, so enabling notifications or writing before discovery
            // ends in "characteristic not found".
            m_services.append(guard);
            found.append(info);
        }
        co_return found;
    }

    QCoro::Task<> enableNotifications(const QString& service, const QString& characteristic) override
    {
        auto [object, c] = find(service, characteristic);
        // A GATT client turns notifications on by writing this descriptor, so a characteristic
        // without it cannot be subscribed.
        const QLowEnergyDescriptor cccd
            = c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
        if (!cccd.isValid()) {
            throw BleError("characteristic does not notify");
        }
        QPointer<QLowEnergyService> guard(object);
        bool failed = false;
        auto error = connect(object, &QLowEnergyService::errorOccurred, this, [&failed] { failed = true; });
        object->writeDescriptor(cccd, QLowEnergyCharacteristic::CCCDEnableNotification);
        co_await SignalWait(10000)
            .on(object, &QLowEnergyService::descriptorWritten)
            .on(object, &QLowEnergyService::errorOccurred);
        disconnect(error);
        if (!guard || failed) {
            throw BleError("enabling notifications failed");
        }
    }

    QCoro::Task<> writeWithResponse(
        const QString& service, const QString& characteristic, const QByteArray& value) override
    {
        auto [object, c] = find(service, characteristic);
        QPointer<QLowEnergyService> guard(object);
        bool written = false;
        bool failed = false;
        // The signal is shared by the whole service, so the UUID is compared to make sure the
        // confirmation belongs to this characteristic. Once set, the flag stays set. Both handlers
        // refer to locals of this coroutine and are therefore disconnected as soon as the wait
        // ends.
        auto done = connect(object, &QLowEnergyService::characteristicWritten, this,
            [&written, uuid = c.uuid()](const QLowEnergyCharacteristic& w, const QByteArray&) {
                written = written || w.uuid() == uuid;
            });
        auto error = connect(object, &QLowEnergyService::errorOccurred, this, [&failed] { failed = true; });
        object->writeCharacteristic(c, value, QLowEnergyService::WriteWithResponse);
        co_await SignalWait(10000)
            .on(object, &QLowEnergyService::characteristicWritten)
            .on(object, &QLowEnergyService::errorOccurred);
        disconnect(done);
        disconnect(error);
        // A time-out raises no error signal but leaves written false, so it is reported as a
        // failure too.
        if (!guard || failed || !written) {
            throw BleError("write failed");
        }
    }

    QCoro::Task<> disconnectLink() override
    {
        QPointer<QLowEnergyController> controller(m_controller);
        // With no link there would be no disconnected signal, and the wait below would last its
        // full 5 seconds.
        if (controller->state() == QLowEnergyController::UnconnectedState) {
            co_return;
        }
        controller->disconnectFromDevice();
        // A time-out here throws nothing; the call returns after 5 seconds at the latest.
        co_await SignalWait(5000).on(m_controller, &QLowEnergyController::disconnected);
    }

private:
    // Both arguments must be lower-case, since they are compared with uuidText() output; an
    // upper-case UUID finds nothing. Service objects that have been deleted are skipped, and the
    // first match wins.
    std::pair<QLowEnergyService*, QLowEnergyCharacteristic> find(const QString& service, const QString& characteristic)
    {
        for (const QPointer<QLowEnergyService>& object : std::as_const(m_services)) {
            if (object && uuidText(object->serviceUuid()) == service) {
                for (const QLowEnergyCharacteristic& c : object->characteristics()) {
                    if (uuidText(c.uuid()) == characteristic) {
                        return { object.data(), c };
                    }
                }
            }
        }
        throw BleError("characteristic not found");
    }

    void setState(BleLinkState state)
    {
        if (m_state != state) {
            m_state = state;
            Q_EMIT linkStateChanged(state);
        }
    }

    QString m_id;
    QLowEnergyController* m_controller = nullptr;
    // The entries can turn null when Qt objects are deleted, so each is tested before use.
    QList<QPointer<QLowEnergyService>> m_services;
    BleLinkState m_state = BleLinkState::disconnected;
};

} // namespace

QtBleCentral::QtBleCentral(QObject* parent)
    : BleCentral(parent)
{
}

QtBleCentral::~QtBleCentral() = default;

bool QtBleCentral::isSupported() const
{
    // The radio is a network of its own: never used on a confined machine.
    if (NetworkEnvironment::isLoopbackOnly()) {
        return false;
    }
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

// Support is checked first so that a confined machine does not touch the adapter; the power state
// is that of the default adapter.
bool QtBleCentral::adapterOn() const
{
    if (!isSupported()) {
        return false;
    }
    return QBluetoothLocalDevice().hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

QCoro::Task<> QtBleCentral::startScan(const QString& serviceUuid, int timeoutMs)
{
    if (!isSupported()) {
        throw BleError("Bluetooth not supported");
    }
    // A new scan replaces the one before it. Deletion is deferred so that a call made from one of
    // the old agent's signals does not destroy the sender.
    if (m_agent) {
        m_agent->stop();
        m_agent->deleteLater();
    }
    m_filter = serviceUuid.toLower();
    m_agent = new QBluetoothDeviceDiscoveryAgent(this);
    // Qt's agent keeps the time itself and then emits finished, which clears the scanning flag
    // below.
    m_agent->setLowEnergyDiscoveryTimeout(timeoutMs);
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
        [this](const QBluetoothDeviceInfo& info) {
            bool advertised = false;
            for (const QBluetoothUuid& uuid : info.serviceUuids()) {
                advertised = advertised || uuidText(uuid) == m_filter;
            }
            if (advertised) {
                // The address text serves as the id, and peripheral() turns it back into an
                // address. Each result list holds one device, and a device may be reported without
                // a name.
                Q_EMIT scanResults({ BleScanResult { info.address().toString(), info.name(), info.rssi() } });
            }
        });
    // A scan can end by time-out, by stop() or by an error; each way must clear the flag, or
    // isScanning() would stay true.
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { setScanning(false); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, [this] { setScanning(false); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { setScanning(false); });
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // The flag is read back from the agent, so a start that fails at once does not announce a
    // scan.
    setScanning(m_agent->isActive());
    co_return;
}

QCoro::Task<> QtBleCentral::stopScan()
{
    if (m_agent && m_agent->isActive()) {
        m_agent->stop();
    }
    setScanning(false);
    co_return;
}

bool QtBleCentral::isScanning() const
{
    return m_scanning;
}

// Returns null when the radio is unsupported, so callers must test the result. The id is not
// checked against scan results; a device that is absent shows up only when connecting.
std::unique_ptr<BlePeripheral> QtBleCentral::peripheral(const QString& id)
{
    if (!isSupported()) {
        return nullptr;
    }
    return std::make_unique<QtBlePeripheral>(id);
}

void QtBleCentral::setScanning(bool scanning)
{
    if (m_scanning != scanning) {
        m_scanning = scanning;
        Q_EMIT scanningChanged(scanning);
    }
}

} // namespace tarvex::ble

#include "moc_qt_ble_central.cpp"
