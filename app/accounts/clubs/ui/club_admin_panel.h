#pragma once

#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/profile_claim.h"
#include "accounts/clubs/ui/club_card_panel.h"
#include "accounts/clubs/ui/club_section_services.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QVBoxLayout;

namespace tarvex::clubs
{

// "Manage club" on the account screen: the club's pending join requests and invite codes with
// their answers, the count of unclaimed managed shooters, and the two ways in.
class ClubAdminPanel : public ClubCardPanel
{
    Q_OBJECT

public:
    ClubAdminPanel(QString clubId, ClubSectionServices services, std::function<void()> onChanged,
        QWidget* parent = nullptr);

    const QString& clubId() const { return m_clubId; }
    bool isLoading() const { return m_loading; }
    const QList<JoinRequest>& requests() const { return m_requests; }
    const QList<ClubInvite>& invites() const { return m_invites; }
    int unclaimedCount() const { return static_cast<int>(m_managed.size()); }

    QCoro::Task<> load();
    QCoro::Task<> approve(QString requestId);
    QCoro::Task<> decline(QString requestId);
    QCoro::Task<> revoke(QString inviteId);
    QCoro::Task<> createInviteCode();
    QCoro::Task<> addManagedShooter();

private:
    QCoro::Task<> refresh();
    void rebuild();

    QString m_clubId;
    ClubSectionServices m_services;
    std::function<void()> m_onChanged;
    bool m_loading = true;
    QList<JoinRequest> m_requests;
    QList<ClubInvite> m_invites;
    QList<ProfileClaim> m_managed;
};

} // namespace tarvex::clubs
