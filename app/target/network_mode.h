#pragma once

#include "training/stored_names.h"

#include <QString>

#include <optional>

namespace tarvex::target
{

// How the application reaches a target, from the address it uses.
enum class NetworkMode { direct, range, lan };

// "DIRECT", "RANGE", "LAN"
QString networkModeLabel(NetworkMode mode);

// The target's own access point and an unknown address are direct; the
// 10.109.109.x network is the LAN; everything else is a range network.
NetworkMode networkModeForIp(const std::optional<QString>& address);

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::NetworkMode> {
    static constexpr std::string_view prefix { "NetworkMode" };
    static constexpr std::array<std::string_view, 3> names { "direct", "range", "lan" };
    static constexpr tarvex::target::NetworkMode fallback = tarvex::target::NetworkMode::direct;
};
