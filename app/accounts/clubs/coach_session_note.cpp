/*
 * Converts a coach's session note to and from its row map and compares two notes. The keys in
 * fromMap and toMap must stay the same for a stored note to read back.
 */
#include "accounts/clubs/coach_session_note.h"

#include "accounts/clubs/club_row.h"

namespace tarvex::clubs
{

CoachSessionNote CoachSessionNote::fromMap(const Json& row)
{
    CoachSessionNote note;
    note.id = rowText(row, "id");
    note.sessionId = rowText(row, "sessionId");
    note.coachProfileId = rowText(row, "coachProfileId");
    note.athleteProfileId = rowText(row, "athleteProfileId");
    note.note = rowText(row, "note");
    note.createdAt = rowTime(row, "createdAt");
    // Stays absent when the row has no value, and toMap then writes null, so a note never updated
    // remains so after a round trip.
    note.updatedAt = rowOptionalTime(row, "updatedAt");
    return note;
}

Json CoachSessionNote::toMap() const
{
    Json row = Json::object();
    row["id"] = id;
    row["sessionId"] = sessionId;
    row["coachProfileId"] = coachProfileId;
    row["athleteProfileId"] = athleteProfileId;
    row["note"] = note;
    row["createdAt"] = timestampText(createdAt);
    row["updatedAt"] = timeValue(updatedAt);
    return row;
}

bool CoachSessionNote::operator==(const CoachSessionNote& other) const
{
    // Times are part of equality: the same text with a different updatedAt makes a different note.
    return id == other.id && sessionId == other.sessionId && coachProfileId == other.coachProfileId
        && athleteProfileId == other.athleteProfileId && note == other.note && createdAt == other.createdAt
        && sameTime(updatedAt, other.updatedAt);
}

} // namespace tarvex::clubs
