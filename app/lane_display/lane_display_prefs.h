#pragma once

#include <QString>

#include <optional>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::lane_display
{

namespace lane_display_keys
{
inline constexpr const char* mode = "lane_display.mode";
inline constexpr const char* lane = "lane_display.lane";
inline constexpr const char* controller = "lane_display.controller";
inline constexpr const char* tabletId = "lane_display.tablet_id";
} // namespace lane_display_keys

// The tablet's identity: the stored one, or "Mac-" and the first 16 characters of a new
// random UUID, stored on first use. Kept in memory for the process, per preferences file.
QString laneDisplayTabletId(PreferenceStore& preferences);

struct LaneDisplayPrefs {
    std::optional<QString> mode;
    std::optional<QString> lane;
};

// The saved link mode and lane, each none when absent.
LaneDisplayPrefs readLaneDisplayPrefs(const PreferenceStore& preferences);
// The saved lane read as a whole number; none when absent or unreadable.
std::optional<int> savedDisplayLane(const PreferenceStore& preferences);
std::optional<QString> savedController(const PreferenceStore& preferences);
// "ws://10.0.0.5:11090" → "10.0.0.5".
QString controllerHostOf(const QString& address);

} // namespace tarvex::lane_display
