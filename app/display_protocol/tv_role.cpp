/*
 * Translates between the role enums of the two ends, the protocol's names and the lane filters.
 * Both enums share one table of names: a controller role is first turned into its display role,
 * whose value is the index of its name. The tables, the order of both enums and the step past
 * "auto" depend on one another, so a role that is added or moved has to change in all of them
 * together.
 */
#include "display_protocol/tv_role.h"

#include <array>

namespace tarvex::display_protocol
{

namespace
{

// Indexed by TvDisplayRole, so the names must stay in the enum's order, with "auto" at index 6.
constexpr std::array<const char*, 9> kTvDisplayRoleNames { "leaderboard", "top8", "multiLane", "laneGroup",
    "singleLane", "custom", "auto", "operations", "finals" };
// Has the same index as the names. Index 6 gives the leaderboard, so "auto" does not survive a
// trip to TvRole and back.
constexpr std::array<TvRole, 9> kTvRoleOfDisplayRole { TvRole::leaderboard, TvRole::top8, TvRole::multiLane,
    TvRole::laneGroup, TvRole::singleLane, TvRole::custom, TvRole::leaderboard, TvRole::operations,
    TvRole::finals };

} // namespace

QString tvDisplayRoleName(TvDisplayRole role)
{
    const auto index = static_cast<std::size_t>(role);
    return QString::fromLatin1(kTvDisplayRoleNames[index < kTvDisplayRoleNames.size() ? index : 0]);
}

std::optional<TvDisplayRole> tvDisplayRoleFromName(const QString& name)
{
    for (std::size_t i = 0; i < kTvDisplayRoleNames.size(); ++i) {
        if (name == QLatin1String(kTvDisplayRoleNames[i])) {
            return static_cast<TvDisplayRole>(i);
        }
    }
    return std::nullopt;
}

TvDisplayRole tvDisplayRoleOrLeaderboard(const QString& name)
{
    return tvDisplayRoleFromName(name).value_or(TvDisplayRole::leaderboard);
}

TvRole tvRoleOf(TvDisplayRole role)
{
    const auto index = static_cast<std::size_t>(role);
    return index < kTvRoleOfDisplayRole.size() ? kTvRoleOfDisplayRole[index] : TvRole::leaderboard;
}

TvDisplayRole tvDisplayRoleOf(TvRole role)
{
    // The controller's roles are the TV's without "auto", which sits before operations.
    const auto index = static_cast<int>(role);
    // TvRole::operations is 6 and becomes 7, and finals goes from 7 to 8; values up to custom, 5,
    // are equal in both enums.
    const int displayIndex = index >= static_cast<int>(TvRole::operations) ? index + 1 : index;
    return displayIndex < static_cast<int>(kTvDisplayRoleNames.size())
        ? static_cast<TvDisplayRole>(displayIndex)
        : TvDisplayRole::leaderboard;
}

QString tvRoleName(TvRole role)
{
    return tvDisplayRoleName(tvDisplayRoleOf(role));
}

std::optional<TvRole> tvRoleFromName(const QString& name)
{
    const std::optional<TvDisplayRole> role = tvDisplayRoleFromName(name);
    // The shared table knows "auto", so without this check it would come back as the leaderboard
    // instead of as no role.
    if (!role || *role == TvDisplayRole::auto_) {
        return std::nullopt;
    }
    return tvRoleOf(*role);
}

TvRole tvRoleOrLeaderboard(const QString& name)
{
    return tvRoleFromName(name).value_or(TvRole::leaderboard);
}

Json singleLaneFilter(int lane)
{
    return Json { { "lane", lane } };
}

Json laneGroupFilter(int firstLane, int lastLane)
{
    Json lanes = Json::array();
    for (int lane = firstLane; lane <= lastLane; ++lane) {
        lanes.push_back(lane);
    }
    return Json { { "lanes", lanes } };
}

} // namespace tarvex::display_protocol
