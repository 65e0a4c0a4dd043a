/*
 * Turns the texts typed for a new target into a checked entry, and an address and name into a
 * device record.
 */
#include "target/connection/manual_device.h"

#include "target/connection/connection_labels.h"

namespace tarvex::target
{

ManualDeviceEntry readManualDeviceEntry(const QString& addressText, const QString& nameText)
{
    ManualDeviceEntry entry;
    entry.address = addressText.trimmed();
    const QString name = nameText.trimmed();
    entry.name = name.isEmpty() ? QStringLiteral("Target") : name;
    // Tested before the format, since isValidIpv4 refuses empty text too and the user would see
    // the wrong message.
    if (entry.address.isEmpty()) {
        entry.error = QStringLiteral("Enter an IP address");
    } else if (!isValidIpv4(entry.address)) {
        entry.error = QStringLiteral("Invalid IP address format");
    }
    return entry;
}

DiscoveredDevice manualDiscoveredDevice(const QString& address, const QString& name, const QDateTime& now)
{
    DiscoveredDevice device;
    device.ip = address;
    device.port = kDirectApPort;
    device.name = name;
    // Nobody is asked for the mode; it is derived from the address.
    device.mode = networkModeForIp(address);
    device.lastSeen = now;
    return device;
}

} // namespace tarvex::target
