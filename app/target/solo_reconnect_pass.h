#pragma once

#include "platform/link_defaults.h"
#include "target/network_mode.h"
#include "target/saved_endpoint.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{

// What the lane display's reconnection service gives its background scan
// pass, by role. Every role must be set.
struct SoloReconnectRoles {
    std::function<bool()> isConnected;
    std::function<NetworkMode()> currentMode;
    std::function<bool()> linkWanted;
    std::function<bool()> isConnecting;
    std::function<bool()> recoverySuppressed;
    std::function<void()> clearRecoverySuppressed;
    std::function<bool()> recoveryRunning;
    std::function<bool()> passBusy;
    std::function<void(bool)> setPassBusy;
    std::function<std::optional<SavedEndpoint>()> activeTarget;
    // The default saved device first, then the favourites.
    std::function<QCoro::Task<QList<SavedEndpoint>>()> savedCandidates;
    std::function<QCoro::Task<bool>(QString)> isLocalSubnet;
    // Reachability of an address and port.
    std::function<QCoro::Task<bool>(QString, int)> probe;
    std::function<QCoro::Task<>(SavedEndpoint)> connect;
    // Cancels the background timer and clears the busy flag.
    std::function<void()> cancel;
    // Writes "[SoloReconnect] " and the text.
    std::function<void(const QString&)> log;
    // The target's own access point as the owner's settings name it.
    SavedEndpoint accessPoint { QString::fromLatin1(kTargetAccessPointAddress), kTargetPort, QStringLiteral("Direct AP") };
};

// One background scan pass: the roles' access point, the active target and
// the saved candidates that lie on the local network, in that order, each
// address once; the first that answers is connected.
QCoro::Task<> soloReconnectBackgroundScanTick(SoloReconnectRoles roles);

} // namespace tarvex::target
