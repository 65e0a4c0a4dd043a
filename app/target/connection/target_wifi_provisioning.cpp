/*
 * Takes one WiFi setup from the connected check through the credentials dialog to the commands,
 * the switch to range mode and the dropped link. Each wait here can outlast the host, so the
 * host's lifetime object is checked after it, before the host is touched again. Leaving before the
 * dialog is answered saves nothing and sends nothing.
 */
#include "target/connection/target_wifi_provisioning.h"

#include "target/connection/sta_setup_store.h"
#include "target/connection/training_connection_host.h"
#include "target/connection_handler.h"
#include "target/connection_preferences.h"

#include <QPointer>

namespace tarvex::target
{

QCoro::Task<> configureTargetWifi(
    TrainingConnectionHost* host, StaSetupStore* store, TargetWifiDialogs dialogs)
{
    QPointer<QObject> alive(host->lifetime());
    if (!host->isConnected()) {
        host->appendTargetLog(QStringLiteral("Connect to the target first, then set up WiFi."));
        co_return;
    }
    TargetWifiSetupRequest request;
    request.ssid = store->loadStaSetupSsid();
    request.password = co_await store->loadStaSetupPassword();
    if (!alive) {
        co_return;
    }
    QPointer<ConnectionHandler> handler(host->connectionHandler());
    const DeviceInfoPtr info = handler ? handler->deviceInfo() : nullptr;
    request.rebootCapable = info && info->model.has_value();
    request.targetState = targetWifiStateOf(info.get());
    // Fixed before the dialog opens, so the commands, the log line and the joining dialog go by
    // the same answer the credentials dialog was given, even if device info arrives meanwhile.
    const bool rebootCapable = request.rebootCapable;

    const std::optional<WifiCredentials> answer
        = dialogs.askCredentials ? co_await dialogs.askCredentials(request) : std::nullopt;
    if (!answer || !alive || !host->isShown()) {
        co_return;
    }
    // Only the SSID is trimmed; blanks in a password can be part of it.
    const QString ssid = answer->ssid.trimmed();
    const QString password = answer->password;
    if (ssid.isEmpty()) {
        host->appendTargetLog(QStringLiteral("WiFi setup cancelled — SSID was empty."));
        co_return;
    }
    store->saveStaSetupSsid(ssid);
    // Not waited for: the commands go out at once.
    store->saveStaSetupPassword(password);

    // Fetched again because the host may have replaced its link while the dialog was open.
    handler = host->connectionHandler();
    for (const QString& command : targetWifiCommands(ssid, password, rebootCapable)) {
        if (handler) {
            handler->sendCommand(command);
        }
    }
    host->appendTargetLog(targetWifiSentLogLine(ssid, rebootCapable));

    host->setMode(NetworkMode::range);
    connection_preferences::saveConnectionMode(host->preferences(), NetworkMode::range);
    host->cancelBackgroundScanTimer();
    host->cancelRecoveryTimers();
    if (handler) {
        co_await handler->disconnect();
    }
    if (!alive || !host->isShown()) {
        co_return;
    }
    host->markNotConnected();
    if (dialogs.showJoining) {
        dialogs.showJoining(ssid, rebootCapable);
    }
}

} // namespace tarvex::target
