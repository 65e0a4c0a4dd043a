#pragma once

#include "target/device_info.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::target
{

// What a target says about the router network it joins in station mode.
enum class TargetWifiStatus { connected, savedNotConnected, notSet };

struct TargetWifiState {
    // Set only when the target reported a name that is not blank.
    std::optional<QString> ssid;
    TargetWifiStatus status = TargetWifiStatus::notSet;
};

TargetWifiState targetWifiStateOf(const DeviceInfo* info);
// "Target Wi-Fi: <ssid>" or "Target Wi-Fi: not set".
QString targetWifiLine(const TargetWifiState& state);

// The device manager's form sends everything in one line and the target
// reboots by itself: {"STA_SSID":..,"STA_PWD":..,"STA_REBOOT":1}.
QString staWifiConfigCommand(const QString& ssid, const QString& password);

// A target that reported a model number takes the station commands, saves and
// reboots; an older one takes WIFI_SSID and WIFI_PWD and must be power-cycled.
// One command per line, each a JSON object.
QStringList targetWifiCommands(const QString& ssid, const QString& password, bool rebootCapable);

// The target-log line after the commands went out; it names only the network.
QString targetWifiSentLogLine(const QString& ssid, bool rebootCapable);
// The text of the "Target joining WiFi" dialog.
QString targetJoiningWifiText(const QString& ssid, bool rebootCapable);
// The opening text of the training screen's WiFi setup dialog.
QString targetWifiSetupIntro(bool rebootCapable);

} // namespace tarvex::target
