/*
 * Reads a session's notes from the repository and writes new ones, taking the id and creation time
 * from the held clock.
 */
#include "accounts/clubs/coach_notes_service.h"

#include "accounts/clubs/club_repository.h"

namespace tarvex::clubs
{

CoachNotesService::CoachNotesService(ClubRepository& repository, ClubClock clock)
    : m_repository(repository)
    , m_clock(std::move(clock))
{
}

QCoro::Task<QList<CoachSessionNote>> CoachNotesService::notesForSession(QString sessionId)
{
    co_return co_await m_repository.notesOfSession(sessionId);
}

QCoro::Task<CoachSessionNote> CoachNotesService::addNote(
    QString athleteProfileId, QString coachProfileId, QString note, QString sessionId)
{
    CoachSessionNote written;
    written.id = m_clock.newId();
    written.sessionId = sessionId;
    written.coachProfileId = coachProfileId;
    written.athleteProfileId = athleteProfileId;
    // Outer whitespace is dropped before storing, and the caller gets back the trimmed text. A
    // note of blanks only becomes an empty one and is still inserted.
    written.note = note.trimmed();
    written.createdAt = m_clock.now();
    co_await m_repository.insertCoachNote(written);
    co_return written;
}

} // namespace tarvex::clubs
