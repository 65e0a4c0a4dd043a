#pragma once

#include "accounts/clubs/club.h"
#include "accounts/clubs/club_audit_entry.h"
#include "accounts/clubs/club_enums.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"
#include "platform/json.h"
#include "players/player.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <QCoroTask>

#include <optional>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

class ClubRepository;
class ClubRosterService;

// Everything the club admin screen shows of the device's oldest club, read at once.
struct ClubAdminData {
    std::optional<Club> club;
    QList<Membership> members;
    QHash<QString, players::Player> playersById;
    QHash<QString, ConsentStatus> consentByProfile;
    QSet<QString> pendingDeletionIds;
    QList<JoinRequest> joinRequests;
    QList<ClubInvite> invites;
    QList<ProfileClaim> claims;
    // Recycle-bin rows, newest deletion first.
    QList<Json> deletions;
    // Newest first, at most 200.
    QList<ClubAuditEntry> auditEntries;
};

// A fixed number of queries whatever the club's size; the purge of expired recycle-bin rows runs
// first when asked (the screen's first load only).
QCoro::Task<ClubAdminData> loadClubAdminData(
    ClubRepository& repository, ClubRosterService& roster, players::PlayerRepository& players, bool purgeFirst);

} // namespace tarvex::clubs
