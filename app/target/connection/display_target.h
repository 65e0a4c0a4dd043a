#pragma once

#include <QString>

#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{

// The lane tablet's saved direct target.
struct DisplayTarget {
    QString address;
    int port = 10901;
    QString laneName;

    bool operator==(const DisplayTarget&) const = default;
};

namespace display_target_keys
{
inline constexpr const char* ip = "display_target_ip";
inline constexpr const char* port = "display_target_port";
inline constexpr const char* laneName = "display_lane_name";
inline constexpr const char* autoReconnect = "display_auto_reconnect";
} // namespace display_target_keys

// The saved direct target, only while automatic reconnection is on.
std::optional<DisplayTarget> loadSavedDisplayTarget(const PreferenceStore& preferences);
// The target itself when it is on the access point's network, else the access point.
DisplayTarget directApEndpoint(const std::optional<DisplayTarget>& target);
bool isAccessPointNetwork(const QString& address);

} // namespace tarvex::target
