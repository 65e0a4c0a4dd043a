#pragma once

#include "target/discovered_device.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// The discovery announce a target answers the scan with:
// "[TARVEX_ANNOUNCE:]NAME,STA_IP,ETH_IP,PORT,VERSION,TOTAL_SHOTS,WIFI_STATE,LAN_STATE".

// True for a text of at least the announce's fields whose port is a valid port number.
bool isDiscoveryAnnounce(const QString& text);
// The device an announce from senderAddress describes; none for a text with too few fields.
std::optional<DiscoveredDevice> parseDiscoveryAnnounce(const QString& senderAddress, const QString& text);

} // namespace tarvex::target
