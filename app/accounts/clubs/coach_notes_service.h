#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/coach_session_note.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace tarvex::clubs
{

class ClubRepository;

// The notes a coach writes on an athlete's sessions.
class CoachNotesService
{
public:
    explicit CoachNotesService(ClubRepository& repository, ClubClock clock = {});

    // Oldest first.
    QCoro::Task<QList<CoachSessionNote>> notesForSession(QString sessionId);
    QCoro::Task<CoachSessionNote> addNote(QString athleteProfileId, QString coachProfileId, QString note, QString sessionId);

private:
    ClubRepository& m_repository;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
