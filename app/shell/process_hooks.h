#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace tarvex::shell
{

// Updates a player's performance records after a completed session; empty means no update.
using AfterSessionCompleted
    = std::function<QCoro::Task<void>(const QString& sessionId, const QString& playerId)>;

// Asks account sync to push a completed session, without waiting; empty while account sync is not
// registered.
using AccountSessionPush = std::function<void(const QString& sessionId, const QString& playerId)>;

// Removes a player that is tied to the signed-in account after a final push: none when the player
// is not the tied one (the caller deletes it as usual), false when the push failed and the player
// stays, true when it is gone.
using TiedPlayerRemoval = std::function<QCoro::Task<std::optional<bool>>(const QString& playerId)>;
// Whether a player is the one tied to the signed-in account (its cloud copy outlives a removal here).
using TiedPlayerCheck = std::function<QCoro::Task<bool>(const QString& playerId)>;

// What the modules above the shell do at moments the shell and the modules below them see. The
// composition root owns one, the registries of the modules that bring them fill it, and the
// registry and the root view's navigator hand it to whoever reaches those moments. An empty
// member does nothing.
struct ProcessHooks {
    // Run when the range controller role becomes active: the range module starts its controller
    // service there.
    std::function<void()> onControllerActivated;
    AfterSessionCompleted afterSessionCompleted;
    // Beside afterSessionCompleted: both run for every completed session.
    AccountSessionPush accountSessionPush;
    // The start-up routing's account sync step, started without waiting.
    std::function<void()> startupAccountSync;
    TiedPlayerRemoval tiedPlayerRemoval;
    TiedPlayerCheck isTiedPlayer;
};

// Marks the range controller role active; when it was not, runs the hooks' onControllerActivated
// (nothing without hooks).
void activateController(const ProcessHooks* hooks);

} // namespace tarvex::shell
