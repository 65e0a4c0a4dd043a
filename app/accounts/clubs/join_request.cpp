/*
 * Converts a request to join a club to and from its row map, with a debug text and an equality
 * test. Roles and status are stored as text, so reading has to settle what an empty or unknown
 * text means.
 */
#include "accounts/clubs/join_request.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

JoinRequest JoinRequest::fromMap(const Json& row)
{
    JoinRequest request;
    request.id = rowText(row, "id");
    request.clubId = rowText(row, "clubId");
    request.profileId = rowText(row, "profileId");
    const RoleSet roles = rolesFromText(rowText(row, "requestedRoles"));
    // Keeps requestedRoles from being empty: a row with no readable role becomes a request to join
    // as athlete, and toMap writes that role out from then on.
    request.requestedRoles = roles.isEmpty() ? RoleSet { MembershipRole::athlete } : roles;
    // Pending is the fallback, so a row without a known status reads as unanswered.
    request.status = enumFromName(rowText(row, "status"), JoinRequestStatus::pending);
    request.createdAt = rowTime(row, "createdAt");
    request.respondedAt = rowOptionalTime(row, "respondedAt");
    return request;
}

Json JoinRequest::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["clubId"] = clubId;
    row["profileId"] = profileId;
    row["requestedRoles"] = rolesText(requestedRoles);
    row["status"] = storedName(status);
    row["createdAt"] = timestampText(createdAt);
    row["respondedAt"] = timeValue(respondedAt);
    return row;
}

QString JoinRequest::displayText() const
{
    return QStringLiteral("JoinRequest(id: ") + id + QStringLiteral(", club: ") + clubId
        + QStringLiteral(", profile: ") + profileId + QStringLiteral(", status: ") + storedName(status)
        + QStringLiteral(")");
}

bool JoinRequest::operator==(const JoinRequest& other) const
{
    // Roles go through sameRoles and the optional time through sameTime instead of plain ==.
    return id == other.id && clubId == other.clubId && profileId == other.profileId
        && sameRoles(requestedRoles, other.requestedRoles) && status == other.status
        && createdAt == other.createdAt && sameTime(respondedAt, other.respondedAt);
}

} // namespace tarvex::clubs
