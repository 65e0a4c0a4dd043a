#pragma once

#include <QString>

#include <optional>

namespace tarvex::tv
{

// The view a TV screen shows. The declared order is the protocol's.
enum class TvRole { leaderboard, top8, multiLane, laneGroup, singleLane, custom, operations, finals };

// "leaderboard", "top8", "multiLane", ...
QString tvRoleName(TvRole role);
// The exact name (letter case included); nothing for any other text.
std::optional<TvRole> tvRoleFromName(const QString& name);
// A name that names no role (the TVs' own "auto" included) is the leaderboard.
TvRole tvRoleOrLeaderboard(const QString& name);

} // namespace tarvex::tv
