/*
 * Turns a share grant into a JSON row and back, and gives it a readable text and an equality test.
 * A revoked grant stays a full record with revokedAt set, so reading and writing have to carry
 * that field or a revoked grant would come back as active.
 */
#include "accounts/clubs/share_grant.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

ShareGrant ShareGrant::fromMap(const Json& row)
{
    ShareGrant grant;
    grant.id = rowText(row, "id");
    grant.profileId = rowText(row, "profileId");
    // The enum defaults passed here match the struct's own initial values, club and all.
    grant.granteeType = enumFromName(rowText(row, "granteeType"), GranteeType::club);
    grant.granteeId = rowText(row, "granteeId");
    grant.scope = enumFromName(rowText(row, "scope"), ShareScope::all);
    grant.createdAt = rowTime(row, "createdAt");
    grant.revokedAt = rowOptionalTime(row, "revokedAt");
    return grant;
}

Json ShareGrant::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["profileId"] = profileId;
    row["granteeType"] = storedName(granteeType);
    row["granteeId"] = granteeId;
    row["scope"] = storedName(scope);
    row["createdAt"] = timestampText(createdAt);
    // An open grant writes its empty revokedAt through timeValue, so the key is in the row either
    // way.
    row["revokedAt"] = timeValue(revokedAt);
    return row;
}

QString ShareGrant::displayText() const
{
    // The grantee appears as type and id joined by a colon, and the revocation time only as active
    // true or false.
    return QStringLiteral("ShareGrant(id: ") + id + QStringLiteral(", profile: ") + profileId
        + QStringLiteral(", grantee: ") + storedName(granteeType) + QStringLiteral(":") + granteeId
        + QStringLiteral(", scope: ") + storedName(scope) + QStringLiteral(", active: ")
        + (active() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")");
}

bool ShareGrant::operator==(const ShareGrant& other) const
{
    return id == other.id && profileId == other.profileId && granteeType == other.granteeType
        && granteeId == other.granteeId && scope == other.scope && createdAt == other.createdAt
        && sameTime(revokedAt, other.revokedAt);
}

} // namespace tarvex::clubs
