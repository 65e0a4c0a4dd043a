#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::analysis
{

class RagRepository;
class RagService;
class RagSessionSource;

// What the post-session update works with; the registry hands over its own instances.
struct RagHookParts {
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<RagRepository> repository;
    std::shared_ptr<RagSessionSource> sessions;
    std::shared_ptr<RagService> service;
};

// After a completed session: the first time for the player and event a rebuild from the stored
// sessions, afterwards the update of the session's mode record and COMMON. The session books under
// its own stored event when it names one, else under the player's event. A missing player or
// session ends it silently; other failures raise to the caller's guard.
QCoro::Task<> onSessionCompletedRag(RagHookParts parts, QString playerId, QString sessionId);

} // namespace tarvex::analysis
