#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

namespace tarvex::ble
{

// A failed radio operation; the message says what failed.
class BleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One advertisement seen by a scan.
struct BleScanResult {
    // The platform's identifier of the device (an address text), from which a handle is made again.
    QString id;
    QString name;
    int rssi = 0;
};

// A GATT service found on a connected device, with its characteristics in the device's order.
struct BleServiceInfo {
    QString uuid;
    QStringList characteristicUuids;
};

enum class BleLinkState { disconnected, connecting, connected };

// One remote device as a Bluetooth Low Energy central sees it. Every UUID is
// lower-case text. Operations that fail throw BleError.
class BlePeripheral : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString id() const = 0;
    virtual BleLinkState linkState() const = 0;
    virtual QCoro::Task<> connectWithin(int timeoutMs) = 0;
    virtual QCoro::Task<QList<BleServiceInfo>> discoverServices() = 0;
    virtual QCoro::Task<> enableNotifications(const QString& service, const QString& characteristic) = 0;
    virtual QCoro::Task<> writeWithResponse(
        const QString& service, const QString& characteristic, const QByteArray& value)
        = 0;
    virtual QCoro::Task<> disconnectLink() = 0;

Q_SIGNALS:
    void linkStateChanged(tarvex::ble::BleLinkState state);
    void valueNotified(const QString& characteristic, const QByteArray& value);
};

// The local Bluetooth Low Energy central: support and adapter checks, a scan
// filtered by one service UUID with a time-out, and device handles.
class BleCentral : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() const = 0;
    virtual bool adapterOn() const = 0;
    // The scan stops by itself after the time-out.
    virtual QCoro::Task<> startScan(const QString& serviceUuid, int timeoutMs) = 0;
    virtual QCoro::Task<> stopScan() = 0;
    virtual bool isScanning() const = 0;
    // A handle for the device with that identifier; the caller owns it.
    virtual std::unique_ptr<BlePeripheral> peripheral(const QString& id) = 0;

Q_SIGNALS:
    void scanResults(const QList<tarvex::ble::BleScanResult>& results);
    void scanningChanged(bool scanning);
};

// The central this process uses. TARVEX_HEADBAND=simulated (optionally
// "simulated:" followed by a recording file) chooses the simulated band, a
// deployment setting that is off by default; otherwise the platform's radio,
// which reports "not supported" whenever TARVEX_NETWORK=loopback.
std::unique_ptr<BleCentral> makeBleCentral(QObject* parent = nullptr);

} // namespace tarvex::ble
