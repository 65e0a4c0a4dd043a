#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace tarvex::training
{

// What the session code needs of the player records, which sit above it; the player repository
// implements it.
class SessionPlayerAccess
{
public:
    virtual ~SessionPlayerAccess() = default;

    // Stores the player with one more completed session. Answers the new session count, or nothing
    // when there is no such player; throws when the player could not be stored.
    virtual QCoro::Task<std::optional<int>> addCompletedSession(QString playerId) = 0;
};

} // namespace tarvex::training
