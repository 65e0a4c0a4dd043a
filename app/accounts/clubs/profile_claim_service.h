#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

namespace tarvex::clubs
{

class ClaimedSessionMerger;
class ClubRepository;

// Taking over a profile a club made: its sessions are folded into the account's own profile, its
// club records move over and the claimed profile goes.
class ProfileClaimService
{
public:
    using LinkAccount = std::function<QCoro::Task<>(QString uid, QString profileId)>;
    using DeletePlayer = std::function<QCoro::Task<>(QString profileId)>;
    using Now = std::function<QDateTime()>;

    ProfileClaimService(ClubRepository& repository, ClaimedSessionMerger& merger, LinkAccount linkAccount,
        DeletePlayer deletePlayer, Now now = [] { return QDateTime::currentDateTime(); });

    // True when another profile was merged into ownProfileId. The code is a bearer secret: the
    // error for an unknown or used one does not repeat it.
    QCoro::Task<bool> claimProfileByToken(QString code, QString uid, QString ownProfileId);

private:
    // The claimed profile's coach links name the own profile instead; one it already holds is revoked.
    QCoro::Task<> moveCoachLinks(QString claimed, QString own);

    ClubRepository& m_repository;
    ClaimedSessionMerger& m_merger;
    LinkAccount m_linkAccount;
    DeletePlayer m_deletePlayer;
    Now m_now;
};

} // namespace tarvex::clubs
