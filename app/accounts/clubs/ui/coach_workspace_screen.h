#pragma once

#include "accounts/clubs/club.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/ui/club_screen_services.h"
#include "players/player.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::clubs
{

// The coaches' door into the device's club: a coach picks himself, proves it with his own PIN and
// works with his athletes. The chosen coach lives only as long as the screen.
class CoachWorkspaceScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CoachWorkspaceScreen(ClubScreenServices services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // Counts finished loads of the club and of the chosen coach's athletes.
    int loadsDone() const { return m_loadsDone; }
    const std::optional<Club>& club() const { return m_club; }
    const std::optional<Membership>& chosenCoach() const { return m_chosen; }
    QStringList coachNames() const;
    QStringList athleteNames() const;
    QString titleText() const;

    QCoro::Task<> load();

private:
    void rebuild();
    QString nameOf(const QString& profileId) const;
    QString actorUid() const { return m_club ? m_club->ownerUid : QString(); }
    QCoro::Task<> chooseCoach(Membership coach);
    QCoro::Task<> loadAthletes();
    QCoro::Task<> registerCoach();
    QCoro::Task<> addAthlete();
    QCoro::Task<> linkExistingPlayer();
    QCoro::Task<> createNewAthlete();
    QCoro::Task<> dropAthlete(players::Player athlete);
    QCoro::Task<> openAthlete(players::Player athlete);
    void switchCoach();

    bool m_loading = true;
    int m_loadsDone = 0;
    std::optional<Club> m_club;
    QList<Membership> m_coaches;
    QHash<QString, players::Player> m_playersById;
    std::optional<Membership> m_chosen;
    QList<players::Player> m_athletes;
    QSet<QString> m_linkedIds;
    QWidget* m_body;
    ClubScreenServices m_services;
};

} // namespace tarvex::clubs
