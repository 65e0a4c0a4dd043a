#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::display_protocol
{

// The view a TV asks for. `auto_` stands for the protocol's "auto", offered by the TV's own chooser;
// the controller holds it as the leaderboard. The declared order is the protocol's.
enum class TvDisplayRole {
    leaderboard,
    top8,
    multiLane,
    laneGroup,
    singleLane,
    custom,
    auto_,
    operations,
    finals
};

// The view the controller assigns a TV: the TV's roles without "auto".
enum class TvRole { leaderboard, top8, multiLane, laneGroup, singleLane, custom, operations, finals };

// The screen the TV main screen shows.
enum class TvState { config, rolePicker, playlist, display };

// What the biometric block of a TV lane view shows: live values, or those of the last shot (held 8 s).
enum class TvBioBlockState { live, shot };

// "leaderboard", "top8", "multiLane", ...
QString tvRoleName(TvRole role);
QString tvDisplayRoleName(TvDisplayRole role);
// The exact name (letter case included); nothing for any other text.
std::optional<TvRole> tvRoleFromName(const QString& name);
std::optional<TvDisplayRole> tvDisplayRoleFromName(const QString& name);
// A name that names no role, an empty one and (for the controller) "auto" give the leaderboard.
TvRole tvRoleOrLeaderboard(const QString& name);
TvDisplayRole tvDisplayRoleOrLeaderboard(const QString& name);

// The two ends map by name: "auto" becomes the leaderboard on the controller's side.
TvRole tvRoleOf(TvDisplayRole role);
TvDisplayRole tvDisplayRoleOf(TvRole role);

// The lane filters that go with a role: {"lane": n} for one lane, {"lanes": [first, ..., last]}
// for a group (empty when last is below first).
Json singleLaneFilter(int lane);
Json laneGroupFilter(int firstLane, int lastLane);

} // namespace tarvex::display_protocol
