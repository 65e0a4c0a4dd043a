/*
 * Converts between TV roles and their protocol names through one table, in which a role's
 * enumeration value is its index.
 */
#include "tv/tv_role.h"

#include <array>

namespace tarvex::tv
{

namespace
{

// The order must match the TvRole declaration, since both directions rely on it: index 3 is
// "laneGroup" and TvRole::laneGroup is 3. A new role needs its entry at the same position and a
// larger array size.
constexpr std::array<const char*, 8> kTvRoleNames { "leaderboard", "top8", "multiLane", "laneGroup",
    "singleLane", "custom", "operations", "finals" };

} // namespace

QString tvRoleName(TvRole role)
{
    const auto index = static_cast<std::size_t>(role);
    // A value outside the table, possible after a cast, takes entry 0, "leaderboard", instead of
    // reading past the end.
    return QString::fromLatin1(kTvRoleNames[index < kTvRoleNames.size() ? index : 0]);
}

std::optional<TvRole> tvRoleFromName(const QString& name)
{
    for (std::size_t i = 0; i < kTvRoleNames.size(); ++i) {
        if (name == QLatin1String(kTvRoleNames[i])) {
            return static_cast<TvRole>(i);
        }
    }
    return std::nullopt;
}

TvRole tvRoleOrLeaderboard(const QString& name)
{
    return tvRoleFromName(name).value_or(TvRole::leaderboard);
}

} // namespace tarvex::tv
