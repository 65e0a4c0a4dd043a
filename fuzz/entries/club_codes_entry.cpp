/*
 * Reads the input in two ways: as an invite code typed by a user, and as a stored row for the club
 * records and the cloud session text. A refused code is fine, but an accepted one must have usable
 * fields and survive being written and parsed again. The row is not tested for being valid JSON
 * first, so the record readers also meet discarded values.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "accounts/clubs/cloud_session_text.h"
#include "accounts/clubs/club.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"
#include "accounts/clubs/share_grant.h"

namespace tarvex::fuzz
{

void clubCodes(QByteArrayView input)
{
    const QString typed = QString::fromUtf8(input.toByteArray());
    if (const std::optional<clubs::ClubInviteCode> code = clubs::ClubInviteCode::parse(typed)) {
        // Both fields must be usable as one path segment; a colon is barred from the club id but
        // allowed in the token.
        if (code->clubId.isEmpty() || code->token.isEmpty() || code->clubId.contains(QLatin1Char('/'))
            || code->token.contains(QLatin1Char('/')) || code->clubId.contains(QLatin1Char(':'))) {
            throw PropertyViolation(QStringLiteral("an accepted code with a field that is no path segment"));
        }
        // The fields are compared, not the texts, so the typed form may differ from the one text()
        // writes.
        const std::optional<clubs::ClubInviteCode> again = clubs::ClubInviteCode::parse(code->text());
        if (!again || again->clubId != code->clubId || again->token != code->token) {
            throw PropertyViolation(
                QStringLiteral("an accepted code that does not read back from its own text"));
        }
    }
    // The same bytes as a stored row: every record reads whatever the row holds without failing.
    const Json row = parseJson(input.toByteArray());
    (void)clubs::Club::fromMap(row).toMap();
    (void)clubs::Membership::fromMap(row).displayText();
    (void)clubs::ClubInvite::fromMap(row).toMap();
    (void)clubs::ShareGrant::fromMap(row).displayText();
    (void)clubs::CoachLink::fromMap(row).toMap();
    (void)clubs::ProfileClaim::fromMap(row).toMap();
    // The same bytes as a document of a club's cloud copy: its shot lines and export text.
    const QStringList lines = clubs::cloudShotLines(row);
    const QString exported = clubs::cloudSessionExportText(row, lines);
    // Three shot lines need at least three line breaks in the export; more are accepted.
    if (!exported.startsWith(QStringLiteral("Session "))
        || exported.count(QLatin1Char('\n')) < lines.size()) {
        throw PropertyViolation(QStringLiteral("an export text without its heading or a shot line"));
    }
    // A row that names no roles must still give a request with at least one.
    if (clubs::JoinRequest::fromMap(row).requestedRoles.isEmpty()) {
        throw PropertyViolation(QStringLiteral("a join request read without roles"));
    }
}

} // namespace tarvex::fuzz
