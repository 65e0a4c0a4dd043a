#pragma once

#include "target/discovered_device.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::target
{

// What "ADD" of the add-device dialog makes of the typed texts.
struct ManualDeviceEntry {
    QString address;
    QString name;
    // Set when the input is refused; the dialog stays open with it.
    std::optional<QString> error;
};

// Both texts trimmed; an empty address, or one that is not a dotted IPv4
// address, is refused; an empty name becomes "Target".
ManualDeviceEntry readManualDeviceEntry(const QString& addressText, const QString& nameText);

// The found-device record of a target added by hand: the address, the target
// port, the name and the time; nothing else is known of it.
DiscoveredDevice manualDiscoveredDevice(const QString& address, const QString& name, const QDateTime& now);

} // namespace tarvex::target
