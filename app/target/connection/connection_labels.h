#pragma once

#include "platform/link_defaults.h"
#include "target/network_mode.h"
#include "target/target_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::target
{

// The target's own access point.
inline constexpr const char* kDirectApAddress = kTargetAccessPointAddress;
inline constexpr int kDirectApPort = 10901;

// The title of a target known only by its address: "Direct AP", "Lane012"
// and the like, else the address itself.
QString targetAddressLabel(const QString& address);

// Four dot-separated whole numbers from 0 to 255; leading zeros allowed.
bool isValidIpv4(const QString& text);

// "Never", "Just now", "5m ago", "3h ago", "6d ago", else the date as
// day/month/year without leading zeros.
QString lastSeenLabel(const std::optional<QDateTime>& lastConnected, const QDateTime& now);

// Opaque RGB, 0xRRGGBB: LAN purple, RANGE green, DIRECT blue.
quint32 networkModeColor(NetworkMode mode);
// A device whose mode is not known.
inline constexpr quint32 kUnknownModeColor = 0x9E9E9E;

// "10m", "Pro", "Rifle", "Score".
QString targetModelWord(TargetModel model);

// The long names of the modes: "Direct WiFi Connection", "Range Network", "Ethernet/LAN".
QString connectionModeTitle(NetworkMode mode);
// What each mode means, for the mode choice of the lane tablet.
QString connectionModeExplanation(NetworkMode mode);
// "Connection mode: LAN — Ethernet/LAN"
QString connectionModeLogLine(NetworkMode mode);

} // namespace tarvex::target
