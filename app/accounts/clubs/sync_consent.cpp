/*
 * Turns a consent into a JSON row and back and compares two of them. The record has no id of its
 * own and is identified by profileId.
 */
#include "accounts/clubs/sync_consent.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

SyncConsent SyncConsent::fromMap(const Json& row)
{
    SyncConsent consent;
    consent.profileId = rowText(row, "profileId");
    // The guardian fields stay empty when the row has none, as for a consent recorded with
    // recordSelfConsent.
    consent.guardianName = rowOptionalText(row, "guardianName");
    consent.guardianRelation = rowOptionalText(row, "guardianRelation");
    consent.consentAt = rowTime(row, "consentAt");
    consent.revokedAt = rowOptionalTime(row, "revokedAt");
    return consent;
}

Json SyncConsent::toMap() const
{
    Json row = Json::object();
    row["profileId"] = profileId;
    row["guardianName"] = textValue(guardianName);
    row["guardianRelation"] = textValue(guardianRelation);
    row["consentAt"] = timestampText(consentAt);
    row["revokedAt"] = timeValue(revokedAt);
    return row;
}

bool SyncConsent::operator==(const SyncConsent& other) const
{
    // The guardian fields count too, so a self consent and a guardian consent for the same profile
    // and time differ.
    return profileId == other.profileId && guardianName == other.guardianName
        && guardianRelation == other.guardianRelation && consentAt == other.consentAt
        && sameTime(revokedAt, other.revokedAt);
}

} // namespace tarvex::clubs
