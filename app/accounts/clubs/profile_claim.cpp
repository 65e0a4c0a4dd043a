/*
 * Turns a profile claim into a JSON row and back, and gives it a readable text and an equality
 * test. fromMap and toMap have to keep the same keys, since a claim is read, changed and stored
 * again as a whole when it is used.
 */
#include "accounts/clubs/profile_claim.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

ProfileClaim ProfileClaim::fromMap(const Json& row)
{
    ProfileClaim claim;
    claim.id = rowText(row, "id");
    claim.profileId = rowText(row, "profileId");
    claim.clubId = rowText(row, "clubId");
    claim.token = rowText(row, "token");
    // The contact fields and claimedByUid are read as optional, so a missing value stays distinct
    // from a text.
    claim.pendingEmail = rowOptionalText(row, "pendingEmail");
    claim.pendingPhone = rowOptionalText(row, "pendingPhone");
    claim.createdAt = rowTime(row, "createdAt");
    claim.claimedByUid = rowOptionalText(row, "claimedByUid");
    claim.claimedAt = rowOptionalTime(row, "claimedAt");
    return claim;
}

Json ProfileClaim::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["profileId"] = profileId;
    row["clubId"] = clubId;
    row["token"] = token;
    // Optional texts and times go through textValue and timeValue, while the required ones are
    // written directly.
    row["pendingEmail"] = textValue(pendingEmail);
    row["pendingPhone"] = textValue(pendingPhone);
    row["createdAt"] = timestampText(createdAt);
    row["claimedByUid"] = textValue(claimedByUid);
    row["claimedAt"] = timeValue(claimedAt);
    return row;
}

QString ProfileClaim::displayText() const
{
    // The pending email and phone are left out as well, and the claiming account shows only as
    // true or false.
    return QStringLiteral("ProfileClaim(id: ") + id + QStringLiteral(", profile: ") + profileId
        + QStringLiteral(", club: ") + clubId + QStringLiteral(", claimed: ")
        + (claimedByUid ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")");
}

bool ProfileClaim::operator==(const ProfileClaim& other) const
{
    // The token takes part in equality although displayText does not show it, so two claims with
    // the same text can still differ.
    return id == other.id && profileId == other.profileId && clubId == other.clubId && token == other.token
        && pendingEmail == other.pendingEmail && pendingPhone == other.pendingPhone && createdAt == other.createdAt
        && claimedByUid == other.claimedByUid && sameTime(claimedAt, other.claimedAt);
}

} // namespace tarvex::clubs
