#pragma once

#include "accounts/clubs/club_admin_data.h"
#include "accounts/clubs/club_audit_entry.h"
#include "accounts/clubs/club_enums.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"
#include "accounts/clubs/ui/club_screen_services.h"
#include "platform/json.h"
#include "players/player.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace tarvex::clubs
{

class ClubCoachFlows;

// The club of this device run from one screen: roster, coaches, what waits for an answer, the
// recycle bin and the audit log, with the destructive actions behind the admin gate. The oldest
// club of the device is the one shown; without one the creation form stands in its place.
class ClubAdminScreen : public QWidget
{
    Q_OBJECT

public:
    enum Tab { rosterTab, coachesTab, pendingTab, recycleBinTab, auditTab };

    explicit ClubAdminScreen(ClubScreenServices services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // Counts finished loads, so a caller can wait for the one its action started.
    int loadsDone() const { return m_loadsDone; }
    const std::optional<Club>& club() const { return m_data.club; }
    QTabBar* tabBar() const { return m_tabs; }
    void showTab(int tab);
    // The ROSTER tab's athletes, in their shown order.
    QStringList athleteNames() const;
    QStringList coachNames() const;
    // One text per recycle-bin row and audit line, as shown.
    QStringList recycleBinTexts() const;
    QStringList auditTexts() const;

    QCoro::Task<> load(bool firstLoad = false);

private:
    void rebuild();
    QWidget* rosterPage();
    QWidget* coachesPage();
    QWidget* pendingPage();
    QWidget* recycleBinPage();
    QWidget* auditPage();
    QList<players::Player> athletes() const;
    QList<Membership> coaches() const;
    QString nameOf(const QString& profileId) const;
    QString ownerUid() const;
    QCoro::Task<bool> gate(QString actionText);

    QCoro::Task<> createClubWithPin(QString name, QString pin);
    QCoro::Task<> renameClub();
    QCoro::Task<> addPlayers();
    QCoro::Task<> restamp();
    QCoro::Task<> viewProfile(QString profileId);
    QCoro::Task<> removeOrDelete(players::Player player);
    QCoro::Task<> exportPlayer(players::Player player);
    QCoro::Task<> askConsent(players::Player player);
    QCoro::Task<> syncToCloud();
    QCoro::Task<> answerRequest(QString requestId, bool approve);
    QCoro::Task<> revokeInvite(QString inviteId);
    QCoro::Task<> showInviteCode(ClubInvite invite);
    QCoro::Task<> showClaimCode(ProfileClaim claim);
    QCoro::Task<> undoDeletion(QString profileId);
    QCoro::Task<> reloadAfter(QString action);

    bool m_loading = true;
    int m_loadsDone = 0;
    ClubAdminData m_data;
    QWidget* m_body;
    QLabel* m_title = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    int m_shownTab = rosterTab;
    ClubCoachFlows* m_coachFlows = nullptr;
    ClubScreenServices m_services;
};

} // namespace tarvex::clubs
