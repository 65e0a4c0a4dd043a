#pragma once

#include "accounts/clubs/club_admin_data.h"
#include "accounts/clubs/membership.h"
#include "players/player.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::clubs
{

class ClubInviteService;
class ClubRepository;
class CoachService;

// The club's coaches as the admin screen runs them: a coach added from the device's players, created
// new or invited by code, head coach given or taken and a coach removed behind the admin gate, and a
// coach assigned to an athlete. Each ends with the screen's data loaded again.
class ClubCoachFlows : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        std::function<std::shared_ptr<CoachService>()> coaches;
        std::function<std::shared_ptr<ClubInviteService>()> invites;
        std::function<std::shared_ptr<ClubRepository>()> repository;
        // The screen's data as it holds it now, its coaches in their shown order, a profile's name.
        std::function<const ClubAdminData&()> data;
        std::function<QList<Membership>()> clubCoaches;
        std::function<QString(const QString& profileId)> nameOf;
        // The admin gate: true once the admin confirmed the action.
        std::function<QCoro::Task<bool>(QString actionText)> gate;
        std::function<QCoro::Task<>()> reload;
        // What the invite's code panel asks of the desktop.
        std::function<std::shared_ptr<shell::SystemActions>()> actions;
    };

    ClubCoachFlows(Parts parts, QWidget* screen);

    QCoro::Task<> addCoach();
    QCoro::Task<> changeHeadCoach(Membership coach, bool headCoach);
    QCoro::Task<> removeCoach(Membership coach);
    QCoro::Task<> assignCoach(players::Player player);

private:
    QCoro::Task<> addLocalCoach();
    QCoro::Task<> createNewCoach();
    QCoro::Task<> inviteCoach();
    QString ownerUid() const;

    Parts m_parts;
    QPointer<QWidget> m_screen;
};

} // namespace tarvex::clubs
