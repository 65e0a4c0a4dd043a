#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QCoroTask>

#include <optional>

namespace tarvex::training
{
class SessionRepository;
class SessionStore;
} // namespace tarvex::training

namespace tarvex::solo
{

// The player's most recently updated in_progress session of the mode, with its series.
QCoro::Task<std::optional<training::Session>> latestInProgressSession(
    training::SessionRepository& sessions, QString playerId, training::MatchMode mode);

// A session the user leaves for a new one: without a shot it is deleted; with
// shots it is completed as it stands, so that none is lost.
QCoro::Task<> abandonSession(training::SessionStore& store, training::Session session);

} // namespace tarvex::solo
