#pragma once

#include "accounts/clubs/ui/club_screen_services.h"
#include "players/player.h"
#include "training/session.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

namespace tarvex::clubs
{

// A coach's view of one athlete's sessions: each opens a sheet with the coach's notes on it, a new
// note and the full match report.
class CoachAthleteSessionsScreen : public QWidget
{
    Q_OBJECT

public:
    CoachAthleteSessionsScreen(ClubScreenServices services, players::Player athlete,
        QList<training::Session> sessions, QString coachProfileId, QWidget* parent = nullptr);

    // "60 Shot Match — 97.3".
    static QString sessionLabel(const training::Session& session);

    QCoro::Task<> openSession(training::Session session);

private:
    players::Player m_athlete;
    QList<training::Session> m_sessions;
    QString m_coachProfileId;
    ClubScreenServices m_services;
};

} // namespace tarvex::clubs
