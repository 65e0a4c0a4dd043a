#pragma once

#include "players/player_repository.h"
#include "training/session_repository.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

// The composite player operations handed to the account, club and coaching services.
namespace tarvex::players
{

// Each session through the session repository's delete, then the player; the player delete's result.
QCoro::Task<bool> deleteProfileWithSessions(
    PlayerRepository& players, training::SessionRepository& sessions, QString playerId);

// Stores the link of an account to a player; empty while the account link service is not there.
using AccountLinkWriter = std::function<QCoro::Task<>(QString uid, QString playerId)>;
// Does nothing without a writer.
QCoro::Task<> linkAccountToProfile(const AccountLinkWriter& writer, QString uid, QString playerId);

// A new player of that name (18, male, air pistol) with a random four-digit PIN from 1000 to 9999;
// its id. Raises std::logic_error "Failed to create managed profile \"<name>\"" when it is not created.
QCoro::Task<QString> createManagedProfile(PlayerRepository& players, QString name);

// Sets the club of each listed player that has another; the number of players saved.
QCoro::Task<int> applyClubToProfiles(PlayerRepository& players, QString clubName, QStringList playerIds);

} // namespace tarvex::players
