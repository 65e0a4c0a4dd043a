/*
 * Writes clubs and their owner memberships, spreads a changed club name to the members, and works
 * out the contexts a user can act in. Ids and times both come from the held clock, and records go
 * through the repository one awaited step after another. Renaming runs save, audit, then
 * restampClubName, so the members are stamped with a name that is already stored.
 */
#include "accounts/clubs/club_service.h"

#include "accounts/clubs/club_departure.h"
#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_repository.h"

#include <QHash>

namespace tarvex::clubs
{

ClubService::ClubService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock)
    : m_repository(repository)
    , m_players(players)
    , m_clock(std::move(clock))
{
}

QCoro::Task<Club> ClubService::createClub(QString name, QString ownerProfileId, QString ownerUid)
{
    Club club;
    club.id = m_clock.newId();
    club.ownerUid = ownerUid;
    club.name = name;
    club.createdAt = m_clock.now();
    co_await m_repository.saveClub(club);

    // Ownership is recorded twice: by account in the club's ownerUid and by profile in this
    // membership. The membership carries the club's id, so the club is built and saved first.
    Membership owner;
    owner.id = m_clock.newId();
    owner.clubId = club.id;
    owner.profileId = ownerProfileId;
    owner.roles = { MembershipRole::owner };
    owner.status = MembershipStatus::active;
    owner.createdAt = m_clock.now();
    co_await m_repository.insertMembership(owner);
    co_return club;
}

QCoro::Task<> ClubService::saveClub(Club club)
{
    co_await m_repository.saveClub(club);
}

QCoro::Task<Club> ClubService::renameClub(QString actorUid, Club club, QString newName)
{
    // Taken before the assignment below overwrites it, because the audit detail needs both names:
    // A renamed to B gives from A, to B.
    const QString oldName = club.name;
    club.name = newName;
    co_await m_repository.saveClub(club);
    ClubAuditEntry entry;
    entry.id = m_clock.newId();
    entry.clubId = club.id;
    entry.actorUid = actorUid;
    entry.action = QStringLiteral("rename_club");
    entry.detail = jsonText(Json { { "from", oldName }, { "to", newName } });
    entry.createdAt = m_clock.now();
    co_await m_repository.insertClubAudit(entry);
    co_await restampClubName(club);
    co_return club;
}

QCoro::Task<int> ClubService::restampClubName(Club club)
{
    // A profile can hold several memberships in one club, since a coach role is written as a
    // membership of its own. Rows for p1, p2, p1 therefore give the ids p1, p2.
    QStringList ids;
    for (const Membership& membership : co_await m_repository.clubMemberships(club.id, true)) {
        if (!ids.contains(membership.profileId)) {
            ids << membership.profileId;
        }
    }
    co_return co_await stampClubName(m_players, club.name, ids);
}

QCoro::Task<> ClubService::leaveClub(QString clubId, QString profileId)
{
    co_await leaveMembershipsAndGrants(m_repository, m_clock, clubId, profileId);
}

QCoro::Task<QList<ActingContext>> ClubService::actingContextsFor(std::optional<QString> profileId, QString uid)
{
    // A QHash iterates in no fixed order, so this list keeps the order in which clubs are first
    // met.
    QStringList order;
    QHash<QString, RoleSet> roles;
    QHash<QString, QString> names;
    const auto addRoles = [&](const QString& clubId, const RoleSet& added) {
        if (!roles.contains(clubId)) {
            order << clubId;
        }
        // operator[] creates the missing entry, so the contains test above has to come first.
        RoleSet& set = roles[clubId];
        for (MembershipRole role : added) {
            if (!set.contains(role)) {
                set << role;
            }
        }
    };
    for (const Club& club : co_await m_repository.clubsOwnedBy(uid)) {
        addRoles(club.id, { MembershipRole::owner });
        names.insert(club.id, club.name);
    }
    if (profileId) {
        for (const Membership& membership : co_await m_repository.profileMemberships(*profileId, true)) {
            addRoles(membership.clubId, membership.roles);
            // Owned clubs already have their name, which spares them the lookup.
            if (!names.contains(membership.clubId)) {
                if (const std::optional<Club> club = co_await m_repository.clubById(membership.clubId)) {
                    names.insert(club->id, club->name);
                }
            }
        }
    }
    QList<ActingContext> contexts { ActingContext::personal() };
    for (const QString& clubId : order) {
        // A club whose record was not found is still listed, with its id in place of the name.
        contexts << ActingContext::forClub(clubId, names.value(clubId, clubId), roles.value(clubId));
    }
    co_return contexts;
}

} // namespace tarvex::clubs
