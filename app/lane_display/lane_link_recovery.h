#pragma once

#include "lane_display/solo_reconnect.h"
#include "target/connection/connection_labels.h"

#include <QCoroTask>

#include <memory>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::target
{
class NetworkScan;
class SavedDeviceRepo;
} // namespace tarvex::target

namespace tarvex::lane_display
{

class DisplayStateService;

// The recovery of the service's direct link, lent the service, the scan and the saved devices,
// and handed every redial of the link. The caller keeps it as long as the service. accessPoint is
// the target's own access-point address of the tablet's settings.
std::unique_ptr<SoloReconnect> attachSoloReconnect(DisplayStateService& service, target::NetworkScan* scan,
    target::SavedDeviceRepo* savedDevices, SoloReconnectTiming timing = {},
    QString accessPoint = QString::fromLatin1(target::kDirectApAddress));

// The lane display's dial at start: the saved target, or in direct mode the access point,
// unless the user switched automatic reconnection off.
QCoro::Task<> autoConnectAtStart(
    DisplayStateService& service, PreferenceStore& preferences, int delayMs = 1000);

} // namespace tarvex::lane_display
