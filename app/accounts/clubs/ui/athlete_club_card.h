#pragma once

#include "accounts/clubs/club.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/ui/club_screen_services.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace tarvex::clubs
{

// "CLUB & COACH" on a player's profile: the player joins or leaves the device's club, takes or
// drops the coach role and chooses his coaches, each change after his own PIN; joining asks for
// the consent instead.
class AthleteClubCard : public QWidget
{
    Q_OBJECT

public:
    AthleteClubCard(ClubScreenServices services, QString profileId, QString name, QString pin,
        std::optional<QDate> dateOfBirth, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    int loadsDone() const { return m_loadsDone; }
    bool isMember() const { return m_isMember; }
    bool isCoach() const { return m_coachMembership.has_value(); }
    const QList<CoachLink>& links() const { return m_links; }

    // Whole years from the date of birth to today below 18.
    static bool isUnder18(const QDate& dateOfBirth, const QDate& today);

    QCoro::Task<> load();

private:
    void rebuild();
    QCoro::Task<> join();
    QCoro::Task<> leave();
    QCoro::Task<> setCoachRole(bool on);
    QCoro::Task<> linkCoach(QString coachId);
    QCoro::Task<> unlinkCoach(CoachLink link);

    QString m_profileId;
    QString m_name;
    QString m_pin;
    std::optional<QDate> m_dateOfBirth;
    bool m_loading = true;
    int m_loadsDone = 0;
    std::optional<Club> m_club;
    bool m_isMember = false;
    std::optional<Membership> m_coachMembership;
    QList<Membership> m_coaches;
    QList<CoachLink> m_links;
    QHash<QString, QString> m_names;
    QVBoxLayout* m_layout;
    ClubScreenServices m_services;
};

} // namespace tarvex::clubs
