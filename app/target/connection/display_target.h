#pragma once

#include "target/connection/connection_labels.h"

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
inline constexpr const char* laneNumber = "display_lane_number";
inline constexpr const char* autoReconnect = "display_auto_reconnect";
inline constexpr const char* accessPoint = "display_access_point_ip";
} // namespace display_target_keys

// After a good ECHO: the target to dial again, with automatic reconnection back on.
void saveDisplayTarget(
    PreferenceStore& preferences, const QString& address, const QString& laneName, int laneNumber, int port);
// The stored switch (on when absent), also made the process-wide one.
bool loadAutoReconnect(const PreferenceStore& preferences);
// The process-wide switch that recovery and the start-up dial consult; on until loaded.
bool autoReconnectEnabled();
void setAutoReconnectEnabled(bool enabled);

// The saved direct target, only while automatic reconnection is on.
std::optional<DisplayTarget> loadSavedDisplayTarget(const PreferenceStore& preferences);
// The target's own access-point address the tablet dials in direct mode: the stored setting
// when it is an IPv4 address, else the target's factory address.
QString loadAccessPointAddress(const PreferenceStore& preferences);
// The target itself when it is on the access point's network, else the access point.
DisplayTarget directApEndpoint(const std::optional<DisplayTarget>& target,
    const QString& accessPoint = QString::fromLatin1(kDirectApAddress));
// The addresses that share the access point's first three octets.
bool isAccessPointNetwork(const QString& address, const QString& accessPoint = QString::fromLatin1(kDirectApAddress));

} // namespace tarvex::target
