#pragma once

#include "target/connection/target_wifi_provisioning.h"
#include "target/discovered_device.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::target
{

// "Select Target": one tile per candidate in the order given; none when it
// is cancelled or closed by a tap outside.
QCoro::Task<std::optional<DiscoveredDevice>> showSelectTargetDialog(
    QWidget* context, QList<DiscoveredDevice> candidates);

// "Connection Issue Detected": the steps to try when a connected target does
// not answer. It changes nothing on the link.
QCoro::Task<> showConnectionIssueDialog(QWidget* context);

// "WiFi Setup (Range mode)": the router's name and password for the target;
// none unless "Save & Apply" was chosen.
QCoro::Task<std::optional<WifiCredentials>> showTargetWifiSetupDialog(
    QWidget* context, TargetWifiSetupRequest request);
// "Target joining WiFi": what to do next.
QCoro::Task<> showTargetJoiningWifiDialog(QWidget* context, QString ssid, bool rebootCapable);
// Both of the above as the provisioning flow's dialogs.
TargetWifiDialogs targetWifiDialogs(QWidget* context);

// A password dialog; the typed text exactly as typed, none when cancelled.
// Used for the manual-entry password of the lane tablet's connection screen
// and of the range dashboard, each with its own prompt.
QCoro::Task<std::optional<QString>> showAdvancedAccessDialog(
    QWidget* context, QString prompt = QStringLiteral("Enter password for manual connection"));

} // namespace tarvex::target
