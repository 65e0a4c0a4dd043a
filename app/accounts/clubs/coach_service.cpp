/*
 * Keeps coach memberships, the links from coaches to athletes, the share grants that go with some
 * links, and the audit trail of these changes. The public methods combine a few private writers:
 * one each for the membership, the link, the grant and the audit entry. Ending something means
 * setting a status or time on a copy of the record and passing it, under its old id, to the same
 * insert call that created it. Reading goes the other way: coachAthletes turns active links or
 * club memberships into a sorted list of players.
 */
#include "accounts/clubs/coach_service.h"

#include "accounts/clubs/club_audit_entry.h"
#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/share_grant.h"
#include "players/player_repository.h"

#include <algorithm>

namespace tarvex::clubs
{

namespace
{

// A link without a club, or with an empty club id, counts in every club's view. Seen from c1,
// links for c1 and for no club match, and one for c2 does not.
bool inClubView(const CoachLink& link, const QString& clubId)
{
    return !link.clubId || link.clubId->isEmpty() || *link.clubId == clubId;
}

} // namespace

// Coach c1 with the flag managed gives {"coachProfileId":"c1","managed":true}; with an empty flag
// the second key is left out rather than written as false.
QString coachLinkDetail(const QString& coachId, const QString& flag)
{
    Json detail = Json::object();
    detail["coachProfileId"] = coachId.toStdString();
    if (!flag.isEmpty()) {
        detail[flag.toStdString()] = true;
    }
    return jsonText(detail);
}

CoachService::CoachService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock)
    : m_repository(repository)
    , m_players(players)
    , m_clock(std::move(clock))
{
}

QCoro::Task<> CoachService::audit(QString clubId, QString actorUid, QString action, QString target, QString detail)
{
    ClubAuditEntry entry;
    entry.id = m_clock.newId();
    entry.clubId = clubId;
    entry.actorUid = actorUid;
    entry.action = action;
    entry.targetProfileId = target;
    // Callers with nothing to add pass an empty text, and the entry's detail then keeps its
    // default.
    if (!detail.isEmpty()) {
        entry.detail = detail;
    }
    entry.createdAt = m_clock.now();
    co_await m_repository.insertClubAudit(entry);
}

QCoro::Task<std::optional<Membership>> CoachService::createCoach(
    QString clubId, QString actorUid, QString name, QString pin, QString auditDetail)
{
    players::Player player;
    player.name = name;
    player.pin = pin;
    player.age = 30;
    player.profileVersion = 1;
    player.isAirPistol = true;
    player.isMale = true;
    const std::optional<players::Player> created = co_await m_players.createPlayer(player);
    // Stops before the membership and the audit entry, both of which need the new player's id.
    if (!created) {
        co_return std::nullopt;
    }
    const Membership membership = co_await writeCoachMembership(clubId, created->id);
    co_await audit(clubId, actorUid, QStringLiteral("addCoach"), created->id, auditDetail);
    co_return membership;
}

// Inserts a membership with a fresh id, whatever others the profile already has. A new coach
// starts with the assigned scope, so he sees his linked athletes only until setHeadCoach widens
// it.
QCoro::Task<Membership> CoachService::writeCoachMembership(QString clubId, QString profileId)
{
    Membership membership;
    membership.id = m_clock.newId();
    membership.clubId = clubId;
    membership.profileId = profileId;
    membership.roles = { MembershipRole::coach };
    membership.coachScope = CoachScope::assigned;
    membership.status = MembershipStatus::active;
    membership.createdAt = m_clock.now();
    co_await m_repository.insertMembership(membership);
    co_return membership;
}

QCoro::Task<Membership> CoachService::makeCoach(QString clubId, QString actorUid, QString profileId)
{
    const Membership membership = co_await writeCoachMembership(clubId, profileId);
    co_await audit(clubId, actorUid, QStringLiteral("addCoach"), profileId, {});
    co_return membership;
}

