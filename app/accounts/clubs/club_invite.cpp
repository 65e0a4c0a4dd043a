/*
 * Converts an invite between its struct and its row, and builds the texts shown for it. toMap and
 * fromMap share the same keys and stored enumeration names, so a field added to one must be added
 * to the other, and to the comparison, to survive a round trip.
 */
#include "accounts/clubs/club_invite.h"

#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

ClubInvite ClubInvite::fromMap(const Json& row)
{
    ClubInvite invite;
    invite.id = rowText(row, "id");
    invite.clubId = rowText(row, "clubId");
    invite.token = rowText(row, "token");
    // Unknown role names are dropped, so a row that holds nothing else gives an empty set, not the
    // athlete default that createClubInvite applies.
    invite.roles = rolesFromText(rowText(row, "roles"));
    invite.email = rowOptionalText(row, "email");
    invite.phone = rowOptionalText(row, "phone");
    invite.status = enumFromName(rowText(row, "status"), InviteStatus::pending);
    invite.createdAt = rowTime(row, "createdAt");
    invite.respondedAt = rowOptionalTime(row, "respondedAt");
    invite.acceptedByProfileId = rowOptionalText(row, "acceptedByProfileId");
    return invite;
}

Json ClubInvite::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["clubId"] = clubId;
    row["token"] = token;
    row["roles"] = rolesText(roles);
    row["email"] = textValue(email);
    row["phone"] = textValue(phone);
    row["status"] = storedName(status);
    row["createdAt"] = timestampText(createdAt);
    row["respondedAt"] = timeValue(respondedAt);
    row["acceptedByProfileId"] = textValue(acceptedByProfileId);
    return row;
}

QString ClubInvite::displayText() const
{
    return QStringLiteral("ClubInvite(id: ") + id + QStringLiteral(", club: ") + clubId
        + QStringLiteral(", token: ") + token + QStringLiteral(", status: ") + storedName(status)
        + QStringLiteral(")");
}

QString ClubInvite::shownCode() const
{
    // Coach among several roles is enough for the long form. With club id "c1" and token "t9" such
    // an invite shows "txclub:c1:t9", an athlete's just "t9".
    if (roles.contains(MembershipRole::coach)) {
        return ClubInviteCode { clubId, token }.text();
    }
    return token;
}

bool ClubInvite::operator==(const ClubInvite& other) const
{
    return id == other.id && clubId == other.clubId && token == other.token && sameRoles(roles, other.roles)
        && email == other.email && phone == other.phone && status == other.status
        && createdAt == other.createdAt && sameTime(respondedAt, other.respondedAt)
        && acceptedByProfileId == other.acceptedByProfileId;
}

} // namespace tarvex::clubs
