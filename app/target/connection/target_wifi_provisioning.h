#pragma once

#include "target/connection/wifi_provisioning.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{

class StaSetupStore;
class TrainingConnectionHost;

// What the WiFi setup dialog opens with.
struct TargetWifiSetupRequest {
    QString ssid;
    QString password;
    bool rebootCapable = false;
    TargetWifiState targetState;
};

struct WifiCredentials {
    QString ssid;
    QString password;
};

// The two dialogs of the flow; the screen supplies them, tests answer them.
struct TargetWifiDialogs {
    // None unless the user chose "Save & Apply".
    std::function<QCoro::Task<std::optional<WifiCredentials>>(TargetWifiSetupRequest)> askCredentials;
    std::function<void(const QString& ssid, bool rebootCapable)> showJoining;
};

// Sends the router's network name and password to the linked target, switches
// the training screen to range mode and drops the link, so that the target can
// join the router and be found there. The name and password are kept for the
// next time (the password only in the secret store); neither the target log
// nor the link's traffic log shows the password.
QCoro::Task<> configureTargetWifi(
    TrainingConnectionHost* host, StaSetupStore* store, TargetWifiDialogs dialogs);

} // namespace tarvex::target
