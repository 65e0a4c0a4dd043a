#pragma once

#include <QString>

#include <QCoroTask>

namespace tarvex::training
{
class SessionRepository;
class SessionStore;
} // namespace tarvex::training

namespace tarvex::clubs
{

// Copies into one profile what it lacks of another profile's sessions: whole sessions it does not
// have (matched by start time, target type and match type) and, for sessions it has, the shots
// it lacks (matched by timestamp and position). Each profile's sessions are read once and
// compared through hash sets, so the work grows with the shots, not their product. A failed
// save stops the copy and keeps what was saved; running it again copies only the rest.
class ClaimedSessionMerger
{
public:
    ClaimedSessionMerger(training::SessionRepository& sessions, training::SessionStore& store);

    // Answers how many sessions were saved.
    QCoro::Task<int> mergeInto(QString claimedProfileId, QString ownProfileId);

private:
    training::SessionRepository& m_sessions;
    training::SessionStore& m_store;
};

} // namespace tarvex::clubs
