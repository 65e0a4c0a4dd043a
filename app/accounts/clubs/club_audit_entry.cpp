/*
 * Converts an audit entry to and from a stored row under the same seven keys, and compares entries
 * field by field.
 */
#include "accounts/clubs/club_audit_entry.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

ClubAuditEntry ClubAuditEntry::fromMap(const Json& row)
{
    ClubAuditEntry entry;
    entry.id = rowText(row, "id");
    entry.clubId = rowText(row, "clubId");
    entry.actorUid = rowText(row, "actorUid");
    entry.action = rowText(row, "action");
    // Target and detail may be missing from an entry, so they are read as optionals, unlike the
    // texts above.
    entry.targetProfileId = rowOptionalText(row, "targetProfileId");
    entry.detail = rowOptionalText(row, "detail");
    entry.createdAt = rowTime(row, "createdAt");
    return entry;
}

Json ClubAuditEntry::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["clubId"] = clubId;
    row["actorUid"] = actorUid;
    row["action"] = action;
    // The key is written even when there is no target, so each row has the same set of keys.
    row["targetProfileId"] = textValue(targetProfileId);
    row["detail"] = textValue(detail);
    row["createdAt"] = timestampText(createdAt);
    return row;
}

// The time counts as well: two entries alike in all else but made a millisecond apart are not
// equal.
bool ClubAuditEntry::operator==(const ClubAuditEntry& other) const
{
    return id == other.id && clubId == other.clubId && actorUid == other.actorUid && action == other.action
        && targetProfileId == other.targetProfileId && detail == other.detail && createdAt == other.createdAt;
}

} // namespace tarvex::clubs
