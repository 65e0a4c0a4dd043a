#pragma once

#include "target/network_mode.h"

#include <QString>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::target
{

// The connection preferences of the solo screen and the lane display.
namespace connection_preferences
{

inline constexpr const char* kModeKey = "connection_mode";
inline constexpr const char* kPortKey = "connection_port";
inline constexpr const char* kAddressKey = "connection_ip_address";
inline constexpr const char* kLedBrightnessKey = "led_brightness";

// "lan" is the LAN, "range" and the older "sta" a range network; anything else,
// the older "ap" included, is the target's own access point.
NetworkMode modeFromText(const QString& text);

NetworkMode loadConnectionMode(const PreferenceStore& store);
int loadConnectionPort(const PreferenceStore& store);
QString loadConnectionIp(const PreferenceStore& store);
int loadLedBrightness(const PreferenceStore& store);
void saveConnectionMode(PreferenceStore& store, NetworkMode mode);

// The process-wide mode of the lane display: read from the preferences, kept
// until the lane display sets another.
NetworkMode loadConnectionModeGlobal(const PreferenceStore& store);
NetworkMode connectionModeGlobal();
void setConnectionModeGlobal(PreferenceStore& store, NetworkMode mode);

} // namespace connection_preferences

} // namespace tarvex::target
