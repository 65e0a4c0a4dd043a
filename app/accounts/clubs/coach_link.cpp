/*
 * Converts a coach link to and from its row map, and gives it a debug text and an equality test.
 * Both directions use the same keys, so a key changed in fromMap must change in toMap too.
 */
#include "accounts/clubs/coach_link.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

CoachLink CoachLink::fromMap(const Json& row)
{
    CoachLink link;
    link.id = rowText(row, "id");
    link.coachProfileId = rowText(row, "coachProfileId");
    link.athleteProfileId = rowText(row, "athleteProfileId");
    link.clubId = rowOptionalText(row, "clubId");
    link.createdAt = rowTime(row, "createdAt");
    link.revokedAt = rowOptionalTime(row, "revokedAt");
    // Only a number other than zero counts as true. A missing key, a null, a JSON boolean or a row
    // that is no object gives false; toMap matches this by writing 1 or 0, never a boolean.
    const auto it = row.is_object() ? row.find("assignedByClub") : row.end();
    link.assignedByClub = it != row.end() && it->is_number() && it->get<double>() != 0.0;
    return link;
}

Json CoachLink::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["coachProfileId"] = coachProfileId;
    row["athleteProfileId"] = athleteProfileId;
    row["clubId"] = textValue(clubId);
    row["createdAt"] = timestampText(createdAt);
    row["revokedAt"] = timeValue(revokedAt);
    row["assignedByClub"] = assignedByClub ? 1 : 0;
    return row;
}

QString CoachLink::displayText() const
{
    return QStringLiteral("CoachLink(id: ") + id + QStringLiteral(", coach: ") + coachProfileId
        + QStringLiteral(", athlete: ") + athleteProfileId + QStringLiteral(", club: ")
        + clubId.value_or(QStringLiteral("null")) + QStringLiteral(", active: ")
        + (active() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")");
}

bool CoachLink::operator==(const CoachLink& other) const
{
    // The optional revokedAt goes through sameTime, which compares by instant, while the other
    // fields use their own equality.
    return id == other.id && coachProfileId == other.coachProfileId && athleteProfileId == other.athleteProfileId
        && clubId == other.clubId && createdAt == other.createdAt && sameTime(revokedAt, other.revokedAt)
        && assignedByClub == other.assignedByClub;
}

} // namespace tarvex::clubs
