#pragma once

#include "training/match_mode.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tarvex::historical
{

// A mode's track record page for a player, opened over its lobby.
using LobbyHistoryPage = std::function<QWidget*(const QString& playerId)>;

// The modes put theirs in as they are built; a mode without one keeps the not-available page.
void setLobbyHistoryPage(training::MatchMode mode, LobbyHistoryPage opener);
// The mode's page for the player, or "Track Record is not available yet." without one.
QWidget* lobbyHistoryPageFor(training::MatchMode mode, const QString& playerId);

} // namespace tarvex::historical