// Writes no audit entry; removeCoach adds one when somebody else ends the role. The membership is
// taken by value, so the caller's copy keeps its old status.
QCoro::Task<> CoachService::endCoachRole(Membership coach)
{
    coach.status = MembershipStatus::left;
    coach.leftAt = m_clock.now();
    co_await m_repository.insertMembership(coach);
    for (CoachLink link : co_await m_repository.activeLinksOfCoach(coach.profileId)) {
        // Narrower than inClubView: with links for c1, c2 and no club, leaving c1 revokes just the
        // first, and the clubless link stays active.
        if (link.clubId && *link.clubId == coach.clubId) {
            co_await revokeLink(link);
        }
    }
}

QCoro::Task<> CoachService::removeCoach(QString actorUid, Membership coach)
{
    co_await endCoachRole(coach);
    co_await audit(coach.clubId, actorUid, QStringLiteral("removeCoach"), coach.profileId, {});
}

QCoro::Task<Membership> CoachService::takeCoachRole(QString clubId, QString clubName, QString profileId)
{
    const Membership membership = co_await writeCoachMembership(clubId, profileId);
    co_await stampClubName(m_players, clubName, { profileId });
    co_return membership;
}

QCoro::Task<CoachLink> CoachService::linkCoachFromCard(QString clubId, QString coachId, QString athleteId)
{
    co_return co_await writeLink(clubId, coachId, athleteId, false);
}

QCoro::Task<> CoachService::revokeLink(CoachLink link)
{
    link.revokedAt = m_clock.now();
    co_await m_repository.insertCoachLink(link);
}

QCoro::Task<> CoachService::setHeadCoach(QString actorUid, Membership coach, bool headCoach)
{
    // coachAthletes reads this scope to choose between the whole club and the coach's own links.
    // Switching it touches no link, so a coach set back to assigned has his linked athletes as
    // before.
    coach.coachScope = headCoach ? CoachScope::allClub : CoachScope::assigned;
    co_await m_repository.insertMembership(coach);
    co_await audit(coach.clubId, actorUid, QStringLiteral("head_coach_change"), coach.profileId,
        jsonText(Json { { "headCoach", headCoach } }));
}

// Shared by the four ways a link is made; only createClubCoachLink passes true for assignedByClub.
// It writes the link alone, and grant and audit entry are left to the caller.
QCoro::Task<CoachLink> CoachService::writeLink(QString clubId, QString coachId, QString athleteId, bool assignedByClub)
{
    CoachLink link;
    link.id = m_clock.newId();
    link.coachProfileId = coachId;
    link.athleteProfileId = athleteId;
    link.clubId = clubId;
    link.createdAt = m_clock.now();
    link.assignedByClub = assignedByClub;
    co_await m_repository.insertCoachLink(link);
    co_return link;
}

QCoro::Task<> CoachService::writeCoachGrant(QString coachId, QString athleteId)
{
    // The athlete is the one who shares and the coach the one who receives. unlinkAthlete finds
    // the grant again by this type and grantee id, so both must stay in step with its test.
    ShareGrant grant;
    grant.id = m_clock.newId();
    grant.profileId = athleteId;
    grant.granteeType = GranteeType::coach;
    grant.granteeId = coachId;
    grant.scope = ShareScope::all;
    grant.createdAt = m_clock.now();
    co_await m_repository.insertShareGrant(grant);
}

// The club's own assignment of a coach: link, grant and audit entry, marked as assigned by the
// club in the link and in the audit detail.
QCoro::Task<CoachLink> CoachService::createClubCoachLink(
    QString clubId, QString actorUid, QString coachId, QString athleteId)
{
    const CoachLink link = co_await writeLink(clubId, coachId, athleteId, true);
    co_await writeCoachGrant(coachId, athleteId);
    co_await audit(clubId, actorUid, QStringLiteral("coachLink"), athleteId,
        coachLinkDetail(coachId, QStringLiteral("assignedByClub")));
    co_return link;
}

