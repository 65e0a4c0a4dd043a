/*
 * Sorts a target's address into one of three network modes and gives each mode its display label.
 */
#include "platform/link_defaults.h"
#include "target/network_mode.h"

namespace tarvex::target
{

QString networkModeLabel(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct:
        return QStringLiteral("DIRECT");
    case NetworkMode::range:
        return QStringLiteral("RANGE");
    case NetworkMode::lan:
        return QStringLiteral("LAN");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

NetworkMode networkModeForIp(const std::optional<QString>& address)
{
    if (!address || address->isEmpty()) {
        return NetworkMode::direct;
    }
    // The closing dot is part of the prefix, so the whole third number has to match.
    if (address->startsWith(QLatin1String("10.109.109."))) {
        return NetworkMode::lan;
    }
    if (*address == QLatin1String(kTargetAccessPointAddress)) {
        return NetworkMode::direct;
    }
    return NetworkMode::range;
}

} // namespace tarvex::target
