#include "lane_display/lane_link_recovery.h"

#include "lane_display/display_state_service.h"
#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/signal_wait.h"
#include "target/connection/display_target.h"
#include "target/connection_preferences.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"

#include <QPointer>

#include <QCoroTimer>

#include <chrono>
#include <memory>

namespace tarvex::lane_display
{

namespace
{

// Ends early when the recovery goes: a ladder parked on a timer of its own would outlive it.
QCoro::Task<> recoveryPause(QPointer<QObject> recovery, int ms)
{
    co_await SignalWait(ms).on(recovery.data(), &QObject::destroyed);
}

QCoro::Task<bool> recoveryDial(QPointer<DisplayStateService> service, target::SavedEndpoint endpoint)
{
    if (!service || service->disposed()) {
        co_return false;
    }
    const bool connected = co_await service->connectDisplay(endpoint.address, endpoint.port);
    co_return service&& connected;
}

QCoro::Task<bool> recoverySubnet(QPointer<target::NetworkScan> scan, QString address)
{
    if (!scan) {
        co_return false;
    }
    co_return co_await scan->isLocalSubnet(address);
}

QCoro::Task<QList<target::SavedEndpoint>> recoverySavedTargets(QPointer<target::SavedDeviceRepo> saved)
{
    if (!saved) {
        co_return QList<target::SavedEndpoint> {};
    }
    co_return co_await saved->savedEndpoints();
}

} // namespace

std::unique_ptr<SoloReconnect> attachSoloReconnect(DisplayStateService& service, target::NetworkScan* scan,
    target::SavedDeviceRepo* savedDevices, SoloReconnectTiming timing, QString accessPoint)
{
    QPointer<DisplayStateService> owner(&service);
    QPointer<target::NetworkScan> scanner(scan);
    QPointer<target::SavedDeviceRepo> saved(savedDevices);
    const auto linkState
        = [owner] { return owner ? owner->connection().state() : DisplayConnectionState::disconnected; };
    SoloReconnectRoles roles;
    roles.currentMode = [] { return target::connection_preferences::connectionModeGlobal(); };
    roles.dial = [owner](target::SavedEndpoint endpoint) { return recoveryDial(owner, std::move(endpoint)); };
    const int checkMs = timing.tcpCheckMs;
    roles.quickTcpCheck = [scanner, checkMs](target::SavedEndpoint endpoint) {
        return quickTcpCheck(scanner.data(), endpoint.address, endpoint.port, checkMs);
    };
    roles.isOnLocalSubnet
        = [scanner](QString address) { return recoverySubnet(scanner, std::move(address)); };
    roles.loadSavedTargets = [saved] { return recoverySavedTargets(saved); };
    roles.isConnected = [linkState] {
        const DisplayConnectionState state = linkState();
        return state == DisplayConnectionState::connected || state == DisplayConnectionState::verifying
            || state == DisplayConnectionState::verified;
    };
    roles.isConnecting = [linkState] { return linkState() == DisplayConnectionState::connecting; };
    roles.currentTarget = [owner]() -> std::optional<target::SavedEndpoint> {
        if (!owner) {
            return std::nullopt;
        }
        const std::optional<DisplayConnectionInfo>& dialled = owner->connection().target();
        if (!dialled || dialled->host.isEmpty()) {
            return std::nullopt;
        }
        return target::SavedEndpoint { dialled->host, dialled->port, dialled->name };
    };
    roles.isEnabled = [] { return target::autoReconnectEnabled(); };
    roles.accessPoint = std::move(accessPoint);
    // The recovery is made from the roles, so its pause learns of it once it exists.
    auto pausedFor = std::make_shared<QPointer<QObject>>();
    roles.wait = [pausedFor](int ms) { return recoveryPause(*pausedFor, ms); };
    auto recovery = std::make_unique<SoloReconnect>(std::move(roles), timing);
    *pausedFor = recovery.get();
    service.connection().setRecovery(recovery.get());
    return recovery;
}

QCoro::Task<> autoConnectAtStart(DisplayStateService& service, PreferenceStore& preferences, int delayMs)
{
    QPointer<DisplayStateService> self(&service);
    const std::chrono::milliseconds delay(delayMs);
    co_await QCoro::sleepFor(delay);
    if (!self || self->disposed()) {
        co_return;
    }
    const target::NetworkMode mode = target::connection_preferences::loadConnectionModeGlobal(preferences);
    const bool autoReconnect = target::loadAutoReconnect(preferences);
    const std::optional<target::DisplayTarget> saved = target::loadSavedDisplayTarget(preferences);
    if (!autoReconnect) {
        debugLog("DisplayMain", QStringLiteral("Auto-reconnect is off — not dialling"));
        co_return;
    }
    target::DisplayTarget endpoint;
    if (mode == target::NetworkMode::direct) {
        endpoint = target::directApEndpoint(saved, target::loadAccessPointAddress(preferences));
        debugLog("DisplayMain",
            QStringLiteral("Direct (AP) auto-connect to %1:%2 (no scan)")
                .arg(endpoint.address)
                .arg(endpoint.port));
    } else {
        if (!saved) {
            co_return;
        }
        endpoint = *saved;
        debugLog("DisplayMain",
            QStringLiteral("Auto-reconnecting to %1 at %2:%3")
                .arg(saved->laneName, saved->address)
                .arg(saved->port));
    }
    const QString host = endpoint.address;
    const int port = endpoint.port;
    co_await self->connectDisplay(host, port);
}

} // namespace tarvex::lane_display
