#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace tarvex::shell
{

// The few values that live for the whole process. Everything else is handed
// to its users through constructors.

// Set while the range controller role chosen in this process has not ended.
bool controllerActive();
void setControllerActive(bool active);
// Run when controllerActive turns true: the range module starts its controller service there.
void setOnControllerActivated(std::function<void()> slot);

// Updates a player's performance records after a completed session; empty
// means no update.
using AfterSessionCompleted
    = std::function<QCoro::Task<void>(const QString& sessionId, const QString& playerId)>;
const AfterSessionCompleted& afterSessionCompleted();
void setAfterSessionCompleted(AfterSessionCompleted slot);

// Asks account sync to push a completed session, without waiting; empty while account sync is not
// registered. Beside afterSessionCompleted: both run for every completed session.
using AccountSessionPush = std::function<void(const QString& sessionId, const QString& playerId)>;
const AccountSessionPush& accountSessionPush();
void setAccountSessionPush(AccountSessionPush slot);
// The start-up routing's account sync step, started without waiting; empty without account sync.
const std::function<void()>& startupAccountSync();
void setStartupAccountSync(std::function<void()> slot);

// Removes a player that is tied to the signed-in account after a final push: none when the player
// is not the tied one (the caller deletes it as usual), false when the push failed and the player
// stays, true when it is gone. Empty without account sync.
using TiedPlayerRemoval = std::function<QCoro::Task<std::optional<bool>>(const QString& playerId)>;
const TiedPlayerRemoval& tiedPlayerRemoval();
void setTiedPlayerRemoval(TiedPlayerRemoval slot);

// Copies of the finals settings, valid once the settings have loaded; until
// then the settings' own defaults.
bool finalsLdStandingsEnabled();
void setFinalsLdStandingsEnabled(bool enabled);
int finalsChampionHoldSeconds();
void setFinalsChampionHoldSeconds(int seconds);

} // namespace tarvex::shell
