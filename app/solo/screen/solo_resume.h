#pragma once

#include "training/match_mode.h"
#include "training/session.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::training
{
class SessionStore;
}

namespace tarvex::solo
{

// A solo session left in the middle, offered again from "Start Match": continuing it goes through
// the screen's restore (openSoloScreen with the session); starting anew abandons it first.
class SoloResume
{
public:
    explicit SoloResume(training::SessionStore& store);

    // The player's most recently updated in_progress session of the mode, read whole; none when
    // there is none or it cannot be read. Never raises.
    QCoro::Task<std::optional<training::Session>> latestInProgressSession(QString playerId, training::MatchMode mode);

    // Ends the session so it is never offered again: one without shots is deleted, one with shots
    // is completed rather than losing them (and the player's best and average follow). Raises when
    // the database refuses.
    QCoro::Task<> abandonSession(QString sessionId);

private:
    training::SessionStore& m_store;
};

} // namespace tarvex::solo