QCoro::Task<CoachLink> CoachService::linkAthlete(QString clubId, QString actorUid, QString coachId, QString athleteId)
{
    const CoachLink link = co_await writeLink(clubId, coachId, athleteId, false);
    co_await writeCoachGrant(coachId, athleteId);
    co_await audit(clubId, actorUid, QStringLiteral("coachLink"), athleteId, coachLinkDetail(coachId));
    co_return link;
}

QCoro::Task<CoachLink> CoachService::linkManagedAthlete(
    QString clubId, QString actorUid, QString coachId, QString athleteId)
{
    const CoachLink link = co_await writeLink(clubId, coachId, athleteId, false);
    co_await audit(clubId, actorUid, QStringLiteral("coachLink"), athleteId,
        coachLinkDetail(coachId, QStringLiteral("managed")));
    co_return link;
}

// Reverses linkAthlete and createClubCoachLink: revokes the matching links, then the athlete's
// grants to this coach. The audit entry is written even when nothing matched.
QCoro::Task<> CoachService::unlinkAthlete(QString clubId, QString actorUid, QString coachId, QString athleteId)
{
    for (CoachLink link : co_await m_repository.activeLinksOfCoach(coachId)) {
        if (link.athleteProfileId == athleteId && inClubView(link, clubId)) {
            link.revokedAt = m_clock.now();
            co_await m_repository.insertCoachLink(link);
        }
    }
    for (ShareGrant grant : co_await m_repository.activeGrantsOfProfile(athleteId)) {
        // Grants to a club or to another coach are passed over and stay active.
        if (grant.granteeType == GranteeType::coach && grant.granteeId == coachId) {
            grant.revokedAt = m_clock.now();
            co_await m_repository.insertShareGrant(grant);
        }
    }
    co_await audit(clubId, actorUid, QStringLiteral("coachUnlink"), athleteId, coachLinkDetail(coachId));
}

QCoro::Task<CoachAthletes> CoachService::coachAthletes(QString clubId, Membership coach)
{
    // linkedIds always comes from the coach's own links, whatever his scope, so a caller can tell
    // linked athletes from the rest of the list.
    CoachAthletes result;
    for (const CoachLink& link : co_await m_repository.activeLinksOfCoach(coach.profileId)) {
        if (inClubView(link, clubId)) {
            result.linkedIds.insert(link.athleteProfileId);
        }
    }
    QSet<QString> candidates = result.linkedIds;
    if (coach.coachScope == CoachScope::allClub) {
        // For the whole-club scope the club's athletes replace the links instead of adding to
        // them. With links to a1 and a2 and club athletes a2 and a3, the list holds a2 and a3
        // while linkedIds stays a1 and a2. The set also folds an athlete's several memberships
        // into one.
        candidates.clear();
        for (const Membership& member : co_await m_repository.clubMemberships(clubId, true)) {
            if (member.hasRole(MembershipRole::athlete)) {
                candidates.insert(member.profileId);
            }
        }
    }
    for (const QString& id : std::as_const(candidates)) {
        // Profiles awaiting deletion, and ids the player store does not know, are missing from
        // athletes but stay in linkedIds, so the two can differ in size.
        if (co_await m_repository.isPendingDeletion(id)) {
            continue;
        }
        if (const std::optional<players::Player> player = co_await m_players.getPlayerById(id)) {
            result.athletes << *player;
        }
    }
    // The set gives no fixed order, hence the sort. QString's < compares code units, so Zoe comes
    // before adam.
    std::sort(result.athletes.begin(), result.athletes.end(),
        [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
    co_return result;
}

QCoro::Task<QSet<QString>> CoachService::linkedAnywhere(QString coachId)
{
    QSet<QString> ids;
    for (const CoachLink& link : co_await m_repository.activeLinksOfCoach(coachId)) {
        ids.insert(link.athleteProfileId);
    }
    co_return ids;
}

} // namespace tarvex::clubs
