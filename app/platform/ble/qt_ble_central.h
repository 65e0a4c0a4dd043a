#pragma once

#include "platform/ble/ble_central.h"

#include <QPointer>

class QBluetoothDeviceDiscoveryAgent;

namespace tarvex::ble
{

// The platform's Bluetooth Low Energy radio through Qt Bluetooth. Confined
// like the network: with TARVEX_NETWORK=loopback it reports "not supported"
// and never scans or connects. BlueZ cannot filter a scan by service, so the
// advertised service UUIDs are filtered here.
class QtBleCentral : public BleCentral
{
    Q_OBJECT

public:
    explicit QtBleCentral(QObject* parent = nullptr);
    ~QtBleCentral() override;

    bool isSupported() const override;
    bool adapterOn() const override;
    QCoro::Task<> startScan(const QString& serviceUuid, int timeoutMs) override;
    QCoro::Task<> stopScan() override;
    bool isScanning() const override;
    std::unique_ptr<BlePeripheral> peripheral(const QString& id) override;

private:
    void setScanning(bool scanning);

    QPointer<QBluetoothDeviceDiscoveryAgent> m_agent;
    QString m_filter;
    bool m_scanning = false;
};

} // namespace tarvex::ble
