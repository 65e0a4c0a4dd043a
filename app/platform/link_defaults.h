#pragma once

#include <QtGlobal>

namespace tarvex
{

// Where a target's own Wi-Fi access point answers out of the factory (the direct connection).
inline constexpr const char* kTargetAccessPointAddress = "192.168.109.109";
// The TCP port a target takes its connection on.
inline constexpr quint16 kTargetPort = 10901;
// The port the range controller serves its lane tablets and TVs on (WebSocket and HTTP).
inline constexpr quint16 kDisplayLinkPort = 11090;

} // namespace tarvex
