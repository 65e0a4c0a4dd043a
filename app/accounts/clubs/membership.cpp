/*
 * Turns a club membership into a JSON row and back, and gives it a readable text and an equality
 * test. fromMap and toMap use the same eight keys, so a new field has to go into both, and into
 * operator== too, or it is lost on a round trip or ignored in comparisons.
 */
#include "accounts/clubs/membership.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

Membership Membership::fromMap(const Json& row)
{
    Membership m;
    m.id = rowText(row, "id");
    m.clubId = rowText(row, "clubId");
    m.profileId = rowText(row, "profileId");
    m.roles = rolesFromText(rowText(row, "roles"));
    // A row without a scope leaves coachScope empty; assigned comes into play only when a scope
    // text is present.
    if (const std::optional<QString> scope = rowOptionalText(row, "coachScope")) {
        m.coachScope = enumFromName(*scope, CoachScope::assigned);
    }
    m.status = enumFromName(rowText(row, "status"), MembershipStatus::active);
    m.createdAt = rowTime(row, "createdAt");
    m.leftAt = rowOptionalTime(row, "leftAt");
    return m;
}

Json Membership::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["clubId"] = clubId;
    row["profileId"] = profileId;
    row["roles"] = rolesText(roles);
    // An empty scope is written as an explicit null, so the key is in the row either way.
    row["coachScope"] = coachScope ? Json(storedName(*coachScope)) : Json(nullptr);
    row["status"] = storedName(status);
    row["createdAt"] = timestampText(createdAt);
    row["leftAt"] = timeValue(leftAt);
    return row;
}

QString Membership::displayText() const
{
    return QStringLiteral("Membership(id: ") + id + QStringLiteral(", club: ") + clubId + QStringLiteral(", profile: ")
        + profileId + QStringLiteral(", roles: {") + rolesText(roles) + QStringLiteral("}, status: ")
        + storedName(status) + QStringLiteral(")");
}

bool Membership::operator==(const Membership& other) const
{
    // Roles and leftAt are compared through helpers, the rest with plain ==; two empty scopes
    // count as equal.
    return id == other.id && clubId == other.clubId && profileId == other.profileId && sameRoles(roles, other.roles)
        && coachScope == other.coachScope && status == other.status && createdAt == other.createdAt
        && sameTime(leftAt, other.leftAt);
}

} // namespace tarvex::clubs
