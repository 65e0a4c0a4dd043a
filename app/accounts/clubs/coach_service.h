#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/membership.h"
#include "players/player.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

class ClubRepository;

// A chosen coach's athletes: by name, and the ids he holds through his own links.
struct CoachAthletes {
    QList<players::Player> athletes;
    QSet<QString> linkedIds;
};

// Coach memberships and coach links with the share grants and audit entries they bring. The PIN
// checks and the admin gate stay with the screens that ask for them.
class CoachService
{
public:
    CoachService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock = {});

    // A new player that coaches only: none when the player store made nothing. The audit detail
    // tells how the coach came ({"createdNew":true} or {"selfRegistered":true}).
    QCoro::Task<std::optional<Membership>> createCoach(
        QString clubId, QString actorUid, QString name, QString pin, QString auditDetail);
    QCoro::Task<Membership> makeCoach(QString clubId, QString actorUid, QString profileId);
    QCoro::Task<> removeCoach(QString actorUid, Membership coach);
    QCoro::Task<> setHeadCoach(QString actorUid, Membership coach, bool headCoach);
    QCoro::Task<CoachLink> createClubCoachLink(QString clubId, QString actorUid, QString coachId, QString athleteId);
    // The coach's own link to a player whose PIN was just typed, with its coach grant.
    QCoro::Task<CoachLink> linkAthlete(QString clubId, QString actorUid, QString coachId, QString athleteId);
    // A managed athlete the coach just made: the link only; the club grant came with the profile.
    QCoro::Task<CoachLink> linkManagedAthlete(QString clubId, QString actorUid, QString coachId, QString athleteId);
    QCoro::Task<> unlinkAthlete(QString clubId, QString actorUid, QString coachId, QString athleteId);
    QCoro::Task<CoachAthletes> coachAthletes(QString clubId, Membership coach);
    // The athlete's own choices on his card: no grant and no audit entry.
    QCoro::Task<CoachLink> linkCoachFromCard(QString clubId, QString coachId, QString athleteId);
    QCoro::Task<> revokeLink(CoachLink link);
    // A coach role the player takes or ends himself: the name stamped when it begins, the club's
    // links in which he coaches revoked when it ends.
    QCoro::Task<Membership> takeCoachRole(QString clubId, QString clubName, QString profileId);
    QCoro::Task<> endCoachRole(Membership coach);
    // Athlete ids the coach is linked to in any club or none.
    QCoro::Task<QSet<QString>> linkedAnywhere(QString coachId);

private:
    QCoro::Task<Membership> writeCoachMembership(QString clubId, QString profileId);
    QCoro::Task<CoachLink> writeLink(QString clubId, QString coachId, QString athleteId, bool assignedByClub);
    QCoro::Task<> writeCoachGrant(QString coachId, QString athleteId);
    QCoro::Task<> audit(QString clubId, QString actorUid, QString action, QString target, QString detail);

    ClubRepository& m_repository;
    players::PlayerRepository& m_players;
    ClubClock m_clock;
};

// The compact detail of a coach link entry: {"coachProfileId":"…"} followed by a true flag, if any.
QString coachLinkDetail(const QString& coachId, const QString& flag = {});

} // namespace tarvex::clubs
