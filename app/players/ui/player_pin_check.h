#pragma once

#include "players/player.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

#include <QCoroTask>

namespace tarvex::players
{

class PlayerManagementScreen;

// Asks for the player's PIN and compares it with the stored one. False when cancelled, empty,
// wrong, timed out or failed, each with its log line and, where the user must know, its bar.
// Never raises.
QCoro::Task<bool> checkPlayerPin(QPointer<PlayerManagementScreen> screen, Player player);

// The log lines of a flow that puts its own limit around the check.
struct FlowPinLimitLines {
    QString timedOut;
    QString errorPrefix;
};
// checkPlayerPin within the limit: false once the limit passed first (the prompt stays, its
// answer is dropped); none when the check failed, after its log line and bar.
QCoro::Task<std::optional<bool>> checkPlayerPinWithin(QPointer<PlayerManagementScreen> screen, Player player,
    std::chrono::milliseconds limit, FlowPinLimitLines lines);

} // namespace tarvex::players
