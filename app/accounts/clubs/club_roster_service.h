#pragma once

#include "accounts/clubs/club_audit_entry.h"
#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/membership.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

namespace tarvex::clubs
{

class ClubRepository;

// Roster changes of a club: removal, the recycle bin of managed profiles and its purge, and the
// audit entries they leave.
class ClubRosterService
{
public:
    // Deletes a player with its sessions.
    using DeletePlayer = std::function<QCoro::Task<>(QString profileId)>;

    ClubRosterService(ClubRepository& repository, DeletePlayer deletePlayer, ClubClock clock = {});

    static constexpr int kRecycleDays = 30;

    QCoro::Task<bool> isManagedProfile(QString profileId);
    // A device player joins the club as an athlete: a new active membership.
    QCoro::Task<Membership> addAthleteMembership(QString clubId, QString profileId);
    QCoro::Task<> removeFromClub(QString actorUid, QString clubId, QString profileId);
    QCoro::Task<> deleteManagedProfile(QString actorUid, QString clubId, QString profileId);
    QCoro::Task<> undoProfileDeletion(QString actorUid, QString clubId, QString profileId);
    // Purges the club's bin rows whose time has come; answers the purged profile ids.
    QCoro::Task<QStringList> purgeExpiredDeletions(QString actorUid, QString clubId);
    QCoro::Task<QList<Json>> recycleBin(QString clubId);
    QCoro::Task<QList<ClubAuditEntry>> auditLog(QString clubId);
    QCoro::Task<> writeRosterAudit(QString clubId, QString actorUid, QString action, QString targetProfileId);

private:
    ClubRepository& m_repository;
    DeletePlayer m_deletePlayer;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
